/*
 * Connects the core's alert and password signals to two writers that both end in writeLine(),
 * which alone encodes, terminates and flushes a line. The one thing remembered between signals is
 * m_waitSaid, so a wait is reported at its start and its end and not at each change between.
 */
#include "headlessmonitor.h"

#include "monitorcore.h"
#include "serverroster.h"
#include "terminationsignals.h"

#include <QCoreApplication>

HeadlessMonitor::HeadlessMonitor(MonitorCore& core, FILE* out, QObject* parent)
    : QObject(parent), m_core(core), m_out(out)
{
    connect(&m_core.alerts(), &AlertCenter::alertRaised, this, &HeadlessMonitor::writeAlert);
    connect(&m_core.roster(), &ServerRoster::passwordWaitChanged, this, &HeadlessMonitor::writePasswordWait);
    auto* stop = new TerminationSignals(this);
    connect(stop, &TerminationSignals::received, qApp, &QCoreApplication::quit);
}

void HeadlessMonitor::writeAlert(const AlertRules::Alert& alert)
{
    writeLine(AlertCenter::logLine(alert));
}

void HeadlessMonitor::writePasswordWait()
{
    const ServerRoster& roster = m_core.roster();
    const int waiting = roster.waitingForPasswords();
    // A count going 3, 2, 1 writes a single line with servers=3; the closing line comes once the
    // count is 0.
    if (waiting > 0 && !m_waitSaid) {
        m_waitSaid = true;
        // The keyring is named as locked only when that holds for all that wait: with 2 locked of
        // 3 waiting, the line gives the other reason.
        const bool locked = roster.lockedPasswords() == waiting;
        writeLine(QStringLiteral("event=passwords-unreadable servers=%1 reason=\"%2\"")
                      .arg(waiting)
                      .arg(locked ? QStringLiteral("keyring locked")
                                  : QStringLiteral("password store did not answer")));
    } else if (waiting == 0 && m_waitSaid) {
        m_waitSaid = false;
        writeLine(QStringLiteral("event=passwords-read"));
    }
}

void HeadlessMonitor::writeLine(const QString& text)
{
    const QByteArray line = text.toUtf8();
    std::fwrite(line.constData(), 1, size_t(line.size()), m_out);
    std::fputc('\n', m_out);
    std::fflush(m_out);
}
