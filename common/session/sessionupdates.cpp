/*
 * Writes decoded server messages into a SessionState and hands back what changed, so that the
 * caller can choose its signals. Player entries pass through writePlayer, which rebuilds the
 * costly texts only when the bytes behind them differ. Server information selects the game tables
 * that later player updates consult for the spectator flag. Map updates first test the clock
 * anchor against the message's game time, then store a movement frame per entry. Voice goes to the
 * slot's output on the decoder pool and, once delivered, into the clip recorder, where chat lines
 * join it.
 */
#include "sessionupdates.h"

#include "cwavout.h"
#include "sessionstate.h"
#include "steamid.h"
#include "svc_admindisconnect.h"
#include "svc_adminupdate.h"
#include "svc_logdata.h"
#include "svc_mapchange.h"
#include "svc_maplist.h"
#include "svc_mapplayerupdate.h"
#include "svc_playerchat.h"
#include "svc_playerdisconnect.h"
#include "svc_playerupdate.h"
#include "svc_serverinfo.h"
#include "svc_statusmessage.h"
#include "svc_voicedata.h"
#include "util.h"
#include "voicepath.h"

#include <QCoreApplication>
#include <QLocale>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace session {

namespace {

// Copies a received text into a fixed field, cut so that the last byte stays zero. Returns its length.
template <size_t N, size_t M> size_t copyField(char (&dst)[N], const char (&src)[M])
{
    // The smaller of the two sizes bounds both the read and the write: from 64 bytes into 32, at
    // most 31 are copied and dst[31] is left for the terminator.
    const size_t len = strnlen(src, std::min(N, M) - 1);
    std::memcpy(dst, src, len);
    dst[len] = '\0';
    return len;
}

// Compares under the same cut as copyField, so a text too long for the field still matches its own
// stored, shortened copy and is not taken for a change.
template <size_t N, size_t M> bool sameField(const char (&stored)[N], const char (&received)[M])
{
    const size_t len = strnlen(received, std::min(N, M) - 1);
    // The prefix alone is not enough: stored "de_dust" against received "de" agrees over 2 bytes,
    // but stored[2] is '_', so the fields differ.
    return std::strncmp(stored, received, len) == 0 && stored[len] == '\0';
}

template <size_t N> QString latin1(const char (&field)[N])
{
    // strnlen stops at the field's end, so a field filled to its last byte is read without a
    // terminator.
    return QString::fromLatin1(field, int(strnlen(field, N)));
}

// Writes 0 to 255 without leading zeros or a terminator and returns the next free position. For
// 205 the digits are 205 / 100 = 2, 20 % 10 = 0 and 205 % 10 = 5; 7 gives a single digit.
char* appendOctet(char* out, unsigned v)
{
    if (v >= 100)
        *out++ = char('0' + v / 100);
    if (v >= 10)
        *out++ = char('0' + v / 10 % 10);
    *out++ = char('0' + v % 10);
    return out;
}

// The wire holds the octets in reverse: the lowest byte of the value is the first octet of the text.
void formatAddress(char (&dst)[16], uint32_t address)
{
    char* out = dst;
    for (int i = 0; i < 4; ++i) {
        if (i)
            *out++ = '.';
        out = appendOctet(out, (address >> (8 * i)) & 0xFF);
    }
    *out = '\0';
}

// Overwrites one slot from an update entry. The slot must already be checked against MAX_PLAYERS.
// The order matters: the old name, SteamID and in-use flag are compared before they are replaced.
void writePlayer(SessionState& state, int slot, const PlayerEntry& e)
{
    Player& p = state.players[slot];
    // Building the texts costs far more than the rest of the entry; a slot that stayed in use keeps them
    // while the bytes they came from are the same.
    const bool wasInUse = p.inUse;
    p.index = slot;
    p.inUse = true;

    // clearPlayer leaves the old record in the slot, so a slot that was free is rebuilt even when
    // the bytes match.
    if (!wasInUse || !sameField(p.name, e.name)) {
        const size_t len = copyField(p.name, e.name);
        state.playerNames[slot] = QString::fromUtf8(p.name, int(len));
        state.playerShortNames[slot] = SessionState::shortName(state.playerNames[slot]);
    }

    // A slot that changes hands starts a voice clip of its own: the last seconds of the player who had it
    // must never be saved under the new player's name.
    if (!wasInUse || p.steamId != e.steamId)
        state.voiceClips.clear(slot);

    // This is where the stored SteamID changes, so it has to come after the clip test above, which
    // needs the previous one. The empty-text test covers a slot whose text was never built, for
    // instance when the incoming id equals the stored one.
    if (!wasInUse || p.steamId != e.steamId || p.steamId3Text[0] == '\0') {
        p.steamId = e.steamId;
        formatSteamId3(e.steamId, p.steamId3Text);
        if (!state.isMonitor())
            formatSteamId2(e.steamId, p.steamIdText);
    }

    p.frags = e.frags;
    p.deaths = e.deaths;
    p.team = e.team;
    // Depends on the team just stored and on the tables in force at this moment, which
    // applyServerInfo may have switched.
    p.isSpectator = state.isSpectatorTeam(p.team);
    p.playerClass = e.playerClass;
    formatAddress(p.ipAddress, e.address);
    p.credits = e.credits;
    p.timeOnServer = e.timeOnServer;
    p.gagged = e.gagged;
}

QString clockText(ClockStep step, double correction)
{
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    // Six significant digits in the default locale's notation, without group separators: 1234.5678
    // becomes 1234.57 where the decimal sign is a point.
    const QString number = locale.toString(correction, 'g', 6);
    if (step == ClockStep::TooFast)
        return QCoreApplication::translate("MainWindow", "Game timer clock too fast. Subtracting: %1s\n")
            .arg(number);
    return QCoreApplication::translate("MainWindow", "Game timer clock too slow. Adding: %1s\n").arg(number);
}

// Where the estimate stands against the message's game time, in the precision of the variant.
ClockStep judgeClock(const SessionState& state, double now, double t, double* correction)
{
    // Without an anchor there is no estimate to compare; the caller sets the first anchor and
    // correction keeps its initial value.
    if (state.syncLocalTime == 0.0)
        return ClockStep::Anchored;
    if (state.isMonitor()) {
        // The sum is formed in double and narrowed afterwards, so the comparison and the
        // correction are both in single precision here.
        const float predicted = float(now - state.syncLocalTime + state.syncServerTime);
        const float tolerance = std::max(2.0f * float(state.averagePing), 0.05f);
        const float tf = float(t);
        if (predicted > tf + tolerance) {
            *correction = double(predicted - tf);
            return ClockStep::TooFast;
        }
        if (predicted < tf - tolerance) {
            *correction = double(tf - predicted);
            return ClockStep::TooSlow;
        }
        return ClockStep::Kept;
    }
    const double predicted = now - state.syncLocalTime + state.syncServerTime;
    // Twice the average ping, but at least 50 ms. With an anchor of local 100 and server 500, now
    // = 110 predicts 510. At a ping of 0.08 the tolerance is 0.16, so a message time of 509.8 is
    // TooFast by 0.2, while 509.9 is Kept.
    const double tolerance = std::max(2.0 * state.averagePing, 0.05);
    if (predicted > t + tolerance) {
        *correction = predicted - t;
        return ClockStep::TooFast;
    }
    if (predicted < t - tolerance) {
        *correction = t - predicted;
        return ClockStep::TooSlow;
    }
    return ClockStep::Kept;
}

} // namespace

