#pragma once

#include "ivtrnetmessage.h"

#include <memory>
#include <vector>

class IRemoteServerMessageHandler;

// The one list of message types per direction. The dispatchers register from it, the fuzzer decodes with it and
// the round-trip tests walk it, so a message cannot be forgotten by one of them.
struct MessageTypeEntry
{
    int type;         // the type byte opening the payload
    const char* className;
    bool dispatched;  // registered with the dispatchers (the login reply is consumed by the connection)
    std::unique_ptr<IVTRNetMessage> (*create)(int type);
};

struct MessageTable
{
    const MessageTypeEntry* entries;
    int count;

    const MessageTypeEntry* begin() const { return entries; }
    const MessageTypeEntry* end() const { return entries + count; }
    // The entry for a type byte, or nullptr.
    const MessageTypeEntry* find(int type) const;
};

// Server to client, in registration order, followed by the login reply.
const MessageTable& serverMessageTable();
// Client to server (the login request has no class and is not listed).
const MessageTable& clientMessageTable();

using MessageList = std::vector<std::unique_ptr<IVTRNetMessage>>;

// One reusable object per dispatched type byte, each handled by `handler`.
MessageList createRegisteredMessages(IRemoteServerMessageHandler* handler);

enum class DispatchFailure { Read, Process };

// Decodes and processes a payload with every registered object of that type (the walk does not stop at the
// first match). onFailure(DispatchFailure, const IVTRNetMessage&) decides what a failure costs. Returns the
// number of objects that matched; 0 means the type is not registered.
template <typename OnFailure>
int dispatchMessage(const MessageList& registered, int type, ByteBufRead& buf, OnFailure&& onFailure)
{
    int matched = 0;
    for (const auto& msg : registered) {
        if (msg->GetType() != type)
            continue;
        ++matched;
        if (!msg->ReadFields(buf))
            onFailure(DispatchFailure::Read, *msg);
        else if (!msg->Process())
            onFailure(DispatchFailure::Process, *msg);
    }
    return matched;
}
