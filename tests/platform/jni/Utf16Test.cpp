/*
 * Pins down the conversion between UTF-8 and UTF-16 in both directions. Tables of cases cover
 * well-formed text, ill-formed bytes and unpaired surrogates, and a full sweep then covers the
 * remaining scalar values. Both converters return the number of replacements they made, write the
 * text to an output argument and can report where the first bad unit stood.
 */
#include <gtest/gtest.h>

#include <string>

#include "jni/Utf16.h"

using engine::Utf16;

namespace {

// The explicit length keeps an embedded NUL; building from the pointer alone would stop at it.
std::string bytes(const char* s, size_t n) { return std::string(s, n); }

struct Utf8Case {
    const char* name;
    std::string utf8;
    std::u16string utf16;
    // The count fromUtf8 must return, one for each U+FFFD it puts in.
    size_t invalid;
};

} // namespace

TEST(Utf16Test, WellFormedUtf8ConvertsBothWaysExactly) {
    const Utf8Case cases[] = {
        {"empty", "", u"", 0},
        {"ascii", "NativeEngine", u"NativeEngine", 0},
        {"embedded NUL", bytes("a\0b", 3), std::u16string(u"a\0b", 3), 0},
        {"traditional chinese", "發生連線錯誤", u"發生連線錯誤", 0},
        {"japanese", "画像読み込み", u"画像読み込み", 0},
        {"emoji with modifier", "😀👍🏻", u"\U0001F600\U0001F44D\U0001F3FB", 0},
        {"two-byte bounds", "\xC2\x80\xDF\xBF", u"\u0080\u07FF", 0},
        {"three-byte bounds", "\xE0\xA0\x80\xEF\xBF\xBF", u"\u0800\uFFFF", 0},
        {"just below the surrogates", "\xED\x9F\xBF", u"\uD7FF", 0},
        {"four-byte bounds", "\xF0\x90\x80\x80\xF4\x8F\xBF\xBF", u"\U00010000\U0010FFFF", 0},
    };
    for (const auto& c : cases) {
        std::u16string units;
        EXPECT_EQ(Utf16::fromUtf8(c.utf8, units), 0u) << c.name;
        EXPECT_EQ(units, c.utf16) << c.name;
        std::string back;
        EXPECT_EQ(Utf16::toUtf8(units, back), 0u) << c.name;
        EXPECT_EQ(back, c.utf8) << c.name;
    }
}

TEST(Utf16Test, IllFormedUtf8BecomesOneReplacementPerMaximalSubpart) {
    // A sequence is replaced as one unit only as far as it could still have become valid. E6 97 at
    // the end is a good start, so it gives one U+FFFD. After E0 the next byte must be A0 to BF, so
    // in E0 80 AF each byte fails alone and gives three. Literals are split before "b" because a
    // hex escape would otherwise swallow that letter as another digit.
    const Utf8Case cases[] = {
        {"lone 0xFF", "\xFF", u"\uFFFD", 1},
        {"lone continuation",
         "a\x80"
         "b",
         u"a\uFFFD"
         "b",
         1},
        {"overlong NUL (the JVM's own form)", "\xC0\x80", u"\uFFFD\uFFFD", 2},
        {"overlong slash", "\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD", 3},
        {"encoded surrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD", 3},
        {"surrogate pair in six bytes", "\xED\xA0\xBD\xED\xB8\x80", std::u16string(6, u'\uFFFD'), 6},
        {"past U+10FFFF", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD", 4},
        {"truncated at the end", "ok\xE6\x97", u"ok\uFFFD", 1},
        {"truncated before ascii", "\xF0\x9F\x98x", u"\uFFFDx", 1},
        {"truncated before a lead byte", "\xE6\xE6\x97\xA5", u"\uFFFD\u65E5", 1},
    };
    for (const auto& c : cases) {
        std::u16string units;
        EXPECT_EQ(Utf16::fromUtf8(c.utf8, units), c.invalid) << c.name;
        EXPECT_EQ(units, c.utf16) << c.name;
    }
    std::u16string units;
    // Starts at 0 so that both results are visible: the bad byte at offset 3, then npos for clean
    // input, which must overwrite the earlier 3.
    size_t first = 0;
    Utf16::fromUtf8("abc\xFF\xFF", units, &first);
    EXPECT_EQ(first, 3u);
    Utf16::fromUtf8("abc", units, &first);
    EXPECT_EQ(first, std::string::npos);
}

TEST(Utf16Test, UnpairedSurrogatesFromJavaBecomeReplacements) {
    struct Case {
        const char* name;
        std::u16string utf16;
        std::string utf8;
        size_t invalid;
    };
    const Case cases[] = {
        {"lone high at the end", u"a\xD800", "a\xEF\xBF\xBD", 1},
        {"lone low",
         u"\xDC00"
         "b",
         "\xEF\xBF\xBD"
         "b",
         1},
        {"high before a letter",
         u"\xD83D"
         "a",
         "\xEF\xBF\xBD"
         "a",
         1},
        {"reversed pair", u"\xDE00\xD83D", "\xEF\xBF\xBD\xEF\xBF\xBD", 2},
    };
    for (const auto& c : cases) {
        std::string out;
        size_t first = 99;
        EXPECT_EQ(Utf16::toUtf8(c.utf16, out, &first), c.invalid) << c.name;
        EXPECT_EQ(out, c.utf8) << c.name;
        EXPECT_NE(first, std::string::npos) << c.name;
    }
}

TEST(Utf16Test, EveryScalarValueRoundTrips) {
    std::u16string units;
    std::string utf8;
    std::u16string back;
    for (char32_t c = 0; c <= 0x10FFFF; ++c) {
        // Surrogates aren't scalar values and have no well-formed UTF-8.
        if (c >= 0xD800 && c <= 0xDFFF) continue;
        units.clear();
        if (c >= 0x10000) {
            // For U+1F600 the offset is 0xF600: the upper ten bits, 0x3D, give D83D and the lower
            // ten, 0x200, give DE00.
            units += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
            units += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            units += static_cast<char16_t>(c);
        }
        // ASSERT ends the sweep at the first failure instead of reporting up to a million. utf8
        // isn't cleared between rounds, so the length check also requires the converter to replace
        // old output.
        ASSERT_EQ(Utf16::toUtf8(units, utf8), 0u) << std::hex << static_cast<uint32_t>(c);
        size_t expectedLength = c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
        ASSERT_EQ(utf8.size(), expectedLength) << std::hex << static_cast<uint32_t>(c);
        ASSERT_EQ(Utf16::fromUtf8(utf8, back), 0u) << std::hex << static_cast<uint32_t>(c);
        ASSERT_EQ(back, units) << std::hex << static_cast<uint32_t>(c);
    }
}
