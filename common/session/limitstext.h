#pragma once

#include <QString>

class SessionState;

// The texts that describe a server's limits, shown by the console's status window and the monitor's server
// information alike (translated in the status window's context).
QString formatTimeLeft(int seconds);
QString limitsText(const SessionState& session);
// The same with the time left as counted down since the server's last figure.
QString limitsText(const SessionState& session, int timeLeft);
