/*
 * Turns a decoded client message into the JSON object that MessageRecorder writes as its "fields".
 * The message's type number picks a case, which casts to the matching class and copies its members
 * under fixed key names. Nothing is kept between calls, and the result holds its own copies of the
 * texts.
 */
#include "messagefields.h"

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

#include <QString>

namespace {

// Reads up to the terminating zero, so the field must hold one.
QJsonValue text(const char* s)
{
    return QString::fromUtf8(s);
}

} // namespace

QJsonObject clientMessageFields(const IVTRNetMessage& msg)
{
    // The casts are unchecked: each case label must name the same class that its body casts to, or
    // the wrong members are read.
    switch (msg.GetType()) {
    case CLC_ModeSelection::kType:
        return {{"mode", static_cast<const CLC_ModeSelection&>(msg).mode}};
    case CLC_AdminChat::kType:
        return {{"text", text(static_cast<const CLC_AdminChat&>(msg).text)}};
    case CLC_BanPlayer::kType: {
        const auto& m = static_cast<const CLC_BanPlayer&>(msg);
        return {{"userId", m.userId},
                {"banType", m.banType},
                {"duration", m.duration},
                {"reason", text(m.reason)}};
    }
    case CLC_PlayerChat::kType: {
        const auto& m = static_cast<const CLC_PlayerChat&>(msg);
        return {{"sayMode", m.sayMode}, {"team", m.team}, {"text", text(m.text)}};
    }
    case CLC_GagPlayer::kType:
        return {{"userId", static_cast<const CLC_GagPlayer&>(msg).userId}};
    case CLC_KickPlayer::kType:
        return {{"userId", static_cast<const CLC_KickPlayer&>(msg).userId}};
    case CLC_Ping::kType:
        return {};
    case CLC_RequestMapList::kType: {
        const auto& m = static_cast<const CLC_RequestMapList&>(msg);
        // QJsonValue takes integers as int or qint64; the cast settles which.
        return {{"listKind", m.listKind}, {"requestNumber", qint64(m.requestNumber)}};
    }
    case CLC_Rcon::kType:
        return {{"command", text(static_cast<const CLC_Rcon&>(msg).command)}};
    case CLC_SetPlayerTeam::kType: {
        const auto& m = static_cast<const CLC_SetPlayerTeam&>(msg);
        return {{"userId", m.userId}, {"team", m.team}};
    }
    // Other types give an empty object, just as a ping does, so the record line still carries the
    // message's name.
    default:
        return {};
    }
}
