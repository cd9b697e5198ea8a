#pragma once

#include <cstdint>

// Takes the datagrams a shared socket routed to it: the whole datagram, key first.
class IDatagramReceiver
{
public:
    virtual void datagramArrived(const uint8_t* data, int size) = 0;

protected:
    ~IDatagramReceiver() = default;
};
