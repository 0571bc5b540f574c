/*
 * Checks AES encryption and decryption in CBC mode, as raw bytes and as Base64 text, together with
 * the random string generator. Expected cipher bytes come from the separate evpCbc helper, so a
 * mistake that cancels out between encrypting and decrypting would still show. The entry points
 * return a length or -1 and hand over a buffer through a reference parameter, which the caller
 * must release with the matching call. Two local wrappers do this for the raw pair, while the
 * Base64 and thread tests call the entry points directly and release by hand.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <climits>
#include <cstdlib>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "EvpOracle.h"
#include "UtilClasses/CommonUtility.h"
#include "UtilClasses/YfSecurity.h"
#include "UtilClasses/qvcrypt_utility.h"

using bnetest::evpCbc;
using bnetest::fromHex;

namespace {

const std::string kKey = fromHex("2b7e151628aed2a6abf7158809cf4f3c");
// Sixteen characters with no zero byte among them, so the whole text serves as the IV. The IV rule
// test shortens and lengthens it around that limit.
const std::string kIv = "r4nd0mIvText16ch";
const std::string kAlphabet = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

// Runs an entry point the way the callers do and releases its buffer the way they must:
// encryptByAES's with delete[], every other one's with free (AddressSanitizer checks the pair).
std::string aesEncrypt(const std::string& key, const std::string& iv, const std::string& plain, int* result = nullptr) {
    // Starts null so that the delete[] below does nothing if the call sets no buffer. A failure
    // comes back as an empty string, and a test that needs to see the -1 passes result.
    char* out = nullptr;
    const int n = CommonUtility::encryptByAES(key, iv, static_cast<int>(plain.size()), plain.data(), out);
    if (result) *result = n;
    std::string cipher = n >= 0 ? std::string(out, n) : std::string();
    delete[] out;
    return cipher;
}

// Keeps the bytes behind the plain text too: buffer includes the padding and the closing zero
// byte, while plain ends after result bytes. Both strings stay empty after a failure.
struct Decrypted {
    int result;
    std::string plain;
    std::string buffer; // all length + 1 bytes
};

Decrypted aesDecrypt(const std::string& key, const std::string& iv, const std::string& cipher) {
    char* out = nullptr;
    const int n = CommonUtility::decryptByAES(key, iv, static_cast<int>(cipher.size()), cipher.data(), out);
    Decrypted d{n, {}, {}};
    if (n >= 0) {
        d.plain.assign(out, n);
        // Reads one byte more than the cipher has, so the entry point must allocate at least that
        // much, however short the length it returns.
        d.buffer.assign(out, cipher.size() + 1);
    } else {
        EXPECT_EQ(out, nullptr);
    }
    std::free(out);
    return d;
}

} // namespace

TEST(CommonUtilityAesTest, CipherLengthsAndTheEmptyText) {
    struct Case {
        int plain;
        int cipher;
    };
    // PKCS#7 adds 1 to 16 bytes, so the cipher has (plain / 16 + 1) * 16 bytes: 15 gives 16, but
    // 16 gives 32 because a full block gains a whole block of padding.
    for (const Case c : {Case{0, 16}, Case{5, 16}, Case{15, 16}, Case{16, 32}, Case{17, 32}, Case{100, 112}}) {
        SCOPED_TRACE(c.plain);
        int result = 0;
        aesEncrypt(kKey, kIv, std::string(c.plain, 'p'), &result);
        EXPECT_EQ(result, c.cipher);
    }
    // 0 bytes: one block that decrypts to sixteen 16s, plain length 0.
    const Decrypted d = aesDecrypt(kKey, kIv, aesEncrypt(kKey, kIv, ""));
    EXPECT_EQ(d.result, 0);
    EXPECT_EQ(d.buffer, std::string(16, '\x10') + '\0');
}

TEST(CommonUtilityAesTest, PlainTextsThatEndLikePaddingComeBackWhole) {
    // Padding has to be removed once, by the value of the last byte. The 15-byte text gains a
    // single 0x01, so its block ends in two of them and just the last may go. The 32 bytes of 0x10
    // gain 16 more of the same, and only those 16 may be taken off.
    const std::string cases[] = {
        "abc\x01",
        "fourteen bytes\x01",        // 15 bytes: the padding is a single 0x01
        std::string("abc\0\0\0", 6), // ends in zero bytes
        std::string(16, '\0'),       // nothing but zero bytes
        "fifteen bytes!\x02\x02",    // the padding byte's value repeated
        "sixteen bytes...\x10",      // 17 bytes ending in 0x10
        std::string(32, '\x10'),     // a whole padding block as plain text
        "",
    };
    for (const auto& plain : cases) {
        SCOPED_TRACE(bnetest::toHex(plain));
        const std::string cipher = aesEncrypt(kKey, kIv, plain);
        EXPECT_EQ(cipher, evpCbc(true, kKey, kIv, plain, true));
        const Decrypted d = aesDecrypt(kKey, kIv, cipher);
        EXPECT_EQ(d.result, static_cast<int>(plain.size()));
        EXPECT_EQ(d.plain, plain);
    }
}

TEST(CommonUtilityAesTest, ZeroPaddedFilesKeepDecrypting) {
    // Files made without PKCS#7: the plain text filled up with zero bytes to whole blocks.
    const std::string json = "{\"version\":1}";
    const std::string filled = json + std::string(16 - json.size() % 16, '\0');
    // The last argument turns padding off, so the block holds 13 bytes of text and 3 zero bytes.
    // Zero is no valid padding length, which tells such a block from a padded one. The zeros are
    // dropped and 13 is returned, whereas padded texts that end in zero bytes keep them, as the
    // test above shows.
    const Decrypted d = aesDecrypt(kKey, kIv, evpCbc(true, kKey, kIv, filled, false));
    EXPECT_EQ(d.result, static_cast<int>(json.size()));
    EXPECT_EQ(d.plain, json);
}

TEST(CommonUtilityAesTest, IvTextRule) {
    const std::string plain = "identifier";
    // The reference for IV texts that are too short: fewer than 16 characters are not filled up
    // but replaced as a whole by sixteen zero bytes. From 16 on, the first 16 count and the rest
    // is ignored. The last case has 18 bytes, but the zero byte after abc makes its length 3, so
    // it falls under the short rule.
    const std::string zero = evpCbc(true, kKey, std::string(16, '\0'), plain, true);
    EXPECT_EQ(aesEncrypt(kKey, "", plain), zero);
    EXPECT_EQ(aesEncrypt(kKey, kIv.substr(0, 15), plain), zero);
    EXPECT_EQ(aesEncrypt(kKey, kIv + "X", plain), aesEncrypt(kKey, kIv, plain));
    EXPECT_EQ(aesEncrypt(kKey, kIv + "X", plain), evpCbc(true, kKey, kIv, plain, true));
    // A zero byte ends the text, whatever follows it.
    EXPECT_EQ(aesEncrypt(kKey, std::string("abc\0defghijklmnopq", 18), plain), zero);
}

TEST(CommonUtilityAesTest, Base64EntryPoints) {
    char* text = nullptr;
    const std::string five = "12345";
    // Returns the length of the cipher, not of the text: 5 bytes make one block of 16, and 16
    // bytes make six Base64 groups, 24 characters.
    ASSERT_EQ(CommonUtility::encryptToBase64ByAES(kKey, kIv, 5, five.data(), text), 16);
    const std::string encoded(text);
    std::free(text);
    EXPECT_EQ(encoded.size(), 24u);
    EXPECT_EQ(encoded.substr(22), "==");
    EXPECT_EQ(qvcrypt::utility::base64_decode(encoded.c_str()), evpCbc(true, kKey, kIv, five, true));

    // The int argument is not read.
    for (int ignored : {0, -1, 5, 24, INT_MAX}) {
        SCOPED_TRACE(ignored);
        char* out = nullptr;
        EXPECT_EQ(CommonUtility::decryptFromBase64ByAES(kKey, kIv, ignored, encoded.c_str(), out), 5);
        ASSERT_NE(out, nullptr);
        EXPECT_EQ(std::string(out, 5), five);
        std::free(out);
    }

    // A peer's text of whole groups decodes with a line feed or a blank after it.
    const std::string forty(40, 'p');
    // 40 bytes are padded to 48, which divides by 3, so the text has 64 characters and no equals
    // sign marks its end before the line feed or blank.
    ASSERT_EQ(CommonUtility::encryptToBase64ByAES(kKey, kIv, 40, forty.data(), text), 48);
    const std::string whole(text);
    std::free(text);
    for (const char* end : {"\n", " ", "\r\n"}) {
        char* out = nullptr;
        EXPECT_EQ(CommonUtility::decryptFromBase64ByAES(kKey, kIv, 0, (whole + end).c_str(), out), 40);
        ASSERT_NE(out, nullptr);
        EXPECT_EQ(std::string(out, 40), forty);
        std::free(out);
    }
}

TEST(CommonUtilityAesTest, BadInputFailsWithMinusOne) {
    // The temporary cipher string lives until the end of the full expression, so the pointer from
    // data() stays valid while it is encoded. A one-byte text gives exactly the 16 bytes passed
    // here.
    const std::string valid =
        qvcrypt::utility::base64_encode(reinterpret_cast<const unsigned char*>(aesEncrypt(kKey, kIv, "x").data()), 16);
    struct Case {
        const char* name;
        std::string key;
        std::string text;
    };
    // The line break takes the place of one character: 12 + 1 + 11 is again 24, so the length does
    // not give it away. The ciphers of 3 and 17 bytes are well-formed Base64 and fail for not
    // being whole blocks.
    const Case base64Cases[] = {
        {"empty text", kKey, ""},
        {"short text", kKey, "QQ"},
        {"a high byte", kKey, "QUJ\xc0"},
        {"a line break inside", kKey, valid.substr(0, 12) + "\n" + valid.substr(12, 11)},
        {"cipher of 3 bytes", kKey, "QUJD"},
        {"cipher of 17 bytes", kKey,
         qvcrypt::utility::base64_encode(reinterpret_cast<const unsigned char*>("0123456789abcdefg"), 17)},
        {"wrong key length", "short key", valid},
    };
    for (const auto& c : base64Cases) {
        SCOPED_TRACE(c.name);
        // Not null and never dereferenced: the entry point has to set the pointer to null itself
        // when it fails, since one left as it was would not pass the check below.
        char* out = reinterpret_cast<char*>(1);
        EXPECT_EQ(CommonUtility::decryptFromBase64ByAES(c.key, kIv, 0, c.text.c_str(), out), -1);
        EXPECT_EQ(out, nullptr);
    }

    for (size_t length : {1u, 15u, 17u, 31u, 33u}) {
        SCOPED_TRACE(length);
        EXPECT_EQ(aesDecrypt(kKey, kIv, std::string(length, 'c')).result, -1);
    }
    EXPECT_EQ(aesDecrypt("", kIv, std::string(16, 'c')).result, -1);

    // AES takes keys of 16, 24 or 32 bytes, so the 9, 0 and 40 bytes used in this test have to be
    // turned down.
    int result = 0;
    EXPECT_EQ(aesEncrypt(std::string(40, 'k'), kIv, "plain", &result), "");
    EXPECT_EQ(result, -1);
    char* out = reinterpret_cast<char*>(1);
    EXPECT_EQ(CommonUtility::encryptToBase64ByAES("", kIv, 5, "plain", out), -1);
    EXPECT_EQ(out, nullptr);
}

TEST(CommonUtilityAesTest, RandomStrings) {
    // Zero, negative and oversized requests give an empty string. The bound that stops INT_MAX
    // lies above 620000, a length the next test asks for and gets.
    const struct {
        int n;
        size_t length;
    } cases[] = {{16, 16}, {1, 1}, {0, 0}, {-3, 0}, {INT_MAX, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.n);
        const std::string s = CommonUtility::getRandomString(c.n);
        EXPECT_EQ(s.size(), c.length);
        EXPECT_EQ(s.find_first_not_of(kAlphabet), std::string::npos);
    }
    // There are 62 to the power of 16 possible strings, so two equal ones in a row would point to
    // a repeated seed, not to chance.
    EXPECT_NE(CommonUtility::getRandomString(16), CommonUtility::getRandomString(16));
}

TEST(CommonUtilityAesTest, RandomCharactersAreEquallyLikely) {
    // 620000 draws, 10000 expected of each character (standard deviation 100). Taking a random
    // byte modulo 62 would give the first eight characters about 12000: far outside +-700.
    const std::string s = CommonUtility::getRandomString(620000);
    ASSERT_EQ(s.size(), 620000u);
    std::map<char, int> counts;
    for (char c : s) ++counts[c];
    ASSERT_EQ(counts.size(), 62u);
    for (const auto& [c, count] : counts) {
        SCOPED_TRACE(c);
        // 256 is 4 * 62 + 8, so under a modulo eight characters would own five byte values and the
        // others four: 620000 * 5 / 256 is about 12109. The margin of 700 is seven standard
        // deviations, which chance alone hardly ever exceeds.
        EXPECT_NEAR(count, 10000, 700);
    }
}

TEST(CommonUtilityAesTest, EightThreadsAtOnce) {
    // Each thread its own key size, IV and texts; results checked against EVP in the thread.
    constexpr int kThreads = 8;
    constexpr int kRounds = 150;
    std::atomic<int> failures{0};
    // Holds the threads back until all of them exist, so their calls overlap and the first does
    // not finish before the last one starts.
    std::atomic<bool> go{false};
    // 4096 bytes and a block of padding, decrypted by all threads at once beside their own data.
    // Nothing writes to it after this line, so it needs no lock.
    const std::string sharedCipher = evpCbc(true, kKey, kIv, std::string(4096, 's'), true);
    std::vector<std::thread> threads;
    threads.reserve(kThreads);
    for (int t = 0; t < kThreads; ++t) {
        // t is copied because the loop goes on changing it. The rest is captured by reference and
        // has to stay alive until the joins below.
        threads.emplace_back([&, t] {
            while (!go.load()) std::this_thread::yield();
            // Gives 16, 24 or 32 bytes depending on the thread, the three AES key sizes.
            const std::string key = bnetest::randomBytes(16 + 8 * (t % 3));
            for (int round = 0; round < kRounds; ++round) {
                const std::string iv = CommonUtility::getRandomString(16);
                // Lengths lie between 0 and 299: thread 0 starts with an empty text, and thread 2
                // takes 74 + 11 = 85 bytes in round 1.
                const std::string plain = bnetest::randomBytes((t * 37 + round * 11) % 300);
                if (iv.size() != 16) ++failures;

                char* cipher = nullptr;
                const int n =
                    CommonUtility::encryptByAES(key, iv, static_cast<int>(plain.size()), plain.data(), cipher);
                if (n < 0 || std::string(cipher, n) != evpCbc(true, key, iv, plain, true)) ++failures;

                char* plainOut = nullptr;
                const int m = CommonUtility::decryptByAES(key, iv, n, cipher, plainOut);
                // The length comparison comes first and short-circuits, so a result of -1 never
                // reaches the string constructor as a length.
                if (m != static_cast<int>(plain.size()) || std::string(plainOut, m) != plain) ++failures;
                delete[] cipher;
                std::free(plainOut);

                char* text = nullptr;
                CommonUtility::encryptToBase64ByAES(key, iv, static_cast<int>(plain.size()), plain.data(), text);
                char* back = nullptr;
                const int k = CommonUtility::decryptFromBase64ByAES(key, iv, 0, text, back);
                if (k != static_cast<int>(plain.size()) || std::string(back, k) != plain) ++failures;
                std::free(text);
                std::free(back);

                char* shared = nullptr;
                const int s = CommonUtility::decryptByAES(kKey, kIv, static_cast<int>(sharedCipher.size()),
                                                          sharedCipher.data(), shared);
                if (s != 4096 || std::string(shared, s) != std::string(4096, 's')) ++failures;
                std::free(shared);
            }
        });
    }
    go = true;
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(failures.load(), 0);
}
