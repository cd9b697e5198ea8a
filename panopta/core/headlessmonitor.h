#pragma once

#include "alertrules.h"

#include <QObject>

#include <cstdio>

class MonitorCore;

// The monitor without a window: its alerts become log lines on standard output, one per line and flushed at
// once (a service manager's journal reads them as they come), and SIGTERM or SIGINT end the event loop.
class HeadlessMonitor : public QObject
{
    Q_OBJECT

public:
    HeadlessMonitor(MonitorCore& core, FILE* out, QObject* parent = nullptr);

private:
    void writeAlert(const AlertRules::Alert& alert);
    // One line when servers start waiting for their saved passwords, one when none waits any more.
    void writePasswordWait();
    void writeLine(const QString& line);

    MonitorCore& m_core;
    FILE* m_out;
    bool m_waitSaid = false;
};
