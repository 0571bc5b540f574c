#ifndef __COMMON_UTILITY_H__
#define __COMMON_UTILITY_H__

// The platform facade: device identity, paths and files, AES entry points, time, and the
// Android log. Static functions only.

#include <string>

class CommonUtility {
public:
    // ---- Paths and files ----
    // The engine's writable folder, ending in "/".
    static std::string getWritablePath();
    // Copies the bytes into a new malloc'd buffer (released by the caller with free); the hook
    // through which JSON files are read.
    static bool decode(const unsigned char* bytes, unsigned size, unsigned char** out, unsigned* outSize);

    // ---- AES and random text ----
    // AES-CBC under a key of 16, 24 or 32 bytes (used byte for byte); the IV is iv's first 16
    // bytes when it has 16 characters before any zero byte, else 16 zero bytes. Each returns -1
    // and leaves out null on failure, and may be called from any thread.

    // PKCS#7-padded cipher; returns its length. out: new[] buffer of that length (delete[]).
    static int encryptByAES(const std::string& key, const std::string& iv, int length, const char* data, char*& out);
    // length: a positive multiple of 16. Returns the plain length (see qvcrypt::aescrypt). out:
    // malloc'd buffer of length + 1 bytes (free): every decrypted byte, then a zero byte.
    static int decryptByAES(const std::string& key, const std::string& iv, int length, const char* data, char*& out);
    // Returns the cipher length; out: malloc'd zero-terminated Base64 text of the cipher (free).
    static int encryptToBase64ByAES(const std::string& key, const std::string& iv, int length, const char* data,
                                    char*& out);
    // data: zero-terminated padded Base64 text (the int is not read); then as decryptByAES.
    static int decryptFromBase64ByAES(const std::string& key, const std::string& iv, int length, const char* data,
                                      char*& out);
    // n characters of [a-zA-Z0-9] from OpenSSL's generator (empty for n <= 0, or should the
    // generator fail).
    static std::string getRandomString(int n);

    // ---- Device and application facts ----

    // ---- Text, colour and time ----

    // ---- Platform actions and the log ----
};

#endif
