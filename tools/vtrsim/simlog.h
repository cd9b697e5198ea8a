#pragma once

#include <QLoggingCategory>

// The simulator's own diagnostics on standard error; --quiet turns the informational ones off.
Q_DECLARE_LOGGING_CATEGORY(lcSim)
