// The fuzzers' log: every line goes to /dev/null (millions of runs write
// no output), unless TULBENKI_FUZZ_LOG=1 keeps it on standard output, to see
// why an input loads or not. Called once, before the first input.
#pragma once

#include "engine/debug/log.h"

#include <cstdio>
#include <cstdlib>
#include <string>

inline void quietFuzzLog()
{
    const char* keepLog = std::getenv("TULBENKI_FUZZ_LOG");
    if (!keepLog || std::string(keepLog) != "1")
        Log::setFile(std::fopen("/dev/null", "w"));
    Log::setLevelMask(0x1f);
}
