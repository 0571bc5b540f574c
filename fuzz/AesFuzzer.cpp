// Base64 decoding and AES-CBC decryption with the strip rule, through the facade's entry points
// the system calls, with the system's keys or keys of any length from the input.

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "FuzzTarget.h"
#include "UtilClasses/CommonUtility.h"
#include "UtilClasses/YfSecurity.h"
#include "UtilClasses/qvcrypt_utility.h"
#include "engine/Log.h"

namespace {

constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Padded standard Base64 on one line, as written out in full rather than decoded.
bool isPaddedBase64(const std::string& text) {
    if (text.size() % 4) return false;
    size_t fill = 0;
    while (fill < text.size() && fill < 3 && text[text.size() - 1 - fill] == '=') ++fill;
    if (fill > 2) return false;
    for (size_t i = 0; i < text.size() - fill; ++i) {
        if (kAlphabet.find(text[i]) == std::string_view::npos) return false;
    }
    return true;
}

bool validKeyLength(const std::string& key) { return key.size() == 16 || key.size() == 24 || key.size() == 32; }

// What decryption hands out: every decrypted byte and a zero byte after them, the plain length
// short of the whole by a run of equal bytes at the end, at most 32 long.
void checkDecrypted(int plain, char* out, size_t cipherLength) {
    if (plain < 0) {
        FUZZ_CHECK(out == nullptr);
        return;
    }
    FUZZ_CHECK(out != nullptr);
    FUZZ_CHECK(static_cast<size_t>(plain) <= cipherLength && cipherLength - plain <= 32);
    FUZZ_CHECK(out[cipherLength] == 0);
    for (size_t i = plain; i < cipherLength; ++i) FUZZ_CHECK(out[i] == out[cipherLength - 1]);
}

void checkBase64(const std::string& text) {
    // Our decoder reads every whole group, the last one by the fillers that end the text.
    const std::string bytes = qvcrypt::utility::base64_decode(text.c_str());
    const size_t groups = text.size() / 4;
    const size_t fill =
        text.empty() || text.back() != '=' ? 0 : (text.size() >= 2 && text[text.size() - 2] == '=' ? 2 : 1);
    FUZZ_CHECK(bytes.size() == (groups ? groups * 3 - fill : 0));

    // OpenSSL's decoder takes padded Base64 only, and then agrees on every byte (it also
    // decodes the fillers, as zero bytes).
    char* openssl = qvcrypt::utility::unbase64(text.c_str(), static_cast<int>(text.size()));
    FUZZ_CHECK((openssl != nullptr) == isPaddedBase64(text));
    if (!openssl) return;
    FUZZ_CHECK(std::memcmp(openssl, bytes.data(), bytes.size()) == 0);
    FUZZ_CHECK(openssl[text.size()] == 0);
    std::free(openssl);
    // Encoded again it decodes to the same bytes.
    const std::string encoded = qvcrypt::utility::base64_encode(reinterpret_cast<const unsigned char*>(bytes.data()),
                                                                static_cast<unsigned>(bytes.size()));
    FUZZ_CHECK(encoded.size() == text.size());
    FUZZ_CHECK(qvcrypt::utility::base64_decode(encoded.c_str()) == bytes);
}

} // namespace

BNE_FUZZ_TARGET(aes, nullptr) {
    const engine::LogCapture quiet({engine::LogSink::Android, engine::LogSink::Engine});
    bnefuzz::Input input(data, size);
    std::string key;
    switch (input.byte() % 4) {
    case 0: key = YfSecurity::getResourceEncryptKey(); break;
    case 1: key = YfSecurity::getParamEncryptKey(); break;
    default: key = input.bytes(40); break;
    }
    const std::string iv = input.flag() ? YfSecurity::getResourceEncryptIV() : input.bytes(24);
    const std::string body = input.rest();
    // The Base64 text ends at its first zero byte, as the entry point reads it.
    const std::string text = body.substr(0, body.find('\0'));

    checkBase64(text);

    char* out = nullptr;
    int plain = CommonUtility::decryptFromBase64ByAES(key, iv, 0, text.c_str(), out);
    const std::string cipher = qvcrypt::utility::base64_decode(text.c_str());
    if (validKeyLength(key) && !cipher.empty() && cipher.size() % 16 == 0) {
        checkDecrypted(plain, out, cipher.size());
    } else {
        FUZZ_CHECK(plain == -1 && out == nullptr);
    }
    std::free(out);

    // The body as cipher bytes.
    out = nullptr;
    plain = CommonUtility::decryptByAES(key, iv, static_cast<int>(body.size()), body.data(), out);
    if (validKeyLength(key) && !body.empty() && body.size() % 16 == 0) {
        checkDecrypted(plain, out, body.size());
    } else {
        FUZZ_CHECK(plain == -1 && out == nullptr);
    }
    std::free(out);

    // The body as plain bytes: encrypted and decrypted again, directly and through Base64, it
    // comes back whole, whatever its last bytes are.
    char* sealed = nullptr;
    const int sealedLength = CommonUtility::encryptByAES(key, iv, static_cast<int>(body.size()), body.data(), sealed);
    if (!validKeyLength(key)) {
        FUZZ_CHECK(sealedLength == -1 && sealed == nullptr);
        return;
    }
    FUZZ_CHECK(sealedLength == static_cast<int>((body.size() / 16 + 1) * 16));
    out = nullptr;
    plain = CommonUtility::decryptByAES(key, iv, sealedLength, sealed, out);
    FUZZ_CHECK(plain == static_cast<int>(body.size()) && std::memcmp(out, body.data(), body.size()) == 0);
    std::free(out);
    delete[] sealed;

    char* base64 = nullptr;
    FUZZ_CHECK(CommonUtility::encryptToBase64ByAES(key, iv, static_cast<int>(body.size()), body.data(), base64) ==
               sealedLength);
    FUZZ_CHECK(std::strlen(base64) == static_cast<size_t>((sealedLength + 2) / 3 * 4));
    out = nullptr;
    plain = CommonUtility::decryptFromBase64ByAES(key, iv, 0, base64, out);
    FUZZ_CHECK(plain == static_cast<int>(body.size()) && std::memcmp(out, body.data(), body.size()) == 0);
    std::free(out);
    std::free(base64);
}
