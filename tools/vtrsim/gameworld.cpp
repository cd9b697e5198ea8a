/*
 * Plays a game server without a game: it keeps players, admins, a map clock and a log, and reports
 * changes as messages. The constructor fills the slots, setOutputs() names the receivers, and
 * start() sets the first due times and starts the timer. From then on each tick moves the players
 * and updates their health, then fires the events that are due and draws their next times. Random
 * draws come from one generator, while due times follow the real clock. A receiver that comes late
 * gets the current state from sendSnapshot().
 */
#include "gameworld.h"

#include "imessagesink.h"
#include "maplibrary.h"
#include "messagetext.h"
#include "rconshell.h"
#include "serverlog.h"
#include "simcontent.h"
#include "simulatorconfig.h"
#include "svc_adminupdate.h"
#include "svc_logdata.h"
#include "svc_mapchange.h"
#include "svc_playerchat.h"
#include "svc_playerdisconnect.h"
#include "svc_playerupdate.h"
#include "svc_serverinfo.h"
#include "svc_statusmessage.h"
#include "voiceschedule.h"
#include "worldrules.h"

#include <QDateTime>

#include <cmath>
#include <limits>

using namespace WorldRules;

namespace {

// Walking is scaled by elapsed time, but the chances in updateHealth() are per tick, so another
// interval also changes how often players are hurt or healed.
constexpr int kTickMs = 50; // 20 Hz
constexpr uint16_t kGamePort = 27015;

} // namespace

// A seed of 0 takes a fresh one from the system generator; another value starts the same sequence
// of draws again.
GameWorld::GameWorld(const SimulatorConfig& config, QObject* parent)
    : QObject(parent), m_config(config),
      m_rng(config.seed ? config.seed : QRandomGenerator::system()->generate()),
      m_rcon(std::make_unique<RconShell>(*this)), m_roster(config.hostname), m_hostname(config.hostname),
      m_map(config.startMap.toLatin1())
{
    // Rounds up to a multiple of 8, with at least 32 and at most kMaxPlayers: 33 players give (33
    // + 7) / 8 * 8 = 40.
    m_maxPlayers = qMin(SimulatorConfig::kMaxPlayers, qMax(32, (config.players + 7) / 8 * 8));
    m_gameTimeBase = uniform(600.0, 5000.0);
    m_clock.start();

    // One player in twelve watches, so 24 players start with 2 spectators. runEvents() uses the
    // same figure when it fills a place.
    const int spectators = config.players / 12;
    for (int i = 0; i < config.players; ++i) {
        const int slot = joinPlayer(i < spectators ? 1 : balancedTeam(), true);
        // The first players have been here a while.
        m_players[slot].joinedAt = -uniform(30.0, 3600.0);
        m_players[slot].frags = pick(25);
        m_players[slot].deaths = pick(25);
    }
    const QList<SimContent::SimAdmin>& admins = SimContent::simulatedAdmins();
    // Stops at the end of the list or of the slots, whichever comes first. An admin needs at least
    // one status, since first() requires a list that is not empty.
    for (int i = 0; i < admins.size() && i < kAdminSlots; ++i) {
        m_adminSlots[i] = {true, admins.at(i).name, admins.at(i).statuses.first(), i};
    }

    m_timer.setTimerType(Qt::PreciseTimer);
    m_timer.setInterval(kTickMs);
    connect(&m_timer, &QTimer::timeout, this, &GameWorld::tick);
}

// Defined here, where RconShell is a complete type, so that the unique_ptr can delete it.
GameWorld::~GameWorld() = default;

// game may be null: the methods here check it before sending and drop the message without keeping
// it for later.
void GameWorld::setOutputs(IMessageSink* game, IMessageSink* admins)
{
    m_game = game;
    m_admins = admins;
}

void GameWorld::setVoiceSchedule(std::unique_ptr<IVoiceSchedule> schedule)
{
    m_voice = std::move(schedule);
}

