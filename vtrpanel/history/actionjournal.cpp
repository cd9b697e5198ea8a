/*
 * Follows an administrator's commands from sending to answer. noteSent and sendUnban write an
 * action to the store and queue a pending entry that holds its number and a deadline. Status text,
 * console output and player list changes then settle entries as they arrive, and a timer settles
 * those whose deadline has passed; each way ends in finish, which writes the result. The queue
 * stays in sending order, which the matching of answers relies on, and the timer runs while the
 * queue is not empty.
 */
#include "actionjournal.h"

#include "clc_banplayer.h"
#include "clc_gagplayer.h"
#include "clc_kickplayer.h"
#include "clc_rcon.h"
#include "clc_setplayerteam.h"
#include "ivtrnetchannel.h"
#include "playerstore.h"
#include "rconlogformat.h"
#include "sessionstate.h"
#include "teamcatalogue.h"

constexpr int ActionJournal::kPlayerAnswerMs;
constexpr int ActionJournal::kGagAnswerMs;
constexpr int ActionJournal::kConsoleAnswerMs;
constexpr int ActionJournal::kConsoleQuietMs;
constexpr int ActionJournal::kMaxResultLength;

namespace {

constexpr int kCheckMs = 100;

// A field filled to its last byte has no terminating zero, so the length is bounded by its
// capacity.
QString fieldText(const char* field, size_t capacity)
{
    return QString::fromUtf8(field, int(qstrnlen(field, uint(capacity))));
}

} // namespace

ActionJournal::ActionJournal(SessionState& session, PlayerStore* store, QObject* parent)
    : QObject(parent), m_session(session), m_store(store)
{
    m_timer.setInterval(kCheckMs);
    connect(&m_timer, &QTimer::timeout, this, &ActionJournal::check);
    m_clock.start();
}

ActionJournal::~ActionJournal() = default;

PlayerStore* ActionJournal::store() const
{
    return m_store ? m_store : PlayerStore::programStore();
}

void ActionJournal::setServer(const QString& admin, const QString& server)
{
    m_admin = admin;
    m_server = server;
}

// Returns the number under which the result can be set later, or 0 without a store. An empty or
// invalid slot leaves the player's id and name unset.
quint64 ActionJournal::record(const QString& kind, int slot, const QString& detail, const QString& result)
{
    PlayerStore* s = store();
    if (!s)
        return 0;
    ActionRecord action;
    if (slot >= 0 && slot < SessionState::MAX_PLAYERS && m_session.players[slot].inUse) {
        action.steamId = m_session.players[slot].steamId;
        action.playerName = m_session.playerNames[slot];
    }
    action.admin = m_admin;
    action.server = m_server;
    action.serverName = m_session.hostname;
    action.kind = kind;
    action.detail = detail;
    action.result = result;
    return s->recordAction(action);
}

// The steamId is taken now, while the slot still holds the player the command is for; it stays 0
// for an empty slot. The returned reference points into a vector, so it is good only until the
// next entry is added or removed.
ActionJournal::Pending& ActionJournal::expect(quint64 ref, Wait wait, int slot, int waitMs)
{
    Pending p;
    p.ref = ref;
    p.wait = wait;
    p.slot = slot;
    if (slot >= 0 && slot < SessionState::MAX_PLAYERS && m_session.players[slot].inUse)
        p.steamId = m_session.players[slot].steamId;
    p.deadline = m_clock.elapsed() + waitMs;
    m_pending.push_back(std::move(p));
    m_timer.start();
    return m_pending.back();
}

