/*
 * Converts bytes to and from Base64 and hexadecimal and hashes text with SHA-1, working on the
 * arguments and constant tables alone. base64 and unbase64 use OpenSSL's block coder, and unbase64
 * is strict: isPaddedBase64 checks the text before a byte is decoded. base64_encode and
 * base64_decode do the bit work here, and that decoder is lenient, though it reads the same value
 * table. The functions returning char* hand over malloc'd memory and signal failure with null,
 * save convertStdStringToChar, which uses new[].
 */
#include "qvcrypt_utility.h"

#include <openssl/evp.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

// Constants rather than strings built at load time: nothing to construct, nothing to order.
constexpr char kBase64Chars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr char kBase64UrlChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

// Value of each byte in the standard alphabet; -1 for every other byte, "=" and 0x80.. among them.
constexpr std::array<int8_t, 256> kBase64Values = [] {
    std::array<int8_t, 256> values{};
    // -1 rather than 0 marks a foreign byte, since 0 is the value of "A".
    values.fill(-1);
    for (int i = 0; i < 64; ++i) values[static_cast<unsigned char>(kBase64Chars[i])] = static_cast<int8_t>(i);
    return values;
}();

// One line of padded standard Base64: whole groups of four alphabet characters, the last of
// which may end in one or two "=".
bool isPaddedBase64(const char* text, size_t length) {
    if (length % 4) return false;
    const auto* in = reinterpret_cast<const unsigned char*>(text);
    // The remainder test leaves a length of 0 or at least 4, so length - 2 stays in range. A third
    // "=" falls into the checked part and is refused: "A===" has fill 2, and index 1 holds -1.
    const size_t fill = length == 0 || in[length - 1] != '=' ? 0 : (in[length - 2] == '=' ? 2 : 1);
    for (size_t i = 0; i < length - fill; ++i)
        if (kBase64Values[in[i]] < 0) return false;
    return true;
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

} // namespace

