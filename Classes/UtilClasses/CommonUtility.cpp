#include "CommonUtility.h"

#include <cstdlib>
#include <cstring>

#include "Print.h"
#include "engine/FileUtils.h"

// ---- Paths and files ----

std::string CommonUtility::getWritablePath() { return engine::FileUtils::getInstance()->getWritablePath(); }

bool CommonUtility::decode(const unsigned char* bytes, unsigned size, unsigned char** out, unsigned* outSize) {
    *out = nullptr;
    *outSize = 0;
    // One byte more, so that an empty input still gets a buffer of its own; counted in size_t,
    // where it cannot wrap round to a zero-byte buffer.
    auto* buffer = static_cast<unsigned char*>(std::malloc(static_cast<size_t>(size) + 1));
    if (!buffer) {
        Print::error("static bool CommonUtility::decode(const unsigned char*, unsigned int, unsigned char**, "
                     "unsigned int*) / メモリの確保に失敗しました");
        return false;
    }
    if (size) std::memcpy(buffer, bytes, size);
    *out = buffer;
    *outSize = size;
    return true;
}

// ---- AES and random text ----

#include "ExternalServiceManager.h"

int CommonUtility::encryptByAES(const std::string& key, const std::string& iv, int length, const char* data,
                                char*& out) {
    return ExternalServiceManager::getEncryptByAES(key, iv, length, data, out);
}

int CommonUtility::decryptByAES(const std::string& key, const std::string& iv, int length, const char* data,
                                char*& out) {
    return ExternalServiceManager::getDecryptByAES(key, iv, length, data, out);
}

int CommonUtility::encryptToBase64ByAES(const std::string& key, const std::string& iv, int length, const char* data,
                                        char*& out) {
    return ExternalServiceManager::getEncryptToBase64ByAES(key, iv, length, data, out);
}

int CommonUtility::decryptFromBase64ByAES(const std::string& key, const std::string& iv, int length,
                                          const char* data, char*& out) {
    return ExternalServiceManager::getDecryptFromBase64ByAES(key, iv, length, data, out);
}

std::string CommonUtility::getRandomString(int n) {
    char* text = ExternalServiceManager::createRandomString(n);
    if (!text) return {};
    std::string result(text);
    std::free(text);
    return result;
}

// ---- Device and application facts ----

// ---- Text, colour and time ----

// ---- Platform actions and the log ----
