/*
 * Checks the text helpers of StrUtils, with two list checks and a clock check from StdUtils,
 * against exact expected results. Nearly every test follows one path: a local table pairs an input
 * with its result, and a loop feeds the rows to the helper, often streaming the input so that a
 * failing row can be told from the others. The tables pin odd input as firmly as ordinary input:
 * broken UTF-8, empty text, zero or negative lengths, numbers too large for an int. The tests
 * share no changing state, so they can run in whatever order.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <string>
#include <vector>

#include "UtilClasses/StdUtils.h"
#include "UtilClasses/StrUtils.h"

using Pieces = std::vector<std::string>;

namespace {

// The set is read as whole characters, so the three bytes of U+3000 count as one member. The
// Trimming rows with 、 and 一 depend on this.
const char* const kTrimSet = " 　\t\v\r\n"; // with the ideographic space U+3000

// Builds text that a plain literal can't hold well: broken UTF-8, or a zero byte in the middle, as
// in {0xFF, 0x00}. Appending one char at a time keeps that zero and the full length.
std::string bytes(std::initializer_list<int> values) {
    std::string out;
    // The cast keeps the low eight bits, so 0xE3 becomes the byte E3 whether char is signed or
    // not.
    for (int v : values) out += static_cast<char>(v);
    return out;
}

} // namespace

// Both helpers see a character wherever a byte lies outside 0x80..0xBF; nothing checks that the
// right continuation bytes follow. So {0xC0, 0x80, 0xBF} is one character, {0xFF, 0xFE} is two, a
// lone 0x80 is none, and the cut-off {0xE3, 0x81} still counts as one.
TEST(StrUtilsTest, CountsCharactersByLeadBytes) {
    struct Case {
        std::string text;
        int characters;
    };
    const Case cases[] = {
        {"", 0},
        {"abc", 3},
        {"aあ", 2},
        {"日本語", 3},
        {"😀", 1},
        {bytes({0x80}), 0},
        {bytes({0xE3}), 1},
        {bytes({0xE3, 0x81}), 1},
        {bytes({0xFF, 0xFE}), 2},
        {bytes({0xC0, 0x80, 0xBF}), 1},
    };
    for (const auto& c : cases) EXPECT_EQ(StrUtils::wordCount(c.text.c_str()), c.characters) << c.text;
    // A null pointer counts as empty text instead of being read.
    EXPECT_EQ(StrUtils::wordCount(nullptr), 0);

    // getStringCount turns a number of characters into the number of bytes they take from the
    // start of the text.
    struct CountCase {
        int count;
        std::string text;
        int bytes;
    };
    // In "aあ" the first character ends at byte 1 and the second at byte 4. A count beyond the text
    // stops at its end (5 of "ab" gives 2), and zero or less gives 0. In the last row the two
    // stray 0x80 bytes are passed over uncounted, then 'a' is the one character asked for, so the
    // result is 3.
    const CountCase counts[] = {
        {2, "あいう", 6}, {5, "ab", 2}, {0, "abc", 0}, {1, "aあ", 1}, {2, "aあ", 4},
        {3, "aあ", 4},    {1, "😀x", 4}, {0, "", 0},    {-1, "ab", 0}, {1, bytes({0x80, 0x80, 'a', 'b'}), 3},
    };
    for (const auto& c : counts) {
        EXPECT_EQ(StrUtils::getStringCount(c.count, c.text.c_str()), c.bytes) << c.count << " of " << c.text;
    }
}

// UTF82Unicode decodes the first character of a text and answers 1 when its bytes form no
// sequence; Unicode2UTF8 goes the other way. Both use the old wide scheme of up to six bytes,
// which reaches 0x7FFFFFFF.
TEST(StrUtilsTest, CodePoints) {
    struct Case {
        std::string text;
        int codePoint;
    };
    // C3 A9 decodes as (0x03 << 6) | 0x29 = 0xE9. FE and FF lead no sequence, and C3 followed by
    // 0x41 lacks its continuation byte, so these rows give 1. F8 88 80 80 80 is the five-byte
    // form: 0x08 << 18 = 0x200000.
    const Case cases[] = {
        {"A", 0x41},
        {"", 0},
        {bytes({0xC3, 0xA9}), 0xE9},
        {"あ", 0x3042},
        {"😀", 0x1F600},
        {bytes({0xC3, 0x41}), 1},
        {bytes({0xFF}), 1},
        {bytes({0xFE}), 1},
        {bytes({0xBF}), 0xBF},               // a stray continuation byte is its own value
        {bytes({0xE3, 0x81}), 1},            // cut short by the terminator
        {bytes({0xC0, 0x80}), 0},            // overlong forms are not checked
        {bytes({0xED, 0xA0, 0x80}), 0xD800}, // nor surrogates
        {bytes({0xF8, 0x88, 0x80, 0x80, 0x80}), 0x200000},
        {bytes({0xFD, 0xBF, 0xBF, 0xBF, 0xBF, 0xBF}), 0x7FFFFFFF},
    };
    for (const auto& c : cases) EXPECT_EQ(StrUtils::UTF82Unicode(c.text.c_str()), c.codePoint) << c.text;

    struct Encode {
        unsigned codePoint;
        std::string utf8;
    };
    // 0x7FF is the last value that fits two bytes. 0x80000000 needs 32 bits while the six-byte
    // form carries 31, so nothing is written and the length is 0.
    const Encode encodes[] = {
        {0x41, "A"},
        {0xE9, bytes({0xC3, 0xA9})},
        {0x7FF, bytes({0xDF, 0xBF})},
        {0x3042, "あ"},
        {0x1F600, bytes({0xF0, 0x9F, 0x98, 0x80})},
        {0x200000, bytes({0xF8, 0x88, 0x80, 0x80, 0x80})},
        {0x7FFFFFFF, bytes({0xFD, 0xBF, 0xBF, 0xBF, 0xBF, 0xBF})},
        {0x80000000, ""},
    };
    for (const auto& e : encodes) {
        // Six bytes is the longest form and leaves no room for a terminator, which is why the text
        // below is built from the pointer and the returned length.
        char buffer[6] = {};
        int written = StrUtils::Unicode2UTF8(e.codePoint, buffer);
        EXPECT_EQ(std::string(buffer, written), e.utf8) << std::hex << e.codePoint;
        // Decoding what was encoded must give the value back. The refused value is left out: it
        // has no bytes to decode, and it would not fit the int.
        if (!e.utf8.empty()) {
            EXPECT_EQ(StrUtils::UTF82Unicode(e.utf8.c_str()), static_cast<int>(e.codePoint));
        }
    }
}

// Both kinds of helper shift older digits or bytes up to make room for the next, so in text that
// is too long the first ones fall out at the top and the last ones stay.
TEST(StrUtilsTest, HexadecimalAndBytePacking) {
    struct Case {
        std::string text;
        int length;
        int value;
    };
    // A character that is no hex digit still takes its place with the value 0: "1z" is 0x10, and
    // "1" read with length 3 is 0x100. Nine digits lose the first one, eight F's fill all 32 bits
    // and read as -1, and a negative length reads nothing.
    const Case cases[] = {
        {"1F600", 5, 0x1F600},        {"zz", 2, 0},        {"ff", 2, 255},  {"fF", 1, 15},   {"", 0, 0}, {"12", -1, 0},
        {"123456789", 9, 0x23456789}, {"FFFFFFFF", 8, -1}, {"1z", 2, 0x10}, {"1", 3, 0x100}, // characters past the end
                                                                                             // count as 0
    };
    for (const auto& c : cases) EXPECT_EQ(StrUtils::HextoDec(c.text, c.length), c.value) << c.text << "/" << c.length;

    struct Pack {
        std::string text;
        int value;
    };
    // The first byte ends up highest: E2 98 80 becomes 0xE29880. "abcde" has five bytes, so 'a'
    // (0x61) is pushed out and 0x62636465 remains.
    const Pack packs[] = {
        {"", 0},
        {"A", 0x41},
        {bytes({0xE2, 0x98, 0x80}), 0xE29880},
        {"abcde", 0x62636465},
        {bytes({0xF0, 0x9F, 0x98, 0x80}), static_cast<int>(0xF09F9880u)},
    };
    for (const auto& p : packs) {
        // The two functions must agree on these rows.
        EXPECT_EQ(StrUtils::characterToInt(p.text), p.value);
        EXPECT_EQ(StrUtils::characterToInt2(p.text), p.value);
    }
    // Just the ASCII letters change; the bytes of Ä and 日 pass through untouched.
    EXPECT_EQ(StrUtils::convertToLowerCase("AbC-Ä日Z"), "abc-Ä日z");
}

// Two ways to replace are told apart here: replace changes the first match and reports whether
// there was one, while ReplaceStringInPlace goes through the whole text.
TEST(StrUtilsTest, ReplacingAndFinding) {
    std::string subject = "no match";
    EXPECT_FALSE(StrUtils::replace(subject, "x", "y"));
    EXPECT_EQ(subject, "no match");
    subject = "a-b-c";
    EXPECT_TRUE(StrUtils::replace(subject, "-", "+"));
    EXPECT_EQ(subject, "a+b-c");

    struct Case {
        std::string subject, search, replacement, expected;
    };
    // The search goes on behind the text just inserted. Otherwise "a" to "aa" would find its own
    // output again without end. Matches are taken from the left and don't overlap, so "aaa" with
    // "aa" to "b" leaves one 'a' over: "ba".
    const Case cases[] = {
        {"x<br>y<br>", "<br>", "\n", "x\ny\n"},
        {"aa", "a", "aa", "aaaa"},
        {"aaa", "aa", "b", "ba"},
        {"none", "x", "y", "none"},
        {"abc", "", "x", "abc"}, // an empty search text changes nothing
        {"abab", "ab", "", ""},
        {"", "a", "b", ""},
    };
    for (const auto& c : cases) {
        std::string text = c.subject;
        StrUtils::ReplaceStringInPlace(text, c.search, c.replacement);
        EXPECT_EQ(text, c.expected) << c.subject << " / " << c.search;
    }
    // 200,000 letters become two each. The size shows that none was skipped or replaced twice, the
    // searches that no 'a' is left and no two c's stand together.
    std::string many(200000, 'a');
    StrUtils::ReplaceStringInPlace(many, "a", "bc");
    ASSERT_EQ(many.size(), 400000u);
    EXPECT_EQ(many.find_first_not_of("bc"), std::string::npos);
    EXPECT_EQ(many.find("cc"), std::string::npos);

    const size_t npos = std::string::npos;
    struct Find {
        std::string text, search;
        unsigned n;
        size_t position;
    };
    // strFind gives the position of the n-th match, counted from 1, with 0 treated like 1. Matches
    // may overlap, as the search resumes one byte after the last hit: the second "aa" in "aaa" is
    // at 1. Too few matches give npos.
    const Find finds[] = {
        {"a_b_c", "_", 1, 1}, {"a_b_c", "_", 2, 3}, {"a_b_c", "_", 3, npos}, {"a_b", "_", 3, npos},
        {"a_b", "_", 0, 1},   {"aaa", "aa", 2, 1},  {"aaa", "aa", 3, npos},  {"", "x", 1, npos},
    };
    for (const auto& f : finds) EXPECT_EQ(StrUtils::strFind(f.text, f.search, f.n), f.position) << f.text << f.n;

    // Both spellings of the lower-case tag become a line break; the match is by exact case, so
    // <BR> stays.
    EXPECT_EQ(StrUtils::parseNewLine("a<br />b<br>c<BR>"), "a\nb\nc<BR>");
}

TEST(StrUtilsTest, Trimming) {
    struct Case {
        std::string text;
        const char* set;
        std::string expected;
    };
    // 一 is E4 B8 80 and 、 is E3 80 81. Cutting byte by byte with the bytes of U+3000 would break 一
    // at its end and 、 at its start. An empty or null set cuts nothing.
    const Case cases[] = {
        {"  abc 　", kTrimSet, "abc"},
        {" 　 　", kTrimSet, ""},
        {"", kTrimSet, ""},
        {"あ a 一", kTrimSet, "あ a 一"},
        {"\t\nあ\r\n", kTrimSet, "あ"},
        {"　中　間　", kTrimSet, "中　間"},
        // U+3000 is E3 80 80: characters and stray bytes that share its bytes are not cut.
        {"、x", kTrimSet, "、x"},
        {"xxaxx", "x", "a"},
        {"abc", "", "abc"},
        {"abc", nullptr, "abc"},
        // A byte that begins no valid sequence is a character of its own.
        {bytes({0xE3, 0x80, 'a'}), kTrimSet, bytes({0xE3, 0x80, 'a'})},
        {bytes({0xFF, 'a', 0xFF}), "\xff", "a"},
    };
    for (const auto& c : cases) EXPECT_EQ(StrUtils::trim(c.text, c.set), c.expected) << c.text;
}

// The separator ends a piece, as a line break does for std::getline, rather than standing between
// two pieces.
TEST(StrUtilsTest, SplittingLikeALineReader) {
    struct Case {
        std::string text;
        Pieces pieces;
    };
    // "a," therefore gives one piece and "," gives one empty piece, while ",a" and "a,,b" keep
    // their empty pieces. Empty text gives no piece at all.
    const Case cases[] = {
        {"", {}},    {"a", {"a"}},     {"a,,b", {"a", "", "b"}}, {",a", {"", "a"}},       {"a,", {"a"}},
        {",", {""}}, {",,", {"", ""}}, {"a,b,", {"a", "b"}},     {"日,本", {"日", "本"}},
    };
    for (const auto& c : cases) EXPECT_EQ(StrUtils::split(c.text, ','), c.pieces) << c.text;
}

TEST(StrUtilsTest, WrappingListsAndDigits) {
    // The last piece gets its line break too, whether or not it is full, and empty text still
    // gives one.
    EXPECT_EQ(StrUtils::wrapStringByLength("abcde", 2), "ab\ncd\ne\n");
    EXPECT_EQ(StrUtils::wrapStringByLength("abcd", 2), "ab\ncd\n");
    EXPECT_EQ(StrUtils::wrapStringByLength("", 3), "\n");
    EXPECT_EQ(StrUtils::wrapStringByLength("あ", 2), bytes({0xE3, 0x81, '\n', 0x82, '\n'})) << "bytes, not characters";
    EXPECT_EQ(StrUtils::wrapStringByLength("abc", 0), "abc\n") << "no piece of zero bytes";
    EXPECT_EQ(StrUtils::wrapStringByLength("abc", -4), "abc\n");

    // Membership means an exact match, so the letter case counts, and an empty list contains
    // nothing, not even the empty text.
    EXPECT_TRUE(StrUtils::isInList({"a", "b"}, "b"));
    EXPECT_FALSE(StrUtils::isInList({"a", "b"}, "B"));
    EXPECT_FALSE(StrUtils::isInList({}, ""));
    EXPECT_TRUE(StdUtils::isInVector({3, -1}, -1));
    EXPECT_FALSE(StdUtils::isInVector({}, 0));

    struct Digits {
        std::string text;
        bool digitsOnly;
    };
    // True needs at least one character and nothing but ASCII digits. A sign, a blank, a point or
    // the full-width １ makes it false.
    const Digits digits[] = {{"", false}, {"-1", false}, {"007", true}, {"1 ", false}, {"1.5", false}, {"１", false}};
    for (const auto& c : digits) EXPECT_EQ(StrUtils::containsNumber(c.text), c.digitsOnly) << c.text;
}

TEST(StrUtilsTest, FileNames) {
    struct Case {
        std::string path;
        std::string fileName;
    };
    // getFileName cuts after the last separator of either kind, so "a\\b/c" and "a/b\\c" both give
    // "c".
    const Case names[] = {{"sub/file.png", "file.png"},
                          {"sub\\file.png", "file.png"},
                          {"file", "file"},
                          {"dir/", ""},
                          {"a\\b/c", "c"},
                          {"a/b\\c", "c"},
                          {"", ""}};
    for (const auto& c : names) EXPECT_EQ(StrUtils::getFileName(c.path), c.fileName) << c.path;

    struct FromPath {
        std::string path;
        bool withExtension;
        std::string name;
    };
    // getFileNameFromPath differs on mixed separators. The extension is cut at the last dot, so
    // "a.b.png" keeps "a.b". The dot of a folder doesn't count: "a.d/noext" stays "noext".
    const FromPath paths[] = {
        {"story/chara_01.png", false, "chara_01"},
        {"story/chara_01.png", true, "chara_01.png"},
        {"chara.png", false, "chara"},
        {"a.b.png", false, "a.b"},
        {".png", false, ""},
        {"dir\\x.png", false, "x"},
        {"a/b\\c.png", false, "b\\c"}, // the "/" test goes first
        {"a.d/noext", false, "noext"},
        {"dir/", true, ""},
    };
    for (const auto& c : paths) EXPECT_EQ(StrUtils::getFileNameFromPath(c.path, c.withExtension), c.name) << c.path;
}

TEST(StrUtilsTest, ColoursFromText) {
    struct Rgba {
        std::string text;
        engine::Color4B colour;
    };
    // Parts are read as integers and stored in one byte, so the low eight bits remain: 256 becomes
    // 0 and -1 becomes 255. "x" reads as 0 and a fifth part is ignored.
    const Rgba rgba[] = {
        {"255,128,0,255", {255, 128, 0, 255}},
        {"256,-1,0,0", {0, 255, 0, 0}},
        {" 10, +20,x,40", {10, 20, 0, 40}},
        {"1,2,3,4,5", {1, 2, 3, 4}},
        {"1,2", {1, 2, 0, 0}}, // missing values read as 0
        {"", {0, 0, 0, 0}},
        {"99999999999,0,0,0", {255, 0, 0, 0}}, // atoi's own result, without its overflow
    };
    for (const auto& c : rgba) EXPECT_EQ(StrUtils::getColorFromString(c.text), c.colour) << c.text;

    struct Rgb {
        std::string text;
        int red, green, blue;
    };
    // Each colour takes two characters, and an incomplete pair reads as 0: the single F of "0102F"
    // gives blue 0, not 15. Unlike in HextoDec, a bad character ends the number instead of taking
    // a place, so "Fz" is 15.
    const Rgb rgb[] = {
        {"04BFD0", 4, 191, 208}, {"ffffff", 255, 255, 255}, {"Fz0000", 15, 0, 0}, {"zz1234", 0, 0x12, 0x34},
        {"0102", 1, 2, 0},       {"01020", 1, 2, 0},        {"0102F", 1, 2, 0},   {"a", 0, 0, 0},
        {"", 0, 0, 0},
    };
    for (const auto& c : rgb) {
        // -1 is outside the results, so an output left unwritten shows up even where 0 is
        // expected.
        int red = -1, green = -1, blue = -1;
        StrUtils::convertRGB(c.text, &red, &green, &blue);
        EXPECT_EQ(red, c.red) << c.text;
        EXPECT_EQ(green, c.green) << c.text;
        EXPECT_EQ(blue, c.blue) << c.text;
        EXPECT_EQ(StrUtils::convertToColor(c.text), engine::Color3B(c.red, c.green, c.blue)) << c.text;
    }
}

// Grouping counts from the right end, so the short group comes first: "abcdefg" in twos is a, bc,
// de, fg.
TEST(StrUtilsTest, NumbersAndLists) {
    EXPECT_EQ(StrUtils::intToString(-12), "-12");
    EXPECT_EQ(StrUtils::intToString(0), "0");

    struct Grouped {
        int value;
        std::string text;
    };
    const Grouped grouped[] = {{1234567, "1,234,567"}, {100, "100"},          {1000, "1,000"}, {0, "0"},
                               {-1234, "-1,234"},      {-123456, "-,123,456"}};
    for (const auto& c : grouped) EXPECT_EQ(StrUtils::commaSeperated(c.value), c.text) << c.value;
    EXPECT_EQ(StrUtils::formatString("abcdefg", 2, "__"), "a__bc__de__fg");
    EXPECT_EQ(StrUtils::formatString("abc", 1, "."), "a.b.c");
    EXPECT_EQ(StrUtils::formatString("abc", 0, "."), "abc") << "no group of zero";
    EXPECT_EQ(StrUtils::formatString("", 3, ","), "");

    // The blank follows each number, the last one included, and stringToVectorInt accepts it.
    EXPECT_EQ(StrUtils::vectorIntToString({1, 2, 3}), "1 2 3 ");
    EXPECT_EQ(StrUtils::vectorIntToString({}), "");
    struct Parse {
        std::string text;
        std::vector<int> values;
    };
    // Reading stops at the first thing that is no int and keeps what came before: "4 x 5" gives
    // {4}. A number too large for an int stops it as well, so the 1 behind it is not read.
    const Parse parses[] = {
        {"1 2 3 ", {1, 2, 3}}, {"4 x 5", {4}}, {"", {}}, {" -7\n8\t", {-7, 8}}, {"99999999999 1", {}}};
    for (const auto& c : parses) EXPECT_EQ(StrUtils::stringToVectorInt(c.text), c.values) << c.text;
    // The lowest int is written as a difference because 2147483648 alone is no int literal. Both
    // limits must survive the way to text and back.
    std::vector<int> list = {-2147483647 - 1, 0, 2147483647};
    EXPECT_EQ(StrUtils::stringToVectorInt(StrUtils::vectorIntToString(list)), list);
}

TEST(StrUtilsTest, PercentEncoding) {
    struct Case {
        std::string text;
        std::string encoded;
    };
    // Letters, digits and - . _ ~ stay; other bytes become % and two upper-case hex digits, so
    // 0x01 gets its leading zero. A blank is %20, not a plus sign. The zero byte in the last but
    // one row shows that the length decides, not a terminator.
    const Case cases[] = {
        {"", ""},
        {"a b~", "a%20b~"},
        {bytes({0x01}), "%01"},
        {"AZaz09-._~", "AZaz09-._~"},
        {"/:?%", "%2F%3A%3F%25"},
        {"\n", "%0A"},
        {"あ", "%E3%81%82"},
        {bytes({0xFF, 0x00}), "%FF%00"},
        {"https://x.y/a.png?v=1", "https%3A%2F%2Fx.y%2Fa.png%3Fv%3D1"},
    };
    for (const auto& c : cases) EXPECT_EQ(StrUtils::urlEncode(c.text), c.encoded);
}

TEST(StrUtilsTest, TimeOfDayIsTheSystemClock) {
    double now = StdUtils::getTimeOfDay();
    double system = std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    // The two clocks are read one after the other, so they can't be equal; five seconds leave room
    // for a slow machine and still catch a wrong unit or epoch.
    EXPECT_LT(std::fabs(now - system), 5.0);
}
