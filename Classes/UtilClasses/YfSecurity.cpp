#include "YfSecurity.h"

#include <mutex>
#include <optional>

// The build passes the four values as hex text to this file alone (see the top CMakeLists.txt).
#if !defined(BNE_RESOURCE_ENCRYPT_KEY) || !defined(BNE_RESOURCE_ENCRYPT_IV) || !defined(BNE_PARAM_ENCRYPT_KEY) ||      \
    !defined(BNE_UUID_RECOVER_ENCRYPT_KEY)
#error "YfSecurity.cpp needs the four key definitions of the build"
#endif

namespace {

constexpr YfSecurity::Table kMask = {0x0c, 0xeb, 0x38, 0x6c, 0x2c, 0x30, 0xe6, 0x94,
                                     0x54, 0x37, 0x35, 0x5b, 0x27, 0x99, 0x97, 0x01};

// Never constant: reaching it makes a malformed build value a compile error.
void keyMustBe32HexDigits() {}
void ivMustHaveNoZeroByte() {}

// constexpr, not consteval: clang 14 refuses a consteval call on a parameter even inside
// another consteval function. Its one caller is consteval, so it still runs in the compiler only.
constexpr int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    keyMustBe32HexDigits();
    return 0;
}

// Runs in the compiler only, so the plain hex text never reaches the library.
template <size_t N> consteval YfSecurity::Table masked(const char (&hex)[N], bool isText = false) {
    if (N != 33) keyMustBe32HexDigits();
    YfSecurity::Table table{};
    for (size_t i = 0; i < 16; ++i) {
        const auto byte = static_cast<unsigned char>(hexDigit(hex[2 * i]) << 4 | hexDigit(hex[2 * i + 1]));
        if (isText && byte == 0) ivMustHaveNoZeroByte();
        table[i] = static_cast<unsigned char>(byte ^ kMask[i]);
    }
    return table;
}

constexpr YfSecurity::Table kResourceEncryptKey = masked(BNE_RESOURCE_ENCRYPT_KEY);
constexpr YfSecurity::Table kResourceEncryptIV = masked(BNE_RESOURCE_ENCRYPT_IV, true);
constexpr YfSecurity::Table kParamEncryptKey = masked(BNE_PARAM_ENCRYPT_KEY);
constexpr YfSecurity::Table kUuidRecoverEncryptKey = masked(BNE_UUID_RECOVER_ENCRYPT_KEY);

struct Overrides {
    std::mutex mutex;
    std::optional<std::string> values[4];
};

Overrides& overrides() {
    static Overrides instance;
    return instance;
}

std::string keyOf(YfSecurity::KeyType type, const YfSecurity::Table& table) {
    {
        auto& o = overrides();
        std::lock_guard<std::mutex> lock(o.mutex);
        if (const auto& value = o.values[static_cast<int>(type)]) return *value;
    }
    return YfSecurity::execMask(table);
}

} // namespace

std::string YfSecurity::getResourceEncryptKey() { return keyOf(KeyType::ResourceEncryptKey, kResourceEncryptKey); }

std::string YfSecurity::getResourceEncryptIV() { return keyOf(KeyType::ResourceEncryptIV, kResourceEncryptIV); }

std::string YfSecurity::getParamEncryptKey() { return keyOf(KeyType::ParamEncryptKey, kParamEncryptKey); }

std::string YfSecurity::getUuidRecoverEncryptKey() {
    return keyOf(KeyType::UuidRecoverEncryptKey, kUuidRecoverEncryptKey);
}

std::string YfSecurity::execMask(const Table& table) {
    std::string key(16, '\0');
    for (size_t i = 0; i < 16; ++i) key[i] = static_cast<char>(table[i] ^ kMask[i]);
    return key;
}

bool YfSecurity::overrideKey(KeyType type, const std::string& bytes) {
    const int index = static_cast<int>(type);
    if (index < 0 || index > 3 || bytes.size() != 16) return false;
    if (type == KeyType::ResourceEncryptIV && bytes.find('\0') != std::string::npos) return false;
    auto& o = overrides();
    std::lock_guard<std::mutex> lock(o.mutex);
    o.values[index] = bytes;
    return true;
}

void YfSecurity::clearOverrides() {
    auto& o = overrides();
    std::lock_guard<std::mutex> lock(o.mutex);
    for (auto& value : o.values) value.reset();
}
