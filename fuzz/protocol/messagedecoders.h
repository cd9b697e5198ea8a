#pragma once

#include "checkinghandler.h"
#include "messagetable.h"

#include <memory>
#include <utility>
#include <vector>

// Every decoder a received payload can meet, built by walking the message tables: the dispatchers' lists
// for both map-update type bytes, the login reply the connection reads itself, and the client messages the
// server plugin reads. Each object has an echo twin for the write-read-write round trip.
class MessageDecoders
{
public:
    MessageDecoders();

    // Decodes the payload (positioned after the type byte) with every decoder of that type.
    void decode(int type, const ByteBufRead& payload);

    CheckingHandler handler;

private:
    using Pair = std::pair<std::unique_ptr<IVTRNetMessage>, std::unique_ptr<IVTRNetMessage>>;

    void dispatch(const MessageList& registered, const MessageList& echoes, int type,
                  const ByteBufRead& payload);
    void readUnregistered(std::vector<Pair>& decoders, int type, const ByteBufRead& payload);

    MessageList m_registered; // both programs register the same
    MessageList m_echoes;
    std::vector<Pair> m_unregistered;
    std::vector<Pair> m_client;
};
