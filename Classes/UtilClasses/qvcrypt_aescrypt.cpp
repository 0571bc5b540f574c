#include "qvcrypt_aescrypt.h"

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "qvcrypt_utility.h"

namespace {

constexpr int kBlock = 16;
constexpr char kRandomChars[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
// The largest multiple of 62 that fits a byte: bytes from here on are redrawn, so that every
// character is equally likely.
constexpr unsigned kRandomLimit = 256 / 62 * 62;

struct CipherContextFree {
    void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, CipherContextFree>;

struct MallocFree {
    void operator()(void* p) const { std::free(p); }
};

const EVP_CIPHER* cipherFor(const unsigned char* key, int keyLength) {
    if (!key) return nullptr;
    switch (keyLength) {
    case 16: return EVP_aes_128_cbc();
    case 24: return EVP_aes_192_cbc();
    case 32: return EVP_aes_256_cbc();
    default: return nullptr;
    }
}

void ivFrom(const char* iv, unsigned char (&bytes)[kBlock]) {
    if (iv && ::strnlen(iv, kBlock) == kBlock) {
        std::memcpy(bytes, iv, kBlock);
    } else {
        std::memset(bytes, 0, kBlock);
    }
}

int failed(char*& out) {
    // Leave no stale entry behind for the next OpenSSL user on this thread (libcurl among them).
    ERR_clear_error();
    out = nullptr;
    return -1;
}

// The length of the plain text inside a decrypted buffer of whole blocks.
int plainLength(const unsigned char* bytes, int length) {
    const unsigned char last = bytes[length - 1];
    if (last >= 1 && last <= kBlock) {
        const unsigned char* pad = bytes + length - last;
        const bool valid = std::all_of(pad, bytes + length, [last](unsigned char b) { return b == last; });
        return valid ? length - last : length;
    }
    if (last == 0) {
        // Files made with zero padding; bounded as the earlier rule was.
        int run = 0;
        while (run < 32 && run < length && bytes[length - 1 - run] == 0) ++run;
        return length - run;
    }
    return length;
}

} // namespace

namespace qvcrypt {

int aescrypt::encryptByAES(const unsigned char* key, int keyLength, const char* iv, int length, const char* in,
                           char*& out) {
    out = nullptr;
    const EVP_CIPHER* cipher = cipherFor(key, keyLength);
    if (!cipher || length < 0 || (length > 0 && !in) || length > INT_MAX - kBlock) return failed(out);

    const int cipherLength = (length / kBlock + 1) * kBlock;
    unsigned char ivBytes[kBlock];
    ivFrom(iv, ivBytes);
    CipherContext context(EVP_CIPHER_CTX_new());
    std::unique_ptr<char[]> buffer(new (std::nothrow) char[cipherLength]);
    if (!context || !buffer || EVP_EncryptInit_ex(context.get(), cipher, nullptr, key, ivBytes) != 1) {
        return failed(out);
    }

    // EVP pads with PKCS#7 by default, which is exactly the padding this format carries.
    auto* o = reinterpret_cast<unsigned char*>(buffer.get());
    int written = 0, last = 0;
    if (length > 0 &&
        EVP_EncryptUpdate(context.get(), o, &written, reinterpret_cast<const unsigned char*>(in), length) != 1) {
        return failed(out);
    }
    if (EVP_EncryptFinal_ex(context.get(), o + written, &last) != 1 || written + last != cipherLength) {
        return failed(out);
    }
    out = buffer.release();
    return cipherLength;
}

int aescrypt::decryptByAES(const unsigned char* key, int keyLength, const char* iv, int length, const char* in,
                           char*& out) {
    out = nullptr;
    const EVP_CIPHER* cipher = cipherFor(key, keyLength);
    if (!cipher || !in || length <= 0 || length % kBlock) return failed(out);

    unsigned char ivBytes[kBlock];
    ivFrom(iv, ivBytes);
    CipherContext context(EVP_CIPHER_CTX_new());
    std::unique_ptr<unsigned char, MallocFree> buffer(
        static_cast<unsigned char*>(std::malloc(static_cast<size_t>(length) + 1)));
    if (!context || !buffer || EVP_DecryptInit_ex(context.get(), cipher, nullptr, key, ivBytes) != 1) {
        return failed(out);
    }
    // The caller gets every decrypted byte, padding included; the strip rule is ours.
    EVP_CIPHER_CTX_set_padding(context.get(), 0);

    int written = 0, last = 0;
    if (EVP_DecryptUpdate(context.get(), buffer.get(), &written, reinterpret_cast<const unsigned char*>(in), length) !=
            1 ||
        EVP_DecryptFinal_ex(context.get(), buffer.get() + written, &last) != 1 || written + last != length) {
        return failed(out);
    }
    buffer.get()[length] = 0;
    const int plain = plainLength(buffer.get(), length);
    out = reinterpret_cast<char*>(buffer.release());
    return plain;
}

int aescrypt::encryptToBase64ByAES(const unsigned char* key, int keyLength, const char* iv, int length, const char* in,
                                   char*& out) {
    char* cipher = nullptr;
    const int cipherLength = encryptByAES(key, keyLength, iv, length, in, cipher);
    if (cipherLength < 0) return failed(out);
    out = utility::base64(reinterpret_cast<const unsigned char*>(cipher), cipherLength);
    delete[] cipher;
    if (!out) return failed(out);
    return cipherLength;
}

int aescrypt::decryptFromBase64ByAES(const unsigned char* key, int keyLength, const char* iv, int, const char* text,
                                     char*& out) {
    const std::string cipher = utility::base64_decode(text);
    if (cipher.size() > INT_MAX) return failed(out);
    return decryptByAES(key, keyLength, iv, static_cast<int>(cipher.size()), cipher.data(), out);
}

char* aescrypt::createRandamString(int size) {
    const int count = std::max(size, 1) - 1;
    auto* text = static_cast<char*>(std::malloc(static_cast<size_t>(count) + 1));
    if (!text) return nullptr;
    unsigned char pool[256];
    int filled = 0;
    while (filled < count) {
        // A little more than is needed, since about one byte in 32 is redrawn.
        const int need = count - filled;
        const int draw = std::min<int>(sizeof pool, need + need / 16 + 4);
        if (RAND_bytes(pool, draw) != 1) {
            ERR_clear_error();
            std::free(text);
            return nullptr;
        }
        for (int i = 0; i < draw && filled < count; ++i) {
            if (pool[i] < kRandomLimit) text[filled++] = kRandomChars[pool[i] % 62];
        }
    }
    text[count] = 0;
    return text;
}

int aescrypt::createKey(unsigned char* key, int bits) {
    if (!key || bits < 0) return -1;
    if (bits / 8 == 0) return 1;
    if (RAND_bytes(key, bits / 8) != 1) {
        ERR_clear_error();
        return -1;
    }
    return 1;
}

// OpenSSL 1.1 and later free their tables at exit by themselves; OPENSSL_cleanup here would
// leave the library unusable for libcurl, which shares it.
void aescrypt::cleanup_openssl() {}

void aescrypt::handle_openssl_error() { ERR_print_errors_fp(stderr); }

} // namespace qvcrypt
