#include "clipplayer.h"

#include "isounddevice.h"
#include "voicemixer.h"

#include <algorithm>

// One clip in the mix: its device and the samples the device reads until it reports them done.
class ClipPlayer::Voice : public ISoundDeviceClient
{
public:
    Voice(ClipPlayer* owner, std::unique_ptr<ISoundDevice> device, Clip clip)
        : m_owner(owner), m_device(std::move(device)), m_clip(std::move(clip))
    {
    }
    ~Voice() override
    {
        // Out of the mix first, so the sound thread is done with the samples before they go.
        QString ignored;
        m_device->close(&ignored);
        m_device->unprepare(0);
    }

    bool start(QString* error)
    {
        const char* data = reinterpret_cast<const char*>(m_clip->constData());
        const int bytes = m_clip->size() * int(sizeof(int16_t));
        if (!m_device->open(SoundFormat(), this, error))
            return false;
        return m_device->prepare(0, data, bytes, error) && m_device->write(0, bytes, error);
    }

private:
    // On the sound thread, under the mixer's lock: only posts the news to the owner's thread.
    void soundBufferDone(int) override
    {
        ClipPlayer* owner = m_owner;
        QMetaObject::invokeMethod(
            owner, [owner, this] { owner->done(this); }, Qt::QueuedConnection);
    }

    ClipPlayer* m_owner;
    std::unique_ptr<ISoundDevice> m_device;
    Clip m_clip;
};

ClipPlayer::ClipPlayer(VoiceMixer* mixer, QObject* parent) : QObject(parent), m_mixer(mixer) {}

ClipPlayer::~ClipPlayer() = default;

bool ClipPlayer::play(const Clip& clip, QString* error)
{
    error->clear();
    if (!clip || clip->isEmpty()) {
        *error = tr("the sound is empty");
        return false;
    }
    if (int(m_voices.size()) >= kMaxClips)
        return false;
    VoiceMixer& mixer = m_mixer ? *m_mixer : VoiceMixer::shared();
    auto voice = std::make_unique<Voice>(this, mixer.createVoice(nullptr, -1), clip);
    if (!voice->start(error))
        return false;
    m_voices.push_back(std::move(voice));
    return true;
}

void ClipPlayer::done(Voice* voice)
{
    const auto it = std::find_if(m_voices.begin(), m_voices.end(),
                                 [voice](const std::unique_ptr<Voice>& v) { return v.get() == voice; });
    if (it == m_voices.end())
        return;
    m_voices.erase(it);
    emit finished();
}
