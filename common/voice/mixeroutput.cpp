/*
 * Runs the thread that carries the mixer's sound to one playback stream. The mixer's activity
 * handler calls wake, which starts the thread on first use; run then opens a stream and play mixes
 * period after period into it until it falls idle, breaks or is stopped. With no stream, play
 * still mixes in step with the clock, so voices are used up at their normal pace though nobody
 * hears them. m_lock guards the sleeping and waking, and is not held while sound plays.
 */
#include "mixeroutput.h"

#include "voicelog.h"
#include "voicemixer.h"

#include <algorithm>

namespace {
constexpr std::chrono::microseconds kDriftAllowance{10}; // per period: 500 ppm between the two clocks
} // namespace

MixerOutput::MixerOutput(VoiceMixer& mixer, SoundStreamMaker maker, QObject* parent)
    : QObject(parent), m_mixer(mixer), m_maker(std::move(maker))
{
    m_mixer.setOutput(this);
    m_mixer.setActivityHandler([this](bool voiceOpened) { wake(voiceOpened); });
}

MixerOutput::~MixerOutput()
{
    // The thread uses the mixer and the maker, so it has to end before the mixer is detached.
    stop();
    m_mixer.setActivityHandler(nullptr);
    m_mixer.setOutput(nullptr);
}

void MixerOutput::stop()
{
    {
        std::lock_guard<std::mutex> lock(m_lock);
        // m_stop ends the wait in run, m_stopping the loop in play, which does not take the lock.
        // m_stop stays set, so wake starts no thread afterwards.
        m_stop = true;
        m_stopping = true;
    }
    m_wake.notify_all();
    if (m_thread.joinable())
        m_thread.join();
}

void MixerOutput::wake(bool voiceOpened)
{
    {
        std::lock_guard<std::mutex> lock(m_lock);
        if (m_stop)
            return;
        if (voiceOpened)
            m_voiceOpened = true;
        // Under the lock, so two callers cannot both start a thread.
        if (!m_thread.joinable())
            m_thread = std::thread([this] { run(); });
    }
    m_wake.notify_one();
}

void MixerOutput::fail(const QString& error)
{
    // Only the first failure in a row is announced; a successful open arms the signal again.
    if (!m_failing)
        emit streamFailed(error);
    qCDebug(lcVoice) << "sound stream failed:" << error;
    m_failing = true;
}

bool MixerOutput::openStream(std::unique_ptr<ISoundStream>& stream)
{
    m_lastAttempt = Clock::now();
    ++m_attempts;
    stream = m_maker ? m_maker() : nullptr;
    QString error;
    if (!stream || !stream->open(SoundFormat(), &error)) {
        stream.reset();
        fail(error.isEmpty() ? tr("no sound output") : error);
        return false;
    }
    m_failing = false;
    ++m_opens;
    m_streamOpen = true;
    emit streamOpened();
    return true;
}

void MixerOutput::run()
{
    std::unique_lock<std::mutex> lock(m_lock);
    for (;;) {
        m_wake.wait(lock, [this] { return m_stop || m_voiceOpened || m_mixer.hasSound(); });
        if (m_stop)
            return;
        // After a failure only a new voice tries again; sound until then is played out unheard.
        const bool open = !m_failing || m_voiceOpened;
        m_voiceOpened = false;
        lock.unlock();

        std::unique_ptr<ISoundStream> stream;
        if (open)
            openStream(stream);
        End end = play(stream.get());
        if (stream) {
            stream->close();
            stream.reset();
            m_streamOpen = false;
            emit streamClosed();
        }
        // A broken stream leaves sound behind: it is played out unheard.
        if (end == End::Broken)
            end = play(nullptr);
        lock.lock();
        if (end == End::Stopped)
            return;
    }
}

MixerOutput::End MixerOutput::play(ISoundStream* stream)
{
    const double rate = VoiceMixer::kSampleRate;
    int16_t period[VoiceMixer::kPeriodSamples];
    Clock::time_point anchor = Clock::now();
    Clock::time_point lastSound = anchor;
    int64_t produced = 0;
    // Time at which the given count of samples since the anchor should have played out.
    const auto timeOf = [&](int64_t samples) {
        return anchor +
               std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(samples / rate));
    };
    while (!m_stopping) {
        // A voice that opens while a stream plays is heard in it: it must not open another once this one
        // closes. Cleared before the mix, so a voice too late for it still counts.
        if (stream)
            m_voiceOpened = false;
        const int sounding = m_mixer.mix(period, VoiceMixer::kPeriodSamples);
        if (stream) {
            QString error;
            if (!stream->write(period, VoiceMixer::kPeriodSamples, &error)) {
                fail(error);
                return End::Broken;
            }
        } else {
            std::this_thread::sleep_until(timeOf(produced + VoiceMixer::kPeriodSamples));
        }
        produced += VoiceMixer::kPeriodSamples;
        const Clock::time_point now = Clock::now();
        if (sounding > 0)
            lastSound = now;

        // Behind the clock by more than a moment: drop what should have played meanwhile.
        const Clock::duration lag = now - timeOf(produced);
        if (lag > std::chrono::duration<double>(kMaxLagSeconds)) {
            const int64_t behind = int64_t(std::chrono::duration<double>(lag).count() * rate);
            // At most a minute is skipped. The new anchor then makes the clock agree with
            // produced, so a lag of 90 s drops 60 s of sound and the rest is not carried over.
            m_mixer.skip(int(std::min<int64_t>(behind, int64_t(rate) * 60)));
            anchor = now - std::chrono::duration_cast<Clock::duration>(
                               std::chrono::duration<double>(produced / rate));
        } else if (lag > Clock::duration::zero()) {
            // A small lag is taken as clock drift: 4 µs is absorbed whole, of 30 µs only 10, and
            // the rest still counts in the next period.
            anchor += std::min<Clock::duration>(lag, kDriftAllowance);
        }

        if (stream) {
            if (now - lastSound > std::chrono::duration<double>(kIdleCloseSeconds))
                return End::Idle;
        } else {
            // hasSound catches a voice that came in after this mix.
            if (sounding == 0 && !m_mixer.hasSound())
                return End::Idle;
            // m_voiceOpened stays set, so run passes its wait at once and tries to open a stream.
            if (m_voiceOpened && now - m_lastAttempt > std::chrono::duration<double>(kMinRetrySeconds))
                return End::Retry;
        }
    }
    return End::Stopped;
}
