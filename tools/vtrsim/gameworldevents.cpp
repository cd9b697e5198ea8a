// The random happenings of the simulated game: fights, chat, class changes, players and admins coming and
// going. Part of GameWorld, kept apart from its ticking and messages.
#include "gameworld.h"

#include "imessagesink.h"
#include "messagetext.h"
#include "simcontent.h"
#include "simulatorconfig.h"
#include "svc_adminchat.h"
#include "svc_admindisconnect.h"
#include "svc_playerchat.h"
#include "worldrules.h"

#include <QTimer>

using namespace WorldRules;

namespace {

// The order chat lines take turns in, so that every chat flag shows up within a few lines.
enum class ChatKind
{
    Say,
    TeamSay,
    DeadSay,
    Console,
    SpectatorSay,
    Admin,
    Emote,
    Announcement,
    DeadTeamSay,
    AdminAnnouncement,
    SpectatorTeamSay
};
// Say is listed twice, so plain chat gets two of the twelve turns and every other kind gets one.
const ChatKind kChatTurns[] = {ChatKind::Say,
                               ChatKind::TeamSay,
                               ChatKind::DeadSay,
                               ChatKind::Console,
                               ChatKind::SpectatorSay,
                               ChatKind::Admin,
                               ChatKind::Emote,
                               ChatKind::Say,
                               ChatKind::Announcement,
                               ChatKind::DeadTeamSay,
                               ChatKind::AdminAnnouncement,
                               ChatKind::SpectatorTeamSay};

const char* const kEmotes[] = {"waves at everyone", "does a little dance", "is taunting the other team",
                               "salutes"};
const char* const kPointNames[] = {"Gate A", "Gate B", "Salt Tower", "Pump House", "Final Vault"};

} // namespace

// Picks the victim first, then gathers living fighters of other teams as possible killers. Without
// a living fighter nothing happens.
void GameWorld::killEvent()
{
    const int victim = randomSlot(isAliveFighter);
    if (victim < 0)
        return;
    const int victimTeam = m_players[victim].team;
    QList<int> killers;
    for (int s = 0; s < kSlots; ++s) {
        if (isAliveFighter(m_players[s]) && m_players[s].team != victimTeam)
            killers.append(s);
    }
    // Passes -1 as the killer when no opponent is alive, and in about 3 of 100 other deaths. The
    // empty test must come first, because at() on an empty list is out of range.
    kill(victim, killers.isEmpty() || chance(0.03) ? -1 : killers.at(pick(killers.size())));
}

