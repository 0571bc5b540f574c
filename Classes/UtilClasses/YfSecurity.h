#pragma once

// The four 16-byte AES values of the system, built at run time from masked tables. The tables
// come from the build (the CMake cache variables BNE_RESOURCE_ENCRYPT_KEY,
// BNE_RESOURCE_ENCRYPT_IV, BNE_PARAM_ENCRYPT_KEY and BNE_UUID_RECOVER_ENCRYPT_KEY, 32 hex digits
// each), whose defaults are the development keys of the sample content and the game-server
// double; a test or the host may replace any of them for the rest of the process. Safe from any
// thread.

#include <array>
#include <string>

class YfSecurity {
public:
    enum class KeyType { ResourceEncryptKey, ResourceEncryptIV, ParamEncryptKey, UuidRecoverEncryptKey };
    using Table = std::array<unsigned char, 16>;

    static std::string getResourceEncryptKey();
    static std::string getResourceEncryptIV();
    static std::string getParamEncryptKey();
    static std::string getUuidRecoverEncryptKey();

    // The 16 bytes of a table, each combined by exclusive or with the mask; zero bytes kept.
    static std::string execMask(const Table& table);

    // Replaces one value: exactly 16 bytes, and for the IV no zero byte (it is used as a text,
    // and a zero byte would silently turn it into the all-zero IV). False, and nothing changes,
    // otherwise.
    static bool overrideKey(KeyType type, const std::string& bytes);
    // Back to the values of the build.
    static void clearOverrides();
};
