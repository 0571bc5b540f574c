/*
 * Tests the building blocks of name validation in StrUtils one at a time: the emoji checks by code
 * point and by list file, the blank check, and the searches for forbidden words and symbols. The
 * first three tests need no files and use plain TEST. The others run on a fixture that writes the
 * three list files into the test package and can overwrite them in the middle of a test. The
 * search functions return the piece of text that was found, or an empty string when there is none.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "EngineTest.h"
#include "UtilClasses/StrUtils.h"

namespace {

std::string utf8(unsigned codePoint) {
    char buffer[8] = {};
    int n = StrUtils::Unicode2UTF8(codePoint, buffer);
    // The length comes from the returned byte count, so the string does not rely on a terminating
    // zero.
    return std::string(buffer, static_cast<size_t>(n));
}

// A character beyond U+FFFF written as two three-byte surrogate sequences, as some text does.
std::string surrogate(unsigned unit) {
    // Packs a 16-bit unit into the three-byte pattern as 4 + 6 + 6 bits: 0xD83D becomes ED A0 BD.
    return {static_cast<char>(0xE0 | (unit >> 12)), static_cast<char>(0x80 | ((unit >> 6) & 0x3F)),
            static_cast<char>(0x80 | (unit & 0x3F))};
}

class NameListsTest : public bnetest::EngineTest {
protected:
    // The lists carry deliberate oddities: an empty word ahead of "admin", a symbol with a capital
    // letter, a symbol of two characters, and one emoji entry in lower-case hex.
    void SetUp() override {
        EngineTest::SetUp();
        words(R"({"commands": [{"ng_word": "badword", "ng_word_id": 1}, {"ng_word": "禁止語", "ng_word_id": 2},
                               {"ng_word": "", "ng_word_id": 3}, {"ng_word": "admin", "ng_word_id": 4}]})");
        symbols(R"({"commands": [{"symbols": "<", "ng_word_id": 11}, {"symbols": "Ab", "ng_word_id": 12},
                                 {"symbols": "★★", "ng_word_id": 13}]})");
        emojiList(R"({"commands": [{"utf8": "E29880"}, {"utf8": "C2A9"}, {"utf8": "e29c94"}]})");
    }
    void words(const std::string& json) { bnetest::writeFile(_package + "ngword/json/ng_words.json", json); }
    void symbols(const std::string& json) { bnetest::writeFile(_package + "ngword/json/symbols.json", json); }
    void emojiList(const std::string& json) { bnetest::writeFile(_package + "ngword/json/emoji_ios6.json", json); }
};

} // namespace

TEST(StrUtilsNameValidationTest, EmojiByCodePointRangesAndTheExtraList) {
    struct Case {
        unsigned codePoint;
        bool emoji;
    };
    // Most values sit on the edges of a range, the last one inside and the first one outside:
    // 0x1F02F is an emoji, 0x1F030 is not. Single characters such as 0x3297 and 0x3299 are listed
    // with the neighbour between them that must not match.
    const Case cases[] = {
        {0x1D0FF, false}, {0x1D100, true},  {0x1D1FF, true},  {0x1D200, false}, {0x1EFFF, false}, {0x1F000, true},
        {0x1F02F, true},  {0x1F030, false}, {0x1F09F, false}, {0x1F0A0, true},  {0x1F0FF, true},  {0x1F100, false},
        {0x1F16F, false}, {0x1F170, true},  {0x1F251, true},  {0x1F252, false}, {0x1F2FF, false}, {0x1F300, true},
        {0x1F600, true},  {0x1F8FF, true},  {0x1F900, false}, {0x2701, false},  {0x2702, true},   {0x27B0, true},
        {0x27B1, false},  {0x00A9, true},   {0x00AE, true},   {0x00AA, false},  {0x203C, true},   {0x2194, true},
        {0x2199, true},   {0x219A, false},  {0x2600, true},   {0x2601, true},   {0x2602, false},  {0x2605, false},
        {0x2648, true},   {0x2653, true},   {0x2654, false},  {0x266A, false},  {0x3030, true},   {0x3297, true},
        {0x3298, false},  {0x3299, true},   {'a', false},     {0x3042, false},  {0x3000, false},
    };
    for (const auto& c : cases) {
        // The added "x" shows that the character at the start decides, whatever follows it.
        const std::string text = utf8(c.codePoint) + "x";
        EXPECT_EQ(StrUtils::isEmojiByRange(text.c_str()), c.emoji) << std::hex << c.codePoint;
    }
    // For surrogates written as separate sequences the first half is enough: 0xD800 to 0xD8FF
    // count as emoji, 0xD900 no longer does.
    for (unsigned unit : {0xD800u, 0xD83Du, 0xD8FFu}) EXPECT_TRUE(StrUtils::isEmojiByRange(surrogate(unit).c_str()));
    EXPECT_FALSE(StrUtils::isEmojiByRange(surrogate(0xD900).c_str()));
    EXPECT_FALSE(StrUtils::isEmojiByRange(""));
    EXPECT_FALSE(StrUtils::isEmojiByRange(nullptr));

    const std::vector<int>& extra = StrUtils::emojiUncatagory();
    EXPECT_EQ(extra.size(), 87u);
    EXPECT_TRUE(std::is_sorted(extra.begin(), extra.end()));
    // Sorted and without equal neighbours together mean that no value occurs twice anywhere in the
    // list.
    EXPECT_EQ(std::adjacent_find(extra.begin(), extra.end()), extra.end());
}

TEST(StrUtilsNameValidationTest, FirstEmojiOfATextWithItsBytes) {
    // The first emoji in the text is returned, with exactly the bytes it has there. For a
    // surrogate pair that is the first three-byte half alone, because each half is read as a
    // character of its own.
    const std::pair<std::string, std::string> cases[] = {
        {"hi😀", "😀"},
        {"a☀b😀", "☀"},
        {"©2024", "©"},
        {"★♪", ""},
        {"", ""},
        {"名前", ""},
        {"\x80\x80😀", "😀"},   // stray continuation bytes belong to no character
        {"\xF0\x9F\x98", ""}, // a cut sequence decodes to no emoji
        {"a" + surrogate(0xD83D) + surrogate(0xDE00), surrogate(0xD83D)},
    };
    for (const auto& [text, emoji] : cases) EXPECT_EQ(StrUtils::checkEmojiByRange(text), emoji) << text;
}

TEST(StrUtilsNameValidationTest, BlankMeansOnlySpacesAndIdeographicSpaces) {
    // Only U+0020 and U+3000 count, and an empty text is blank too. Tabs, line breaks and the
    // no-break space are not blank, nor is a U+3000 cut after two bytes. The explicit length 3
    // keeps the zero byte and the "x" behind it in the string.
    const std::pair<std::string, bool> cases[] = {
        {"", true},          {" ", true},   {"　　", true},      {" 　 ", true}, {"\t", false},
        {" \n", false},      {"a ", false}, {"\xC2\xA0", false}, {"　a", false}, {std::string(" \0x", 3), false},
        {"\xE3\x80", false},
    };
    for (const auto& [text, blank] : cases) EXPECT_EQ(StrUtils::isBlankString(text), blank) << text;
}

TEST_F(NameListsTest, ForbiddenWordsAreFoundAsPlainSubstringsInFileOrder) {
    const std::pair<std::string, std::string> cases[] = {
        {"mybadwordhere", "badword"},
        {"admin badword", "badword"}, // file order, not text order
        {"これは禁止語です", "禁止語"},
        {"the admin", "admin"}, // an empty entry before it hides nothing
        {"BadWord", ""},        // not lowered here: inputValidate lowers first
        {"good name", ""},
        {"", ""},
    };
    for (const auto& [text, word] : cases) EXPECT_EQ(StrUtils::checkNGWords(text), word) << text;
}

TEST_F(NameListsTest, ForbiddenSymbolsAreMatchedAsTyped) {
    // The two-star entry needs both stars: "★★★" contains it, a single "★" does not. Case matters
    // here, so "Ab" is not found in "xabx".
    const std::pair<std::string, std::string> cases[] = {
        {"a<b", "<"}, {"xAbx", "Ab"}, {"xabx", ""}, {"★★★", "★★"}, {"★", ""}, {"plain", ""},
    };
    for (const auto& [text, symbol] : cases) EXPECT_EQ(StrUtils::checkSymbol(text), symbol) << text;
}

TEST_F(NameListsTest, ListsAreReadAgainAtEveryCheck) {
    EXPECT_EQ(StrUtils::checkNGWords("newword"), "");
    // No reload call is needed between writing the file and the next check, so a changed list
    // takes effect at once.
    words(R"({"commands": [{"ng_word": "newword", "ng_word_id": 9}]})");
    EXPECT_EQ(StrUtils::checkNGWords("newword"), "newword");
}

TEST_F(NameListsTest, AMissingOrMalformedListFindsNothing) {
    // From an empty file through wrong outer shapes to entries that are not objects or lack the
    // expected key. The same text goes into both files, so both readers have to cope with it.
    const std::string lists[] = {
        "",
        "not json",
        "[]",
        R"({"other": []})",
        R"({"commands": "badword"})",
        R"({"commands": ["badword", 7, null]})",
        R"({"commands": [{"word": "badword"}]})",
    };
    for (const auto& list : lists) {
        words(list);
        symbols(list);
        EXPECT_EQ(StrUtils::checkNGWords("badword"), "") << list;
        EXPECT_EQ(StrUtils::checkSymbol("badword<"), "") << list;
    }
    // A file that does not exist behaves like an empty list.
    std::remove((_package + "ngword/json/ng_words.json").c_str());
    EXPECT_EQ(StrUtils::checkNGWords("badword"), "");
}

TEST_F(NameListsTest, AnEntryWithoutAnIdStillMatches) {
    // The second word is a JSON number; it is read as the text "42" and matched like any other
    // word.
    words(R"({"commands": [{"ng_word": "noid"}, {"ng_word": 42, "ng_word_id": 5}]})");
    EXPECT_EQ(StrUtils::checkNGWords("xnoidx"), "noid");
    EXPECT_EQ(StrUtils::checkNGWords("room 42"), "42");
}

TEST_F(NameListsTest, EmojiByTheListFile) {
    const std::pair<std::string, std::string> cases[] = {
        {"a☀", "☀"},       {"©", "©"}, {"ok✔", "✔"}, // lower-case digits read the same
        {"★", ""},                                   // E2 98 85 is not listed
        {"x🤀", "🤀"},                           // anything from U+1F000 on, listed or not
        {"plain", ""},
    };
    for (const auto& [text, emoji] : cases) EXPECT_EQ(StrUtils::checkEmojiByList(text), emoji) << text;
    // The numbers are the UTF-8 bytes of the character read as one integer, not its code point:
    // "☀" is U+2600 but is listed as E2 98 80.
    EXPECT_TRUE(StrUtils::isEmoji_utf8("☀", {0xE29880u}));
    EXPECT_FALSE(StrUtils::isEmoji_utf8("☀", {0xE29881u}));

    // Valid JSON without "commands" counts as no list at all.
    emojiList("{}");
    EXPECT_EQ(StrUtils::checkEmojiByList("☀"), "");
    // The F0 9F rule needs the list to be readable at all.
    EXPECT_EQ(StrUtils::checkEmojiByList("🤀"), "");
}
