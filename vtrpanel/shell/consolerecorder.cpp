/*
 * Records a console session in two places: a span of recent time in memory, and the whole session
 * in a replay file when a path was set. sessionStarted opens both, dispatched feeds each message
 * to both, and the note functions add marks to the memory recording alone. saveKept writes the
 * span in memory to a file of its own. Listeners are told of changes through one timer, so a burst
 * of messages causes one update.
 */
#include "consolerecorder.h"

#include "chatline.h"
#include "clc_banplayer.h"
#include "clc_gagplayer.h"
#include "clc_kickplayer.h"
#include "clc_playerchat.h"
#include "clc_setplayerteam.h"
#include "globalsettings.h"
#include "ivtrnetmessage.h"
#include "replayfilewriter.h"
#include "sessionstate.h"
#include "svc_mapplayerupdate.h"
#include "svc_playerchat.h"
#include "svc_playerdisconnect.h"
#include "svc_playerupdate.h"
#include "svc_voicedata.h"

#include <QLocale>
#include <QSaveFile>

#include <cmath>
#include <cstring>

namespace {

// The longest a change waits before listeners hear of it.
constexpr int kNotifyMs = 250;
// A whole-session file is pushed to the disk at least this often, so a crash loses little.
constexpr double kFlushSeconds = 2.0;
// Records held until the server has said its name, at most.
constexpr size_t kMaxBeforeHeader = 200;

// strnlen stops at the array's end, so a text that fills it without a terminating zero is not read
// past.
QString utf8(const char* text, size_t capacity)
{
    return QString::fromUtf8(text, int(strnlen(text, capacity)));
}

// Rounds to the nearest millisecond: 1.2346 s after the start gives 1235. A time before the start
// gives 0, and anything past 32 bits (about 49.7 days) stays at the maximum; both limits come
// before the cast, which is undefined for a value out of range.
uint32_t msSince(double start, double t)
{
    const double ms = std::floor((t - start) * 1000.0 + 0.5);
    return ms <= 0 ? 0u : ms >= 4294967295.0 ? 0xFFFFFFFFu : uint32_t(ms);
}

} // namespace

ConsoleRecorder::ConsoleRecorder(QObject* parent) : QObject(parent)
{
    m_recording.setSpanSeconds(m_minutes * 60.0);
    m_notify.setSingleShot(true);
    m_notify.setInterval(kNotifyMs);
    connect(&m_notify, &QTimer::timeout, this, [this] {
        // A changed setting (Settings, Apply) takes effect here; an opened replay keeps everything.
        const int minutes = GlobalSettings::current().rewindMinutes;
        // A span of 0 means that everything is kept, and the setting must not shorten that.
        if (m_minutes != 0 && minutes != m_minutes)
            setSpanMinutes(minutes);
        emit recordingChanged();
        emit memoryTextChanged(memoryText());
    });
}

// Finishes a file that is still being written. After a write error there is no writer left and
// nothing to finish.
ConsoleRecorder::~ConsoleRecorder()
{
    if (m_writer)
        m_writer->finish();
}

// 0 lifts the limit; any other value is brought into kMinMinutes to kMaxMinutes.
void ConsoleRecorder::setSpanMinutes(int minutes)
{
    m_minutes = minutes == 0 ? 0 : qBound(kMinMinutes, minutes, kMaxMinutes);
    m_recording.setSpanSeconds(m_minutes * 60.0);
}

// The name stands in for the server's own until the session state has one; the address goes into
// each header.
void ConsoleRecorder::setServerIdentity(const QString& name, const QString& address)
{
    m_serverName = name;
    m_address = address;
}