void ActionJournal::noteSent(const IVTRNetMessage& msg, bool sent)
{
    const int type = msg.GetType();
    if (type == CLC_Rcon::kType && m_quiet)
        return;
    QString kind;
    QString detail;
    int slot = -1;
    Wait wait = Wait::ConsoleOutput;
    int waitMs = kConsoleAnswerMs;
    int team = 0;
    switch (type) {
    case CLC_KickPlayer::kType:
        kind = QStringLiteral("kick");
        // userId counts from 1 and slots from 0: userId 5 is slot 4.
        slot = static_cast<const CLC_KickPlayer&>(msg).userId - 1;
        wait = Wait::PlayerGone;
        waitMs = kPlayerAnswerMs;
        break;
    case CLC_BanPlayer::kType: {
        const auto& ban = static_cast<const CLC_BanPlayer&>(msg);
        kind = QStringLiteral("ban");
        slot = ban.userId - 1;
        const QString reason = fieldText(ban.reason, sizeof ban.reason);
        const QString term = ban.duration > 0
                                 ? (ban.duration == 1 ? tr("1 minute") : tr("%1 minutes").arg(ban.duration))
                                 : tr("permanent");
        detail = ban.banType == 1 ? tr("by address, %1").arg(term) : tr("by SteamID, %1").arg(term);
        if (!reason.isEmpty())
            detail += tr(", reason: %1").arg(reason);
        wait = Wait::PlayerGone;
        waitMs = kPlayerAnswerMs;
        break;
    }
    case CLC_GagPlayer::kType:
        slot = static_cast<const CLC_GagPlayer&>(msg).userId - 1;
        // Sent before the console marks the toggle: the mark still shows the state before it.
        kind = slot >= 0 && slot < SessionState::MAX_PLAYERS && m_session.players[slot].gagged
                   ? QStringLiteral("ungag")
                   : QStringLiteral("gag");
        wait = Wait::GagShown;
        waitMs = kGagAnswerMs;
        break;
    case CLC_SetPlayerTeam::kType: {
        const auto& move = static_cast<const CLC_SetPlayerTeam&>(msg);
        kind = QStringLiteral("team");
        slot = move.userId - 1;
        team = move.team;
        const QString name = m_session.tables ? m_session.tables->displayTeamName(team) : QString();
        detail = name.isEmpty() ? tr("to team %1").arg(team) : tr("to team %1 (%2)").arg(team).arg(name);
        wait = Wait::TeamShown;
        waitMs = kPlayerAnswerMs;
        break;
    }
    case CLC_Rcon::kType: {
        const QString command =
            fieldText(static_cast<const CLC_Rcon&>(msg).command, sizeof(CLC_Rcon::command));
        // Spaces are collapsed for the test, so a changelevel with extra spaces still counts as a
        // map change; mid(12) then drops the word and its space. Other commands keep their
        // spacing.
        const QString simple = command.simplified();
        if (simple.startsWith(QLatin1String("changelevel "), Qt::CaseInsensitive)) {
            kind = QStringLiteral("map");
            detail = simple.mid(12);
        } else {
            kind = QStringLiteral("rcon");
            detail = command; // the store masks password values
        }
        break;
    }
    default:
        return;
    }
    // playerStillThere indexes the player table after testing for a negative slot alone, so a slot
    // past the end must become -1 here.
    if (slot >= SessionState::MAX_PLAYERS)
        slot = -1;
    if (!sent) {
        record(kind, slot, detail, tr("Not sent: there is no connection to the server."));
        return;
    }
    const quint64 ref = record(kind, slot, detail);
    if (ref == 0)
        return;
    Pending& p = expect(ref, wait, slot, waitMs);
    p.team = team;
    // A nonzero steamId proves that the slot is valid and in use. The ban is copied whole now
    // because it is listed once the player is gone, when the slot may be empty or taken by someone
    // else.
    if (type == CLC_BanPlayer::kType && p.steamId != 0) {
        const auto& ban = static_cast<const CLC_BanPlayer&>(msg);
        const Player& player = m_session.players[slot];
        p.listBan = true;
        p.ban.steamId = player.steamId;
        p.ban.playerName = m_session.playerNames[slot];
        p.ban.byAddress = ban.banType == 1;
        p.ban.address =
            QString::fromLatin1(player.ipAddress, int(qstrnlen(player.ipAddress, sizeof player.ipAddress)));
        p.ban.minutes = qMax(0, int(ban.duration));
        p.ban.reason = fieldText(ban.reason, sizeof ban.reason);
        p.ban.admin = m_admin;
        p.ban.server = m_server;
        p.ban.serverName = m_session.hostname;
        p.ban.when = QDateTime::currentDateTimeUtc();
    }
}

// Builds its own record because the player comes from the ban, not from a slot. The action is
// stored first, even when it cannot be sent; without a store the commands still go out.
bool ActionJournal::sendUnban(const BanRecord& ban, const QStringList& commands, IVTRNetChannel* channel)
{
    const bool sent = channel && channel->canSend();
    const QString detail = commands.join(QStringLiteral("; "));
    PlayerStore* s = store();
    ActionRecord action;
    action.steamId = ban.steamId;
    action.playerName = ban.playerName;
    action.admin = m_admin;
    action.server = m_server;
    action.serverName = m_session.hostname;
    action.kind = QStringLiteral("unban");
    action.detail = detail;
    if (!sent)
        action.result = tr("Not sent: there is no connection to the server.");
    const quint64 ref = s ? s->recordAction(action) : 0;
    if (!sent)
        return false;
    m_quiet = true;
    for (const QString& command : commands) {
        CLC_Rcon msg;
        const QByteArray text = command.toUtf8();
        setUtf8Field(msg.command, text.constData(), int32_t(text.size()));
        channel->SendNetMessage(msg, false);
    }
    m_quiet = false;
    // The ban is marked lifted on sending, without waiting for the answer. All the commands share
    // one pending entry, so their output is collected as one result.
    if (s) {
        s->liftBan(ban.id, m_admin);
        if (ref)
            expect(ref, Wait::ConsoleOutput, -1, kConsoleAnswerMs);
    }
    return true;
}

