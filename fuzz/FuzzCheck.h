#pragma once

// What the fuzz targets share: the libFuzzer entry, and a check that stops
// the run with a message when a property beyond "no crash" fails, so that
// libFuzzer (or the replay) reports the input as a fault.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);

namespace zef::fuzz {

[[noreturn]] inline void fault(const char *what, const char *detail = "")
{
    std::fprintf(stderr, "fuzz check failed: %s %s\n", what, detail);
    std::fflush(stderr);
    std::abort();
}

inline void check(bool holds, const char *what, const char *detail = "")
{
    if (!holds)
        fault(what, detail);
}

// SQLite's words for a statement it cannot parse (as opposed to one that
// names a missing table or column, which a translator may pass on).
inline bool isSyntaxError(const char *message)
{
    return std::strstr(message, "syntax error") || std::strstr(message, "unrecognized token") ||
           std::strstr(message, "incomplete input");
}

} // namespace zef::fuzz
