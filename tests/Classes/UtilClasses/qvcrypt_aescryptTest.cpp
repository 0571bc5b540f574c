#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "EvpOracle.h"
#include "UtilClasses/qvcrypt_aescrypt.h"

using bnetest::evpCbc;
using bnetest::fromHex;
using bnetest::randomBytes;
using bnetest::toHex;

namespace {

const unsigned char* bytesOf(const std::string& s) { return reinterpret_cast<const unsigned char*>(s.data()); }
int sizeOf(const std::string& s) { return static_cast<int>(s.size()); }

struct Encrypted {
    int result;
    std::string bytes;
};

Encrypted aesEncrypt(const std::string& key, const char* iv, const std::string& plain) {
    qvcrypt::aescrypt crypt;
    char* out = reinterpret_cast<char*>(1);
    const int result = crypt.encryptByAES(bytesOf(key), sizeOf(key), iv, sizeOf(plain), plain.data(), out);
    Encrypted e{result, result >= 0 && out ? std::string(out, result) : std::string()};
    if (result < 0) {
        EXPECT_EQ(out, nullptr);
    }
    delete[] out;
    return e;
}

struct Decrypted {
    int result;
    std::string buffer; // every byte handed out, the final zero byte included
};

Decrypted aesDecrypt(const std::string& key, const char* iv, const std::string& cipher) {
    qvcrypt::aescrypt crypt;
    char* out = reinterpret_cast<char*>(1);
    // A heap copy of exactly the cipher's size, so that AddressSanitizer sees any read past it.
    std::vector<char> in(cipher.begin(), cipher.end());
    const int result = crypt.decryptByAES(bytesOf(key), sizeOf(key), iv, sizeOf(cipher), in.data(), out);
    Decrypted d{result, result >= 0 && out ? std::string(out, cipher.size() + 1) : std::string()};
    if (result < 0) {
        EXPECT_EQ(out, nullptr);
    }
    std::free(out);
    return d;
}

// NIST SP 800-38A, F.2: the CBC examples share the plain text and the IV.
const std::string kNistIv = fromHex("000102030405060708090a0b0c0d0e0f");
const std::string kNistPlain = fromHex("6bc1bee22e409f96e93d7e117393172a"
                                       "ae2d8a571e03ac9c9eb76fac45af8e51"
                                       "30c81c46a35ce411e5fbc1191a0a52ef"
                                       "f69f2445df4f9b17ad2b417be66c3710");

struct NistCase {
    const char* name;
    const char* key;
    const char* cipher;
};

const NistCase kNist[] = {
    {"CBC-AES128", "2b7e151628aed2a6abf7158809cf4f3c",
     "7649abac8119b246cee98e9b12e9197d5086cb9b507219ee95db113a917678b2"
     "73bed6b8e3c1743b7116e69e222295163ff1caa1681fac09120eca307586e1a7"},
    {"CBC-AES192", "8e73b0f7da0e6452c810f32b809079e562f8ead2522c6b7b",
     "4f021db243bc633d7178183a9fa071e8b4d9ada9ad7dedf4e5e738763f69145a"
     "571b242012fb7ae07fa9baac3df102e008b0e27988598881d920a9e64f5615cd"},
    {"CBC-AES256", "603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4",
     "f58c4c04d6e5f1ba779eabfb5f7bfbd69cfc4e967edb808d679f777bc6702c7d"
     "39f23369a9d9bacfa530e26304231461b2eb05e2c39be9fcda6c19078c6a9d1b"},
};

// The IV is a text here, and the NIST IV begins with a zero byte. CBC's first step is
// E(P1 ^ IV), so the same cipher comes out of the all-zero IV with P1 ^ IV as the first block.
std::string withIvFolded(const std::string& plain) {
    std::string folded = plain;
    for (int i = 0; i < 16; ++i) folded[i] = static_cast<char>(folded[i] ^ kNistIv[i]);
    return folded;
}

} // namespace

TEST(AescryptTest, NistCbcVectorsEncrypt) {
    for (const auto& c : kNist) {
        SCOPED_TRACE(c.name);
        const Encrypted e = aesEncrypt(fromHex(c.key), "", withIvFolded(kNistPlain));
        ASSERT_EQ(e.result, 80); // 64 bytes of plain text and a whole block of padding
        EXPECT_EQ(toHex(e.bytes.substr(0, 64)), c.cipher);
        EXPECT_EQ(e.bytes, evpCbc(true, fromHex(c.key), std::string(16, '\0'), withIvFolded(kNistPlain), true));
    }
}

TEST(AescryptTest, NistCbcVectorsDecryptWholly) {
    for (const auto& c : kNist) {
        SCOPED_TRACE(c.name);
        const Decrypted d = aesDecrypt(fromHex(c.key), "", fromHex(c.cipher));
        // The plain text ends in 0x10 without being padding: nothing may be stripped.
        ASSERT_EQ(d.result, 64);
        EXPECT_EQ(d.buffer.substr(0, 64), withIvFolded(kNistPlain));
        EXPECT_EQ(d.buffer[64], '\0');
    }
}