// Someone else in the slot counts as gone: the steamId must match as well.
bool ActionJournal::playerStillThere(const Pending& p) const
{
    if (p.slot < 0)
        return false;
    const Player& player = m_session.players[p.slot];
    return player.inUse && player.steamId == p.steamId;
}

// Takes the entry out of the queue, so the next one moves to the same index: loops must not
// advance after a call, and references to entries must not be used any more.
void ActionJournal::finish(size_t index, const QString& result, bool carriedOut)
{
    Pending p = std::move(m_pending[index]);
    m_pending.erase(m_pending.begin() + long(index));
    if (m_pending.empty())
        m_timer.stop();
    PlayerStore* s = store();
    if (!s)
        return;
    s->setActionResult(p.ref, result.left(kMaxResultLength));
    if (p.listBan && carriedOut)
        s->recordBan(p.ban);
}

void ActionJournal::statusText(const QString& text)
{
    // The server's status answer belongs to the oldest player action still waiting.
    for (size_t i = 0; i < m_pending.size(); ++i) {
        // Console commands are passed over: their answers come through logText.
        if (m_pending[i].wait != Wait::ConsoleOutput) {
            finish(i, text.trimmed());
            return;
        }
    }
}

void ActionJournal::logText(const QString& text)
{
    if (RconLogFormat::startsWithTimeStamp(text))
        return; // the game's own log, not a command's output
    // The server answers commands in order but marks no ends: a line goes to the oldest command that has
    // no answer yet, and when all have one, to the newest (a command of several lines).
    Pending* target = nullptr;
    // With A and B waiting, the first line goes to A, the second to B and the third to B again, as
    // the loop then runs to the end.
    for (Pending& p : m_pending) {
        if (p.wait != Wait::ConsoleOutput)
            continue;
        target = &p;
        if (p.output.isEmpty())
            break;
    }
    if (!target)
        return;
    if (target->output.size() < kMaxResultLength)
        target->output += text;
    // Output replaces the first deadline: counted from sending, a line at 1200 ms moves it from
    // 3000 to 1700, another at 1600 to 2100.
    target->deadline = m_clock.elapsed() + kConsoleQuietMs;
}

void ActionJournal::playersChanged()
{
    for (size_t i = 0; i < m_pending.size();) {
        const Pending& p = m_pending[i];
        // A command for an empty slot waits for the server's refusal instead.
        if (p.wait == Wait::PlayerGone && p.steamId != 0 && !playerStillThere(p)) {
            finish(i, tr("The player left the server."), true);
        } else if (p.wait == Wait::TeamShown && playerStillThere(p) &&
                   m_session.players[p.slot].team == p.team) {
            finish(i, tr("Now in team %1.").arg(p.team));
        } else {
            ++i;
        }
    }
}

void ActionJournal::check()
{
    const qint64 now = m_clock.elapsed();
    for (size_t i = 0; i < m_pending.size();) {
        const Pending& p = m_pending[i];
        if (now < p.deadline) {
            ++i;
            continue;
        }
        // A gag is read at its deadline, not when the mark changes, which leaves two seconds for a
        // refusal to come in through statusText first. A kick or ban that gets here ends without
        // an answer, and the ban is not listed.
        if (p.wait == Wait::GagShown && playerStillThere(p))
            finish(i, m_session.players[p.slot].gagged ? tr("Gagged.") : tr("Not gagged."));
        else if (p.wait == Wait::ConsoleOutput && !p.output.trimmed().isEmpty())
            finish(i, p.output.trimmed());
        else
            finish(i, tr("No answer from the server."));
    }
}

// finish removes the front entry, so the loop ends. Output already collected is kept as the
// answer, and a ban still waiting does not go on the list.
void ActionJournal::serverGone()
{
    while (!m_pending.empty()) {
        const Pending& p = m_pending.front();
        finish(0, p.wait == Wait::ConsoleOutput && !p.output.trimmed().isEmpty()
                      ? p.output.trimmed()
                      : tr("No answer: the connection to the server ended."));
    }
}
