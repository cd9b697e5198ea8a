#pragma once

#include <cstddef>
#include <cstring>

// A broken invariant is a finding: report it and abort, so that libFuzzer keeps the input and the replay
// test fails.
[[noreturn]] void fuzzCheckFailed(const char* what, const char* file, int line);

#define FUZZ_CHECK(cond)                                                                                     \
    do {                                                                                                     \
        if (!(cond))                                                                                         \
            fuzzCheckFailed(#cond, __FILE__, __LINE__);                                                      \
    } while (0)

// A fixed string field holds its terminator inside its capacity.
template <size_t N> bool terminated(const char (&s)[N])
{
    return std::memchr(s, 0, N) != nullptr;
}