// The memory recording begins anew with each session, but the file is opened only once. A later
// session finds m_file set and goes on in the same file, with times still counted from the first
// start.
void ConsoleRecorder::sessionStarted(const SessionState& state)
{
    const double now = state.localTime();
    m_recording.begin(state, now);
    if (!m_filePath.isEmpty() && !m_file) {
        m_file = std::make_unique<QFile>(m_filePath);
        if (!m_file->open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            emit problem(
                tr("The session cannot be recorded into %1: %2\n").arg(m_filePath, m_file->errorString()));
            // With the path cleared, the next session does not try the same file again.
            m_file.reset();
            m_filePath.clear();
            return;
        }
        m_writer = std::make_unique<ReplayFileWriter>(m_file.get());
        m_fileStart = now;
        // The header waits for writeToFile, because the server's name may not be known yet.
        m_headerWritten = false;
    }
    m_notify.start();
}

void ConsoleRecorder::dispatched(double now, int type, const uint8_t* body, int bodyLength,
                                 const SessionState& state)
{
    // Voice is kept neither in memory nor in the file.
    if (type == SVC_VoiceData::kType)
        return;
    m_recording.record(now, type, body, bodyLength, state);
    if (m_writer)
        writeToFile(now, type, body, bodyLength, state);
    // A running timer is left alone. Restarting it for each message would put the update off for
    // as long as messages keep coming closer together than kNotifyMs.
    if (!m_notify.isActive())
        m_notify.start();
}

void ConsoleRecorder::writeToFile(double time, int type, const uint8_t* body, int bodyLength,
                                  const SessionState& state)
{
    // A record's payload is one byte for the type followed by the message body.
    QByteArray payload(1 + bodyLength, Qt::Uninitialized);
    payload[0] = char(type);
    std::memcpy(payload.data() + 1, body, size_t(bodyLength));
    if (!m_headerWritten) {
        // The current record joins the held ones before the test, so nothing is lost and the order
        // holds. If the name never comes, the 200th record makes the list reach kMaxBeforeHeader
        // and the header is written without it, using the name from setServerIdentity.
        m_beforeHeader.emplace_back(time, payload);
        // The header names the server, so it waits for the server's name (or not for long).
        if (state.hostname.isEmpty() && m_beforeHeader.size() < kMaxBeforeHeader)
            return;
        m_writer->writeHeader(headerFor(state, m_fileStart));
        m_headerWritten = true;
        // Held records keep the times at which they arrived, not the time of this late writing.
        for (const auto& held : m_beforeHeader)
            m_writer->writeRecord(msSince(m_fileStart, held.first),
                                  reinterpret_cast<const uint8_t*>(held.second.constData()),
                                  held.second.size());
        m_beforeHeader.clear();
    } else {
        m_writer->writeRecord(msSince(m_fileStart, time),
                              reinterpret_cast<const uint8_t*>(payload.constData()), payload.size());
    }
    if (time - m_lastFlush >= kFlushSeconds) {
        m_lastFlush = time;
        // The writer goes first, so that what it passes on is in the file's buffer when that is
        // flushed.
        m_writer->flush();
        m_file->flush();
    }
    // The problem is reported while the writer and the path still exist. The writer goes before
    // the file it points to. With both gone, dispatched records into memory only, and the empty
    // path keeps sessionStarted from opening the file again.
    if (!m_writer->errorText().isEmpty()) {
        emit problem(tr("Recording into %1 stopped: %2\n").arg(m_filePath, m_writer->errorText()));
        m_writer.reset();
        m_file.reset();
        m_filePath.clear();
    }
}

// Tries the path at once, so the caller learns of a bad one now and not when a session starts. The
// try empties an existing file. Only the path is kept; sessionStarted opens the file for
// recording.
bool ConsoleRecorder::recordWholeSession(const QString& path, QString* error)
{
    QFile probe(path);
    if (!probe.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        *error = probe.errorString();
        return false;
    }
    probe.close();
    m_filePath = path;
    return true;
}