int applyPlayerUpdate(SessionState& state, const SVC_PlayerUpdate& message)
{
    const int n = std::min<int>(message.count, SVC_PlayerUpdate::kMaxEntries);
    int written = 0;
    for (int i = 0; i < n; ++i) {
        const PlayerEntry& e = message.entries[i];
        if (e.index >= SessionState::MAX_PLAYERS)
            continue;
        writePlayer(state, e.index, e);
        // Counts entries, not distinct slots: a slot named twice counts twice and keeps the later
        // values.
        ++written;
    }
    return written;
}

bool applyPlayerDisconnect(SessionState& state, const SVC_PlayerDisconnect& message)
{
    if (message.index >= SessionState::MAX_PLAYERS)
        return false;
    state.clearPlayer(message.index);
    return true;
}

ServerInfoResult applyServerInfo(SessionState& state, const SVC_ServerInfo& message)
{
    ServerInfoResult result;
    // Wraps the received bytes without copying them, so an unchanged host name costs a comparison
    // and no new string.
    const QLatin1String host(message.hostname, int(strnlen(message.hostname, sizeof message.hostname)));
    if (state.hostname != host)
        state.hostname = host;

    // After a reset the stored directory is empty, so any reported game counts as a change.
    result.gameChanged = !sameField(state.gameDir, message.gameDir);
    // Has to stay between the comparison above and selectGameTables below, which chooses the
    // tables by the stored directory.
    copyField(state.gameDir, message.gameDir);

    state.maxPlayers = message.maxPlayers;
    state.timeLimit = message.timeLimit;
    state.timeLeft = message.timeLeft;
    state.fragLimit = message.fragLimit;
    state.fragsLeft = message.fragsLeft;
    state.teamScoreLimit = message.teamScoreLimit;
    state.maxRounds = message.maxRounds;
    state.friendlyFire = message.friendlyFire;
    state.acceptsBanReason = message.acceptsBanReason;

    if (!state.isMonitor())
        state.serverPort = message.serverPort == 0 ? SessionState::kDefaultGamePort : message.serverPort;

    if (result.gameChanged)
        state.selectGameTables();

    if (!state.isMonitor() && !state.statsLookupStarted && !state.statsLookupDone) {
        // Set before returning, so the next server information does not request a second lookup
        // while the first is running.
        state.statsLookupStarted = true;
        result.startStatsLookup = true;
    }
    return result;
}

