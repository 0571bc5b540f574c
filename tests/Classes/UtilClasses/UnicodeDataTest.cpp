#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "EngineTest.h"
#include "UtilClasses/UTF8StringReader.h"
#include "UtilClasses/UnicodeData.h"

using bnetest::writeFile;
using Pieces = std::vector<std::string>;

namespace {

const char* const kDataFile = "ngword/json/EastAsianWidth.txt";
const char* const kSystemDataFile = "/usr/share/unicode/EastAsianWidth.txt";

// Every kind of line the loader meets.
const char* const kFixture = "# EastAsianWidth test data\n"
                             "#0042;Na # a comment line, though it looks like data\n"
                             "0041;Na # LATIN CAPITAL LETTER A\n"
                             "FF71;H  # HALFWIDTH KATAKANA LETTER A\n"
                             "3042;W  # HIRAGANA LETTER A\n"
                             "00E9;A  # LATIN SMALL LETTER E WITH ACUTE\n"
                             "\n"
                             "0061..0063;Na   # Ll [3] a..c\n"
                             "3400..4DBF;W # Lo CJK UNIFIED IDEOGRAPH-3400..4DBF\n"
                             "0041;W  # a second line for A: the first stays\n"
                             "0060..0062;W # overlaps a..c: left out\n"
                             "0020;Na\n"
                             "0064 # no semicolon\n"
                             "zz;Na # no number\n"
                             "0066..zz;Na # no last code point\n"
                             "0067..0065;Na # backwards\n"
                             "  0068;Na # white space before the number\n"
                             "0069; Na # white space before the category\n"
                             "FFFD;Na # REPLACEMENT CHARACTER\n"
                             "006A;Na # carriage return at the end\r\n";

std::string bytes(std::initializer_list<int> values) {
    std::string out;
    for (int v : values) out += static_cast<char>(v);
    return out;
}

class UnicodeDataTest : public bnetest::EngineTest {
protected:
    void install(const std::string& content) { writeFile(_package + "md/" + kDataFile, content); }
};

} // namespace

