#include "headlessmonitor.h"

#include "monitorcore.h"
#include "terminationsignals.h"

#include <QCoreApplication>

HeadlessMonitor::HeadlessMonitor(MonitorCore& core, FILE* out, QObject* parent)
    : QObject(parent), m_core(core), m_out(out)
{
    connect(&m_core.alerts(), &AlertCenter::alertRaised, this, &HeadlessMonitor::writeAlert);
    auto* stop = new TerminationSignals(this);
    connect(stop, &TerminationSignals::received, qApp, &QCoreApplication::quit);
}

void HeadlessMonitor::writeAlert(const AlertRules::Alert& alert)
{
    const QByteArray line = AlertCenter::logLine(alert).toUtf8();
    std::fwrite(line.constData(), 1, size_t(line.size()), m_out);
    std::fputc('\n', m_out);
    std::fflush(m_out);
}