QString mainWindowTitle(const SessionState& state)
{
    return state.hostname + QLatin1String(" - ") +
           QCoreApplication::translate("MainWindow", "Vantor Administration Control Panel");
}

QString statusWindowTitle(const SessionState& state)
{
    return QCoreApplication::translate("StatusWindow", "Status") + QLatin1String(": ") + state.hostname;
}

MapChangeResult applyMapChange(SessionState& state, const SVC_MapChange& message)
{
    MapChangeResult result;
    // The old name is read before the copy overwrites it. The new one is read back from the state,
    // so it carries the same cut as the stored field.
    result.oldMap = latin1(state.mapName);
    copyField(state.mapName, message.mapName);
    result.newMap = latin1(state.mapName);
    return result;
}

MapPlayerUpdateResult applyMapPlayerUpdate(SessionState& state, const SVC_MapPlayerUpdate& message)
{
    MapPlayerUpdateResult result;
    // One reading serves the judgement, the new anchor and the estimate. Taken from localTime(),
    // it follows a held clock during a rewind or replay.
    const double now = state.localTime();
    const double t = message.gameTime;
    // A time that is not a number would hold the clock, and every sample after it, for good.
    if (!std::isfinite(t))
        return result;

    result.clock = judgeClock(state, now, t, &result.correction);
    if (result.clock != ClockStep::Kept) {
        state.syncLocalTime = now;
        state.syncServerTime = t;
    }
    if ((result.clock == ClockStep::TooFast || result.clock == ClockStep::TooSlow) && !state.isMonitor())
        result.statusText = clockText(result.clock, result.correction);

    // After a new anchor the local difference is zero and this equals t exactly; with a kept
    // anchor it is the running estimate, which may differ from t by up to the tolerance.
    const double estimate = now - state.syncLocalTime + state.syncServerTime;
    const double sampleTime = state.isMonitor() ? double(float(t)) : t;
    const int n = std::min<int>(message.count, SVC_MapPlayerUpdate::kMaxEntries);
    for (int i = 0; i < n; ++i) {
        const MapPlayerEntry& e = message.entries[i];
        if (e.index >= SessionState::MAX_PLAYERS)
            continue;
        Player& p = state.players[e.index];
        // Fields without their bit hold whatever an earlier message left in the reused object.
        playerframe_s frame = p.GetLastFrame();
        // The frame began as a copy of the slot's last one, so an entry without position or
        // velocity still yields a sample at this time, repeating the earlier values. Alive and
        // health belong to the player, not the frame.
        frame.time = sampleTime;
        if (e.flags & kMapAlive)
            p.alive = e.alive;
        if (e.flags & kMapPosition) {
            frame.x = e.x;
            frame.y = e.y;
        }
        if (e.flags & kMapVelocity) {
            frame.vx = e.vx;
            frame.vy = e.vy;
        }
        if (e.flags & kMapHealth)
            p.health = e.health;
        if (e.flags & kMapMaxHealth)
            p.maxHealth = e.maxHealth;
        if (state.isMonitor())
            p.SetOnlyFrame(frame);
        else
            p.AddFrame(frame, estimate);
        ++result.playersUpdated;
    }
    return result;
}

