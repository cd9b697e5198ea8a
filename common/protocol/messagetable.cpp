/*
 * Ties each message type byte to a class name, a dispatched flag and a factory function, with one
 * constant array per direction. The table accessors wrap these arrays, and
 * createRegisteredMessages walks the server one to build the objects that dispatchMessage later
 * reuses for incoming payloads.
 */
#include "messagetable.h"

#include "clc_adminchat.h"
#include "clc_banplayer.h"
#include "clc_gagplayer.h"
#include "clc_kickplayer.h"
#include "clc_modeselection.h"
#include "clc_ping.h"
#include "clc_playerchat.h"
#include "clc_rcon.h"
#include "clc_requestmaplist.h"
#include "clc_setplayerteam.h"
#include "svc_adminchat.h"
#include "svc_admindisconnect.h"
#include "svc_adminupdate.h"
#include "svc_authcomplete.h"
#include "svc_logdata.h"
#include "svc_mapchange.h"
#include "svc_maplist.h"
#include "svc_mapplayerupdate.h"
#include "svc_pingresponse.h"
#include "svc_playerchat.h"
#include "svc_playerdisconnect.h"
#include "svc_playerupdate.h"
#include "svc_serverinfo.h"
#include "svc_statusmessage.h"
#include "svc_voicedata.h"

namespace {

// Ignores the type byte: the classes built here are default-constructed.
template <typename T>
std::unique_ptr<IVTRNetMessage> make(int)
{
    return std::make_unique<T>();
}

// Passes the row's byte on, so that GetType answers with it. Built by the general factory, the 'M'
// row would give a second 'F' object: dispatchMessage would then run each 'F' payload through both
// and find no match for 'M'.
template <>
std::unique_ptr<IVTRNetMessage> make<SVC_MapPlayerUpdate>(int type)
{
    return std::make_unique<SVC_MapPlayerUpdate>(type);
}

// The name is made from the class token itself, so the two cannot drift apart.
#define VTR_ENTRY(cls, dispatched) {cls::kType, #cls, dispatched, &make<cls>}

const MessageTypeEntry kServerEntries[] = {
    VTR_ENTRY(SVC_PlayerUpdate, true),     VTR_ENTRY(SVC_PlayerDisconnect, true),
    VTR_ENTRY(SVC_ServerInfo, true),       VTR_ENTRY(SVC_LogData, true),
    VTR_ENTRY(SVC_VoiceData, true),        VTR_ENTRY(SVC_StatusMessage, true),
    VTR_ENTRY(SVC_PingResponse, true),     VTR_ENTRY(SVC_MapPlayerUpdate, true),
    // The same map update under the byte some servers send it with: the layout is the same.
    {SVC_MapPlayerUpdate::kMonitorType, "SVC_MapPlayerUpdate", true, &make<SVC_MapPlayerUpdate>},
    VTR_ENTRY(SVC_MapChange, true),        VTR_ENTRY(SVC_PlayerChat, true),
    VTR_ENTRY(SVC_AdminChat, true),        VTR_ENTRY(SVC_AdminUpdate, true),
    VTR_ENTRY(SVC_AdminDisconnect, true),  VTR_ENTRY(SVC_MapList, true),
    VTR_ENTRY(SVC_AuthComplete, false),
};

const MessageTypeEntry kClientEntries[] = {
    VTR_ENTRY(CLC_ModeSelection, false), VTR_ENTRY(CLC_AdminChat, false),
    VTR_ENTRY(CLC_BanPlayer, false),     VTR_ENTRY(CLC_PlayerChat, false),
    VTR_ENTRY(CLC_GagPlayer, false),     VTR_ENTRY(CLC_KickPlayer, false),
    VTR_ENTRY(CLC_Ping, false),          VTR_ENTRY(CLC_RequestMapList, false),
    VTR_ENTRY(CLC_Rcon, false),          VTR_ENTRY(CLC_SetPlayerTeam, false),
};

#undef VTR_ENTRY

} // namespace

// A linear walk; the result points into the table's own array and is not to be freed.
const MessageTypeEntry* MessageTable::find(int type) const
{
    for (const MessageTypeEntry& e : *this) {
        if (e.type == type)
            return &e;
    }
    return nullptr;
}

const MessageTable& serverMessageTable()
{
    static const MessageTable table{kServerEntries, int(sizeof kServerEntries / sizeof kServerEntries[0])};
    return table;
}

const MessageTable& clientMessageTable()
{
    static const MessageTable table{kClientEntries, int(sizeof kClientEntries / sizeof kClientEntries[0])};
    return table;
}

// Of the 16 server rows 15 are dispatched, so the list gets 15 objects in row order.
MessageList createRegisteredMessages(IRemoteServerMessageHandler* handler)
{
    MessageList list;
    for (const MessageTypeEntry& e : serverMessageTable()) {
        if (!e.dispatched)
            continue;
        std::unique_ptr<IVTRNetMessage> msg = e.create(e.type);
        // Stored as a plain pointer, so the handler has to outlive any dispatching through this
        // list.
        msg->handler = handler;
        list.push_back(std::move(msg));
    }
    return list;
}
