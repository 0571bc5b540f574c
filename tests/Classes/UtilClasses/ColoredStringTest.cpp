/*
 * Checks that text with red tags is split into plain text and a parallel list of colours, one per
 * character rather than per byte, and that a reader hands both out together. Expected results come
 * from hand-written tables and from a small regular expression that serves as a second parser.
 * That second parser is used on short inputs; the long ones are checked against byte and colour
 * totals worked out beforehand. The reader tests take a parsed or hand-built string and step
 * through it past its end.
 */
#include <gtest/gtest.h>

#include <random>
#include <regex>
#include <string>
#include <vector>

#include "EngineTest.h"
#include "UtilClasses/ColoredString.h"
#include "UtilClasses/ColoredUTF8StringReader.h"
#include "UtilClasses/StrUtils.h"

using engine::Color3B;

namespace {

class ColoredStringTest : public bnetest::EngineTest {};

// One letter per colour: B black, R red, ? anything else.
std::string letters(const std::vector<Color3B>& colors) {
    // The result has one letter per entry, which makes a failed comparison readable. No expected
    // value contains a '?', so a third colour makes the test fail.
    std::string out;
    for (const Color3B& c : colors) out += c == Color3B::BLACK ? 'B' : c == Color3B::RED ? 'R' : '?';
    return out;
}

// The mark-up as a regular expression reads it: only for short texts, where its recursion is
// harmless.
std::pair<std::string, std::string> parsedByRegex(const std::string& text) {
    // The lazy group ends a span at the first closing tag, and the dot matches neither a line feed
    // nor a carriage return, so a span broken by either stays plain text.
    static const std::regex span("<red>(.*?)</red>");
    std::string plain;
    std::string colors;
    auto add = [&](const std::string& piece, char color) {
        plain += piece;
        // Adds a letter per character, not per byte: a piece of two three-byte characters adds
        // two. The count goes through a C string and stops at a zero byte, so this parser cannot
        // stand in for texts that contain one.
        colors.append(StrUtils::wordCount(piece.c_str()), color);
    };
    // Starts as the whole text so that input without a match is added in black. In the "one span"
    // case the loop adds a in black and bc in red, and the d left here follows after it, giving
    // BRRB.
    std::string rest = text;
    for (std::sregex_iterator it(text.begin(), text.end(), span), end; it != end; ++it) {
        add(it->prefix().str(), 'B');
        add((*it)[1].str(), 'R');
        rest = it->suffix().str();
    }
    add(rest, 'B');
    return {plain, colors};
}

} // namespace

TEST_F(ColoredStringTest, MarkUpBecomesTextAndColours) {
    struct Case {
        const char* name;
        std::string markedUp;
        std::string text;
        std::string colors;
    };
    // Several rows fix which tags pair up: an opening tag goes with the first closing tag after
    // it. In "no nesting" the span holds the second opening tag as ordinary text, so a, the five
    // characters of that tag and b make seven red letters, and c with the left-over closing tag
    // makes seven black ones.
    const Case cases[] = {
        {"empty", "", "", ""},
        {"no mark-up", "abc", "abc", "BBB"},
        {"one span", "a<red>bc</red>d", "abcd", "BRRB"},
        {"multi-byte characters", "<red>あい</red>", "あい", "RR"},
        {"an empty span", "<red></red>x", "x", "B"},
        {"unclosed", "<red>a", "<red>a", "BBBBBB"},
        {"broken by a line feed", "<red>a\nb</red>", "<red>a\nb</red>", std::string(14, 'B')},
        {"broken by a carriage return", "<red>a\rb</red>", "<red>a\rb</red>", std::string(14, 'B')},
        {"two spans in a row", "<red>a</red><red>b</red>", "ab", "RR"},
        {"no nesting", "<red>a<red>b</red>c</red>", "a<red>bc</red>", "RRRRRRRBBBBBBB"},
        {"a stray close tag", "</red>x<red>y</red>", "</red>xy", "BBBBBBBR"},
        {"a later span on the next line", "<red>a\n<red>b</red>", "<red>a\nb", "BBBBBBBR"},
        {"spans on their own lines", "x\n<red>y</red>\nz", "x\ny\nz", "BBRBB"},
        {"tags are case-sensitive", "<RED>a</RED>", "<RED>a</RED>", std::string(12, 'B')},
        {"mixed scripts", "<red>日本</red>語<red>😀</red>", "日本語😀", "RRBR"},
        {"a close tag cut short", "<red>a</red", "<red>a</red", std::string(11, 'B')},
        {"an opening tag inside a span", "<red><red>x</red>", "<red>x", "RRRRRR"},
        {"the shortest span", "<red>a</red>b</red>", "ab</red>", "RBBBBBBB"},
    };
    for (const auto& c : cases) {
        ColoredString* parsed = ColoredString::parseMarkedUpString(c.markedUp);
        ASSERT_NE(parsed, nullptr) << c.name;
        EXPECT_EQ(parsed->getRawString(), c.text) << c.name;
        EXPECT_EQ(letters(parsed->getColors()), c.colors) << c.name;
        EXPECT_EQ(parsedByRegex(c.markedUp), std::make_pair(c.text, c.colors)) << c.name << " (the expression agrees)";
    }
}

