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

// The fourteen handled server messages, as (operation, class), in the interface's order. The interface and
// every handler declare their operations from this one list.
#define VTR_SERVER_MESSAGE_HANDLERS(X)                                                                        \
    X(ProcessPlayerUpdate, SVC_PlayerUpdate)                                                                  \
    X(ProcessPlayerDisconnect, SVC_PlayerDisconnect)                                                          \
    X(ProcessServerInfo, SVC_ServerInfo)                                                                      \
    X(ProcessLogData, SVC_LogData)                                                                            \
    X(ProcessVoiceData, SVC_VoiceData)                                                                        \
    X(ProcessStatusMessage, SVC_StatusMessage)                                                                \
    X(ProcessPingResponse, SVC_PingResponse)                                                                  \
    X(ProcessMapPlayerUpdate, SVC_MapPlayerUpdate)                                                            \
    X(ProcessMapChange, SVC_MapChange)                                                                        \
    X(ProcessPlayerChat, SVC_PlayerChat)                                                                      \
    X(ProcessAdminChat, SVC_AdminChat)                                                                        \
    X(ProcessAdminUpdate, SVC_AdminUpdate)                                                                    \
    X(ProcessAdminDisconnect, SVC_AdminDisconnect)                                                            \
    X(ProcessMapList, SVC_MapList)

#define VTR_DECLARE_HANDLER_PURE(op, cls) virtual bool op(cls* msg) = 0;
#define VTR_DECLARE_HANDLER_OVERRIDE(op, cls) bool op(cls* msg) override;

// Inside a class that implements the interface: declares all fourteen operations.
#define VTR_SERVER_MESSAGE_HANDLER_OVERRIDES VTR_SERVER_MESSAGE_HANDLERS(VTR_DECLARE_HANDLER_OVERRIDE)

// What a dispatcher does with each decoded server message; false means the message was not applied.
class IRemoteServerMessageHandler : public IRemoteNetMessageHandler
{
public:
    VTR_SERVER_MESSAGE_HANDLERS(VTR_DECLARE_HANDLER_PURE)
};
