#pragma once

#include "simbanlist.h"
#include "simplayer.h"
#include "simroster.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QRandomGenerator>
#include <QSet>
#include <QTimer>

#include <memory>

class IMessageSink;
class IVoiceSchedule;
class RconShell;
struct SimulatorConfig;

// The simulated game: players who walk the map, fight, die and respawn, join and leave, chat; admins with
// status texts; the map cycle and the server log. It ticks at 20 Hz and reports everything as protocol
// messages to its two outputs.
class GameWorld : public QObject
{
    Q_OBJECT

public:
    static constexpr int kSlots = 128;
    static constexpr int kAdminSlots = 32;
    static constexpr double kHalfExtent = 2000.0; // players stay inside x, y in [-2000, 2000]

    explicit GameWorld(const SimulatorConfig& config, QObject* parent = nullptr);
    ~GameWorld() override;

    // game: every console following the game; admins: every logged-in console.
    void setOutputs(IMessageSink* game, IMessageSink* admins);
    void setVoiceSchedule(std::unique_ptr<IVoiceSchedule> schedule);
    void start();

    double now() const;      // seconds since the world started
    double gameTime() const; // the server's game clock, seconds
    const SimPlayer& player(int slot) const { return m_players[slot]; }
    int playerCount() const;
    int maxPlayers() const { return m_maxPlayers; }
    QByteArray mapName() const { return m_map; }
    QString hostname() const { return m_hostname; }
    QString teamName(int team) const;

    // What a console sees right after choosing its mode.
    void sendSnapshot(IMessageSink& out) const;

    int adminJoined(const QString& name); // the admin slot, -1 when all are taken
    void adminLeft(int slot);

    // Console commands on a player slot (userId - 1). False with *error when there is no such player.
    bool kickPlayer(int slot, const QString& admin, QString* error);
    bool banPlayer(int slot, int banType, int duration, const QString& reason, const QString& admin,
                   QString* error);
    bool gagPlayer(int slot, const QString& admin, QString* error);
    bool setPlayerTeam(int slot, int team, const QString& admin, QString* error);
    void adminSays(const QString& admin, int sayMode, int team, const QString& text);
    // A console's admin chat line: a question, to a simulated admin by first name or to anyone, gets an
    // answer a moment later.
    void adminChatFrom(const QString& admin, const QString& text);
    // The console output of an rcon command, one entry per line (each ending in a line end).
    QStringList runRcon(const QString& admin, const QString& command);
    QList<QByteArray> mapList(int listKind) const;
    SimBanList& bans() { return m_bans; }

    // Used by the rcon shell.
    void changeMap(const QByteArray& map);
    void consoleSays(const QString& text);
    int timeLimit() const { return m_timeLimit; }
    void setTimeLimit(int minutes);
    bool friendlyFire() const { return m_friendlyFire; }
    void setFriendlyFire(bool on);
    int winLimit() const { return m_winLimit; }
    void setWinLimit(int limit);
    void setHostname(const QString& name);
    void log(const QString& event);

signals:
    // After every tick; the server sends each console its map update.
    void ticked(double gameTime);

private:
    struct AdminSlot
    {
        bool inUse = false;
        QString name;
        QString status;
        int simulated = -1; // index into the simulated admins, -1 for a console
    };

    void tick();
    void runEvents(double now);
    void move(SimPlayer& p, double dt);
    void updateHealth(int slot, SimPlayer& p);
    void spawn(SimPlayer& p);
    void pickTarget(SimPlayer& p);

    int joinPlayer(int team, bool startingUp = false);
    void removePlayer(int slot, const QString& reason);
    void killEvent();
    void kill(int victim, int killer);
    void chatEvent();
    void classChangeEvent();
    void joinLeaveEvent();
    void captureEvent();
    void adminEvent();
    void adminChatEvent();

    void sendPlayerUpdate(const QList<int>& slotList, IMessageSink& out) const;
    void sendPlayerUpdate(int slot) const;
    void sendServerInfo(IMessageSink& out) const;
    void sendAdminUpdate(const QList<int>& slotList, IMessageSink& out) const;
    void sendChat(int index, int flags, const QString& adminName, const QString& text) const;
    int timeLeft() const;
    int balancedTeam() const;
    QList<int> slotsInUse() const;
    int randomSlot(bool (*wanted)(const SimPlayer&)) const;
    QString token(const SimPlayer& p) const;

    double uniform(double lo, double hi);
    bool chance(double p) { return uniform(0.0, 1.0) < p; }
    int pick(int n) { return n > 0 ? int(m_rng.bounded(quint32(n))) : 0; }
    // When the next event of a kind with this mean interval (seconds at event rate 1) is due.
    double nextAfter(double now, double mean);
    // A wait of this many seconds at event rate 1, at the configured rate (rate 0: never over).
    double atEventRate(double seconds) const;

    const SimulatorConfig& m_config;
    mutable QRandomGenerator m_rng;
    QElapsedTimer m_clock;
    QTimer m_timer;
    IMessageSink* m_game = nullptr;
    IMessageSink* m_admins = nullptr;
    std::unique_ptr<IVoiceSchedule> m_voice;
    std::unique_ptr<RconShell> m_rcon;

    SimPlayer m_players[kSlots];
    AdminSlot m_adminSlots[kAdminSlots];
    SimRoster m_roster;
    SimBanList m_bans;

    QString m_hostname;
    QByteArray m_map;
    double m_gameTimeBase = 0.0;
    double m_mapStartedAt = 0.0;
    double m_lastTick = 0.0;
    int m_maxPlayers = 32;
    int m_timeLimit = 30;
    int m_winLimit = 3;
    bool m_friendlyFire = false;

    uint32_t m_nextSerial = 1;
    int m_nextUserId = 2;
    int m_chatTurn = 0;
    QList<double> m_pendingJoins; // world seconds at which someone joins to fill a freed slot

    double m_nextKill = 0, m_nextChat = 0, m_nextClassChange = 0, m_nextLeave = 0, m_nextCapture = 0;
    double m_nextAdmin = 0, m_nextAdminChat = 0, m_nextServerInfo = 0, m_nextPlayerRefresh = 0;
};
