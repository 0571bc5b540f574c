/*
 * Checks the wide-character lookup and the UTF-8 conversion of the engine's text code. One test
 * parses the installed Unicode width file into a table indexed by code point and compares the
 * lookup with it over the full range up to U+10FFFF. The others use fixed tables of characters and
 * byte strings. The tests share nothing but the path of the data file, so they may run in any
 * order.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/TextMetrics.h"

using engine::decodeUtf8;
using engine::encodeUtf8;
using engine::isEastAsianWide;

namespace {

// The authoritative data: installed by the unicode-data package (scripts/setup).
constexpr const char* kEastAsianWidth = "/usr/share/unicode/EastAsianWidth.txt";

} // namespace

TEST(TextMetricsTest, WideTableMatchesTheUnicodeData) {
    std::ifstream in(kEastAsianWidth);
    ASSERT_TRUE(in) << kEastAsianWidth << " is missing: install the unicode-data package";
    std::vector<bool> wide(0x110000, false);
    std::string line;
    int ranges = 0;
    while (std::getline(in, line)) {
        // Cutting at the hash drops trailing comments; blank and pure comment lines are then left
        // without a semicolon and are skipped below.
        line = line.substr(0, line.find('#'));
        size_t semi = line.find(';');
        if (semi == std::string::npos) continue;
        std::string codes = line.substr(0, semi);
        std::string width;
        std::istringstream(line.substr(semi + 1)) >> width;
        size_t dots = codes.find("..");
        unsigned long first = std::stoul(codes.substr(0, dots), nullptr, 16);
        // A field without dots is a single code point, so first and last are equal: "3000" marks
        // just U+3000, while "3001..3003" marks three.
        unsigned long last = dots == std::string::npos ? first : std::stoul(codes.substr(dots + 2), nullptr, 16);
        ++ranges;
        if (width == "W" || width == "F")
            for (unsigned long c = first; c <= last; ++c) wide[c] = true;
    }
    // A file that opens but parses to almost nothing would leave the table all narrow, so the
    // count of parsed ranges is checked before comparing.
    ASSERT_GT(ranges, 1000);
    int mismatches = 0;
    // The first ten mismatches are printed one by one; the rest are merely counted.
    for (char32_t c = 0; c < 0x110000; ++c)
        if (isEastAsianWide(c) != wide[c] && ++mismatches <= 10) ADD_FAILURE() << "U+" << std::hex << uint32_t(c);
    EXPECT_EQ(mismatches, 0);
}

TEST(TextMetricsTest, WideClassesOfTypicalText) {
    struct Case {
        char32_t c;
        bool wide;
    } cases[] = {
        {U'A', false}, {U' ', false}, {U'中', true},   {U'。', true},   {U'あ', true},
        {U'ア', true}, {U'ｱ', false}, {U'Ａ', true},   {U'！', true},   {U'…', false},
        {U'　', true}, {U'한', true}, {0x20000, true}, {0x1F600, true}, {0x10FFFF, false},
    };
    for (const auto& c : cases) EXPECT_EQ(isEastAsianWide(c.c), c.wide) << "U+" << std::hex << uint32_t(c.c);
}

TEST(TextMetricsTest, Utf8DecodingReplacesMalformedBytes) {
    struct Case {
        const char* name;
        std::string bytes;
        std::u32string expected;
    } cases[] = {
        {"ascii", "Ab", U"Ab"},
        {"cjk", "中文", U"中文"},
        {"four bytes", "\xF0\x9F\x98\x80", U"\U0001F600"},
        {"stray continuation",
         "\x80"
         "A",
         U"\uFFFDA"},
        {"truncated", "\xE4\xB8", U"\uFFFD\uFFFD"},
        {"overlong", "\xC0\xAF", U"\uFFFD\uFFFD"},
        {"surrogate", "\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"invalid lead",
         "\xFF"
         "a",
         U"\uFFFDa"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(decodeUtf8(c.bytes), c.expected);
    }
    // One character of each encoded length, from one to four bytes.
    const std::string mixed = "Aé中\U0001F600";
    EXPECT_EQ(encodeUtf8(decodeUtf8(mixed)), mixed);
}
