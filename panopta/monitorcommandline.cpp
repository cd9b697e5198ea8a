/*
 * Adds the monitor's own options to the shared program command line and checks the metrics address
 * while parsing. The shared parser goes first, and only a Run outcome leads on to the metrics
 * options. A bad address is reported through the shared failure path, so callers handle it like
 * any other command line error.
 */
#include "monitorcommandline.h"

#include "metricshttpserver.h"

MonitorCommandLine::MonitorCommandLine(std::function<int(const MonitorCommandLine&)> runHeadless)
    : m_common(QStringLiteral("panopta"), tr("Watches every saved game server at once.")),
      m_headless(QStringLiteral("headless"),
                 tr("Run without a window or sound: watch the servers, write one line per alert on standard "
                    "output, stop on SIGTERM or SIGINT.")),
      m_metrics(QStringLiteral("metrics"),
                tr("Serve the figures of every server for scrapers at http://ADDRESS:PORT/metrics "
                   "(ADDRESS defaults to 127.0.0.1)."),
                tr("ADDRESS:PORT")),
      m_allowRemote(QStringLiteral("metrics-allow-remote"),
                    tr("Allow --metrics on an address other machines can reach."))
{
    m_common.parser().addOption(m_metrics);
    m_common.parser().addOption(m_allowRemote);
    // The option is registered in both branches, so headless() can query it either way. The
    // callback captures this object's address, so the object must not move while m_common can
    // still call it.
    if (runHeadless)
        m_common.addWindowlessOption(m_headless, [this, runHeadless] { return runHeadless(*this); });
    else
        m_common.parser().addOption(m_headless);
}

ProgramCommandLine::Outcome MonitorCommandLine::parse(const QStringList& arguments)
{
    const ProgramCommandLine::Outcome outcome = m_common.parse(arguments);
    if (outcome != ProgramCommandLine::Outcome::Run)
        return outcome;
    // Set before the address is checked, so servesMetrics() means something only together with a
    // Run outcome.
    m_metricsSet = m_common.parser().isSet(m_metrics);
    if (!m_metricsSet)
        return outcome;
    const QString text = m_common.parser().value(m_metrics);
    if (!MetricsHttpServer::parseListenAddress(text, &m_metricsAddress, &m_metricsPort))
        return m_common.fail(tr("--metrics takes ADDRESS:PORT or PORT, not '%1'.").arg(text));
    if (!m_metricsAddress.isLoopback() && !metricsAllowRemote())
        return m_common.fail(tr("--metrics on %1 would show every server to other machines; add "
                                "--metrics-allow-remote if that is meant.")
                                 .arg(m_metricsAddress.toString()));
    return outcome;
}

bool MonitorCommandLine::headless() const
{
    return m_common.parser().isSet(m_headless);
}

bool MonitorCommandLine::metricsAllowRemote() const
{
    return m_common.parser().isSet(m_allowRemote);
}
