#pragma once

#include "iremotenetmessagehandler.h"

class SVC_PlayerUpdate;
class SVC_PlayerDisconnect;
class SVC_ServerInfo;
class SVC_LogData;
class SVC_VoiceData;
class SVC_StatusMessage;
class SVC_PingResponse;
class SVC_MapPlayerUpdate;
class SVC_MapChange;
class SVC_PlayerChat;
class SVC_AdminChat;
class SVC_AdminUpdate;
class SVC_AdminDisconnect;
class SVC_MapList;

// What a dispatcher does with each decoded server message; false means the message was not applied.
class IRemoteServerMessageHandler : public IRemoteNetMessageHandler
{
public:
    virtual bool ProcessPlayerUpdate(SVC_PlayerUpdate* msg) = 0;
    virtual bool ProcessPlayerDisconnect(SVC_PlayerDisconnect* msg) = 0;
    virtual bool ProcessServerInfo(SVC_ServerInfo* msg) = 0;
    virtual bool ProcessLogData(SVC_LogData* msg) = 0;
    virtual bool ProcessVoiceData(SVC_VoiceData* msg) = 0;
    virtual bool ProcessStatusMessage(SVC_StatusMessage* msg) = 0;
    virtual bool ProcessPingResponse(SVC_PingResponse* msg) = 0;
    virtual bool ProcessMapPlayerUpdate(SVC_MapPlayerUpdate* msg) = 0;
    virtual bool ProcessMapChange(SVC_MapChange* msg) = 0;
    virtual bool ProcessPlayerChat(SVC_PlayerChat* msg) = 0;
    virtual bool ProcessAdminChat(SVC_AdminChat* msg) = 0;
    virtual bool ProcessAdminUpdate(SVC_AdminUpdate* msg) = 0;
    virtual bool ProcessAdminDisconnect(SVC_AdminDisconnect* msg) = 0;
    virtual bool ProcessMapList(SVC_MapList* msg) = 0;
};
