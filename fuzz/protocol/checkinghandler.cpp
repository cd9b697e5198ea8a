/*
 * Takes the place of a program's message handler and inspects what the decoders produced. Each
 * Process method checks counts, ranges and terminators ahead of the reads that depend on them,
 * passes the fields to touch and ends in accept. touch folds the values into sum, while accept
 * confirms the handler pointer and counts the message in processed. checkUnregistered does the
 * field work for messages that arrive without a Process call and leaves processed alone. A failed
 * check aborts, so nothing behind it runs.
 */
#include "checkinghandler.h"

#include "clc_adminchat.h"
#include "clc_banplayer.h"
#include "clc_gagplayer.h"
#include "clc_kickplayer.h"
#include "clc_modeselection.h"
#include "clc_playerchat.h"
#include "clc_rcon.h"
#include "clc_requestmaplist.h"
#include "clc_setplayerteam.h"
#include "fuzzcheck.h"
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

#include <initializer_list>

bool CheckingHandler::accept(const IVTRNetMessage* msg)
{
    // The message must already point at this object when its Process method runs, and processed
    // counts only those that do.
    FUZZ_CHECK(msg->handler == this);
    ++processed;
    return true;
}

void CheckingHandler::touch(const char* s)
{
    // Stops at the first zero byte, so callers must check terminated first; otherwise this loop
    // could itself run past the field.
    for (; *s; ++s)
        touch(uint8_t(*s));
}

bool CheckingHandler::ProcessPlayerUpdate(SVC_PlayerUpdate* msg)
{
    // The count limits the loop below, so it is checked before entries is indexed.
    FUZZ_CHECK(msg->count <= SVC_PlayerUpdate::kMaxEntries);
    for (int i = 0; i < msg->count; ++i) {
        const PlayerEntry& e = msg->entries[i];
        FUZZ_CHECK(terminated(e.name));
        touch(e.index);
        touch(e.name);
        touch(e.steamId);
        touch(uint32_t(e.frags));
        touch(uint32_t(e.deaths));
        touch(e.team);
        touch(e.playerClass);
        touch(e.address);
        touch(uint32_t(e.credits));
        touch(uint32_t(e.timeOnServer));
        touch(e.gagged);
    }
    return accept(msg);
}

bool CheckingHandler::ProcessPlayerDisconnect(SVC_PlayerDisconnect* msg)
{
    touch(msg->index);
    return accept(msg);
}

bool CheckingHandler::ProcessServerInfo(SVC_ServerInfo* msg)
{
    FUZZ_CHECK(terminated(msg->hostname));
    FUZZ_CHECK(terminated(msg->gameDir));
    // The port is held in a signed field wider than 16 bits, so both ends are checked; 0 passes.
    FUZZ_CHECK(msg->serverPort >= 0 && msg->serverPort <= 0xFFFF);
    touch(msg->hostname);
    touch(msg->gameDir);
    touch(msg->maxPlayers);
    // The cast to uint32_t in the loop keeps a negative value at 32 bits: -1 adds 4294967295
    // instead of a sign-extended 64-bit number.
    for (int32_t v : {msg->timeLimit, msg->timeLeft, msg->fragLimit, msg->fragsLeft, msg->teamScoreLimit,
                      msg->maxRounds, msg->serverPort})
        touch(uint32_t(v));
    touch(msg->friendlyFire);
    touch(msg->acceptsBanReason);
    return accept(msg);
}

bool CheckingHandler::ProcessLogData(SVC_LogData* msg)
{
    FUZZ_CHECK(terminated(msg->text));
    touch(msg->text);
    return accept(msg);
}

bool CheckingHandler::ProcessVoiceData(SVC_VoiceData* msg)
{
    // An over-long length has to be cut before it gets here, since it bounds the reads of data.
    FUZZ_CHECK(msg->length <= SVC_VoiceData::kMaxData);
    touch(msg->index);
    for (int i = 0; i < msg->length; ++i)
        touch(msg->data[i]);
    return accept(msg);
}

bool CheckingHandler::ProcessStatusMessage(SVC_StatusMessage* msg)
{
    FUZZ_CHECK(terminated(msg->text));
    touch(msg->text);
    return accept(msg);
}

bool CheckingHandler::ProcessPingResponse(SVC_PingResponse* msg)
{
    touch(uint32_t(msg->players));
    touch(uint32_t(msg->maxplayers));
    return accept(msg);
}

bool CheckingHandler::ProcessMapPlayerUpdate(SVC_MapPlayerUpdate* msg)
{
    FUZZ_CHECK(msg->count <= SVC_MapPlayerUpdate::kMaxEntries);
    uint64_t timeBits;
    // Copies the bits instead of converting the number: input bytes can form a NaN or a huge
    // value, and converting those to an integer is undefined.
    std::memcpy(&timeBits, &msg->gameTime, sizeof timeBits);
    touch(timeBits);
    for (int i = 0; i < msg->count; ++i) {
        const MapPlayerEntry& e = msg->entries[i];
        FUZZ_CHECK(e.flags >= 0 && e.flags <= 0xFF);
        touch(e.index);
        touch(uint32_t(e.flags));
        // Fields whose bit is clear hold older values; reading them must still be safe.
        touch(e.alive);
        // Negative coordinates and speeds keep their 16-bit pattern, so -100 adds 65436.
        for (int16_t v : {e.x, e.y, e.vx, e.vy, e.health, e.maxHealth})
            touch(uint16_t(v));
    }
    return accept(msg);
}

