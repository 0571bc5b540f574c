#pragma once

// Base64, hexadecimal and SHA-1 helpers. Stateless; safe from any thread. Buffers handed out
// belong to the caller (malloc'd ones are released with free, new[] ones with delete[]).

#include <string>

namespace qvcrypt {

class utility {
public:
    // One line of standard Base64 (OpenSSL's encoder), zero-terminated, malloc'd; null for a
    // negative length.
    static char* base64(const unsigned char* input, int length);
    // Decodes length characters of padded standard Base64 (OpenSSL's decoder) into a zeroed
    // malloc'd buffer of length + 1 bytes; the decoded length is not reported. Null when the
    // text is not one line of padded standard Base64.
    static char* unbase64(const char* input, int length);

    // Three bytes to four characters, standard or (url) URL-safe alphabet, filled with "=".
    static std::string base64_encode(const unsigned char* bytes, unsigned int length, bool url = false);
    // Decodes the whole groups of four of a zero-terminated text, the last one by the "=" that
    // end the text; a character outside the standard alphabet counts as 0 and what follows the
    // last whole group is not read. Empty for a null text or one of fewer than four characters.
    static std::string base64_decode(const char* text);

    // SHA-1 of the text up to its zero byte as 40 lower-case hex digits, malloc'd (41 bytes).
    static char* generateSha1Hash(const char* text);
    // Two upper-case hex digits per byte, high half first.
    static std::string bin2hex(const std::string& bytes);
    // Each pair of hex digits to one byte (strlen / 2 bytes) in a zeroed malloc'd buffer of
    // strlen bytes; null when a pair holds a character that is not a hex digit.
    static char* hex2bin(const char* text);
    // A new[] copy with a zero byte after it.
    static char* convertStdStringToChar(const std::string& text);
};

} // namespace qvcrypt
