#pragma once

#include "replayfile.h"
#include "sessionrecording.h"

#include <QDateTime>
#include <QFile>
#include <QObject>
#include <QString>
#include <QTimer>

#include <cstdint>
#include <memory>
#include <vector>

class IVTRNetMessage;
class ReplayFileWriter;
class SessionState;
class SVC_MapPlayerUpdate;
class SVC_PlayerChat;
class SVC_PlayerDisconnect;
class SVC_PlayerUpdate;

// The console's recording of what its server sent: the rewind ring over the last minutes (the setting),
// the marks of the timeline, and, when asked for, the whole session streamed into a replay file. The main
// window tells it of every handled payload and of the session's start; the map's timeline reads the ring.
class ConsoleRecorder : public QObject
{
    Q_OBJECT

public:
    static constexpr int kDefaultMinutes = 10;
    static constexpr int kMinMinutes = 1;
    static constexpr int kMaxMinutes = 60;

    explicit ConsoleRecorder(QObject* parent = nullptr);
    ~ConsoleRecorder() override;

    const SessionRecording& recording() const { return m_recording; }
    SessionRecording& recording() { return m_recording; }
    // Minutes kept, bounded to 1..60; 0 keeps everything (an opened replay).
    void setSpanMinutes(int minutes);
    int spanMinutes() const { return m_minutes; }

    // A session begins with the state just reset (a login, or an opened replay).
    void sessionStarted(const SessionState& state);
    // A payload was handled into `state` (type byte already taken off). Voice is not kept: replays play no
    // sound, and the ring would grow with the talkers instead of the minutes.
    void dispatched(double time, int type, const uint8_t* body, int bodyLength, const SessionState& state);

    // Marks, noted before the message changes the state.
    void notePlayerUpdate(const SessionState& state, const SVC_PlayerUpdate& message);
    void notePlayerDisconnect(const SessionState& state, const SVC_PlayerDisconnect& message);
    void noteMapUpdate(const SessionState& state, const SVC_MapPlayerUpdate& message);
    void noteChat(const SessionState& state, const SVC_PlayerChat& message);
    void noteSent(const SessionState& state, const IVTRNetMessage& message);
    // The status window has just added a round trip to the session's ping history.
    void notePingSample(const SessionState& state);

    // "rewind: 10 min, 23 MB"
    QString memoryText() const;

    // Streams the whole session into `path` from the next sessionStarted() on (vtrpanel --record).
    bool recordWholeSession(const QString& path, QString* error);
    // The header of the next session's file: its server name and address (the game comes from the state).
    void setServerIdentity(const QString& name, const QString& address);
    // Writes the kept span (or everything, for an opened replay) as a replay file.
    bool saveKept(const QString& path, const SessionState& state, bool leaveOutAddresses,
                  QString* error) const;

signals:
    // Something was recorded; the timeline refreshes from this (at most a few times a second).
    void recordingChanged();
    void memoryTextChanged(const QString& text);
    void problem(const QString& text);

private:
    void addMark(const SessionState& state, RecordingMark::Kind kind, int slot, const QString& text);
    void writeToFile(double time, int type, const uint8_t* body, int bodyLength, const SessionState& state);
    replayfile::Header headerFor(const SessionState& state, double startTime) const;

    SessionRecording m_recording;
    int m_minutes = kDefaultMinutes;
    QString m_serverName;
    QString m_address;
    QTimer m_notify;

    // The whole-session file.
    QString m_filePath;
    std::unique_ptr<QFile> m_file;
    std::unique_ptr<ReplayFileWriter> m_writer;
    double m_fileStart = 0.0;
    bool m_headerWritten = false;
    std::vector<std::pair<double, QByteArray>> m_beforeHeader;
    double m_lastFlush = 0.0;
};
