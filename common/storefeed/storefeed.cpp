/*
 * Turns the state of one live session into records for the player store. The session's player
 * slots are compared with a remembered copy and the differences go out as leaves, joins and
 * updates, while chat lines are passed on as they come. Slot and chat records are made only
 * between sessionStarted, which sets the server address, and sessionEnded, which clears it.
 */
#include "storefeed.h"

#include "playerstore.h"
#include "sessionstate.h"
#include "svc_adminchat.h"
#include "svc_playerchat.h"

#include <cstring>

namespace {

QString utf8(const char* text, size_t capacity)
{
    // strnlen stops at the field's capacity, so a name that fills its array without a terminator
    // is not read past its end.
    return QString::fromUtf8(text, int(strnlen(text, capacity)));
}

} // namespace

StoreFeed::StoreFeed(PlayerStore* store, const SessionState& state) : m_store(store), m_state(state) {}

// Bits 52 to 55 of the id hold the account type and the low 32 bits the account number:
// 0x0110000100000001 gives type 1 and number 1, so it passes.
bool StoreFeed::isPerson(quint64 steamId)
{
    // Individual accounts only: bots and unknown ids ("INVALID") have no history worth keeping.
    return ((steamId >> 52) & 0xF) == 1 && (steamId & 0xFFFFFFFFULL) != 0;
}

QString StoreFeed::serverName() const
{
    return m_state.hostname;
}

void StoreFeed::sessionStarted(const QString& server)
{
    // Emptied slots make the next playersChanged report each person present as a join.
    for (Slot& s : m_slots)
        s = Slot();
    m_server = server;
    if (m_store && !m_server.isEmpty())
        m_store->recordServerGone(m_server);
}

void StoreFeed::sessionEnded()
{
    if (!active())
        return;
    // Needs the address, so it comes before m_server is cleared; after that a second call returns
    // early.
    m_store->recordServerGone(m_server);
    for (Slot& s : m_slots)
        s = Slot();
    m_server.clear();
}

void StoreFeed::playersChanged()
{
    if (!active())
        return;
    const QDateTime now = QDateTime::currentDateTimeUtc();
    for (int i = 0; i < SessionState::MAX_PLAYERS; ++i) {
        const Player& p = m_state.players[i];
        Slot& s = m_slots[i];
        const quint64 id = p.inUse && isPerson(p.steamId) ? p.steamId : 0;
        if (id == s.steamId && (id == 0 || (std::strncmp(p.name, s.name, sizeof s.name) == 0 &&
                                            std::strncmp(p.ipAddress, s.address, sizeof s.address) == 0)))
            continue;
        // When a slot passes from one player to another between two updates, the leave is recorded
        // first, then the join, both with the same time.
        if (s.steamId != 0 && id != s.steamId)
            m_store->recordLeave(s.steamId, m_server, now);
        if (id != 0) {
            SeenPlayer seen;
            seen.steamId = id;
            seen.name = utf8(p.name, sizeof p.name);
            seen.address = utf8(p.ipAddress, sizeof p.ipAddress);
            seen.server = m_server;
            seen.serverName = serverName();
            seen.game = utf8(m_state.gameDir, sizeof m_state.gameDir);
            seen.when = now;
            if (id != s.steamId)
                m_store->recordJoin(seen);
            else
                m_store->recordSeen(seen);
        }
        // The copies take 32 and 16 bytes, so the player's own arrays must be at least that long.
        s.steamId = id;
        std::memcpy(s.name, p.name, sizeof s.name);
        std::memcpy(s.address, p.ipAddress, sizeof s.address);
    }
}

void StoreFeed::chatLine(const SVC_PlayerChat& message)
{
    if (!active())
        return;
    ChatRecord line;
    line.server = m_server;
    line.serverName = serverName();
    line.text = utf8(message.text, sizeof message.text);
    line.team = (message.flags & kChatTeam) != 0;
    line.dead = (message.flags & kChatDead) != 0;
    if (message.flags & kChatAdmin) {
        line.name = utf8(message.adminName, sizeof message.adminName);
    } else if (message.index >= 0 && message.index < SessionState::MAX_PLAYERS &&
               m_state.players[message.index].inUse) {
        const Player& p = m_state.players[message.index];
        line.steamId = isPerson(p.steamId) ? p.steamId : 0;
        line.name = utf8(p.name, sizeof p.name);
    }
    m_store->recordChat(line);
}

void StoreFeed::adminChatLine(const SVC_AdminChat& message)
{
    if (!active())
        return;
    ChatRecord line;
    line.adminChat = true;
    line.server = m_server;
    line.serverName = serverName();
    line.name = utf8(message.adminName, sizeof message.adminName);
    line.text = utf8(message.text, sizeof message.text);
    m_store->recordChat(line);
}
