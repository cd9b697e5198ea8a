#pragma once

#include "iremoteservermessagehandler.h"

#include <cstdint>

class IVTRNetMessage;

// Stands in for a dispatcher: touches every decoded field (so the sanitizers see each read) and checks what
// a real handler relies on before it indexes an array or prints a string.
class CheckingHandler : public IRemoteServerMessageHandler
{
public:
    VTR_SERVER_MESSAGE_HANDLER_OVERRIDES

    // The same for messages no dispatcher registers: the login reply and the client messages the server
    // plugin reads.
    void checkUnregistered(const IVTRNetMessage& msg);

    int processed = 0;
    uint64_t sum = 0;

private:
    bool accept(const IVTRNetMessage* msg);
    void touch(uint64_t v) { sum = sum * 31 + v; }
    void touch(const char* s);
};