TEST(AescryptTest, RoundTripsAgainstEvpWithPkcs7) {
    const size_t lengths[] = {0, 1, 15, 16, 17, 31, 32, 33, 100, 255, 1000, 65543};
    for (size_t keyLength : {16u, 24u, 32u}) {
        for (size_t length : lengths) {
            SCOPED_TRACE(testing::Message() << "key " << keyLength << " length " << length);
            const std::string key = randomBytes(keyLength);
            const std::string iv = "Iv-Text-0123456789"; // only the first 16 characters count
            const std::string plain = randomBytes(length);
            const std::string expected = evpCbc(true, key, iv.substr(0, 16), plain, true);

            const Encrypted e = aesEncrypt(key, iv.c_str(), plain);
            ASSERT_EQ(e.result, static_cast<int>((length / 16 + 1) * 16));
            EXPECT_EQ(e.bytes, expected);

            const Decrypted d = aesDecrypt(key, iv.c_str(), expected);
            ASSERT_EQ(d.result, static_cast<int>(length));
            EXPECT_EQ(d.buffer.substr(0, length), plain);
            // The padding stays in the buffer after the plain text, then one zero byte.
            const char pad = static_cast<char>(expected.size() - length);
            EXPECT_EQ(d.buffer.substr(length, expected.size() - length), std::string(expected.size() - length, pad));
            EXPECT_EQ(d.buffer.back(), '\0');
        }
    }
}

// Whole blocks decrypted as they are (made without padding by EVP): the plain length the strip
// rule gives.
TEST(AescryptTest, StripRule) {
    struct Case {
        const char* name;
        std::string blocks;
        int plain;
    };
    const std::string text15 = "fifteen bytes!!";
    const Case cases[] = {
        {"PKCS#7 of 13", "abc" + std::string(13, '\x0d'), 3},
        {"PKCS#7 of 1 after a text ending in 0x01", text15.substr(0, 14) + "\x01\x01", 15},
        {"PKCS#7 of 16 after a text ending in 0x10", text15 + "\x10" + std::string(16, '\x10'), 16},
        {"PKCS#7 block after a text that looks like padding", std::string(32, '\x10'), 16},
        {"zero padding", "abc" + std::string(13, '\0'), 3},
        {"zero padding after a text ending in zero bytes", std::string("abc\0\0", 5) + std::string(11, '\0'), 3},
        {"zero run stops after 32 bytes", std::string(48, '\0'), 16},
        {"no padding", "0123456789abcdef", 16},
        {"0x05 without four more before it", text15 + "\x05", 16},
        {"0x04 with only three before it", "abcdefghijkl\x01\x04\x04\x04", 16},
        {"a last byte of 17", text15 + "\x11", 16},
        {"a last byte of 0xff", text15 + "\xff", 16},
    };
    const std::string key = fromHex("2b7e151628aed2a6abf7158809cf4f3c");
    const std::string iv = "0123456789abcdef";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string cipher = evpCbc(true, key, iv, c.blocks, false);
        ASSERT_EQ(cipher.size(), c.blocks.size());
        const Decrypted d = aesDecrypt(key, iv.c_str(), cipher);
        EXPECT_EQ(d.result, c.plain);
        // Nothing is overwritten: every decrypted byte is handed out.
        EXPECT_EQ(d.buffer, c.blocks + '\0');
    }
}

TEST(AescryptTest, IvIsTheFirstSixteenCharactersOrZero) {
    const std::string key = fromHex("2b7e151628aed2a6abf7158809cf4f3c");
    const std::string plain = "The same plain text every time";
    const std::string zero = aesEncrypt(key, "", plain).bytes;
    const std::string sixteen = aesEncrypt(key, "0123456789abcdef", plain).bytes;
    ASSERT_FALSE(zero.empty());
    EXPECT_EQ(zero, evpCbc(true, key, std::string(16, '\0'), plain, true));
    EXPECT_NE(sixteen, zero);

    struct Case {
        const char* name;
        const char* iv;
        const std::string& expected;
    };
    const Case cases[] = {
        {"no IV", nullptr, zero},
        {"15 characters", "0123456789abcde", zero},
        {"a zero byte within the first 16", "0123456789\0abcdefghij", zero},
        {"17 characters", "0123456789abcdefX", sixteen},
        {"32 characters", "0123456789abcdefGHIJKLMNOPQRSTUV", sixteen},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(aesEncrypt(key, c.iv, plain).bytes, c.expected);
        const Decrypted d = aesDecrypt(key, c.iv, c.expected);
        EXPECT_EQ(d.buffer.substr(0, d.result), plain);
    }
}