TEST_F(UnicodeDataTest, CategoriesFromTheDataFile) {
    install(kFixture);
    UnicodeData data;
    struct Case {
        unsigned codePoint;
        const char* category;
    };
    const Case cases[] = {
        {0x41, "Na"}, {0x42, "N"},    {0xFF71, "H"}, {0x3042, "W"},   {0xE9, "A"},        {0x61, "Na"},
        {0x63, "Na"}, {0x60, "N"},    {0x3400, "W"}, {0x3401, "W"},   {0x4DBF, "W"},      {0x4DC0, "N"},
        {0x20, "N"},  {0x64, "N"},    {0x66, "N"},   {0x67, "N"},     {0x68, "Na"},       {0x69, ""},
        {0x6A, "Na"}, {0xFFFD, "Na"}, {0, "N"},      {0x10FFFF, "N"}, {0xFFFFFFFFu, "N"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(data.getEastAsianWidthCategoryByCodePoint(c.codePoint), c.category) << std::hex << c.codePoint;
    }
    EXPECT_EQ(data.getEastAsianWidthCategory("ｱ"), "H");
    EXPECT_EQ(data.getEastAsianWidthCategory("あいう"), "W") << "the first character only";
    EXPECT_EQ(data.getEastAsianWidthCategory(bytes({0xC0, 0x80})), "Na") << "ill-formed reads as U+FFFD";
}

TEST_F(UnicodeDataTest, WidthsAndWrapping) {
    install(kFixture);
    UnicodeData data;
    struct Width {
        std::string text;
        int halfWidthUnits;
    };
    const Width widths[] = {
        {"", 0},    {"A", 1},     {"ｱ", 1}, {"あ", 2}, {"é", 2},           {"B", 2},
        {"abc", 3}, {"Aあｱé", 6}, {" ", 2}, {"㐀", 2}, {bytes({0xFF}), 1}, {bytes({0xE3, 0x81}), 1},
    };
    for (const auto& w : widths) {
        EXPECT_EQ(data.getNumberOfCharactersAsHalfWidthCharacter(w.text), w.halfWidthUnits) << w.text;
    }

    struct Wrap {
        std::string text;
        int width;
        std::string wrapped;
    };
    const Wrap wraps[] = {
        {"ab", 1, "a\nb"},     {"あ", 1, "\nあ"},     {"abc", 2, "ab\nc"},     {"", 5, ""},
        {"aあb", 3, "aあ\nb"}, {"ああ", 2, "あ\nあ"}, {"abc", 0, "\na\nb\nc"}, {"aあ", 100, "aあ"},
    };
    for (const auto& w : wraps) {
        EXPECT_EQ(data.wrapStringByDisplayLength(w.text, w.width), w.wrapped) << w.text << " / " << w.width;
    }
}

TEST_F(UnicodeDataTest, WithoutTheDataFileEverythingIsWide) {
    UnicodeData data;
    EXPECT_EQ(data.getEastAsianWidthCategoryByCodePoint('A'), "N");
    EXPECT_EQ(data.getNumberOfCharactersAsHalfWidthCharacter("abc"), 6);
    EXPECT_EQ(data.wrapStringByDisplayLength("abc", 4), "ab\nc");

    install("");
    UnicodeData empty;
    EXPECT_EQ(empty.getNumberOfCharactersAsHalfWidthCharacter("a"), 2);
}

TEST_F(UnicodeDataTest, TheUnicodeDataFile) {
    ASSERT_TRUE(std::filesystem::exists(kSystemDataFile)) << "installed by scripts/setup (unicode-data)";
    std::filesystem::create_directories(_package + "md/ngword/json");
    std::filesystem::copy_file(kSystemDataFile, _package + "md/" + kDataFile);
    UnicodeData data;
    struct Width {
        std::string text;
        int halfWidthUnits;
    };
    const Width widths[] = {
        {"Hello, world", 12},
        {"0123456789", 10},
        {"ｱｲｳｴｵ", 5},
        {"ﾊﾟ", 2},
        {"あいう", 6},
        {"日本語", 6},
        {"　", 2},
        {"中文English", 11},
        {"😀", 2},
        {"é", 2},
        {"€", 2},
        {"₩", 1},
        {"ＡＢ", 4},
        {"\xF0\xA0\x80\x80", 2},
    };
    for (const auto& w : widths) {
        EXPECT_EQ(data.getNumberOfCharactersAsHalfWidthCharacter(w.text), w.halfWidthUnits) << w.text;
    }
    EXPECT_EQ(data.getEastAsianWidthCategory("€"), "A");
    EXPECT_EQ(data.getEastAsianWidthCategoryByCodePoint(0x378), "N") << "not listed";
    EXPECT_EQ(data.getEastAsianWidthCategoryByCodePoint(0x5A), "Na") << "the end of a range";
    EXPECT_EQ(data.getEastAsianWidthCategory("　"), "F");
    EXPECT_EQ(data.getEastAsianWidthCategory("ｧ"), "H");
    EXPECT_EQ(data.wrapStringByDisplayLength("あいうabc", 5), "あい\nうabc");
}

TEST_F(UnicodeDataTest, StrictDecodingOfOneCharacter) {
    UnicodeData data;
    struct Case {
        std::string text;
        int codePoint;
    };
    const Case cases[] = {
        {"", 0},
        {"A", 0x41},
        {"Ab", 0x41},
        {bytes({0xC3, 0xA9}), 0xE9},
        {bytes({0xC2, 0x80}), 0x80},
        {bytes({0xE3, 0x81, 0x82}), 0x3042},
        {bytes({0xE0, 0xA0, 0x80}), 0x800},
        {bytes({0xED, 0x9F, 0xBF}), 0xD7FF},
        {bytes({0xEF, 0xBF, 0xBF}), 0xFFFF},
        {bytes({0xF0, 0x9F, 0x98, 0x80}), 0x1F600},
        {bytes({0xF4, 0x8F, 0xBF, 0xBF}), 0x10FFFF},
        {bytes({0x80}), 0xFFFD},
        {bytes({0xC0, 0x80}), 0xFFFD},
        {bytes({0xC1, 0xBF}), 0xFFFD},
        {bytes({0xC3, 0x41}), 0xFFFD},
        {bytes({0xE0, 0x80, 0x80}), 0xFFFD},
        {bytes({0xED, 0xA0, 0x80}), 0xFFFD},
        {bytes({0xE3, 0x81, 0x41}), 0xFFFD},
        {bytes({0xF0, 0x80, 0x80, 0x80}), 0xFFFD},
        {bytes({0xF4, 0x90, 0x80, 0x80}), 0xFFFD},
        {bytes({0xF5, 0x80, 0x80, 0x80}), 0xFFFD},
        {bytes({0xFF}), 0xFFFD},
        {bytes({0xE3, 0x81}), 0xFFFD},
        {bytes({0xF0, 0x9F, 0x98}), 0xFFFD},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(data.convertUtf8ToCodePoint(c.text), c.codePoint) << ::testing::PrintToString(c.text);
    }
}

TEST_F(UnicodeDataTest, CharactersAndPieces) {
    UnicodeData data;
    struct Case {
        std::string text;
        Pieces characters;
    };
    const Case cases[] = {
        {"", {}},
        {"aé😀", {"a", "é", "😀"}},
        {"あい", {"あ", "い"}},
        {bytes({0x80, 'a'}), {bytes({0x80, 'a'})}},   // a stray continuation byte takes two
        {bytes({0xE3, 0x81}), {bytes({0xE3, 0x81})}}, // cut short by the end
        {bytes({0xFF, 'a', 'b', 'c', 'd'}), {bytes({0xFF, 'a', 'b', 'c'}), "d"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(data.splitChar(c.text), c.characters) << c.text;
        EXPECT_EQ(UnicodeData::getLengthOfMultiBytesString(c.text), static_cast<int>(c.characters.size())) << c.text;
    }
    EXPECT_FALSE(UnicodeData::isContainsMultiBytesCharacter(""));
    EXPECT_FALSE(UnicodeData::isContainsMultiBytesCharacter("abc"));
    EXPECT_TRUE(UnicodeData::isContainsMultiBytesCharacter("abé"));
    EXPECT_FALSE(UnicodeData::isContainsMultiBytesCharacter(bytes({0xE3}))) << "one character cut to one byte";

    struct Split {
        std::string text;
        Pieces pieces;
    };
    const Split splits[] = {
        {"a;b", {"a", "b"}}, {"a;", {"a", ""}}, {"", {""}}, {";", {"", ""}}, {"a;;b", {"a", "", "b"}}, {"ab", {"ab"}},
    };
    for (const auto& s : splits) EXPECT_EQ(data.split(s.text, ';'), s.pieces) << s.text;
}

TEST_F(UnicodeDataTest, HalfWidthKatakana) {
    UnicodeData data;
    const char* weird[] = {"ｱ", "ｦ", "ｯ", "ﾝ", "ｶﾞ", "ﾊﾟ", "ﾎﾟ", "ｳﾞ", "ﾄﾞ"};
    for (const char* text : weird) EXPECT_TRUE(data.isWeirdJapanChar(text)) << text;
    const char* plain[] = {"ア", "ｰ", "｡", "ｱｱ", "ｱﾞ", "ﾅﾞ", "ｶﾟ", "ﾞ", "", "a", "ｱ "};
    for (const char* text : plain) EXPECT_FALSE(data.isWeirdJapanChar(text)) << text;

    // Exactly the letters U+FF66 to U+FF6F and U+FF71 to U+FF9D stand alone.
    int single = 0;
    for (int cp = 0xFF61; cp <= 0xFF9F; ++cp) {
        std::string text = bytes({0xEF, 0x80 | ((cp >> 6) & 0x3F), 0x80 | (cp & 0x3F)});
        bool expected = (cp >= 0xFF66 && cp <= 0xFF6F) || (cp >= 0xFF71 && cp <= 0xFF9D);
        EXPECT_EQ(data.isWeirdJapanChar(text), expected) << std::hex << cp;
        single += data.isWeirdJapanChar(text);
    }
    EXPECT_EQ(single, 55);
}

TEST_F(UnicodeDataTest, ReaderHandsOutCharacters) {
    struct Case {
        std::string text;
        Pieces characters;
    };
    const Case cases[] = {
        {"", {}},
        {"aé😀", {"a", "é", "😀"}},
        {bytes({0xE3}), {bytes({0xE3})}},
        {bytes({0xBF, 'x', 'y'}), {bytes({0xBF, 'x'}), "y"}},
    };
    for (const auto& c : cases) {
        UTF8StringReader* reader = UTF8StringReader::createWithString(c.text);
        ASSERT_NE(reader, nullptr);
        Pieces got;
        for (std::string character = reader->nextChar(); !character.empty(); character = reader->nextChar()) {
            got.push_back(character);
        }
        EXPECT_EQ(got, c.characters) << c.text;
        EXPECT_EQ(reader->nextChar(), "") << "stays at the end";
    }
    UTF8StringReader* reader = UTF8StringReader::createWithString("ab");
    EXPECT_EQ(reader->nextChar(), "a");
    EXPECT_TRUE(reader->initWithString("xy"));
    EXPECT_EQ(reader->nextChar(), "x") << "initWithString starts over";
    EXPECT_EQ(reader->getReferenceCount(), 1u);
    engine::test::runFrames(1); // the autorelease pool lets the readers go
}
