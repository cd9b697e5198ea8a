// What the consoles can do to the simulated game. Part of GameWorld, kept apart from its ticking.
#include "gameworld.h"

#include "imessagesink.h"
#include "maplibrary.h"
#include "rconshell.h"
#include "serverlog.h"
#include "simcontent.h"
#include "simulatorconfig.h"
#include "svc_admindisconnect.h"
#include "svc_mapchange.h"
#include "svc_playerchat.h"
#include "worldrules.h"

using namespace WorldRules;

namespace {

// Checks the range before indexing, so any int may be passed; slots 0 to 127 can match, and the
// slot must also be in use. On failure it writes through error without testing it, so callers must
// pass a valid pointer. Consoles know players by user id, which is slot + 1: slot 4 missing is
// reported as user id 5.
bool findPlayer(const SimPlayer* players, int slot, QString* error)
{
    if (slot >= 0 && slot < GameWorld::kSlots && players[slot].inUse)
        return true;
    *error = GameWorld::tr("There is no player with user id %1.").arg(slot + 1);
    return false;
}

} // namespace

// Takes the lowest free slot and replaces its whole content, so nothing from an earlier admin
// remains. The slot is filled before the update goes out, because the update is given only the
// slot number.
int GameWorld::adminJoined(const QString& name)
{
    for (int s = 0; s < kAdminSlots; ++s) {
        if (m_adminSlots[s].inUse)
            continue;
        m_adminSlots[s] = {true, name, SimContent::consoleAdminStatus(), -1};
        if (m_game)
            sendAdminUpdate({s}, *m_game);
        return s;
    }
    return -1;
}

// Accepts the -1 that a failed adminJoined returns, and a second call for the same slot does
// nothing, so consoles get one disconnect message per admin. The old name and status stay in the
// slot until adminJoined overwrites them.
void GameWorld::adminLeft(int slot)
{
    if (slot < 0 || slot >= kAdminSlots || !m_adminSlots[slot].inUse)
        return;
    m_adminSlots[slot].inUse = false;
    SVC_AdminDisconnect msg;
    msg.index = uint16_t(slot);
    if (m_game)
        m_game->send(msg);
}

bool GameWorld::kickPlayer(int slot, const QString& admin, QString* error)
{
    if (!findPlayer(m_players, slot, error))
        return false;
    log(QStringLiteral("Kick: %1 was kicked by \"%2\"").arg(token(m_players[slot]), admin));
    sendChat(-1, kChatUnattributed, QString(), tr("%1 was kicked.").arg(m_players[slot].name));
    // Comes last because the log and chat lines above still read the player from this slot.
    removePlayer(slot, QStringLiteral("Kicked by %1").arg(admin));
    return true;
}

bool GameWorld::banPlayer(int slot, int banType, int duration, const QString& reason, const QString& admin,
                          QString* error)
{
    if (!findPlayer(m_players, slot, error))
        return false;
    const SimPlayer& p = m_players[slot];
    // Type 1 bans the address; any other value bans the Steam ID.
    if (banType == 1)
        m_bans.banAddress(p.address, duration, now());
    else
        m_bans.banId(p.steamId, duration, now());
    // Only the wording for the log: 30 gives "for 30 minutes", while 0 or a negative number gives
    // "permanently". The ban list receives the number unchanged.
    const QString term =
        duration > 0 ? QStringLiteral("for %1 minutes").arg(duration) : QStringLiteral("permanently");
    log(QStringLiteral("Banid: %1 was banned \"%2\" by \"%3\" (reason \"%4\")")
            .arg(token(p), term, admin, reason));
    sendChat(-1, kChatUnattributed, QString(), tr("%1 was banned.").arg(p.name));
    removePlayer(slot,
                 reason.isEmpty() ? QStringLiteral("Banned") : QStringLiteral("Banned: %1").arg(reason));
    return true;
}

bool GameWorld::gagPlayer(int slot, const QString& admin, QString* error)
{
    if (!findPlayer(m_players, slot, error))
        return false;
    SimPlayer& p = m_players[slot];
    // A toggle: the same command on a gagged player lifts the gag.
    p.gagged = !p.gagged;
    log(QStringLiteral("%1 was %2 by \"%3\"")
            .arg(token(p), p.gagged ? QStringLiteral("gagged") : QStringLiteral("ungagged"), admin));
    sendPlayerUpdate(slot);
    return true;
}

