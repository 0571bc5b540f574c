#pragma once

// The debug user choice in the settings store: the switcher's row and the identifier that
// replaces the device's own ("0": none). Every write is flushed at once. Main thread.

#if defined(BNE_DEBUG_TOOLS)

#include <string>

class DebugUserConfig {
public:
    static constexpr const char* KEY_DEBUG_USER_INDEX = "debugUserIndex";
    static constexpr const char* KEY_DEBUG_USER_UUID = "debugUserUUID";

    // Made on first use, never destroyed.
    static DebugUserConfig* getInstance();

    int getDebugUserIndex();
    void setDebugUserIndex(int index);
    std::string getDebugUserUUID();
    void setDebugUserUUID(const std::string& uuid);

private:
    DebugUserConfig() = default;
};

#endif
