#pragma once

#include <QtGlobal>

// A port on 127.0.0.1 where nothing listens, so a connection there is refused. A socket of this process
// stays bound to it (without listening) until the process ends: every program of a test run asks the
// system for free ports, and a port merely probed and let go could be given to another suite's server
// meanwhile. 0 when the system has no port to give.
quint16 closedPort();
