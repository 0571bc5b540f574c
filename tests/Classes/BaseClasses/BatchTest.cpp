/*
 * Checks a badge built from a background, a number label and a count picture. The value and the
 * chosen form, number or heart, decide which background is used and which of the other two parts
 * is visible. The fixture gives the pictures different widths, so the tests read the choice from
 * sizes. Further tests call set repeatedly on one badge to see what is carried over, tint it, and
 * run it with its files deleted.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "BaseClasses/Batch.h"
#include "EngineTest.h"
#include "UiFixtures.h"
#include "engine/FileUtils.h"

namespace {

// The backgrounds differ in width, the count pictures too, so the sizes tell them apart.
class BatchTest : public bnetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        bnetest::writeUiPackage(_package);
        bnetest::writePicture(_package, "common/batch/common_batch.png", 30, 30);
        bnetest::writePicture(_package, "common/batch/common_batch_double_digits.png", 44, 30);
        bnetest::writePicture(_package, "common/batch/common_batch_triple_digits.png", 58, 30);
        bnetest::writePicture(_package, "common/batch/common_batch_heart.png", 36, 32);
        // Count picture i is 10 + i wide, so a measured width of 13 means the picture for 3.
        for (int i = 0; i <= 5; ++i)
            bnetest::writePicture(_package, "common/batch/common_batch_number_" + std::to_string(i) + ".png", 10 + i,
                                  12);
    }
};

} // namespace

TEST_F(BatchTest, TheValueChoosesTheBackgroundAndWhatIsShownOnIt) {
    // In the number form values up to 9, negative ones included, take the 30 wide background, 10
    // to 99 the 44 wide one and larger ones the 58 wide one. The text stops at 99, so 1234 shows
    // "99" on the widest background. The heart form keeps one background for 0 to 5.
    const struct {
        int value;
        bool numberForm;
        engine::Size background;
        const char* text; // null: the number is hidden
        float countWidth; // the count picture shown, 0: hidden
    } cases[] = {
        {9, true, {30, 30}, "9", 0},       {10, true, {44, 30}, "10", 0},     {99, true, {44, 30}, "99", 0},
        {100, true, {58, 30}, "99", 0},    {1234, true, {58, 30}, "99", 0},   {0, true, {30, 30}, "0", 0},
        {-3, true, {30, 30}, "-3", 0},     {0, false, {36, 32}, nullptr, 10}, {1, false, {36, 32}, nullptr, 11},
        {2, false, {36, 32}, nullptr, 12}, {3, false, {36, 32}, nullptr, 13}, {4, false, {36, 32}, nullptr, 14},
        {5, false, {36, 32}, nullptr, 15},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.value) + (c.numberForm ? " number" : " heart"));
        Batch* batch = Batch::create(c.value, c.numberForm);
        ASSERT_NE(batch, nullptr);
        EXPECT_EQ(batch->getBackground()->getContentSize(), c.background);
        EXPECT_EQ(batch->getContentSize(), c.background);
        EXPECT_EQ(batch->getLabel()->isVisible(), c.text != nullptr);
        if (c.text) {
            EXPECT_EQ(batch->getLabel()->getString(), c.text);
        }
        EXPECT_EQ(batch->getCountImage()->isVisible(), c.countWidth > 0);
        // Half the background size, so {44, 30} gives (22, 15). The point moves with the
        // background, so a change of value can also move what is shown on it.
        const engine::Vec2 centre(c.background.width / 2, c.background.height / 2);
        if (c.countWidth > 0) {
            EXPECT_EQ(batch->getCountImage()->getContentSize().width, c.countWidth);
            EXPECT_EQ(batch->getCountImage()->getPosition(), centre);
        } else {
            EXPECT_EQ(batch->getLabel()->getPosition(), centre);
        }
        // The background stays centred on the badge's origin.
        EXPECT_EQ(batch->getBackground()->getPosition(), engine::Vec2::ZERO);
        EXPECT_EQ(batch->getLabel()->getTTFConfig().fontFilePath, "fonts/HMXG3.ttf");
        EXPECT_EQ(batch->getLabel()->getTTFConfig().fontSize, 24);
    }
}

TEST_F(BatchTest, MoreThanFiveHeartsKeepTheLastCountAndFormsSwitchBack) {
    // There is no count picture for 6 and a new badge has no earlier one to keep, so the picture
    // stays empty.
    Batch* fresh = Batch::create(6, false);
    EXPECT_EQ(fresh->getCountImage()->getContentSize(), engine::Size(0, 0));
    EXPECT_EQ(fresh->getCountImage()->getTexture(), nullptr);

    Batch* batch = Batch::create(3, false);
    // 6 has no picture here either, but this badge already shows 3, and 10 + 3 = 13 stays.
    batch->set(6, false);
    EXPECT_EQ(batch->getCountImage()->getContentSize().width, 13);
    EXPECT_TRUE(batch->getCountImage()->isVisible());

    batch->set(42, true);
    EXPECT_FALSE(batch->getCountImage()->isVisible());
    EXPECT_TRUE(batch->getLabel()->isVisible());
    EXPECT_EQ(batch->getContentSize(), engine::Size(44, 30));
    batch->set(2, false);
    EXPECT_FALSE(batch->getLabel()->isVisible());
    // Hiding the label does not clear its text, so visibility and not the string tells which form
    // is active.
    EXPECT_EQ(batch->getLabel()->getString(), "42");
    EXPECT_EQ(batch->getCountImage()->getContentSize().width, 12);
}

TEST_F(BatchTest, ColourTintsAllThreeParts) {
    Batch* batch = Batch::create(7, true);
    // In the number form the count picture is hidden, yet it takes the tint too, so a later switch
    // to hearts has the right colour.
    batch->setColor(engine::Color3B::GRAY);
    EXPECT_EQ(batch->getLabel()->getColor(), engine::Color3B::GRAY);
    EXPECT_EQ(batch->getCountImage()->getColor(), engine::Color3B::GRAY);
    EXPECT_EQ(batch->getBackground()->getColor(), engine::Color3B::GRAY);
}

TEST_F(BatchTest, WithoutItsPicturesOrFontTheBadgeStillWorks) {
    std::filesystem::remove_all(_package + "common/batch");
    std::filesystem::remove(_package + "fonts/HMXG3.ttf");
    // SetUp may have left file lookups remembered, so they are dropped after the deletion;
    // otherwise a removed file could still count as present.
    engine::FileUtils::getInstance()->purgeCachedEntries();
    Batch* batch = Batch::create(12, true);
    ASSERT_NE(batch, nullptr);
    EXPECT_EQ(batch->getContentSize(), engine::Size(0, 0));
    EXPECT_EQ(batch->getLabel()->getString(), "12");
    batch->set(3, false);
    // Visibility follows the form even when no picture could be loaded for it.
    EXPECT_TRUE(batch->getCountImage()->isVisible());
    EXPECT_FALSE(batch->getLabel()->isVisible());
}