namespace qvcrypt {

char* utility::base64(const unsigned char* input, int length) {
    // EVP_EncodeBlock reports its length as an int.
    if (length < 0 || (length > 0 && !input) || length > INT_MAX / 4 * 3) return nullptr;
    // Rounded up to whole groups, plus the zero byte: 5 input bytes give 4 * 2 + 1 = 9.
    const size_t size = 4 * ((static_cast<size_t>(length) + 2) / 3) + 1;
    auto* text = static_cast<unsigned char*>(std::malloc(size));
    if (!text) return nullptr;
    if (length == 0) {
        text[0] = 0;
    } else {
        EVP_EncodeBlock(text, input, length);
    }
    return reinterpret_cast<char*>(text);
}

char* utility::unbase64(const char* input, int length) {
    if (length < 0 || (length > 0 && !input) || !isPaddedBase64(input, static_cast<size_t>(length))) return nullptr;
    // EVP_DecodeBlock writes three bytes for every four characters, zeros in place of the fillers,
    // so length + 1 bytes are enough.
    auto* bytes = static_cast<unsigned char*>(std::calloc(static_cast<size_t>(length) + 1, 1));
    if (!bytes) return nullptr;
    if (length > 0 && EVP_DecodeBlock(bytes, reinterpret_cast<const unsigned char*>(input), length) < 0) {
        std::free(bytes);
        return nullptr;
    }
    return reinterpret_cast<char*>(bytes);
}

std::string utility::base64_encode(const unsigned char* bytes, unsigned int length, bool url) {
    const char* chars = url ? kBase64UrlChars : kBase64Chars;
    std::string text;
    if (!bytes || length == 0) return text;
    text.resize(4 * ((static_cast<size_t>(length) + 2) / 3));
    char* o = text.data();
    unsigned int i = 0;
    for (; i + 3 <= length; i += 3) {
        const uint32_t group = (bytes[i] << 16) | (bytes[i + 1] << 8) | bytes[i + 2];
        *o++ = chars[(group >> 18) & 63];
        *o++ = chars[(group >> 12) & 63];
        *o++ = chars[(group >> 6) & 63];
        *o++ = chars[group & 63];
    }
    // One or two bytes are left. The single byte 0x41 gives the group 0x410000, whose upper
    // sextets are 16 and 16: "QQ==". With two bytes the third character carries data and one "="
    // follows.
    if (i < length) {
        const bool two = i + 1 < length;
        const uint32_t group = (bytes[i] << 16) | (two ? bytes[i + 1] << 8 : 0);
        *o++ = chars[(group >> 18) & 63];
        *o++ = chars[(group >> 12) & 63];
        *o++ = two ? chars[(group >> 6) & 63] : '=';
        *o++ = '=';
    }
    return text;
}

std::string utility::base64_decode(const char* text) {
    std::string out;
    if (!text) return out;
    const auto* in = reinterpret_cast<const unsigned char*>(text);
    const size_t length = std::strlen(text);
    const size_t groups = length / 4;
    if (groups == 0) return out;

    // The fillers are counted at the very end of the text, as the server's texts end; what
    // follows the last whole group (a line feed, a blank) is not read.
    const size_t fill = in[length - 1] != '=' ? 0 : (length >= 2 && in[length - 2] == '=' ? 2 : 1);
    // A filler becomes six zero bits; its table value -1 would set bits all over the group.
    auto value = [](unsigned char c) { return std::max<int>(kBase64Values[c], 0); };
    auto group = [&](const unsigned char* g) {
        return static_cast<uint32_t>(value(g[0]) << 18 | value(g[1]) << 12 | value(g[2]) << 6 | value(g[3]));
    };
    // There is at least one group and fill is at most 2, so the size cannot drop below 1.
    out.resize(groups * 3 - fill);
    auto* o = reinterpret_cast<unsigned char*>(out.data());
    for (size_t i = 0; i + 1 < groups; ++i) {
        const uint32_t bits = group(in + 4 * i);
        *o++ = static_cast<unsigned char>(bits >> 16);
        *o++ = static_cast<unsigned char>(bits >> 8);
        *o++ = static_cast<unsigned char>(bits);
    }
    // The last group writes only the bytes there is room for: "QUI=" has fill 1 and the bits
    // 0x414200, of which 0x41 and 0x42 are kept.
    const uint32_t bits = group(in + 4 * (groups - 1));
    *o++ = static_cast<unsigned char>(bits >> 16);
    if (fill < 2) *o++ = static_cast<unsigned char>(bits >> 8);
    if (fill < 1) *o++ = static_cast<unsigned char>(bits);
    return out;
}

char* utility::generateSha1Hash(const char* text) {
    if (!text) return nullptr;
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    // The size check also guards the 41-byte buffer below: 20 digest bytes make 40 digits and the
    // zero byte.
    if (EVP_Digest(text, std::strlen(text), digest, &size, EVP_sha1(), nullptr) != 1 || size != 20) return nullptr;
    auto* hex = static_cast<char*>(std::malloc(41));
    if (!hex) return nullptr;
    static constexpr char kDigits[] = "0123456789abcdef";
    for (unsigned int i = 0; i < size; ++i) {
        hex[2 * i] = kDigits[digest[i] >> 4];
        hex[2 * i + 1] = kDigits[digest[i] & 15];
    }
    hex[40] = 0;
    return hex;
}

std::string utility::bin2hex(const std::string& bytes) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string hex(bytes.size() * 2, '\0');
    for (size_t i = 0; i < bytes.size(); ++i) {
        // char may be signed; without the cast a byte such as 0xAF could give a negative index.
        const auto byte = static_cast<unsigned char>(bytes[i]);
        hex[2 * i] = kDigits[byte >> 4];
        hex[2 * i + 1] = kDigits[byte & 15];
    }
    return hex;
}

char* utility::hex2bin(const char* text) {
    if (!text) return nullptr;
    const size_t length = std::strlen(text);
    // At least one byte, so that an empty text still gets a buffer of its own.
    auto* bytes = static_cast<unsigned char*>(std::calloc(length ? length : 1, 1));
    if (!bytes) return nullptr;
    // Goes by whole pairs: "0Aff" gives the bytes 0x0A and 0xFF, and the other two bytes of the
    // buffer stay zero.
    for (size_t i = 0; i < length / 2; ++i) {
        const int high = hexValue(text[2 * i]), low = hexValue(text[2 * i + 1]);
        if (high < 0 || low < 0) {
            std::free(bytes);
            return nullptr;
        }
        bytes[i] = static_cast<unsigned char>(high << 4 | low);
    }
    return reinterpret_cast<char*>(bytes);
}

char* utility::convertStdStringToChar(const std::string& text) {
    // Sized by size(), so zero bytes inside the text are copied too.
    auto* copy = new char[text.size() + 1];
    std::memcpy(copy, text.data(), text.size());
    copy[text.size()] = 0;
    return copy;
}

} // namespace qvcrypt
