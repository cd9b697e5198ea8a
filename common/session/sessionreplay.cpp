/*
 * Feeds recorded payloads into a SessionState of its own. apply() sets the state's clock to the
 * arrival time, then either takes a ping sample directly or lets dispatchMessage() decode the
 * payload and call the matching Process method. Those methods pass state changes to the shared
 * session functions and accept the rest without effect. Payloads must come in recorded order, as
 * each builds on the state left by the ones before.
 */
#include "sessionreplay.h"

#include "bytebuf.h"
#include "sessionrecording.h"
#include "sessionupdates.h"
#include "svc_adminchat.h"
#include "svc_admindisconnect.h"
#include "svc_adminupdate.h"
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

#include <cstring>

// The clock is held from the start, so localTime() does not follow the running clock before the
// first payload.
SessionReplay::SessionReplay() : m_messages(createRegisteredMessages(this))
{
    m_state.holdClockAt(0.0);
}

SessionReplay::~SessionReplay() = default;

bool SessionReplay::apply(double localTime, const uint8_t* payload, int length)
{
    if (length < 1)
        return false;
    // Set before handling, so code that asks the state for the time gets the arrival time.
    m_state.holdClockAt(localTime);
    if (payload[0] == SessionRecording::kPingSampleType) {
        double seconds = 0.0;
        // A ping record is the type byte plus one double, 9 bytes where a double has 8.
        if (length != 1 + int(sizeof seconds))
            return false;
        // Copied because payload + 1 need not be aligned for a double.
        std::memcpy(&seconds, payload + 1, sizeof seconds);
        m_state.addPingSample(seconds);
        return true;
    }
    ByteBufRead buf(payload + 1, length - 1);
    bool ok = true;
    const int matched = dispatchMessage(m_messages, payload[0], buf,
                                        [&ok](DispatchFailure, const IVTRNetMessage&) { ok = false; });
    // A type that matches no message gives false, as does a reported failure.
    return ok && matched > 0;
}

// The updates of the state, as the live handlers make them; what only shows (chat, log, status lines,
// map list) or plays (voice) changes nothing here.

bool SessionReplay::ProcessPlayerUpdate(SVC_PlayerUpdate* msg)
{
    session::applyPlayerUpdate(m_state, *msg);
    return true;
}

bool SessionReplay::ProcessPlayerDisconnect(SVC_PlayerDisconnect* msg)
{
    session::applyPlayerDisconnect(m_state, *msg);
    return true;
}

bool SessionReplay::ProcessServerInfo(SVC_ServerInfo* msg)
{
    session::applyServerInfo(m_state, *msg);
    // No stats lookup for a recording.
    m_state.statsLookupStarted = false;
    return true;
}

bool SessionReplay::ProcessLogData(SVC_LogData*)
{
    return true;
}

bool SessionReplay::ProcessVoiceData(SVC_VoiceData*)
{
    return true;
}

bool SessionReplay::ProcessStatusMessage(SVC_StatusMessage*)
{
    return true;
}

// Round trips enter the state through the ping records in apply(), not through this message.
bool SessionReplay::ProcessPingResponse(SVC_PingResponse*)
{
    return true;
}

bool SessionReplay::ProcessMapPlayerUpdate(SVC_MapPlayerUpdate* msg)
{
    session::applyMapPlayerUpdate(m_state, *msg);
    return true;
}

bool SessionReplay::ProcessMapChange(SVC_MapChange* msg)
{
    session::applyMapChange(m_state, *msg);
    return true;
}

bool SessionReplay::ProcessPlayerChat(SVC_PlayerChat*)
{
    return true;
}

bool SessionReplay::ProcessAdminChat(SVC_AdminChat*)
{
    return true;
}

bool SessionReplay::ProcessAdminUpdate(SVC_AdminUpdate* msg)
{
    // The result is passed on here, unlike in the player updates, which report success regardless.
    return session::applyAdminUpdate(m_state, *msg);
}

bool SessionReplay::ProcessAdminDisconnect(SVC_AdminDisconnect* msg)
{
    return session::applyAdminDisconnect(m_state, *msg);
}

bool SessionReplay::ProcessMapList(SVC_MapList*)
{
    return true;
}
