#pragma once

#include <cstddef>
#include <cstdint>

class SessionState;

// What both programs' handler fuzz targets share. Their input is the format of fuzz_protocol (two plan
// bytes, then the byte stream a server sends), so all three use one seed corpus.
namespace handlerfuzz {

constexpr size_t kPlanSize = 2;

// The application (offscreen, warnings about the hostile input silenced), test-mode settings in a fresh
// folder and the resources: once per process, before any window is made.
void startApplication();

// Aborts (a finding) unless what the handlers left behind holds: every fixed text terminated, the
// movement histories and short names within their bounds.
void checkState(const SessionState& state);

} // namespace handlerfuzz