bool applyAdminUpdate(SessionState& state, const SVC_AdminUpdate& message)
{
    const int n = std::min<int>(message.count, SVC_AdminUpdate::kMaxEntries);
    for (int i = 0; i < n; ++i) {
        const AdminEntry& e = message.entries[i];
        // Unlike the player loops, which skip a bad index, this ends the whole message.
        if (e.index >= SessionState::MAX_ADMINS)
            return false;
        AdminSlot& a = state.admins[e.index];
        a.inUse = true;
        copyField(a.name, e.name);
        copyField(a.status, e.status);
        a.flag = e.flag;
    }
    return true;
}

bool applyAdminDisconnect(SessionState& state, const SVC_AdminDisconnect& message)
{
    if (message.index >= SessionState::MAX_ADMINS)
        return false;
    // Name, status and flag stay behind; the next update for the slot overwrites all three.
    state.admins[message.index].inUse = false;
    return true;
}

bool applyVoiceData(SessionState& state, const SVC_VoiceData& message)
{
    VoiceDecoderPool* pool = state.decoderPool();
    if (!pool)
        return false;
    const int slot = message.index;
    // Must precede the delivery: it creates a missing output, as on the monitor, and delivery
    // looks for it in playerWavOuts.
    const CWavOut* output = state.wavOutFor(slot);
    // Read before the new data is handed over, so it tells whether the output had run empty when
    // this message arrived.
    const bool newStretch = output && output->queued() == 0;
    if (!voice::deliverVoiceData(message, state.playerWavOuts, *pool))
        return false;
    const int length = message.length < SVC_VoiceData::kMaxData ? message.length : SVC_VoiceData::kMaxData;
    // Clip times come from getcurtime(), here and for chat, rather than localTime(), so both share
    // one time base even while the state's clock is held.
    state.voiceClips.record(slot, message.data, length, newStretch, getcurtime());
    return true;
}

void keepChatForClip(SessionState& state, const SVC_PlayerChat& message)
{
    if (message.index < 0 || message.index >= SessionState::MAX_PLAYERS)
        return;
    const QString text = QString::fromUtf8(message.text, int(strnlen(message.text, sizeof message.text)));
    // The name is joined in now, so the line keeps the name the player had when it was said.
    state.voiceClips.recordChat(message.index, state.playerNames[message.index] + QStringLiteral(": ") + text,
                                getcurtime());
}

QString logText(const SVC_LogData& message)
{
    return QString::fromUtf8(message.text, int(strnlen(message.text, sizeof message.text)));
}

QString statusText(const SVC_StatusMessage& message)
{
    return QString::fromUtf8(message.text, int(strnlen(message.text, sizeof message.text)));
}

int mapListNameCount(const SVC_MapList& message)
{
    // A negative count becomes 0 and one above the array size becomes kMaxNames, which also bounds
    // the index check in mapListName.
    return qBound(0, int(message.count), SVC_MapList::kMaxNames);
}

QString mapListName(const SVC_MapList& message, int i)
{
    if (i < 0 || i >= mapListNameCount(message))
        return QString();
    return latin1(message.mapNames[i]);
}

} // namespace session
