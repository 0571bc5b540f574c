#pragma once
// OpenSSL's EVP interface used directly, as the independent oracle for the AES layer's tests.

#include <string>

namespace bnetest {

// "6bc1be" -> the bytes 0x6b 0xc1 0xbe; aborts the test run on malformed text.
std::string fromHex(const std::string& hex);
std::string toHex(const std::string& bytes);

// AES-CBC over the whole input under a 16, 24 or 32-byte key and a 16-byte IV, with PKCS#7
// padding or none. Empty when OpenSSL refuses.
std::string evpCbc(bool encrypt, const std::string& key, const std::string& iv16, const std::string& input,
                   bool padding);

// n bytes from OpenSSL's generator.
std::string randomBytes(size_t n);

} // namespace bnetest
