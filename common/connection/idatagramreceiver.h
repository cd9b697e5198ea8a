#pragma once

#include <QtGlobal>

#include <cstdint>

// Takes the datagrams a shared socket routed to it: the whole datagram, key first, and how long it waited
// between its arrival and now (a ping answer is timed from its arrival).
class IDatagramReceiver
{
public:
    virtual void datagramArrived(const uint8_t* data, int size, qint64 waitedNs) = 0;

protected:
    ~IDatagramReceiver() = default;
};
