/*
 * Turns hex text into raw bytes and back, and runs AES-CBC directly through OpenSSL, so that a
 * test can compare another implementation with it. Binary data travels in std::string, where zero
 * bytes are legal, so lengths come from size(). The hex and random helpers abort on failure, while
 * the cipher returns an empty string that a test can check for.
 */
#include "EvpOracle.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace bnetest {

std::string fromHex(const std::string& hex) {
    if (hex.size() % 2) std::abort();
    std::string bytes(hex.size() / 2, '\0');
    for (size_t i = 0; i < bytes.size(); ++i) {
        unsigned value = 0;
        if (std::sscanf(hex.c_str() + 2 * i, "%2x", &value) != 1) std::abort();
        bytes[i] = static_cast<char>(value);
    }
    return bytes;
}

std::string toHex(const std::string& bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string hex;
    for (unsigned char b : bytes) {
        // High half first: 0x6b gives digits[6], then digits[11], so "6b". The loop variable is
        // unsigned because a negative char would index before the table.
        hex += digits[b >> 4];
        hex += digits[b & 15];
    }
    return hex;
}

std::string evpCbc(bool encrypt, const std::string& key, const std::string& iv16, const std::string& input,
                   bool padding) {
    const EVP_CIPHER* cipher = key.size() == 16   ? EVP_aes_128_cbc()
                               : key.size() == 24 ? EVP_aes_192_cbc()
                               : key.size() == 32 ? EVP_aes_256_cbc()
                                                  : nullptr;
    // OpenSSL gets bare pointers without lengths, so the key and IV sizes must be right before the
    // calls below.
    if (!cipher || iv16.size() != 16) return {};
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> context(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    const auto* k = reinterpret_cast<const unsigned char*>(key.data());
    const auto* v = reinterpret_cast<const unsigned char*>(iv16.data());
    if (EVP_CipherInit_ex(context.get(), cipher, nullptr, k, v, encrypt ? 1 : 0) != 1) return {};
    EVP_CIPHER_CTX_set_padding(context.get(), padding ? 1 : 0);
    // Padding can add a whole block: 16 bytes in give 32 out. The spare 32 bytes cover that.
    std::string output(input.size() + 32, '\0');
    int written = 0, last = 0;
    auto* o = reinterpret_cast<unsigned char*>(output.data());
    // The final call fails when padding is off and the input is not a multiple of 16 bytes, or
    // when decryption finds bad padding.
    if (EVP_CipherUpdate(context.get(), o, &written, reinterpret_cast<const unsigned char*>(input.data()),
                         static_cast<int>(input.size())) != 1 ||
        EVP_CipherFinal_ex(context.get(), o + written, &last) != 1) {
        return {};
    }
    output.resize(written + last);
    return output;
}

std::string randomBytes(size_t n) {
    std::string bytes(n, '\0');
    if (n && RAND_bytes(reinterpret_cast<unsigned char*>(bytes.data()), static_cast<int>(n)) != 1) std::abort();
    return bytes;
}

} // namespace bnetest
