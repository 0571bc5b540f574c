/*
 * Checks how a Label breaks text into lines, measures it and places its letters. The tests build
 * labels through the factory functions and compare line counts, sizes and letter positions with
 * figures worked out by hand. The figures follow one rule: a narrow character is half the font
 * size wide, a wide one the full font size, and a line is as high as the font size, so 10, 20 and
 * 20 at size 20. linesOf turns letter positions back into text to show where the lines broke.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "EngineTest.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/TextMetrics.h"

using engine::Color3B;
using engine::Color4B;
using engine::Label;
using engine::Size;
using engine::TextHAlignment;
using engine::TextVAlignment;
using engine::Vec2;

namespace {

class LabelTest : public bnetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The contents are no font, yet labels made from this file have exact sizes, so the
        // expected widths rest on the font size alone. The file still has to exist, or
        // createWithTTF returns null.
        bnetest::writeFile(_package + "fonts/test.ttf", "not really a font");
    }
    engine::TTFConfig font(float size) { return engine::TTFConfig("fonts/test.ttf", size); }
};

// The lines as laid out, read back from where the letters were placed (blanks go with the
// character before them; blanks where a line breaks are dropped).
std::vector<std::string> linesOf(Label* label) {
    const std::u32string text = engine::decodeUtf8(label->getString());
    std::vector<std::u32string> lines(static_cast<size_t>(label->getStringNumLines()));
    const float lineHeight = label->getLineHeight();
    const float top = label->getContentSize().height;
    int line = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        // An empty line has no letter to show where it is, so newlines are counted by hand. In
        // "A\n\nB" the count goes to 1, then 2, and the position of B gives 2 again.
        if (text[i] == U'\n') {
            ++line;
            continue;
        }
        // A letter is centred on its line, so taking half a line height off its distance from the
        // top leaves whole lines: in a label 40 high with lines of 20, a letter at y 10 gives (40
        // - 10 - 10) / 20 = 1. This needs text that starts at the label's top. A blank has no
        // letter and keeps the line found last.
        if (engine::Node* letter = label->getLetter(static_cast<int>(i)))
            line = static_cast<int>(std::lround((top - letter->getPositionY() - lineHeight / 2) / lineHeight));
        if (line >= 0 && static_cast<size_t>(line) < lines.size()) lines[static_cast<size_t>(line)] += text[i];
    }
    std::vector<std::string> out;
    for (auto& l : lines) {
        while (!l.empty() && (l.back() == U' ' || l.back() == U'\u3000')) l.pop_back();
        out.push_back(engine::encodeUtf8(l));
    }
    return out;
}

} // namespace

// A width of 0 sets no limit. A word moves to the next line whole and is cut only when it is wider
// than a line by itself: in "中文English" at width 60, the word (70) does not fit beside the first
// two characters (40), so it starts a new line and is cut after "Englis" (60). The expected width
// is that of the widest line, without the blanks at a break.
TEST_F(LabelTest, WrapPointsAndLineCounts) {
    struct Case {
        const char* name;
        std::string text;
        float fontSize;
        float maxLineWidth;
        std::vector<std::string> lines;
        Size size;
    } cases[] = {
        {"latin breaks after a blank", "Hello world foo", 20, 120, {"Hello world", "foo"}, {110, 40}},
        {"latin that fits exactly", "abc def", 20, 70, {"abc def"}, {70, 20}},
        {"blanks at the break are not measured", "aaaa    bbbb", 20, 60, {"aaaa", "bbbb"}, {40, 40}},
        {"a word longer than the line", "abcdefghij", 20, 45, {"abcd", "efgh", "ij"}, {40, 60}},
        {"cjk breaks between any two", "一二三四五六七", 20, 100, {"一二三四五", "六七"}, {100, 40}},
        {"full-width punctuation is wide", "你好。再見！", 20, 60, {"你好。", "再見！"}, {60, 40}},
        {"mixed: before a wide character", "AB中文CD", 20, 50, {"AB中", "文CD"}, {40, 40}},
        {"mixed: a latin word after cjk", "中文English", 20, 60, {"中文", "Englis", "h"}, {60, 60}},
        {"no width: only newlines break", "Hello world foo bar", 20, 0, {"Hello world foo bar"}, {190, 20}},
        {"newline", "A\nB", 20, 0, {"A", "B"}, {10, 40}},
        {"empty line between newlines", "A\n\nB", 20, 0, {"A", "", "B"}, {10, 60}},
        {"trailing newline ends with an empty line", "A\n", 20, 0, {"A", ""}, {10, 40}},
        {"newline and wrapping", "ab cd\nef", 20, 30, {"ab", "cd", "ef"}, {20, 60}},
        {"a character wider than the line", "中", 40, 30, {"中"}, {40, 40}},
        {"each on its own line", "ab中", 40, 30, {"a", "b", "中"}, {40, 120}},
        {"empty text", "", 20, 100, {}, {0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Label* label =
            Label::createWithTTF(font(c.fontSize), c.text, TextHAlignment::LEFT, static_cast<int>(c.maxLineWidth));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->getStringNumLines(), static_cast<int>(c.lines.size()));
        EXPECT_EQ(linesOf(label), c.lines);
        EXPECT_EQ(label->getContentSize(), c.size);
    }
}

TEST_F(LabelTest, DimensionsFixTheContentSize) {
    Label* label = Label::createWithTTF(font(20), "Hello world foo");
    label->setDimensions(120, 0);
    EXPECT_EQ(label->getContentSize(), Size(120, 40)); // wraps at the width, height from the lines
    EXPECT_EQ(label->getStringNumLines(), 2);
    label->setHeight(100);
    EXPECT_EQ(label->getContentSize(), Size(120, 100));
    label->setDimensions(0, 0);
    EXPECT_EQ(label->getContentSize(), Size(150, 20));
    // The dimension width takes precedence over the maximum line width.
    label->setMaxLineWidth(60);
    // At 60, "Hello" and "world" (50 each) cannot share a line, nor can "world" and "foo" (90 with
    // the blank).
    EXPECT_EQ(label->getStringNumLines(), 3);
    label->setWidth(200);
    EXPECT_EQ(label->getStringNumLines(), 1);

    label->setString("A\nB");
    label->setDimensions(0, 0);
    label->setLineHeight(30);
    EXPECT_EQ(label->getContentSize(), Size(10, 60));
    // Index 2 is B, since the newline counts as a character. It sits at half its own width and
    // half the bottom line's 30.
    EXPECT_EQ(label->getLetter(2)->getPosition(), Vec2(5, 15));
    label->setLineHeight(0);
    EXPECT_FLOAT_EQ(label->getLineHeight(), 20);

    label->setString("ABC");
    label->setAdditionalKerning(-1);
    // Kerning goes between characters and not after the last: 3 * 10 - 2 = 28.
    EXPECT_EQ(label->getContentSize(), Size(28, 20));
}

// The text is 20 wide and 40 high, and C is 10 wide. Centring puts C at 5 + 5 = 10, right
// alignment at 10 + 5 = 15. A box 100 high has 60 to spare: TOP leaves it all below the text,
// CENTER leaves 30 below and BOTTOM none. A height of 0 fits the box to the lines.
TEST_F(LabelTest, AlignmentPlacesTheLetters) {
    struct Case {
        const char* name;
        TextHAlignment h;
        TextVAlignment v;
        float height;
        Vec2 a, c; // letters 0 and 3 of "AB\nC"
    } cases[] = {
        {"left top", TextHAlignment::LEFT, TextVAlignment::TOP, 0, {5, 30}, {5, 10}},
        {"centre", TextHAlignment::CENTER, TextVAlignment::TOP, 0, {5, 30}, {10, 10}},
        {"right", TextHAlignment::RIGHT, TextVAlignment::TOP, 0, {5, 30}, {15, 10}},
        {"top of a taller box", TextHAlignment::LEFT, TextVAlignment::TOP, 100, {5, 90}, {5, 70}},
        {"vertical centre", TextHAlignment::LEFT, TextVAlignment::CENTER, 100, {5, 60}, {5, 40}},
        {"bottom", TextHAlignment::LEFT, TextVAlignment::BOTTOM, 100, {5, 30}, {5, 10}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Label* label = Label::createWithTTF(font(20), "AB\nC", c.h);
        label->setVerticalAlignment(c.v);
        label->setHeight(c.height);
        EXPECT_EQ(label->getLetter(0)->getPosition(), c.a);
        EXPECT_EQ(label->getLetter(3)->getPosition(), c.c);
        EXPECT_EQ(label->getLetter(3)->getContentSize(), Size(10, 20));
    }
}

TEST_F(LabelTest, LettersSkipBlanksAndCanBeShownHiddenAndColoured) {
    Label* label = Label::createWithTTF(font(20), "A B\n中　!");
    // The newline and the full-width blank count as characters too, though neither gets a letter.
    // Index 7 is one past the end.
    EXPECT_EQ(label->getStringLength(), 7);
    struct Case {
        int index;
        bool hasLetter;
    } cases[] = {{0, true},  {1, false}, {2, true},  {3, false}, {4, true},
                 {5, false}, {6, true},  {7, false}, {-1, false}};
    for (const auto& c : cases) EXPECT_EQ(label->getLetter(c.index) != nullptr, c.hasLetter) << c.index;

    label->setTextColor(Color4B(0, 0, 0, 255));
    label->setColor(Color3B(255, 0, 0));
    EXPECT_EQ(label->getTextColor(), Color4B(0, 0, 0, 255));
    engine::Node* a = label->getLetter(0);
    EXPECT_EQ(a->getColor(), Color3B::WHITE); // made before the colour changed
    engine::Node* bang = label->getLetter(6);
    bang->setVisible(false);
    bang->setColor(Color3B(255, 0, 0));
    EXPECT_EQ(bang->getDisplayedColor(), Color3B(255, 0, 0)); // the node colour does not cascade
    label->setOpacity(100);
    EXPECT_EQ(bang->getDisplayedOpacity(), 100);
    EXPECT_NE(label->dumpTree().find("letters=3/4"), std::string::npos);

    // A new text drops the old letters.
    a->retain();
    label->setString("xy");
    // The reference taken above keeps the letter alive after the label lets go of it, so its
    // parent can still be read.
    EXPECT_EQ(a->getParent(), nullptr);
    EXPECT_EQ(label->getChildrenCount(), 0u);
    a->release();
    Label* fresh = Label::createWithTTF(font(20), "xy");
    fresh->setTextColor(Color4B(1, 2, 3, 255));
    EXPECT_EQ(fresh->getLetter(1)->getColor(), Color3B(1, 2, 3));
}

TEST_F(LabelTest, TrueTypeLabelsNeedTheirFontFile) {
    engine::LogCapture capture({engine::LogSink::Engine});
    EXPECT_EQ(Label::createWithTTF(engine::TTFConfig("fonts/missing.ttf", 20), "x"), nullptr);
    EXPECT_TRUE(capture.contains("fonts/missing.ttf"));
    EXPECT_EQ(Label::createWithTTF(engine::TTFConfig("", 20), "x"), nullptr);
    EXPECT_EQ(Label::createWithTTF("x", "fonts/missing.ttf", 20), nullptr);

    engine::TTFConfig config("fonts/test.ttf", 24, engine::GlyphCollection::DYNAMIC, nullptr, true, 2);
    Label* label = Label::createWithTTF(config, "ab", TextHAlignment::CENTER, 300);
    ASSERT_NE(label, nullptr);
    EXPECT_FALSE(label->isSystemFont());
    EXPECT_EQ(label->getTTFConfig().fontFilePath, "fonts/test.ttf");
    EXPECT_TRUE(label->getTTFConfig().distanceFieldEnabled);
    EXPECT_EQ(label->getOutlineSize(), 2);
    EXPECT_EQ(label->getHorizontalAlignment(), TextHAlignment::CENTER);
    EXPECT_FLOAT_EQ(label->getMaxLineWidth(), 300);
    EXPECT_EQ(label->getContentSize(), Size(24, 24));
    // Refused: the label keeps its font and its layout.
    EXPECT_FALSE(label->setTTFConfig(engine::TTFConfig("fonts/missing.ttf", 80)));
    EXPECT_EQ(label->getContentSize(), Size(24, 24));

    Label* byFile =
        Label::createWithTTF("ab", "fonts/test.ttf", 30, Size(100, 50), TextHAlignment::RIGHT, TextVAlignment::BOTTOM);
    ASSERT_NE(byFile, nullptr);
    EXPECT_EQ(byFile->getContentSize(), Size(100, 50));
    // Size 30 makes characters 15 wide. Right-aligned text begins at 100 - 30 = 70, so b is
    // centred at 70 + 15 + 7.5 = 92.5, and the bottom line at 15.
    EXPECT_EQ(byFile->getLetter(1)->getPosition(), Vec2(92.5f, 15));
}

TEST_F(LabelTest, SystemFontLabels) {
    Label* label =
        Label::createWithSystemFont("Hi 你", "Arial", 40, Size(0, 0), TextHAlignment::LEFT, TextVAlignment::TOP);
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(label->isSystemFont());
    EXPECT_EQ(label->getSystemFontName(), "Arial");
    EXPECT_EQ(label->getContentSize(), Size(100, 40));
    label->setSystemFontSize(20);
    EXPECT_EQ(label->getContentSize(), Size(50, 20));
    Label* wrapped = Label::createWithSystemFont("aa bb", "HiraKakuProN-W6", 20, Size(30, 0));
    EXPECT_EQ(wrapped->getStringNumLines(), 2);
    // The width is the 30 asked for, not the 20 that the text takes up.
    EXPECT_EQ(wrapped->getContentSize(), Size(30, 40));

    Label* plain = Label::create();
    EXPECT_EQ(plain->getString(), "");
    plain->setString("abcd");
    // A label made without a font size measures as size 12: four characters of 6.
    EXPECT_EQ(plain->getContentSize(), Size(24, 12));
}

TEST_F(LabelTest, DumpShowsTheText) {
    Label* label = Label::createWithTTF(font(20), "Say \"hi\"\nnow");
    label->setTag(5);
    // Quotes and newlines are escaped, which keeps the dump at one line per node. The longer line
    // has 8 characters, its quotes included, hence the 80.
    EXPECT_EQ(label->dumpTree(),
              "Label tag=5 pos=(0,0) size=(80,40) visible=1 opacity=255 text=\"Say \\\"hi\\\"\\nnow\"\n");
}

TEST_F(LabelTest, MalformedTextStillLaysOut) {
    Label* label = Label::createWithTTF(font(20), std::string("a\xff\xe4\xb8", 4));
    // Each byte that is not valid UTF-8 counts as one narrow character, and so do the two that
    // begin an unfinished wide one: 4 bytes give a width of 40.
    EXPECT_EQ(label->getStringLength(), 4);
    EXPECT_EQ(label->getStringNumLines(), 1);
    EXPECT_EQ(label->getContentSize(), Size(40, 20));
    EXPECT_NE(label->getLetter(1), nullptr);
}