TEST_F(ColoredStringTest, SameResultsAsTheRegularExpression) {
    // Fragments of tags are among the pieces so that neighbours can join into a whole one, which a
    // parser must treat like a tag that arrived in one piece.
    const std::string pieces[] = {"<red>", "</red>", "a", "あ", "\n", "\r", "<", "red>", "/", "</", "😀"};
    std::mt19937 random(20240607);
    std::uniform_int_distribution<size_t> pick(0, std::size(pieces) - 1);
    std::uniform_int_distribution<int> length(0, 12);
    for (int round = 0; round < 3000; ++round) {
        std::string text;
        // Twelve pieces of at most six bytes keep a text within 72 bytes, short enough for the
        // expression's recursion. A length of 0 gives the empty text.
        for (int n = length(random); n > 0; --n) text += pieces[pick(random)];
        ColoredString* parsed = ColoredString::parseMarkedUpString(text);
        ASSERT_EQ(std::make_pair(parsed->getRawString(), letters(parsed->getColors())), parsedByRegex(text))
            << ::testing::PrintToString(text);
        if (round % 100 == 0) engine::test::runFrames(1);
    }
}

// These inputs would become very slow if each unclosed opening tag started a new search to the end
// of the text: 40000 tags would mean 40000 scans of up to 200000 characters.
TEST_F(ColoredStringTest, LongTextsParseInOnePass) {
    struct Case {
        const char* name;
        std::string markedUp;
        size_t textBytes;
        size_t red;
    };
    std::string spans;
    for (int n = 0; n < 20000; ++n) spans += "<red>あ</red>b";
    std::string broken;
    for (int n = 0; n < 20000; ++n) broken += "<red>a\n";
    // Of the 40000 opening tags closed at the end, the first opens the span and the other 39999
    // are its text: 39999 * 5 = 199995. Each of the 20000 spans leaves a three-byte character and
    // a one-byte b, together 80000 bytes. Each broken line keeps its 7 bytes, and the final
    // closing tag stays as 6 bytes of text because a line feed precedes it.
    const Case cases[] = {
        {"200000 characters of opening tags",
         [] {
             std::string s;
             for (int n = 0; n < 40000; ++n) s += "<red>";
             return s;
         }(),
         200000, 0},
        {"opening tags closed once at the very end",
         [] {
             std::string s;
             for (int n = 0; n < 40000; ++n) s += "<red>";
             return s + "</red>";
         }(),
         199995, 199995},
        {"20000 spans", spans, 80000, 20000},
        {"20000 spans broken by line feeds", broken + "</red>", 140000 + 6, 0},
        {"one span of 200000 characters", "<red>" + std::string(200000, 'x') + "</red>", 200000, 200000},
        {"200000 characters with no tag", std::string(200000, 'y'), 200000, 0},
    };
    for (const auto& c : cases) {
        ColoredString* parsed = ColoredString::parseMarkedUpString(c.markedUp);
        std::string colors = letters(parsed->getColors());
        EXPECT_EQ(parsed->getRawString().size(), c.textBytes) << c.name;
        // Counts characters where the check above counts bytes: the 20000 spans need 40000 colours
        // for their 80000 bytes.
        EXPECT_EQ(colors.size(), static_cast<size_t>(StrUtils::wordCount(parsed->getRawString().c_str()))) << c.name;
        EXPECT_EQ(static_cast<size_t>(std::count(colors.begin(), colors.end(), 'R')), c.red) << c.name;
    }
}

