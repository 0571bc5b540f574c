/*
 * Each AES entry point makes its own aescrypt, forwards the arguments with a checked key length,
 * and returns the result unchanged, with the output handed back through out. A negative result
 * counts as failure and is logged here, so callers still have to test it. No state is kept between
 * calls.
 */
#include "ExternalServiceManager.h"

#include <climits>
#include <cstring>
#include <string>

#include "Print.h"
#include "qvcrypt_aescrypt.h"

namespace {

const unsigned char* bytesOf(const std::string& key) { return reinterpret_cast<const unsigned char*>(key.data()); }
// No AES key is longer than 32 bytes; a longer one must not wrap into a valid int length.
int lengthOf(const std::string& key) { return key.size() <= 32 ? static_cast<int>(key.size()) : 0; }

// The failure lines name the input by its size only: its bytes are plain text or cipher, and
// neither belongs in a log.
std::string describe(long long length) { return std::to_string(length) + " bytes"; }

} // namespace

int ExternalServiceManager::getEncryptByAES(const std::string& key, const std::string& iv, int length, const char* data,
                                            char*& out) {
    qvcrypt::aescrypt crypt;
    // A 32-byte key goes in with length 32, a 33-byte one with length 0, although its pointer is
    // passed either way.
    const int result = crypt.encryptByAES(bytesOf(key), lengthOf(key), iv.c_str(), length, data, out);
    // Only negative results are logged; a result of 0 goes back to the caller without a message.
    if (result < 0) Print::error("暗号化に失敗しました / %s", describe(length).c_str());
    return result;
}

int ExternalServiceManager::getDecryptByAES(const std::string& key, const std::string& iv, int length, const char* data,
                                            char*& out) {
    qvcrypt::aescrypt crypt;
    const int result = crypt.decryptByAES(bytesOf(key), lengthOf(key), iv.c_str(), length, data, out);
    if (result < 0) Print::error("復号に失敗しました / %s", describe(length).c_str());
    return result;
}

int ExternalServiceManager::getEncryptToBase64ByAES(const std::string& key, const std::string& iv, int length,
                                                    const char* data, char*& out) {
    qvcrypt::aescrypt crypt;
    const int result = crypt.encryptToBase64ByAES(bytesOf(key), lengthOf(key), iv.c_str(), length, data, out);
    if (result < 0) Print::error("暗号化に失敗しました / %s", describe(length).c_str());
    return result;
}

int ExternalServiceManager::getDecryptFromBase64ByAES(const std::string& key, const std::string& iv, int length,
                                                      const char* data, char*& out) {
    qvcrypt::aescrypt crypt;
    const int result = crypt.decryptFromBase64ByAES(bytesOf(key), lengthOf(key), iv.c_str(), length, data, out);
    if (result < 0) {
        // The size logged is that of the Base64 text up to its NUL, not the length argument. Null
        // is tested first because strlen must not be given it.
        const long long textLength = data ? static_cast<long long>(std::strlen(data)) : 0;
        Print::error("復号に失敗しました / %s", describe(textLength).c_str());
    }
    return result;
}

char* ExternalServiceManager::createRandomString(int n) {
    qvcrypt::aescrypt crypt;
    // One more than n leaves room for the terminating zero, so n = 16 asks for 17. INT_MAX is
    // turned away because adding 1 would overflow a signed int; it ends as null, like a failed
    // generator.
    char* text = n < INT_MAX ? crypt.createRandamString(n + 1) : nullptr;
    if (!text) {
        Print::error("static char* ExternalServiceManager::createRandomString(int) / 乱数の生成に失敗しました");
    }
    return text;
}
