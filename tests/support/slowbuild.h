#pragma once

// A build with AddressSanitizer runs several times slower. Limits that say how long work may take before a
// test calls it stuck (not how fast it must be) are multiplied by this.
#if defined(__SANITIZE_ADDRESS__)
constexpr int kSlowBuildFactor = 4;
#else
constexpr int kSlowBuildFactor = 1;
#endif