replayfile::Header ConsoleRecorder::headerFor(const SessionState& state, double startTime) const
{
    replayfile::Header h;
    h.serverName = state.hostname.isEmpty() ? m_serverName : state.hostname;
    h.address = m_address;
    h.game = QString::fromLatin1(state.gameDir);
    const QDateTime start = m_recording.wallClock(startTime);
    // Without a known wall-clock time for the start, the present time is used.
    h.startUtc = (start.isValid() ? start : QDateTime::currentDateTimeUtc()).toString(Qt::ISODate);
    return h;
}

// Times in the file count from the first record kept: if the span starts at 600.0 s, a record from
// 601.5 s is written at 1500 ms.
bool ConsoleRecorder::saveKept(const QString& path, const SessionState& state, bool leaveOutAddresses,
                               QString* error) const
{
    if (!m_recording.isStarted()) {
        *error = tr("Nothing has been recorded yet.");
        return false;
    }
    // QSaveFile writes beside the target and replaces it only in commit(), so a failed save leaves
    // an existing file as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        *error = file.errorString();
        return false;
    }
    // The kept span opens with a keyframe, not with a login: the file starts at a reset picture and the
    // records from there, so what it shows begins where the first whole player update arrives.
    const double start = m_recording.firstTime();
    ReplayFileWriter writer(&file, leaveOutAddresses);
    bool ok = writer.writeHeader(headerFor(state, start));
    // The walk cannot be stopped from here; after a failed write the remaining records are passed
    // over.
    m_recording.forEachRecord([&](const SessionRecording::Record& r) {
        if (ok)
            ok = writer.writeRecord(msSince(start, r.time), r.payload, r.length);
    });
    ok = ok && writer.finish();
    // The writer's own reason comes first; the file's is used when the writer has none.
    if (!ok) {
        *error = writer.errorText().isEmpty() ? file.errorString() : writer.errorText();
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        *error = file.errorString();
        return false;
    }
    return true;
}

// With a limit set, the text names the limit, not how much has been recorded so far. Without one
// it gives the recorded length in minutes, rounded up, so 61 seconds show as 2 min. Sizes from 10
// MB on are shown without decimals.
QString ConsoleRecorder::memoryText() const
{
    const double mb = double(m_recording.memoryBytes()) / (1024.0 * 1024.0);
    const QString minutes =
        m_minutes > 0
            ? tr("%1 min").arg(m_minutes)
            : tr("%1 min").arg(int(std::ceil((m_recording.lastTime() - m_recording.firstTime()) / 60.0)));
    return tr("rewind: %1, %2 MB")
        .arg(minutes)
        .arg(mb < 10 ? QLocale().toString(mb, 'f', 1) : QLocale().toString(int(std::lround(mb))));
}

// Takes the last sample in the state, so it has to be called once for each new sample; with none
// there is nothing to record.
void ConsoleRecorder::notePingSample(const SessionState& state)
{
    if (state.pingSampleCount > 0)
        m_recording.recordPingSample(state.localTime(), state.pingSamples[state.pingSampleCount - 1], state);
}

// --- marks -----------------------------------------------------------------------------------------------

void ConsoleRecorder::addMark(const SessionState& state, RecordingMark::Kind kind, int slot,
                              const QString& text)
{
    // The last field holds the bare words of a chat line, which only noteChat has.
    m_recording.addMark({state.localTime(), kind, slot, text, QString()});
}

// A join is an entry for a slot the state does not have in use yet. The call must therefore come
// before the state takes in the message; afterwards no slot would look new. The name is read from
// the message for the same reason.
void ConsoleRecorder::notePlayerUpdate(const SessionState& state, const SVC_PlayerUpdate& message)
{
    // The count comes with the message, so the array's size limits the loop as well.
    for (int i = 0; i < message.count && i < SVC_PlayerUpdate::kMaxEntries; ++i) {
        const PlayerEntry& e = message.entries[i];
        if (e.index < SessionState::MAX_PLAYERS && !state.players[e.index].inUse)
            addMark(state, RecordingMark::Kind::Join, e.index,
                    tr("%1 joined").arg(utf8(e.name, sizeof e.name)));
    }
}