// Call setOutputs() first, or the "Started map" line is lost. Due times count from this moment, so
// time spent between construction and start does not make events overdue.
void GameWorld::start()
{
    const double t = now();
    m_lastTick = t;
    m_mapStartedAt = t;
    m_nextKill = nextAfter(t, 1.5);
    m_nextChat = nextAfter(t, 3.0);
    m_nextClassChange = nextAfter(t, 30.0);
    m_nextLeave = nextAfter(t, 25.0);
    m_nextCapture = nextAfter(t, 45.0);
    m_nextAdmin = nextAfter(t, 20.0);
    m_nextAdminChat = nextAfter(t, 15.0);
    // Plain intervals that do not pass through atEventRate(), so these two go on even when the
    // event rate is 0.
    m_nextServerInfo = t + 30.0;
    m_nextPlayerRefresh = t + 10.0;
    log(QStringLiteral("Started map \"%1\"").arg(QString::fromLatin1(m_map)));
    m_timer.start();
}

double GameWorld::now() const
{
    return double(m_clock.nsecsElapsed()) / 1e9;
}

double GameWorld::gameTime() const
{
    return m_gameTimeBase + now();
}

double GameWorld::uniform(double lo, double hi)
{
    return lo + (hi - lo) * m_rng.generateDouble();
}

double GameWorld::nextAfter(double now, double mean)
{
    // Exponential gaps: events come at random like real ones, on average every `mean` seconds.
    const double u = qMax(1e-9, m_rng.generateDouble());
    // The lower bound keeps the logarithm finite, and no gap exceeds about 20.7 means. With u =
    // 0.5, a mean of 1.5 and rate 1, the gap is 0.69 * 1.5, about 1.04 seconds.
    return now + atEventRate(-std::log(u) * mean);
}

// A rate of 2 turns 8 seconds into 4. A rate of 0 or less gives infinity, a due time that the
// comparisons with the clock never reach.
double GameWorld::atEventRate(double seconds) const
{
    if (m_config.eventRate <= 0.0)
        return std::numeric_limits<double>::infinity();
    return seconds / m_config.eventRate;
}

int GameWorld::playerCount() const
{
    int n = 0;
    for (const SimPlayer& p : m_players)
        n += p.inUse ? 1 : 0;
    return n;
}

QList<int> GameWorld::slotsInUse() const
{
    QList<int> slotList;
    for (int s = 0; s < kSlots; ++s) {
        if (m_players[s].inUse)
            slotList.append(s);
    }
    return slotList;
}

// Collects the matching slots and draws one with equal chance, or returns -1 if there is none,
// which callers must check before indexing.
int GameWorld::randomSlot(bool (*wanted)(const SimPlayer&)) const
{
    QList<int> slotList;
    for (int s = 0; s < kSlots; ++s) {
        if (wanted(m_players[s]))
            slotList.append(s);
    }
    return slotList.isEmpty() ? -1 : slotList.at(int(m_rng.bounded(quint32(slotList.size()))));
}

// The numbers 2 and 3 swap their names between games: 2 is Red in tf and Blue elsewhere.
QString GameWorld::teamName(int team) const
{
    static const char* const kTf[] = {"Unassigned", "Spectator", "Red", "Blue", "Unknown", "Unknown"};
    static const char* const kOther[] = {"Unassigned", "Spectator", "Blue", "Red", "Unknown3", "Unknown4"};
    if (team < 0 || team > 5)
        return QString();
    return QString::fromLatin1(m_config.game == QLatin1String("tf") ? kTf[team] : kOther[team]);
}

QString GameWorld::token(const SimPlayer& p) const
{
    return ServerLog::playerToken(p, teamName(p.team));
}

// A tie goes to team 2, so 5 against 5 gives 2 and 6 against 5 gives 3. The team indexes count, so
// isFighter() must accept only numbers below 4.
int GameWorld::balancedTeam() const
{
    int count[4] = {};
    for (const SimPlayer& p : m_players) {
        if (isFighter(p))
            ++count[p.team];
    }
    return count[2] <= count[3] ? 2 : 3;
}

