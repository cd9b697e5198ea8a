#pragma once

#include <functional>

// Runs the event loop until condition() holds or timeoutMs pass; returns whether it holds. For waits that
// QSignalSpy cannot express (a state reached over several signals), always with a bound.
bool waitUntil(const std::function<bool()>& condition, int timeoutMs = 5000);
