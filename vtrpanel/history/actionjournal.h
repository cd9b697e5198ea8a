#pragma once

#include "storerecords.h"

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <vector>

class IVTRNetChannel;
class IVTRNetMessage;
class PlayerStore;
class SessionState;

// What the administrator does through the console, kept in the player store: kick, ban (type, duration,
// reason), gag, team change, map change, rcon commands (password values masked by the store) and unbans,
// each with who, when, on which server and what the server answered. The console hands it every message
// it sends; the answer is what follows from the server: a status message, the player leaving, the change
// showing in the player list, or the console output of a command. A ban the server carried out also goes
// on the ban list.
class ActionJournal : public QObject
{
    Q_OBJECT

public:
    static constexpr int kPlayerAnswerMs = 5000;  // kick, ban, team: how long the answer may take
    static constexpr int kGagAnswerMs = 2000;     // a gag shows at once; only a refusal is waited for
    static constexpr int kConsoleAnswerMs = 3000; // a command's first output line
    static constexpr int kConsoleQuietMs = 500; // a command's output ends when nothing follows for this long
    static constexpr int kMaxResultLength = 1000;

    // `store` null: the program's store at each use (none: nothing is kept).
    explicit ActionJournal(SessionState& session, PlayerStore* store = nullptr, QObject* parent = nullptr);
    ~ActionJournal() override;

    // Who acts where, from the login on: the admin's login name, "host:port" and the server's name.
    void setServer(const QString& admin, const QString& server);
    QString admin() const { return m_admin; }
    QString server() const { return m_server; }
    PlayerStore* store() const;

    // Every message the console sends, before it goes out; `sent` false when there was no connection.
    void noteSent(const IVTRNetMessage& msg, bool sent);
    // Sends the commands that lift a ban on the list as one action, and marks the ban lifted when they went
    // out. False when there was no connection.
    bool sendUnban(const BanRecord& ban, const QStringList& commands, IVTRNetChannel* channel);

public slots:
    // From the server: status messages, log and console output, player list changes.
    void statusText(const QString& text);
    void logText(const QString& text);
    void playersChanged();
    // The link ended: what is still waiting gets the answer that none came.
    void serverGone();

private:
    enum class Wait
    {
        PlayerGone, // kick, ban
        GagShown,
        TeamShown,
        ConsoleOutput, // rcon, map, unban
    };
    struct Pending
    {
        quint64 ref = 0;
        Wait wait = Wait::ConsoleOutput;
        int slot = -1;
        quint64 steamId = 0;
        int team = 0;
        qint64 deadline = 0; // ms on m_clock
        QString output;
        bool listBan = false; // a ban: listed once the player is gone
        BanRecord ban;
    };

    quint64 record(const QString& kind, int slot, const QString& detail, const QString& result = QString());
    Pending& expect(quint64 ref, Wait wait, int slot, int waitMs);
    // carriedOut: the server did it (a ban goes on the list).
    void finish(size_t index, const QString& result, bool carriedOut = false);
    void check();
    bool playerStillThere(const Pending& p) const;

    SessionState& m_session;
    PlayerStore* m_store; // not owned
    QString m_admin;
    QString m_server;
    std::vector<Pending> m_pending;
    QTimer m_timer;
    QElapsedTimer m_clock;
    bool m_quiet = false; // while an unban sends its commands: they are part of it, not actions of their own
};
