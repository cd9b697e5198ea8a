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

    MonitorCore& m_core;
    FILE* m_out;
};
