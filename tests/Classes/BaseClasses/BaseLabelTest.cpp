/*
 * Creates labels with BaseLabel::createWithTTF and compares the string each one ends up holding
 * with the expected text. Break markup is converted both at creation and on a later setString, so
 * expected strings contain real newlines. The fixture writes a font file into the test package
 * before each test, and the missing-font test names paths that have none. The abbreviation table
 * depends on the glyph sizes given above it, so its widths and expected prefixes have to change
 * together.
 */
#include <gtest/gtest.h>

#include "BaseClasses/BaseLabel.h"
#include "EngineTest.h"
#include "UtilClasses/FontUtils.h"
#include "engine/Log.h"

namespace {

class BaseLabelTest : public bnetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The content is the plain word "font", so no test here can depend on real glyph outlines.
        bnetest::writeFile(_package + "fonts/HMXG3.ttf", "font");
    }
};

} // namespace

TEST_F(BaseLabelTest, MarkupLineBreaksBecomeRealOnes) {
    struct Case {
        const char* text;
        const char* shown;
    };
    // Matching is by exact spelling: <br />, <BR> and <br> become newlines, while <Br>, <br/> and
    // <BR /> stay in the text.
    const Case cases[] = {
        {"A<br />B<BR>C<br>D", "A\nB\nC\nD"},
        {"<br><br>", "\n\n"},
        {"A<Br>B<br/>C<BR />D", "A<Br>B<br/>C<BR />D"},
        {"", ""},
        {"維護<br>中", "維護\n中"},
    };
    BaseLabel* label = BaseLabel::createWithTTF(FontUtils::getConfig(20), "", engine::TextHAlignment::LEFT, 0);
    ASSERT_NE(label, nullptr);
    // One label serves all cases, so the empty case also shows that setString leaves nothing of
    // the previous text.
    for (const Case& c : cases) {
        label->setString(c.text);
        EXPECT_EQ(label->getString(), c.shown) << c.text;
    }
    // The same through the engine's label interface.
    static_cast<engine::LabelProtocol*>(label)->setString("A<br>B");
    EXPECT_EQ(label->getString(), "A\nB");
    EXPECT_EQ(label->getStringNumLines(), 2);
}

TEST_F(BaseLabelTest, CreationSetsTextAlignmentAndLineWidth) {
    BaseLabel* label =
        BaseLabel::createWithTTF(FontUtils::getConfig(28), "A<br>B", engine::TextHAlignment::CENTER, 500);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), "A\nB");
    EXPECT_EQ(label->getHorizontalAlignment(), engine::TextHAlignment::CENTER);
    EXPECT_EQ(label->getMaxLineWidth(), 500);
    EXPECT_EQ(label->getTTFConfig().fontSize, 28);
    EXPECT_EQ(label->getReferenceCount(), 1u);
}

TEST_F(BaseLabelTest, AMissingFontGivesNullAndLogsNothing) {
    engine::LogCapture log;
    EXPECT_EQ(
        BaseLabel::createWithTTF(engine::TTFConfig("fonts/missing.ttf", 20), "x", engine::TextHAlignment::LEFT, 0),
        nullptr);
    EXPECT_EQ(BaseLabel::createWithTTF(engine::TTFConfig("", 20), "x", engine::TextHAlignment::LEFT, 0), nullptr);
    EXPECT_TRUE(log.lines().empty());
}

// Font size 20: a Latin letter or dot is 10 points wide, a CJK character 20, a line 20 high.
TEST_F(BaseLabelTest, AbbreviationMeasuresTheLaidOutLabel) {
    // CJK on one line of 100: three characters and the dots take 60 + 30 = 90, a fourth makes 110
    // and wraps. On two lines, five characters fill the first and three more with the dots take 90
    // of the second.
    const struct {
        const char* name;
        const char* text;
        int width;
        int limit;
        const char* suffix;
        const char* shown;
    } cases[] = {
        {"empty text", "", 100, 2, "...", ""},
        {"limit 0", "ABC", 100, 0, "...", "..."},
        {"limit 0 without a suffix", "ABC", 100, 0, "", ""},
        {"fits", "ABCDEF", 100, 1, "...", "ABCDEF"},
        // Only prefixes are measured: the last letter may wrap.
        {"the whole text is never measured", "ABCDEFGHIJK", 100, 1, "", "ABCDEFGHIJK"},
        {"CJK, one line", "一二三四五六七八九十", 100, 1, "...", "一二三..."},
        {"CJK, two lines", "一二三四五六七八九十", 100, 2, "...", "一二三四五六七八..."},
        {"line breaks count", "A<br>B<br>C", 0, 2, "..", "A\nB.."},
        {"markup in the suffix", "ABCDEFGHIJKL", 100, 1, "<br>", "ABCDEFGHIJ\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BaseLabel* label =
            BaseLabel::createWithTTF(FontUtils::getConfig(20), c.text, engine::TextHAlignment::LEFT, c.width);
        ASSERT_NE(label, nullptr);
        label->setAbbrForLine(c.limit, c.suffix);
        EXPECT_EQ(label->getString(), c.shown);
    }
}