void GameWorld::chatEvent()
{
    // The turn advances even if the line is dropped further down, so a kind with nobody to speak
    // it cannot hold up the rotation.
    const ChatKind kind = kChatTurns[m_chatTurn++ % int(sizeof kChatTurns / sizeof kChatTurns[0])];
    // Needs a list with at least one line: pick(0) returns 0, which at() cannot serve on an empty
    // list.
    const auto line = [this](const QList<QString>& lines) { return lines.at(pick(lines.size())); };

    switch (kind) {
    case ChatKind::Console:
        consoleSays(line(SimContent::consoleLines()));
        return;
    case ChatKind::Announcement:
        sendChat(-1, kChatUnattributed, QString(), line(SimContent::announcementLines()));
        return;
    case ChatKind::Admin:
    case ChatKind::AdminAnnouncement: {
        // Only simulated admins are candidates; a console's user is never given invented lines.
        QList<int> admins;
        for (int s = 0; s < kAdminSlots; ++s) {
            if (m_adminSlots[s].inUse && m_adminSlots[s].simulated >= 0)
                admins.append(s);
        }
        if (admins.isEmpty())
            return;
        const int flags = kChatAdmin | (kind == ChatKind::AdminAnnouncement ? kChatUnattributed : 0);
        const QString& name = m_adminSlots[admins.at(pick(admins.size()))].name;
        const QString text = line(SimContent::adminLines());
        sendChat(-1, flags, name, text);
        log(QStringLiteral("\"%1<0><Console><Console>\" say \"%2\"").arg(name, text));
        return;
    }
    default:
        break;
    }

    bool team =
        kind == ChatKind::TeamSay || kind == ChatKind::DeadTeamSay || kind == ChatKind::SpectatorTeamSay;
    int slot = -1;
    if (kind == ChatKind::DeadSay || kind == ChatKind::DeadTeamSay)
        slot = randomSlot(isDeadFighter);
    else if (kind == ChatKind::SpectatorSay || kind == ChatKind::SpectatorTeamSay)
        slot = randomSlot(isSpectator);
    // Say, TeamSay and Emote arrive here with no slot chosen. The dead and spectator kinds arrive
    // without one when nobody fits, and then fall back to any player instead of skipping the turn.
    if (slot < 0)
        slot = randomSlot(isAny);
    if (slot < 0)
        return;
    const SimPlayer& p = m_players[slot];
    if (p.gagged)
        return; // a gagged player's lines never reach the chat

    QString text;
    int flags = 0;
    if (kind == ChatKind::Emote) {
        text = QString::fromLatin1(kEmotes[pick(int(sizeof kEmotes / sizeof kEmotes[0]))]);
        flags = kChatItalic;
        team = false;
    } else if (isDeadFighter(p)) {
        text = line(team ? SimContent::teamChatLines() : SimContent::deadChatLines());
    } else {
        text = line(team ? SimContent::teamChatLines() : SimContent::chatLines());
    }
    // The dead flag follows the speaker's real state, not the chat kind. A DeadTeamSay that fell
    // back to a living player is sent as an ordinary team line, while a plain Say by a dead
    // fighter is marked dead.
    if (isDeadFighter(p))
        flags |= kChatDead;
    if (team)
        flags |= kChatTeam;
    sendChat(slot, flags, QString(), text);
    log(QStringLiteral("%1 %2 \"%3\"")
            .arg(token(p), team ? QStringLiteral("say_team") : QStringLiteral("say"), text));
}

void GameWorld::classChangeEvent()
{
    if (m_config.game != QLatin1String("tf"))
        return;
    const int slot = randomSlot(isAliveFighter);
    if (slot < 0)
        return;
    SimPlayer& p = m_players[slot];
    // Always lands on a different class from 1 to 9. From class 3, pick(8) gives 3 to 10, the
    // remainder 3 to 8, 0 or 1, and the result 4 to 9, 1 or 2. A pick(9) here could return the old
    // class.
    p.playerClass = 1 + (p.playerClass + pick(8)) % 9;
    // Depends on the new class, so it follows the change; health is then filled up to the new
    // maximum.
    p.maxHealth = SimContent::maxHealthFor(p.playerClass);
    p.health = p.maxHealth;
    log(QStringLiteral("%1 changed role to \"%2\"").arg(token(p), SimContent::classLogName(p.playerClass)));
    sendPlayerUpdate(slot);
}

void GameWorld::joinLeaveEvent()
{
    if (m_config.players == 0)
        return;
    // This method only takes a player out and adds nobody itself.
    const int slot = randomSlot(isAny);
    if (slot >= 0)
        removePlayer(slot, QStringLiteral("Disconnect by user."));
}

// Leaves its trace in the server log alone: no message is sent and no game state changes. The
// random fighter only supplies the team.
void GameWorld::captureEvent()
{
    const int slot = randomSlot(isAliveFighter);
    if (slot < 0)
        return;
    // One index gives both number and name, so they always agree: cp 2 is "Salt Tower".
    const int cp = pick(int(sizeof kPointNames / sizeof kPointNames[0]));
    log(QStringLiteral(
            "Team \"%1\" triggered \"pointcaptured\" (cp \"%2\") (cpname \"%3\") (numcappers \"%4\")")
            .arg(teamName(m_players[slot].team))
            .arg(cp)
            .arg(QString::fromLatin1(kPointNames[cp]))
            .arg(1 + pick(4)));
}