// The limit is in minutes: 30 with 600 seconds played leaves 1200 seconds. 0 means either no limit
// or time up, so a caller who needs to know must look at m_timeLimit too.
int GameWorld::timeLeft() const
{
    if (m_timeLimit <= 0)
        return 0;
    return qMax(0, int(m_timeLimit * 60 - (now() - m_mapStartedAt)));
}

// --- players ---------------------------------------------------------------------------------------------

int GameWorld::joinPlayer(int team, bool startingUp)
{
    // Finds the lowest free slot and, in the same pass, the persons already playing, whom the
    // roster is told about when it picks the next one.
    int slot = -1;
    QSet<int> present;
    for (int s = 0; s < kSlots; ++s) {
        if (m_players[s].inUse)
            present.insert(m_players[s].person);
        else if (slot < 0)
            slot = s;
    }
    if (slot < 0)
        return -1;
    const double t = now();
    const SimRoster::Joiner joiner = m_roster.next(
        m_rng, present, [&](uint64_t id, uint32_t address) { return m_bans.isBanned(id, address, t); },
        startingUp);
    if (joiner.person < 0)
        return -1;

    SimPlayer& p = m_players[slot];
    // removePlayer() clears only inUse, so the previous occupant's score, gag and timers have to
    // be wiped here.
    p = SimPlayer();
    p.inUse = true;
    // Both counters only move on here, so a reused slot still gets a new serial and user id.
    p.serial = m_nextSerial++;
    p.userId = m_nextUserId++;
    p.person = joiner.person;
    p.name = joiner.name;
    p.nameUtf8 = SimContent::cutUtf8(p.name, 31);
    p.accountId = joiner.accountId;
    p.steamId = joiner.steamId;
    p.address = joiner.address;
    p.team = team;
    // Class 0 is for spectators and for games other than tf. It has to be set before the health
    // lookup and spawn(), which both depend on it.
    p.playerClass = (m_config.game == QLatin1String("tf") && isFighter(p)) ? 1 + pick(9) : 0;
    p.maxHealth = SimContent::maxHealthFor(p.playerClass);
    p.credits = m_config.game == QLatin1String("tf") ? 0 : 800;
    p.joinedAt = now();
    spawn(p);
    return slot;
}

void GameWorld::spawn(SimPlayer& p)
{
    // Red spawns in the west, blue in the east; spectators float above the middle.
    const double side = p.team == 2 ? -1.0 : (p.team == 3 ? 1.0 : 0.0);
    p.x = side * uniform(1550.0, 1900.0);
    p.y = uniform(-350.0, 350.0);
    p.vx = p.vy = 0.0;
    // Spectators are never alive and have no health; move() lets them through by their team number
    // instead.
    p.alive = isFighter(p);
    p.maxHealth = SimContent::maxHealthFor(p.playerClass);
    p.health = p.alive ? p.maxHealth : 0;
    pickTarget(p);
}

void GameWorld::pickTarget(SimPlayer& p)
{
    const double reach = kHalfExtent - 100.0;
    p.targetX = uniform(-reach, reach);
    p.targetY = uniform(-reach, reach);
    // Most of the way is run, some walked; now and then a player stops a moment at a corner.
    p.pace = chance(0.6) ? 1.0 : 0.45;
    // An old pauseUntil may stay in place, as a time in the past no longer holds the player.
    if (chance(0.2))
        p.pauseUntil = now() + uniform(0.5, 2.5);
}