TEST_F(ColoredStringTest, ReaderHandsOutCharactersWithTheirColours) {
    ColoredString* parsed = ColoredString::parseMarkedUpString("x<red>あ😀</red>é\n");
    ColoredUTF8StringReader* reader = ColoredUTF8StringReader::createWithColoredString(parsed);
    ASSERT_NE(reader, nullptr);
    struct Expected {
        std::string character;
        Color3B color;
    };
    // The characters take 1, 3, 4, 2 and 1 bytes, so each UTF-8 length is stepped over, and a
    // wrong step would spoil the characters after it.
    const Expected expected[] = {
        {"x", Color3B::BLACK}, {"あ", Color3B::RED}, {"😀", Color3B::RED}, {"é", Color3B::BLACK}, {"\n", Color3B::BLACK},
    };
    for (const auto& e : expected) {
        ColoredUTF8StringReader::ColoredChar next = reader->nextChar();
        EXPECT_FALSE(next.empty());
        EXPECT_EQ(next.character, e.character);
        EXPECT_EQ(next.color, e.color) << e.character;
    }
    // Reads past the end twice, because the empty black answer has to be repeatable.
    for (int n = 0; n < 2; ++n) {
        ColoredUTF8StringReader::ColoredChar end = reader->nextChar();
        EXPECT_TRUE(end.empty());
        EXPECT_EQ(end.color, Color3B::BLACK);
    }
    EXPECT_EQ(parsed->getReferenceCount(), 1u) << "the reader keeps copies, not the string";

    ColoredUTF8StringReader* empty =
        ColoredUTF8StringReader::createWithColoredString(ColoredString::parseMarkedUpString(""));
    EXPECT_TRUE(empty->nextChar().empty());
    EXPECT_EQ(ColoredUTF8StringReader::createWithColoredString(nullptr), nullptr);

    // Built by hand with too few colours (accepted, after an error line): the rest read black.
    ColoredString* shortColors = ColoredString::createWithStringAndColors("abc", {Color3B::RED});
    ASSERT_NE(shortColors, nullptr);
    // The list is not filled up to three on creation; the reader supplies black for the characters
    // beyond it.
    EXPECT_EQ(shortColors->getColors().size(), 1u);
    ColoredUTF8StringReader* shortReader = ColoredUTF8StringReader::createWithColoredString(shortColors);
    EXPECT_EQ(shortReader->nextChar().color, Color3B::RED);
    EXPECT_EQ(shortReader->nextChar().color, Color3B::BLACK);
    EXPECT_EQ(shortReader->nextChar().color, Color3B::BLACK);
    EXPECT_TRUE(shortReader->nextChar().empty());

    // Lead bytes decide the length; a character cut by the end is as long as what remains.
    ColoredUTF8StringReader* cut = ColoredUTF8StringReader::createWithColoredString(
        ColoredString::createWithStringAndColors("a\xe3\x81", {Color3B::RED, Color3B::RED}));
    EXPECT_EQ(cut->nextChar().character, "a");
    EXPECT_EQ(cut->nextChar().character, "\xe3\x81");
    EXPECT_TRUE(cut->nextChar().empty());
    engine::test::runFrames(1);
}

TEST_F(ColoredStringTest, ANulByteKeepsTheColoursInStep) {
    // The length is passed because a plain C string would end at the zero byte: 3 characters, a
    // 5-byte tag, c and a 6-byte tag make 15. The zero byte counts as a character with its own
    // colour. Were the count to stop there, a alone would get a black entry and red would land on
    // the zero byte instead of c.
    ColoredString* parsed = ColoredString::parseMarkedUpString(std::string("a\0b<red>c</red>", 15));
    EXPECT_EQ(parsed->getRawString(), std::string("a\0bc", 4));
    EXPECT_EQ(letters(parsed->getColors()), "BBBR");
    ColoredUTF8StringReader* reader = ColoredUTF8StringReader::createWithColoredString(parsed);
    for (int n = 0; n < 3; ++n) reader->nextChar();
    ColoredUTF8StringReader::ColoredChar last = reader->nextChar();
    EXPECT_EQ(last.character, "c");
    EXPECT_EQ(last.color, Color3B::RED);
}
