#include "mixeroutput.h"
#include "pulsesoundstream.h"
#include "voicemixer.h"

#include <QCoreApplication>

namespace {

VoiceMixer* g_installed = nullptr;

struct SharedPlayback
{
    // Never destroyed: outputs of program-wide objects may give their voices back after static
    // destruction has begun. Only the sound thread is ended at exit.
    VoiceMixer* mixer = new VoiceMixer;
    MixerOutput* output;
    SharedPlayback()
    {
        const QString name = QCoreApplication::applicationName();
        output = new MixerOutput(*mixer, [name] { return std::make_unique<PulseSoundStream>(name); });
    }
    ~SharedPlayback() { output->stop(); }
};

} // namespace

VoiceMixer& VoiceMixer::shared()
{
    if (g_installed)
        return *g_installed;
    static SharedPlayback playback;
    return *playback.mixer;
}

void VoiceMixer::setShared(VoiceMixer* mixer)
{
    g_installed = mixer;
}