void GameWorld::move(SimPlayer& p, double dt)
{
    // Dead fighters stand still until tick() respawns them. Team 1 is exempt because spectators
    // are not alive and still fly about.
    if (!p.inUse || (!p.alive && p.team != 1)) {
        p.vx = p.vy = 0.0;
        return;
    }
    if (now() < p.pauseUntil) {
        p.vx = p.vy = 0.0;
        return;
    }
    const double speed = p.team == 1 ? 150.0 : SimContent::speedFor(p.playerClass) * p.pace;
    const double dx = p.targetX - p.x;
    const double dy = p.targetY - p.y;
    const double dist = std::sqrt(dx * dx + dy * dy);
    // Less than one step away counts as arrived, which prevents overshooting and keeps the
    // division below away from zero. At speed 300 and 0.05 seconds that is 16 units.
    if (dist < speed * dt + 1.0) {
        pickTarget(p);
        return;
    }
    p.vx = dx / dist * speed;
    p.vy = dy / dist * speed;
    p.x = qBound(-kHalfExtent, p.x + p.vx * dt, kHalfExtent);
    p.y = qBound(-kHalfExtent, p.y + p.vy * dt, kHalfExtent);
}

void GameWorld::updateHealth(int slot, SimPlayer& p)
{
    if (!p.alive)
        return;
    // One branch at most runs per tick, and this one comes first, so an overhealed player takes no
    // random damage here. A player with 100 health is raised to 150 and needs 50 ticks, about 2.5
    // seconds, to lose it again.
    if (p.health > p.maxHealth) {
        --p.health; // overheal wears off
    } else if (chance(0.015 * m_config.eventRate)) {
        const int damage = 5 + pick(45);
        // Fatal damage goes through kill(), which also does the score, the log line and the
        // respawn time. The draw may hit the victim or a teammate, which kill() counts as a
        // suicide.
        if (p.health - damage <= 0) {
            kill(slot, randomSlot(isAliveFighter));
            return;
        }
        p.health -= damage;
    } else if (p.health < p.maxHealth && chance(0.02)) {
        p.health = qMin(p.maxHealth, p.health + 10 + pick(20));
    } else if (p.health == p.maxHealth && chance(0.002 * m_config.eventRate)) {
        p.health = p.maxHealth * 3 / 2; // a medic's overheal
    }
}

void GameWorld::removePlayer(int slot, const QString& reason)
{
    SimPlayer& p = m_players[slot];
    log(QStringLiteral("%1 disconnected (reason \"%2\")").arg(token(p), reason));
    p.inUse = false;
    if (m_voice)
        m_voice->playerRemoved(slot);
    SVC_PlayerDisconnect msg;
    msg.index = uint16_t(slot);
    if (m_game)
        m_game->send(msg);
    // Each departure books one arrival, so the number of players recovers after 3 to 10 seconds at
    // rate 1.
    m_pendingJoins.append(now() + atEventRate(uniform(3.0, 10.0)));
}

// Without a killer from the other team, that is with -1, the victim itself or a teammate, the
// death counts as suicide and costs the victim a frag.
void GameWorld::kill(int victim, int killer)
{
    SimPlayer& v = m_players[victim];
    v.alive = false;
    v.health = 0;
    v.vx = v.vy = 0.0;
    ++v.deaths;
    // Read by tick(). At an event rate of 0 this is infinite and the player stays dead.
    v.respawnAt = now() + atEventRate(uniform(4.0, 8.0));
    QList<int> changed{victim};
    if (killer >= 0 && killer != victim && m_players[killer].team != v.team) {
        SimPlayer& k = m_players[killer];
        ++k.frags;
        k.credits += m_config.game == QLatin1String("tf") ? 0 : 300;
        changed.append(killer);
        QString event = QStringLiteral("%1 killed %2 with \"%3\"")
                            .arg(token(k), token(v), SimContent::weaponFor(k.playerClass, pick(3)));
        if (k.playerClass == 2 && chance(0.4))
            event += QStringLiteral(" (customkill \"headshot\")");
        log(event);
    } else {
        --v.frags;
        log(QStringLiteral("%1 committed suicide with \"world\"").arg(token(v)));
    }
    if (m_game)
        sendPlayerUpdate(changed, *m_game);
}

// --- ticking ---------------------------------------------------------------------------------------------

