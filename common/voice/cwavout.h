#pragma once

#include "isounddevice.h"
#include "iwavoutlistener.h"

#include <QObject>

#include <cstdint>
#include <memory>

class SoundDeviceFactory;
class VoiceDecoderPool;
class VoiceStartQueue;

// One player's voice output: a queue of decoded samples played through three rotating device buffers.
// Memory and the device exist only while the player talks; an idle output is a bare object.
class CWavOut : public QObject, private ISoundDeviceClient
{
    Q_OBJECT

public:
    static constexpr int kQueueBytes = 0x4000;
    static constexpr int kBuffers = 3;
    static constexpr int kMaxOpenFailureTexts = 100;

    explicit CWavOut(VoiceDecoderPool* pool, QObject* parent = nullptr);
    ~CWavOut() override;

    void initialise(int player);
    // Queues as many of the bytes as fit; the rest are dropped.
    void append(const void* samples, int bytes);
    bool start();

    bool isPlaying() const { return m_playing; }
    bool isDraining() const { return m_draining; }
    int queued() const { return m_queued; }
    int startThreshold() const { return m_startThreshold; }
    double deadline() const { return m_deadline; }
    int player() const { return m_player; }
    int bufferBytes() const { return m_bufferBytes; }
    // The voice tick's rule: enough queued, or something queued and no new data for half a second.
    bool isDueToStart(double now) const
    {
        return !m_playing && (m_queued >= m_startThreshold || (m_queued > 0 && now >= m_deadline));
    }
    // Whether queue or device memory is held; false for every output that is not talking.
    bool holdsBuffers() const { return m_queue || m_device; }

    // Told of errors and of playerVoiceFinished besides the signals; not owned.
    void setListener(IWavOutListener* listener) { m_listener = listener; }

    // Voice that arrives while the output is not playing puts it in this queue (not owned), whose tick
    // starts it; without one the owner's tick has to look at the output.
    void setStartQueue(VoiceStartQueue* queue);

    // nullptr uses SoundDeviceFactory::defaultFactory() at each start.
    void setDeviceFactory(SoundDeviceFactory* factory) { m_factory = factory; }

    // Open failures seen by this process; only the first kMaxOpenFailureTexts are reported.
    static int openFailureCount();
    static void resetOpenFailureCount();

signals:
    void bufferCompleted(int buf);
    void error(const QString& err);
    void playerVoiceFinished(int player);

public slots:
    void bufferComplete(int buf);

private:
    friend class VoiceStartQueue;
    struct DeviceBlock;
    struct QueueBlock;

    // Audio thread or GUI thread, depending on the device: only passes the news on, queued.
    void soundBufferDone(int buffer) override;
    void writeBuffer(int pos, int bytes);
    bool muted() const;
    void reportError(const QString& err);
    void finishTalk();

    double m_deadline = 0.0;
    VoiceDecoderPool* m_pool; // not owned
    IWavOutListener* m_listener = nullptr;
    int32_t m_player = 0;
    std::unique_ptr<QueueBlock> m_queue; // while talking
    int32_t m_queued = 0;
    int32_t m_startThreshold = 0;
    int32_t m_bufferBytes = 0;
    bool m_playing = false;
    bool m_draining = false;
    std::unique_ptr<DeviceBlock> m_device;
    SoundDeviceFactory* m_factory = nullptr; // not owned
    VoiceStartQueue* m_startQueue = nullptr; // not owned
    bool m_startQueued = false;              // kept by the queue: this output is in it
};