// Also to be called before the state takes in the message: the slot must still be in use and still
// hold the leaving player's name.
void ConsoleRecorder::notePlayerDisconnect(const SessionState& state, const SVC_PlayerDisconnect& message)
{
    if (message.index < SessionState::MAX_PLAYERS && state.players[message.index].inUse)
        addMark(state, RecordingMark::Kind::Leave, message.index,
                tr("%1 left").arg(state.playerNames[message.index]));
}

void ConsoleRecorder::noteMapUpdate(const SessionState& state, const SVC_MapPlayerUpdate& message)
{
    for (int i = 0; i < message.count && i < SVC_MapPlayerUpdate::kMaxEntries; ++i) {
        const MapPlayerEntry& e = message.entries[i];
        // e.alive counts only when the entry's flags include kMapAlive. A death is the change from
        // alive in the state to not alive in the message, so later updates about a dead player add
        // no second mark.
        if (e.index < SessionState::MAX_PLAYERS && (e.flags & kMapAlive) && !e.alive &&
            state.players[e.index].alive && state.players[e.index].inUse)
            addMark(state, RecordingMark::Kind::Death, e.index,
                    tr("%1 died").arg(state.playerNames[e.index]));
    }
}

void ConsoleRecorder::noteChat(const SessionState& state, const SVC_PlayerChat& message)
{
    // An index outside the player slots is shown as the console and marked with slot -1.
    const int slot = message.index >= 0 && message.index < SessionState::MAX_PLAYERS ? message.index : -1;
    const QString who = slot >= 0 ? state.playerNames[slot] : tr("Console");
    const QString said = chat::oneLineUtf8(message.text, sizeof message.text);
    m_recording.addMark(
        {state.localTime(), RecordingMark::Kind::Chat, slot, tr("%1: %2").arg(who, said), said});
}

// Marks what the user did, from the message sent and not from an answer by the server. The user
// ids in these messages are one above the slot: id 1 is slot 0. An id out of range gives an empty
// name and slot -1.
void ConsoleRecorder::noteSent(const SessionState& state, const IVTRNetMessage& message)
{
    auto name = [&state](int userId) {
        const int slot = userId - 1;
        return slot >= 0 && slot < SessionState::MAX_PLAYERS ? state.playerNames[slot] : QString();
    };
    auto slotOf = [](int userId) {
        return userId >= 1 && userId <= SessionState::MAX_PLAYERS ? userId - 1 : -1;
    };
    QString text;
    int slot = -1;
    switch (message.GetType()) {
    case CLC_KickPlayer::kType: {
        const auto& m = static_cast<const CLC_KickPlayer&>(message);
        text = tr("You kicked %1").arg(name(m.userId));
        slot = slotOf(m.userId);
        break;
    }
    case CLC_BanPlayer::kType: {
        const auto& m = static_cast<const CLC_BanPlayer&>(message);
        text = tr("You banned %1").arg(name(m.userId));
        slot = slotOf(m.userId);
        break;
    }
    case CLC_GagPlayer::kType: {
        const auto& m = static_cast<const CLC_GagPlayer&>(message);
        text = tr("You gagged or ungagged %1").arg(name(m.userId));
        slot = slotOf(m.userId);
        break;
    }
    case CLC_SetPlayerTeam::kType: {
        const auto& m = static_cast<const CLC_SetPlayerTeam&>(message);
        text = tr("You moved %1 to team %2").arg(name(m.userId)).arg(m.team);
        slot = slotOf(m.userId);
        break;
    }
    // Chat is aimed at no player, so the slot stays -1.
    case CLC_PlayerChat::kType:
        text = tr("You said: %1")
                   .arg(utf8(static_cast<const CLC_PlayerChat&>(message).text,
                             sizeof static_cast<const CLC_PlayerChat&>(message).text));
        break;
    default:
        // Rcon commands are not shown: they may carry a password.
        return;
    }
    addMark(state, RecordingMark::Kind::OwnAction, slot, text);
}