void GameWorld::tick()
{
    const double t = now();
    // After a stall of 3 seconds the players walk on for half a second instead of leaping across
    // the map.
    const double dt = qBound(0.0, t - m_lastTick, 0.5);
    m_lastTick = t;

    for (int s = 0; s < kSlots; ++s) {
        SimPlayer& p = m_players[s];
        if (!p.inUse)
            continue;
        if (!p.alive && isFighter(p) && t >= p.respawnAt)
            spawn(p);
        move(p, dt);
        updateHealth(s, p);
    }
    runEvents(t);
    if (m_voice && m_game)
        m_voice->tick(t, *this, *m_game);
    // Emitted last, so that receivers see the positions, events and voice of this tick completed.
    emit ticked(gameTime());
}

// Next times are counted from t and not from the missed due time, so a long stall brings one event
// of each kind and not a burst.
void GameWorld::runEvents(double t)
{
    if (t >= m_nextKill) {
        killEvent();
        m_nextKill = nextAfter(t, 1.5);
    }
    if (t >= m_nextChat) {
        chatEvent();
        m_nextChat = nextAfter(t, 3.0);
    }
    if (t >= m_nextClassChange) {
        classChangeEvent();
        m_nextClassChange = nextAfter(t, 30.0);
    }
    if (t >= m_nextLeave) {
        joinLeaveEvent();
        m_nextLeave = nextAfter(t, 25.0);
    }
    // Runs backwards because removeAt() shifts the later entries, which have been visited by then.
    for (int i = m_pendingJoins.size() - 1; i >= 0; --i) {
        if (t < m_pendingJoins.at(i))
            continue;
        m_pendingJoins.removeAt(i);
        // A spectator who left is followed by one, so every kind of chat line goes on coming.
        int spectators = 0;
        for (const SimPlayer& p : m_players)
            spectators += isSpectator(p) ? 1 : 0;
        const int slot = joinPlayer(spectators < m_config.players / 12 ? 1 : balancedTeam());
        if (slot < 0)
            continue;
        const SimPlayer& p = m_players[slot];
        const QString dotted = QStringLiteral("%1.%2.%3.%4")
                                   .arg(p.address >> 24)
                                   .arg((p.address >> 16) & 0xff)
                                   .arg((p.address >> 8) & 0xff)
                                   .arg(p.address & 0xff);
        // Written by hand because the team field is still empty at this point; the next line uses
        // token(), which names the team.
        log(QStringLiteral("\"%1<%2><%3><>\" connected, address \"%4:27005\"")
                .arg(p.name, QString::number(p.userId), ServerLog::steamId3(p), dotted));
        log(QStringLiteral("%1 entered the game").arg(token(p)));
        if (m_game)
            sendPlayerUpdate({slot}, *m_game);
    }
    if (t >= m_nextCapture) {
        captureEvent();
        m_nextCapture = nextAfter(t, 45.0);
    }
    if (t >= m_nextAdmin) {
        adminEvent();
        m_nextAdmin = nextAfter(t, 20.0);
    }
    if (t >= m_nextAdminChat) {
        adminChatEvent();
        m_nextAdminChat = nextAfter(t, 15.0);
    }
    if (t >= m_nextServerInfo) {
        if (m_game)
            sendServerInfo(*m_game);
        m_nextServerInfo = t + 30.0;
    }
    if (t >= m_nextPlayerRefresh) {
        if (m_game)
            sendPlayerUpdate(slotsInUse(), *m_game); // time on server moves on
        m_nextPlayerRefresh = t + 10.0;
    }
    // timeLeft() is also 0 without a limit, hence the first test. changeMap() has to restart the
    // map clock, or the map would change again on the next tick.
    if (m_timeLimit > 0 && timeLeft() == 0)
        changeMap(MapLibrary::nextInCycle(m_map));
}

// --- messages --------------------------------------------------------------------------------------------