bool GameWorld::setPlayerTeam(int slot, int team, const QString& admin, QString* error)
{
    if (!findPlayer(m_players, slot, error))
        return false;
    if (team < 0 || team > 5) {
        *error = tr("There is no team %1.").arg(team);
        return false;
    }
    SimPlayer& p = m_players[slot];
    // Taken before the team changes, so the log line describes the player as they were before the
    // move.
    const QString before = token(p);
    p.team = team;
    // Must follow the team assignment, since the player is judged by the new team. Non-fighters
    // end up with class 0. A fighter without a class gets one only in "tf": pick(9) yields 0 to 8,
    // so the class is 1 to 9.
    if (!isFighter(p))
        p.playerClass = 0;
    else if (p.playerClass == 0 && m_config.game == QLatin1String("tf"))
        p.playerClass = 1 + pick(9);
    spawn(p);
    log(QStringLiteral("%1 joined team \"%2\" (moved by \"%3\")").arg(before, teamName(team), admin));
    sendPlayerUpdate(slot);
    return true;
}

void GameWorld::adminSays(const QString& admin, int sayMode, int team, const QString& text)
{
    // Centre and bottom messages show in italics; a team message carries the team bit.
    int flags = kChatAdmin;
    if (sayMode == 1 || sayMode == 2)
        flags |= kChatItalic;
    if (sayMode == 3)
        flags |= kChatTeam;
    sendChat(-1, flags, admin, text);
    // Mode 3 has no verb of its own; it is logged as "say" with the team name appended. The team
    // number is used only for that log text.
    const char* verb = sayMode == 1 ? "csay" : (sayMode == 2 ? "bsay" : "say");
    QString event =
        QStringLiteral("\"%1<0><Console><Console>\" %2 \"%3\"").arg(admin, QLatin1String(verb), text);
    if (sayMode == 3)
        event += QStringLiteral(" (team \"%1\")").arg(teamName(team));
    log(event);
}

void GameWorld::consoleSays(const QString& text)
{
    sendChat(-1, kChatConsole, QString(), text);
    log(QStringLiteral("\"Console<0><Console><Console>\" say \"%1\"").arg(text));
}

QStringList GameWorld::runRcon(const QString& admin, const QString& command)
{
    // Logged before running, so this line precedes whatever the command itself logs, and unknown
    // commands are recorded too.
    log(QStringLiteral("rcon from \"%1\": command \"%2\"").arg(admin, command));
    return m_rcon->run(command);
}

QList<QByteArray> GameWorld::mapList(int listKind) const
{
    return listKind == 0 ? MapLibrary::mapCycle() : MapLibrary::installedMaps();
}

// Does not check the name; RconShell tests that the map is installed before calling. Map and start
// time are set first so that the server info sent below is built from the new values.
void GameWorld::changeMap(const QByteArray& map)
{
    m_map = map;
    m_mapStartedAt = now();
    for (SimPlayer& p : m_players) {
        if (p.inUse)
            spawn(p);
    }
    SVC_MapChange msg;
    setStringField(msg.mapName, m_map.constData(), m_map.size());
    if (m_game) {
        m_game->send(msg);
        sendServerInfo(*m_game);
    }
    log(QStringLiteral("Started map \"%1\"").arg(QString::fromLatin1(m_map)));
}

void GameWorld::setTimeLimit(int minutes)
{
    // Negative input is stored as 0, so -5 becomes 0. The server info goes out even when the value
    // did not change.
    m_timeLimit = qMax(0, minutes);
    if (m_game)
        sendServerInfo(*m_game);
}

void GameWorld::setFriendlyFire(bool on)
{
    m_friendlyFire = on;
    if (m_game)
        sendServerInfo(*m_game);
}

void GameWorld::setWinLimit(int limit)
{
    m_winLimit = qMax(0, limit);
    if (m_game)
        sendServerInfo(*m_game);
}

void GameWorld::setHostname(const QString& name)
{
    m_hostname = name;
    if (m_game)
        sendServerInfo(*m_game);
}
