/*
 * Checks the base64, SHA-1, hex and copying helpers of utility against known vectors, malformed
 * input and, for base64, against each other. Two base64 pairs run side by side: base64 with
 * unbase64, which hand out malloc'ed buffers, and base64_encode with base64_decode, which return
 * strings. unbase64 and hex2bin answer malformed text with null, while base64_decode returns
 * whatever bytes it could read. Each test stands alone; they share only constant data and the
 * small helpers at the top.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "EvpOracle.h"
#include "UtilClasses/qvcrypt_utility.h"

using qvcrypt::utility;

namespace {

// The pointer borrows the string's storage, so the string must outlive the call. The length
// travels separately because the bytes may contain zeros.
const unsigned char* bytesOf(const std::string& s) { return reinterpret_cast<const unsigned char*>(s.data()); }

// Takes ownership of the buffer: copies up to the first zero byte, then frees it. A null result
// becomes "(null)", so it fails the comparison instead of crashing.
std::string takeMalloced(char* text) {
    std::string s = text ? text : "(null)";
    std::free(text);
    return s;
}

struct Vector {
    std::string bytes;
    std::string text;
};

// RFC 4648, section 10.
const Vector kRfc4648[] = {
    {"", ""},
    {"f", "Zg=="},
    {"fo", "Zm8="},
    {"foo", "Zm9v"},
    {"foob", "Zm9vYg=="},
    {"fooba", "Zm9vYmE="},
    {"foobar", "Zm9vYmFy"},
};

} // namespace

TEST(Base64Test, Rfc4648VectorsBothEncoders) {
    for (const auto& v : kRfc4648) {
        SCOPED_TRACE(v.bytes);
        const int length = static_cast<int>(v.bytes.size());
        EXPECT_EQ(takeMalloced(utility::base64(bytesOf(v.bytes), length)), v.text);
        EXPECT_EQ(utility::base64_encode(bytesOf(v.bytes), length), v.text);
        // The URL-safe flag changes nothing here, as none of these texts contains '+' or '/'.
        EXPECT_EQ(utility::base64_encode(bytesOf(v.bytes), length, true), v.text);
    }
}

TEST(Base64Test, Rfc4648VectorsBothDecoders) {
    for (const auto& v : kRfc4648) {
        SCOPED_TRACE(v.text);
        EXPECT_EQ(utility::base64_decode(v.text.c_str()), v.bytes);
        // OpenSSL's decoder does not report the length; the buffer is zeroed after the bytes.
        char* decoded = utility::unbase64(v.text.c_str(), static_cast<int>(v.text.size()));
        ASSERT_NE(decoded, nullptr);
        EXPECT_EQ(std::memcmp(decoded, v.bytes.data(), v.bytes.size()), 0);
        // Four characters yield at most three bytes, so this index lies past the data: the buffer
        // must hold at least one byte more than the text has characters.
        EXPECT_EQ(decoded[v.text.size()], '\0');
        std::free(decoded);
    }
}

TEST(Base64Test, UrlSafeAlphabetOnlyWhereAsked) {
    struct Case {
        std::string bytes;
        const char* standard;
        const char* url;
    };
    // The bytes are picked to hit values 62 and 63, where the alphabets differ: fb ef be splits
    // into 62 four times, and ff ff ff into 63 four times.
    const Case cases[] = {
        {"\xfb\xef\xbe", "++++", "----"},
        {"\xff\xff\xff", "////", "____"},
        {"\xfb\xff", "+/8=", "-_8="},
        {"\xff", "/w==", "_w=="},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.standard);
        const auto length = static_cast<unsigned>(c.bytes.size());
        EXPECT_EQ(utility::base64_encode(bytesOf(c.bytes), length, false), c.standard);
        EXPECT_EQ(utility::base64_encode(bytesOf(c.bytes), length, true), c.url);
        EXPECT_EQ(takeMalloced(utility::base64(bytesOf(c.bytes), static_cast<int>(length))), c.standard);
        EXPECT_EQ(utility::base64_decode(c.standard), c.bytes);
        // The decoders read the standard alphabet only.
        EXPECT_NE(utility::base64_decode(c.url), c.bytes);
        EXPECT_EQ(utility::unbase64(c.url, 4), nullptr);
    }
}

TEST(Base64Test, DecodesTheLastGroupByItsFillers) {
    EXPECT_EQ(utility::base64_decode("QUJD"), "ABC");
    EXPECT_EQ(utility::base64_decode("QUI="), "AB");
    EXPECT_EQ(utility::base64_decode("QQ=="), "A");
    EXPECT_EQ(utility::base64_decode("QUJDQUJDQQ=="), "ABCABCA");
}

TEST(Base64Test, OwnDecoderReadsWholeGroupsAndCountsStrayCharactersAsZero) {
    struct Case {
        const char* text;
        std::string bytes;
    };
    // The result has three bytes per whole group of four characters, less one per '=' ending the
    // text, two at most: "QUJD=" gives 3 - 1 = 2 bytes, "QUJD====" gives 6 - 2 = 4. In "!mFy" the
    // values 0, 38, 5, 50 make 02 'a' 'r'; that literal is split because \x would swallow the 'a'
    // as a hex digit.
    const Case cases[] = {
        {"", ""},
        {"Q", ""},
        {"QU", ""},
        {"QUJ", ""}, // no whole group
        {"Zm9v\n", "foo"},
        {"Zm9vYmFy ", "foobar"}, // a trailing line feed or blank is not read
        {"QUJDQ", "ABC"},
        {"Zm9v!mFy", std::string("foo\x02"
                                 "ar")}, // outside the alphabet: 0
        {"QU J", "A@\t"},
        {"Zm9v-_8=", std::string("foo\0\x0f", 5)}, // the URL-safe characters too
        {"QUJD\xc3\xa9\xc3\xa9", std::string("ABC\0\0\0", 6)},
        {"\xff\xfe\xfd\xfc", std::string("\0\0\0", 3)},
        // The fillers are those that end the text.
        {"QUJD=", "AB"},
        {"QUJD====", std::string("ABC\0", 4)},
        {"====", std::string("\0", 1)},
        {"QQ==QUJD", std::string("A\0\0ABC", 6)},
        {"Zm9vYmE=\n", std::string("fooba\0", 6)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(bnetest::toHex(c.text));
        // A heap copy of exactly the text, so that AddressSanitizer sees a read past its end.
        const std::string copy(c.text);
        EXPECT_EQ(utility::base64_decode(copy.c_str()), c.bytes);
    }
    // Null stands outside the table because a std::string cannot be built from it.
    EXPECT_EQ(utility::base64_decode(nullptr), "");
}

TEST(Base64Test, OpenSslDecoderRefusesWhatIsNotPaddedBase64) {
    // Covers lengths that are not a multiple of four, misplaced or surplus fillers, and characters
    // outside the standard alphabet. base64_decode accepts several of these, such as "QQ==QUJD",
    // so the two decoders are not interchangeable.
    const char* cases[] = {
        "Q",    "QUJ",      "QUJDQ",  "QUJD=", "QUJD====", "=QUJ",    "Q===",     "QU=D",
        "====", "QQ==QUJD", "Zm9v\n", " Zm9v", "QU J",     "QUJ\x80", "Zm9v.mFy", "Zm9v-_8=",
    };
    for (const char* text : cases) {
        SCOPED_TRACE(bnetest::toHex(text));
        const std::string copy(text);
        EXPECT_EQ(utility::unbase64(copy.c_str(), static_cast<int>(copy.size())), nullptr);
    }
    EXPECT_EQ(utility::unbase64(nullptr, 4), nullptr);
    EXPECT_EQ(utility::unbase64("QQ==", -1), nullptr);
    // Empty text is valid and gives a buffer holding just a zero byte, so null is kept for
    // refusals.
    char* empty = utility::unbase64("", 0);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty[0], '\0');
    std::free(empty);
}

TEST(Base64Test, OwnCoderAgreesWithOpenSsl) {
    // Lengths 0 to 299 meet each remainder modulo three, and so each amount of padding, a hundred
    // times.
    for (size_t length = 0; length < 300; ++length) {
        SCOPED_TRACE(length);
        const std::string bytes = bnetest::randomBytes(length);
        const std::string text = utility::base64_encode(bytesOf(bytes), static_cast<unsigned>(length));
        EXPECT_EQ(text, takeMalloced(utility::base64(bytesOf(bytes), static_cast<int>(length))));
        EXPECT_EQ(utility::base64_decode(text.c_str()), bytes);
    }
}

TEST(Sha1Test, Fips180Vectors) {
    const struct {
        std::string text;
        const char* digest;
    } cases[] = {
        {"abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
        {"", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq", "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
        {std::string(1000000, 'a'), "34aa973cd4c4daa4f61eeb2bdbad27316534016f"},
    };
    for (const auto& c : cases) {
        // Keeps the million-character text out of the failure message.
        SCOPED_TRACE(c.text.substr(0, 20));
        EXPECT_EQ(takeMalloced(utility::generateSha1Hash(c.text.c_str())), c.digest);
    }
    // Up to the zero byte only.
    EXPECT_EQ(takeMalloced(utility::generateSha1Hash("abc\0def")), "a9993e364706816aba3e25717850c26c9cd0d89d");
    EXPECT_EQ(utility::generateSha1Hash(nullptr), nullptr);
}

TEST(HexTest, Bin2hexAndHex2bin) {
    // The explicit lengths matter: without one, the next literal would end at its leading zero
    // byte.
    EXPECT_EQ(utility::bin2hex(std::string("\x0f\xa0", 2)), "0FA0");
    EXPECT_EQ(utility::bin2hex(std::string("\0\xff", 2)), "00FF");
    EXPECT_EQ(utility::bin2hex(""), "");

    struct Case {
        const char* text;
        std::string bytes; // the whole buffer of strlen(text) bytes
    };
    const Case cases[] = {
        {"4142", std::string("AB\0\0", 4)},
        {"0fA0", std::string("\x0f\xa0\0\0", 4)},
        {"414", std::string("A\0\0", 3)}, // the odd digit is not read
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        char* bytes = utility::hex2bin(c.text);
        ASSERT_NE(bytes, nullptr);
        // hex2bin reports no length, so the whole buffer is compared: "4142" fills two of its four
        // bytes and the rest must be zero.
        EXPECT_EQ(std::string(bytes, std::strlen(c.text)), c.bytes);
        std::free(bytes);
    }
    // Blanks, signs and the 0x prefix, which strtol would accept, are refused.
    for (const char* bad : {"4G", "zz41", " 41", "+1", "0x41"}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(utility::hex2bin(bad), nullptr);
    }
    EXPECT_EQ(utility::hex2bin(nullptr), nullptr);
}

TEST(HexTest, ConvertStdStringToCharCopiesEveryByte) {
    const std::string text("a\0b", 3);
    char* copy = utility::convertStdStringToChar(text);
    // Three bytes of text plus a terminator: the zero in the middle must not cut the copy short.
    EXPECT_EQ(std::string(copy, 4), std::string("a\0b\0", 4));
    // This buffer is released with delete[], unlike the others here, which need free.
    delete[] copy;
}
