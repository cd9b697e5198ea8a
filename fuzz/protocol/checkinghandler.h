#pragma once

#include "iremoteservermessagehandler.h"

#include <cstdint>

class IVTRNetMessage;

// Stands in for a dispatcher: touches every decoded field (so the sanitizers see each read) and checks what
// a real handler relies on before it indexes an array or prints a string.
class CheckingHandler : public IRemoteServerMessageHandler
{
public:
    bool ProcessPlayerUpdate(SVC_PlayerUpdate* msg) override;
    bool ProcessPlayerDisconnect(SVC_PlayerDisconnect* msg) override;
    bool ProcessServerInfo(SVC_ServerInfo* msg) override;
    bool ProcessLogData(SVC_LogData* msg) override;
    bool ProcessVoiceData(SVC_VoiceData* msg) override;
    bool ProcessStatusMessage(SVC_StatusMessage* msg) override;
    bool ProcessPingResponse(SVC_PingResponse* msg) override;
    bool ProcessMapPlayerUpdate(SVC_MapPlayerUpdate* msg) override;
    bool ProcessMapChange(SVC_MapChange* msg) override;
    bool ProcessPlayerChat(SVC_PlayerChat* msg) override;
    bool ProcessAdminChat(SVC_AdminChat* msg) override;
    bool ProcessAdminUpdate(SVC_AdminUpdate* msg) override;
    bool ProcessAdminDisconnect(SVC_AdminDisconnect* msg) override;
    bool ProcessMapList(SVC_MapList* msg) override;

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
