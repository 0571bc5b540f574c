/*
 * Encrypts a whole string in one pass through OpenSSL's EVP interface, with the key's length
 * choosing between AES-128, AES-192 and AES-256. An empty result always means failure, since
 * padding makes even empty input 16 bytes long.
 */
#include "gameserver/ResourceCipher.h"

#include <openssl/evp.h>

#include <memory>

namespace gameserver {

std::string encryptResource(const std::string& plain, const std::string& key, const std::string& iv) {
    const EVP_CIPHER* cipher = key.size() == 16   ? EVP_aes_128_cbc()
                               : key.size() == 24 ? EVP_aes_192_cbc()
                               : key.size() == 32 ? EVP_aes_256_cbc()
                                                  : nullptr;
    if (!cipher || iv.size() != 16) return {};
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    // Padding adds 1 to 16 bytes, so this is room enough: 5 bytes become 16, and 16 become 32.
    std::string out(plain.size() + 16, '\0');
    int length = 0;
    int tail = 0;
    auto* bytes = reinterpret_cast<unsigned char*>(out.data());
    if (!ctx ||
        EVP_EncryptInit_ex(ctx.get(), cipher, nullptr, reinterpret_cast<const unsigned char*>(key.data()),
                           reinterpret_cast<const unsigned char*>(iv.data())) != 1 ||
        EVP_EncryptUpdate(ctx.get(), bytes, &length, reinterpret_cast<const unsigned char*>(plain.data()),
                          static_cast<int>(plain.size())) != 1 ||
        EVP_EncryptFinal_ex(ctx.get(), bytes + length, &tail) != 1)
        return {};
    out.resize(static_cast<size_t>(length) + static_cast<size_t>(tail));
    return out;
}

} // namespace gameserver
