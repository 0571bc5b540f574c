#pragma once

// One measurement of the voice timing test: when the voice was asked for, when it was ready and
// when it started, by the wall clock in milliseconds, and whether it had to be downloaded.

#if defined(BNE_DEBUG_TOOLS)

#include <cstdint>
#include <string>

class VoicePlayDebugInfo {
public:
    std::string voiceCode;
    int64_t requestTime = 0;
    int64_t readyTime = 0;
    int64_t startTime = 0;
    bool download = false;
};

#endif