bool CheckingHandler::ProcessMapChange(SVC_MapChange* msg)
{
    FUZZ_CHECK(terminated(msg->mapName));
    touch(msg->mapName);
    return accept(msg);
}

bool CheckingHandler::ProcessPlayerChat(SVC_PlayerChat* msg)
{
    FUZZ_CHECK(msg->flags >= 0 && msg->flags <= 0xFF);
    FUZZ_CHECK(terminated(msg->adminName));
    FUZZ_CHECK(terminated(msg->text));
    // A line without the admin bit never shows the name of an earlier line's admin.
    FUZZ_CHECK((msg->flags & kChatAdmin) || msg->adminName[0] == 0);
    // The index can be negative, as in a console line with -1, which is added as 65535.
    touch(uint16_t(msg->index));
    touch(uint32_t(msg->flags));
    touch(msg->adminName);
    touch(msg->text);
    return accept(msg);
}

bool CheckingHandler::ProcessAdminChat(SVC_AdminChat* msg)
{
    FUZZ_CHECK(terminated(msg->adminName));
    FUZZ_CHECK(terminated(msg->text));
    touch(msg->adminName);
    touch(msg->text);
    return accept(msg);
}

bool CheckingHandler::ProcessAdminUpdate(SVC_AdminUpdate* msg)
{
    FUZZ_CHECK(msg->count <= SVC_AdminUpdate::kMaxEntries);
    for (int i = 0; i < msg->count; ++i) {
        const AdminEntry& e = msg->entries[i];
        // ProcessAdminDisconnect holds its index to the same limit, so both messages address the
        // same range of slots.
        FUZZ_CHECK(e.index <= 0xFF);
        FUZZ_CHECK(terminated(e.name));
        FUZZ_CHECK(terminated(e.status));
        touch(e.index);
        touch(e.name);
        touch(e.flag);
        touch(e.status);
    }
    return accept(msg);
}

bool CheckingHandler::ProcessAdminDisconnect(SVC_AdminDisconnect* msg)
{
    FUZZ_CHECK(msg->index <= 0xFF);
    touch(msg->index);
    return accept(msg);
}

bool CheckingHandler::ProcessMapList(SVC_MapList* msg)
{
    // Both ends are checked because a negative count would skip the loop and go unnoticed.
    FUZZ_CHECK(msg->count >= 0 && msg->count <= SVC_MapList::kMaxNames);
    FUZZ_CHECK(msg->listKind >= 0 && msg->listKind <= 0xFF);
    touch(uint32_t(msg->listKind));
    touch(uint32_t(msg->requestNumber));
    for (int i = 0; i < msg->count; ++i) {
        FUZZ_CHECK(terminated(msg->mapNames[i]));
        touch(msg->mapNames[i]);
    }
    return accept(msg);
}

void CheckingHandler::checkUnregistered(const IVTRNetMessage& msg)
{
    // Finds the concrete class by trying one cast after another. A message that matches no branch
    // passes without a check, so a new unregistered message with fields needs its own branch here.
    if (auto* m = dynamic_cast<const SVC_AuthComplete*>(&msg)) {
        touch(m->success);
        touch(uint32_t(m->udpPort));
        touch(m->udpKey);
    } else if (auto* m = dynamic_cast<const CLC_ModeSelection*>(&msg)) {
        touch(m->mode);
    } else if (auto* m = dynamic_cast<const CLC_PlayerChat*>(&msg)) {
        FUZZ_CHECK(terminated(m->text));
        touch(m->sayMode);
        touch(m->team);
        touch(m->text);
    } else if (auto* m = dynamic_cast<const CLC_AdminChat*>(&msg)) {
        FUZZ_CHECK(terminated(m->text));
        touch(m->text);
    } else if (auto* m = dynamic_cast<const CLC_KickPlayer*>(&msg)) {
        touch(m->userId);
    } else if (auto* m = dynamic_cast<const CLC_GagPlayer*>(&msg)) {
        touch(m->userId);
    } else if (auto* m = dynamic_cast<const CLC_BanPlayer*>(&msg)) {
        FUZZ_CHECK(terminated(m->reason));
        touch(m->userId);
        touch(m->banType);
        touch(uint32_t(m->duration));
        touch(m->reason);
    } else if (auto* m = dynamic_cast<const CLC_SetPlayerTeam*>(&msg)) {
        touch(m->userId);
        touch(m->team);
    } else if (auto* m = dynamic_cast<const CLC_Rcon*>(&msg)) {
        FUZZ_CHECK(terminated(m->command));
        touch(m->command);
    } else if (auto* m = dynamic_cast<const CLC_RequestMapList*>(&msg)) {
        touch(m->listKind);
        touch(m->requestNumber);
    }
    // CLC_Ping has no fields.
}