void GameWorld::sendPlayerUpdate(const QList<int>& slotList, IMessageSink& out) const
{
    // One message serves as a buffer that is sent whenever it is full, with the rest sent at the
    // end. Twice the maximum plus one slot makes three messages; an empty list sends none.
    SVC_PlayerUpdate msg;
    msg.count = 0;
    const double t = now();
    for (int slot : slotList) {
        const SimPlayer& p = m_players[slot];
        PlayerEntry& e = msg.entries[msg.count++];
        e.index = uint16_t(slot);
        setStringField(e.name, p.nameUtf8.constData(), p.nameUtf8.size());
        e.steamId = p.steamId;
        e.frags = p.frags;
        e.deaths = p.deaths;
        e.team = uint16_t(p.team);
        e.playerClass = uint16_t(p.playerClass);
        // The wire carries the octets reversed: the last dotted octet goes first.
        e.address = ((p.address & 0xff) << 24) | ((p.address & 0xff00) << 8) | ((p.address >> 8) & 0xff00) |
                    (p.address >> 24);
        e.credits = p.credits;
        // Both are seconds on the world's clock. Players from the constructor have a negative
        // joinedAt: -600 at t = 10 gives 610 seconds on the server.
        e.timeOnServer = int32_t(t - p.joinedAt);
        e.gagged = p.gagged;
        if (msg.count == SVC_PlayerUpdate::kMaxEntries) {
            out.send(msg);
            msg.count = 0;
        }
    }
    if (msg.count > 0)
        out.send(msg);
}

void GameWorld::sendPlayerUpdate(int slot) const
{
    if (m_game)
        sendPlayerUpdate(QList<int>{slot}, *m_game);
}

void GameWorld::sendServerInfo(IMessageSink& out) const
{
    SVC_ServerInfo msg;
    setLatin1Field(msg.hostname, m_hostname);
    setLatin1Field(msg.gameDir, m_config.game);
    msg.maxPlayers = uint16_t(m_maxPlayers);
    msg.timeLimit = m_timeLimit;
    msg.timeLeft = timeLeft();
    msg.teamScoreLimit = m_winLimit;
    msg.friendlyFire = m_friendlyFire;
    msg.acceptsBanReason = true;
    msg.serverPort = kGamePort;
    out.send(msg);
}

void GameWorld::sendAdminUpdate(const QList<int>& slotList, IMessageSink& out) const
{
    // Unlike player updates this is not split, so the list must fit into one message. An empty
    // list would still send one, which sendSnapshot() avoids by checking first.
    SVC_AdminUpdate msg;
    msg.count = 0;
    for (int slot : slotList) {
        const AdminSlot& a = m_adminSlots[slot];
        AdminEntry& e = msg.entries[msg.count++];
        e.index = uint16_t(slot);
        setUtf8Field(e.name, a.name);
        e.flag = a.simulated < 0;
        setUtf8Field(e.status, a.status);
    }
    out.send(msg);
}

void GameWorld::sendChat(int index, int flags, const QString& adminName, const QString& text) const
{
    SVC_PlayerChat msg;
    msg.index = int16_t(index);
    msg.flags = flags;
    setUtf8Field(msg.adminName, adminName);
    setUtf8Field(msg.text, text);
    if (m_game)
        m_game->send(msg);
}

void GameWorld::log(const QString& event)
{
    SVC_LogData msg;
    setUtf8Field(msg.text, ServerLog::line(QDateTime::currentDateTime(), event));
    if (m_game)
        m_game->send(msg);
}

void GameWorld::sendSnapshot(IMessageSink& out) const
{
    // Everything goes to out and not to m_game, so the other receivers notice nothing. Server and
    // map come first, then the greeting, the admins and the players.
    sendServerInfo(out);
    SVC_MapChange map;
    setStringField(map.mapName, m_map.constData(), m_map.size());
    out.send(map);

    SVC_StatusMessage welcome;
    setUtf8Field(
        welcome.text,
        tr("Simulated server: %1 players on %2\n").arg(playerCount()).arg(QString::fromLatin1(m_map)));
    out.send(welcome);

    QList<int> admins;
    for (int s = 0; s < kAdminSlots; ++s) {
        if (m_adminSlots[s].inUse)
            admins.append(s);
    }
    if (!admins.isEmpty())
        sendAdminUpdate(admins, out);
    sendPlayerUpdate(slotsInUse(), out);
}
