#pragma once

#include <QString>

#include <cstdint>

class PlayerStore;
class SessionState;
class SVC_AdminChat;
class SVC_PlayerChat;

// Feeds the player store from one live session: joins, renames, addresses and leaves from the player
// slots, and every chat and admin chat line. The handlers call it after they changed the session state;
// it compares the slots with what it last told the store, so an unchanged player update costs 128 quick
// comparisons and queues nothing. Movement is never stored. Without a store it does nothing.
class StoreFeed
{
public:
    StoreFeed(PlayerStore* store, const SessionState& state);

    // A new login to the server at this address ("host:port"). Sessions an earlier run left open there
    // (it crashed, the network went) are closed now.
    void sessionStarted(const QString& server);
    // After every player update and disconnect.
    void playersChanged();
    void chatLine(const SVC_PlayerChat& message);
    void adminChatLine(const SVC_AdminChat& message);
    // The session ended (logout, lost connection): everyone on the server leaves now.
    void sessionEnded();

    bool active() const { return m_store && !m_server.isEmpty(); }

private:
    struct Slot
    {
        quint64 steamId = 0; // 0 = nobody recorded
        char name[32] = {};
        char address[16] = {};
    };

    static bool isPerson(quint64 steamId);
    QString serverName() const;

    PlayerStore* m_store; // not owned, may be null
    const SessionState& m_state;
    QString m_server;
    Slot m_slots[128];
};
