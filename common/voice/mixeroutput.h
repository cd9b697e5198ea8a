#pragma once

#include "isoundstream.h"

#include <QObject>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

class VoiceMixer;

// Plays one mixer through one stream of the sound server, on a sound thread of its own, so the GUI thread
// never waits for the sound server. The stream opens when the first voice opens and closes after a few
// seconds of silence, so a program with nobody talking holds no stream.
//
// When the stream cannot be opened (or breaks), the voices are still consumed at the pace of playback,
// unheard, so every output finishes as usual; the failure is reported once, and the next voice that
// opens tries again. If the sound thread falls behind, the oldest sound is dropped.
class MixerOutput : public QObject
{
    Q_OBJECT

public:
    static constexpr double kIdleCloseSeconds = 3.0;
    static constexpr double kMaxLagSeconds = 0.5;
    static constexpr double kMinRetrySeconds = 1.0;

    // Becomes `mixer`'s output (VoiceMixer::output()); the thread starts with the first voice.
    MixerOutput(VoiceMixer& mixer, SoundStreamMaker maker, QObject* parent = nullptr);
    ~MixerOutput() override;

    // Ends the sound thread (closing the stream); nothing plays afterwards.
    void stop();

    bool isStreamOpen() const { return m_streamOpen.load(); }
    int streamOpens() const { return m_opens.load(); }
    int openAttempts() const { return m_attempts.load(); }

signals:
    // From the sound thread; connections to objects of the GUI thread are queued.
    void streamFailed(const QString& error);
    void streamOpened();
    void streamClosed();

private:
    enum class End
    {
        Stopped,
        Idle,
        Retry,
        Broken
    };
    using Clock = std::chrono::steady_clock;

    void wake(bool voiceOpened);
    void run();
    bool openStream(std::unique_ptr<ISoundStream>& stream);
    End play(ISoundStream* stream);
    void fail(const QString& error);

    VoiceMixer& m_mixer;
    SoundStreamMaker m_maker;
    std::thread m_thread;
    std::mutex m_lock;
    std::condition_variable m_wake;
    bool m_stop = false;
    std::atomic<bool> m_stopping{false};
    std::atomic<bool> m_voiceOpened{false};
    std::atomic<bool> m_streamOpen{false};
    std::atomic<int> m_opens{0};
    std::atomic<int> m_attempts{0};
    // Sound thread only.
    bool m_failing = false;
    Clock::time_point m_lastAttempt;
};
