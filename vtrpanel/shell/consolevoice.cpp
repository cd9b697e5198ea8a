#include "consolevoice.h"

#include "mixeroutput.h"
#include "sessionstate.h"

ConsoleVoice::ConsoleVoice(SessionState& session, Report report, QObject* parent)
    : QObject(parent), m_session(session), m_report(std::move(report))
{
    if (!m_session.soundDeviceFactory()) {
        m_session.setSoundDeviceFactory(&m_source);
        m_isSessionFactory = true;
    }
    if (MixerOutput* output = VoiceMixer::shared().output()) {
        connect(output, &MixerOutput::streamFailed, this, [this](const QString& error) {
            if (m_report)
                m_report(tr("The sound output failed: %1").arg(error) + QLatin1Char('\n'));
        });
    }
}

ConsoleVoice::~ConsoleVoice()
{
    if (m_isSessionFactory)
        m_session.setSoundDeviceFactory(nullptr);
}
