#pragma once

#include "mixersource.h"

#include <QObject>

#include <functional>

class SessionState;

// The console's side of the shared mixer: the session's voices play through this source, and a sound
// output that cannot be opened is reported once in the status log (with the open-failure text the
// outputs used to give).
class ConsoleVoice : public QObject
{
    Q_OBJECT

public:
    using Report = std::function<void(const QString& text)>;

    // Becomes the session's sound device factory unless it already has one (a test's device).
    ConsoleVoice(SessionState& session, Report report, QObject* parent = nullptr);
    ~ConsoleVoice() override;

    MixerSource& source() { return m_source; }

private:
    SessionState& m_session;
    MixerSource m_source;
    Report m_report;
    bool m_isSessionFactory = false;
};