TEST(AescryptTest, BadArgumentsFailWithoutABuffer) {
    const std::string key16(16, 'k');
    const std::string block(16, 'b');
    struct Case {
        const char* name;
        std::string key;
        int length;
        bool nullData;
    };
    const Case decryptCases[] = {
        {"empty key", "", 16, false},
        {"8-byte key", std::string(8, 'k'), 16, false},
        {"15-byte key", std::string(15, 'k'), 16, false},
        {"17-byte key", std::string(17, 'k'), 16, false},
        {"33-byte key", std::string(33, 'k'), 16, false},
        {"no cipher bytes", key16, 0, false},
        {"negative length", key16, -16, false},
        {"15 bytes", key16, 15, false},
        {"17 bytes", key16, 17, false},
        {"33 bytes", key16, 33, false},
        {"null data", key16, 16, true},
    };
    for (const auto& c : decryptCases) {
        SCOPED_TRACE(c.name);
        // Exactly length bytes on the heap, so a read past them shows under AddressSanitizer.
        std::vector<char> data(c.length > 0 ? c.length : 1, 'x');
        qvcrypt::aescrypt crypt;
        char* out = reinterpret_cast<char*>(1);
        EXPECT_EQ(
            crypt.decryptByAES(bytesOf(c.key), sizeOf(c.key), "", c.length, c.nullData ? nullptr : data.data(), out),
            -1);
        EXPECT_EQ(out, nullptr);
    }

    const Case encryptCases[] = {
        {"empty key", "", 16, false},
        {"20-byte key", std::string(20, 'k'), 16, false},
        {"negative length", key16, -1, false},
        {"null data", key16, 5, true},
    };
    for (const auto& c : encryptCases) {
        SCOPED_TRACE(c.name);
        qvcrypt::aescrypt crypt;
        char* out = reinterpret_cast<char*>(1);
        EXPECT_EQ(
            crypt.encryptByAES(bytesOf(c.key), sizeOf(c.key), "", c.length, c.nullData ? nullptr : block.data(), out),
            -1);
        EXPECT_EQ(out, nullptr);
    }

    qvcrypt::aescrypt crypt;
    char* out = nullptr;
    EXPECT_EQ(crypt.encryptByAES(nullptr, 16, "", 16, block.data(), out), -1);
    EXPECT_EQ(out, nullptr);
    // No plain bytes need no data.
    EXPECT_EQ(crypt.encryptByAES(bytesOf(key16), 16, "", 0, nullptr, out), 16);
    delete[] out;
}

TEST(AescryptTest, KeysAreUsedByteForByte) {
    // Zero bytes inside the key are key bytes, not its end.
    const std::string key("\0\x01\0\x02\0\x03\0\x04\0\x05\0\x06\0\x07\0\x08", 16);
    const std::string plain = "zero bytes in the key";
    const Encrypted e = aesEncrypt(key, "", plain);
    EXPECT_EQ(e.bytes, evpCbc(true, key, std::string(16, '\0'), plain, true));
}

TEST(AescryptTest, Base64Forms) {
    const std::string key = fromHex("2b7e151628aed2a6abf7158809cf4f3c");
    const std::string iv = "abcdefghijklmnop";
    const std::string plain = "device-identifier-0001";
    qvcrypt::aescrypt crypt;
    char* text = nullptr;
    ASSERT_EQ(crypt.encryptToBase64ByAES(bytesOf(key), 16, iv.c_str(), sizeOf(plain), plain.data(), text), 32);
    const std::string cipher = evpCbc(true, key, iv, plain, true);
    // The oracle's Base64: OpenSSL's own block encoder.
    std::string expected(4 * ((cipher.size() + 2) / 3) + 1, '\0');
    EVP_EncodeBlock(reinterpret_cast<unsigned char*>(expected.data()), bytesOf(cipher), sizeOf(cipher));
    expected.pop_back();
    EXPECT_EQ(text, expected);

    char* out = nullptr;
    EXPECT_EQ(crypt.decryptFromBase64ByAES(bytesOf(key), 16, iv.c_str(), 0, text, out), sizeOf(plain));
    EXPECT_EQ(std::string(out, plain.size()), plain);
    std::free(out);
    std::free(text);
}

TEST(AescryptTest, RandomTextHasTheAskedSizeAndAlphabet) {
    const std::string alphabet = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    struct Case {
        int size;
        size_t characters;
    };
    const Case cases[] = {{-5, 0}, {0, 0}, {1, 0}, {2, 1}, {17, 16}, {1001, 1000}};
    qvcrypt::aescrypt crypt;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        char* text = crypt.createRandamString(c.size);
        ASSERT_NE(text, nullptr);
        const std::string s(text);
        std::free(text);
        EXPECT_EQ(s.size(), c.characters);
        EXPECT_EQ(s.find_first_not_of(alphabet), std::string::npos);
    }
}

TEST(AescryptTest, CreateKeyFillsBitsOverEightBytes) {
    qvcrypt::aescrypt crypt;
    unsigned char a[33] = {}, b[33] = {};
    ASSERT_EQ(crypt.createKey(a, 256), 1);
    ASSERT_EQ(crypt.createKey(b, 256), 1);
    EXPECT_NE(std::memcmp(a, b, 32), 0);
    EXPECT_EQ(a[32], 0); // nothing written past bits / 8
    EXPECT_EQ(crypt.createKey(nullptr, 128), -1);
    EXPECT_EQ(crypt.createKey(a, -8), -1);
}
