#pragma once

#include "programcommandline.h"

#include <QHostAddress>

#include <functional>

// The monitor's command line: help and version, --headless (the monitor without a window, answered from
// the core application before any display is needed), and the figures for scrapers
// (--metrics ADDRESS:PORT, --metrics-allow-remote), which both modes serve.
class MonitorCommandLine
{
    Q_DECLARE_TR_FUNCTIONS(MonitorCommandLine)

public:
    // runHeadless is called for --headless with this command line; it runs the monitor and returns its exit
    // code.
    explicit MonitorCommandLine(std::function<int(const MonitorCommandLine&)> runHeadless = {});

    ProgramCommandLine::Outcome parse(const QStringList& arguments);
    int answerEarly(ProgramCommandLine::Outcome outcome) const { return m_common.answerEarly(outcome); }
    int report(ProgramCommandLine::Outcome outcome) const { return m_common.report(outcome); }
    QString errorText() const { return m_common.errorText(); }

    bool headless() const;
    bool servesMetrics() const { return m_metricsSet; }
    QHostAddress metricsAddress() const { return m_metricsAddress; }
    quint16 metricsPort() const { return m_metricsPort; }
    bool metricsAllowRemote() const;

private:
    ProgramCommandLine m_common;
    QCommandLineOption m_headless;
    QCommandLineOption m_metrics;
    QCommandLineOption m_allowRemote;
    bool m_metricsSet = false;
    QHostAddress m_metricsAddress;
    quint16 m_metricsPort = 0;
};
