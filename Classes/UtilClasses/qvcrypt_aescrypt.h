#pragma once

// AES-CBC over OpenSSL's EVP interface, with a key of 16, 24 or 32 bytes (AES-128/192/256).
// The IV is a text: when it has at least 16 characters before its first zero byte its first 16
// bytes are the IV, otherwise the IV is 16 zero bytes. One object per call; it holds nothing,
// so calls may run on any threads at once. Buffers handed out belong to the caller. Every
// failure (bad key length or cipher length, OpenSSL reporting an error) returns -1 with out
// left null.

namespace qvcrypt {

class aescrypt {
public:
    virtual ~aescrypt() = default;

    // PKCS#7-padded cipher of length bytes; returns its length, (length / 16 + 1) * 16. out is
    // new[] (release with delete[]).
    int encryptByAES(const unsigned char* key, int keyLength, const char* iv, int length, const char* in, char*& out);
    // Decrypts length bytes (a positive multiple of 16) into a malloc'd buffer of length + 1:
    // every decrypted byte, then a zero byte. Returns the plain length: without the padding
    // when the last block ends in valid PKCS#7 padding, else without a trailing run of at most
    // 32 zero bytes (files made with zero padding), else the whole length.
    int decryptByAES(const unsigned char* key, int keyLength, const char* iv, int length, const char* in, char*& out);
    // encryptByAES, then the cipher as malloc'd zero-terminated Base64 text; returns the cipher
    // length (not the text's).
    int encryptToBase64ByAES(const unsigned char* key, int keyLength, const char* iv, int length, const char* in,
                             char*& out);
    // Decodes zero-terminated padded Base64 text, then decryptByAES; invalid Base64 fails.
    // The int argument is not read.
    int decryptFromBase64ByAES(const unsigned char* key, int keyLength, const char* iv, int, const char* text,
                               char*& out);

    // malloc'd buffer of size bytes: size - 1 random characters of [a-zA-Z0-9] drawn from
    // OpenSSL's generator, then a zero byte (a size below 1 counts as 1). Null when the
    // generator fails.
    char* createRandamString(int size);
    // Fills bits / 8 bytes with random bytes; 1, or -1 when the generator fails.
    int createKey(unsigned char* key, int bits);

    void cleanup_openssl();
    // Prints OpenSSL's error queue of this thread to the standard error stream.
    void handle_openssl_error();
};

} // namespace qvcrypt