// Makes one change per call: a simulated admin joins, leaves or gets a new status. present holds
// admin slots while absent holds roster indexes, so the two lists must not be mixed.
void GameWorld::adminEvent()
{
    const QList<SimContent::SimAdmin>& roster = SimContent::simulatedAdmins();
    QList<int> present;
    QList<int> absent;
    for (int i = 0; i < roster.size(); ++i)
        absent.append(i);
    for (int s = 0; s < kAdminSlots; ++s) {
        if (m_adminSlots[s].inUse && m_adminSlots[s].simulated >= 0) {
            present.append(s);
            absent.removeOne(m_adminSlots[s].simulated);
        }
    }
    // One roll serves both tests below. With two admins present and one absent, 25% of calls add
    // one, 20% remove one and 55% change a status. With nobody present an admin always joins if a
    // slot is free.
    const double roll = uniform(0.0, 1.0);
    if (!absent.isEmpty() && (present.isEmpty() || roll < 0.25)) {
        for (int s = 0; s < kAdminSlots; ++s) {
            if (m_adminSlots[s].inUse)
                continue;
            const SimContent::SimAdmin& who = roster.at(absent.first());
            // The first absent admin in roster order takes the lowest free slot. The stored roster
            // index keeps them off the absent list and later finds their statuses.
            m_adminSlots[s] = {true, who.name, who.statuses.first(), absent.first()};
            if (m_game)
                sendAdminUpdate({s}, *m_game);
            return;
        }
        return;
    }
    // Requires more than one present, so this branch never removes the last simulated admin.
    if (present.size() > 1 && roll < 0.45) {
        const int s = present.at(pick(present.size()));
        m_adminSlots[s].inUse = false;
        SVC_AdminDisconnect msg;
        msg.index = uint16_t(s);
        if (m_game)
            m_game->send(msg);
        return;
    }
    if (present.isEmpty())
        return;
    const int s = present.at(pick(present.size()));
    const QList<QString>& statuses = roster.at(m_adminSlots[s].simulated).statuses;
    m_adminSlots[s].status = statuses.at(pick(statuses.size()));
    if (m_game)
        sendAdminUpdate({s}, *m_game);
}

void GameWorld::adminChatEvent()
{
    QList<int> present;
    for (int s = 0; s < kAdminSlots; ++s) {
        if (m_adminSlots[s].inUse && m_adminSlots[s].simulated >= 0)
            present.append(s);
    }
    // Admin chat goes to m_admins, which reaches every logged-in console, rather than to m_game.
    if (present.isEmpty() || !m_admins)
        return;
    SVC_AdminChat msg;
    setUtf8Field(msg.adminName, m_adminSlots[present.at(pick(present.size()))].name);
    const QList<QString>& lines = SimContent::adminChatLines();
    setUtf8Field(msg.text, lines.at(pick(lines.size())));
    m_admins->send(msg);
}

void GameWorld::adminChatFrom(const QString& admin, const QString& text)
{
    if (!text.contains(QLatin1Char('?')))
        return;
    QList<int> present;
    int addressed = -1;
    for (int s = 0; s < kAdminSlots; ++s) {
        if (!m_adminSlots[s].inUse || m_adminSlots[s].simulated < 0)
            continue;
        present.append(s);
        const QString firstName = m_adminSlots[s].name.section(QLatin1Char(' '), 0, 0);
        // The first match in slot order wins. This is a substring test that ignores case, so a
        // first name inside a longer word also counts.
        if (addressed < 0 && text.contains(firstName, Qt::CaseInsensitive))
            addressed = s;
    }
    // An addressed admin answers with the question mark anywhere in the line. Otherwise it must
    // come last: "anyone here?" gets an answer, "anyone here? thanks" does not.
    if (addressed < 0 && (present.isEmpty() || !text.trimmed().endsWith(QLatin1Char('?'))))
        return;
    const QString name = m_adminSlots[addressed >= 0 ? addressed : present.at(pick(present.size()))].name;
    const QList<QString>& answers = SimContent::adminAnswers();
    const QString answer = answers.at(pick(answers.size())).arg(admin);
    // Name and answer are captured by value, because the admin may have left or the slot changed
    // hands before the timer fires. Passing this as context drops the reply if the world is
    // destroyed first; m_admins is read at firing time and so tested again.
    QTimer::singleShot(int(uniform(300.0, 1000.0)), this, [this, name, answer] {
        if (!m_admins)
            return;
        SVC_AdminChat msg;
        setUtf8Field(msg.adminName, name);
        setUtf8Field(msg.text, answer);
        m_admins->send(msg);
    });
}
