/*
 * Checks the two-sided gauge by what it draws: its node tree, its number labels and the widths of
 * its fills. SetUp puts a made-up sprite sheet into the package and one gauge into a running
 * scene, and the tests then drive it through update, either at once or animated. Parts are reached
 * by their index among the frame's children, so the Part enum has to follow the order in which the
 * gauge adds them. The animated test samples the labels while the gauge's scheduled step runs and
 * compares the series of texts.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineTest.h"
#include "Layers/FavorableStatusBar.h"
#include "SheetFixtures.h"
#include "UiFixtures.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"

namespace {

// The frame is 500 x 80: its centre at (250, 40), fill 2 starting at x 247.
const bnetest::SheetFrames kSheet{FavorableStatusBar::SPRITE_SHEET,
                                  {{"gauge_base.png", 500, 80},
                                   {"gauge_bar_love1.png", 189, 20},
                                   {"gauge_bar_love2.png", 189, 20},
                                   {"gauge_ldeco.png", 60, 80},
                                   {"gauge_center.png", 40, 80},
                                   {"gauge_text_love1.png", 60, 20},
                                   {"gauge_text_love2.png", 62, 20}}};

// Children of the frame, in the order they were added.
enum Part : size_t { BAR1, BAR2, DECO, DECO_FLIPPED, CENTER, TEXT1, TEXT2, VALUE1, VALUE2, TOTAL };

class FavorableStatusBarTest : public bnetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        scene = bnetest::startUiScene(_package);
        // The sheet has to be in the package before a gauge is built, as the parts take their
        // frames from it.
        bnetest::writeSpriteSheet(_package, kSheet);
        gauge = FavorableStatusBar::create();
        // A fatal failure here makes gtest skip the test body, so the tests use the gauge without
        // checking it again.
        ASSERT_NE(gauge, nullptr);
        scene->addChild(gauge);
    }

    // Relies on the frame being the gauge's first child and on the parts being direct children of
    // that frame.
    engine::Node* part(Part p) const { return gauge->getChildren().at(0)->getChildren().at(p); }
    std::string dump(std::initializer_list<Part> parts) const {
        std::string out;
        for (Part p : parts) out += bnetest::sheetDump(part(p), {&kSheet});
        return out;
    }
    // The cast is unchecked, so p must be one of the label parts VALUE1, VALUE2 or TOTAL.
    std::string text(Part p) const { return static_cast<engine::Label*>(part(p))->getString(); }
    // Gives one comparable text, for example "12/3 15" for values 12 and 3 with their total.
    std::string shown() const { return text(VALUE1) + "/" + text(VALUE2) + " " + text(TOTAL); }

    // What the gauge shows after each change while the step stays scheduled (at most 2 s),
    // and the simulated time from the update to the last change.
    std::vector<std::string> animate(int target1, int target2, double* seconds) {
        std::vector<std::string> seen;
        const double start = engine::Director::getInstance()->getTotalTime();
        double last = start;
        // The caller must have stored shown() in before by now, because the first change is
        // recognised by differing from it.
        gauge->update(target1, target2, true);
        engine::test::runUntil(
            [&] {
                // Equal texts in a row are taken once, so frames between two steps add nothing to
                // the list.
                if (seen.empty() ? shown() != before : shown() != seen.back()) {
                    seen.push_back(shown());
                    last = engine::Director::getInstance()->getTotalTime();
                }
                // Asked after the sampling above, so the text set by the final step is recorded
                // before the run ends.
                return !gauge->isScheduled(FavorableStatusBar::ANIMATE_KEY);
            },
            2);
        *seconds = last - start;
        return seen;
    }

    engine::Scene* scene = nullptr;
    FavorableStatusBar* gauge = nullptr;
    std::string before;
};

} // namespace

TEST_F(FavorableStatusBarTest, TheFrameCarriesTheFillsDecorationsAndNumbers) {
    gauge->update(0, 0, false);
    EXPECT_EQ(gauge->getContentSize(), engine::Size(500, 80));
    // Fill 1 is placed at 253 and fill 2 at 247, so they share 6 units around the centre at 250. A
    // value of 0 gives a fill of width 0 that is also hidden. Digits are half as wide as their
    // font size: 10 for the values at size 20, 11 for the total at size 22.
    EXPECT_EQ(bnetest::sheetDump(gauge, {&kSheet}),
              "FavorableStatusBar pos=(0,0) size=(500,80) opacity=0 color=(0,0,0)\n"
              "  BaseSprite pos=(0,0) size=(500,80) frame=gauge_base.png\n"
              "    Scale9Sprite pos=(253,25) size=(0,20) hidden frame=gauge_bar_love1.png\n"
              "    Scale9Sprite pos=(247,25) size=(0,20) hidden frame=gauge_bar_love2.png\n"
              "    BaseSprite pos=(250,0) size=(60,80) frame=gauge_ldeco.png\n"
              "    BaseSprite pos=(0,0) size=(60,80) frame=gauge_ldeco.png\n"
              "    BaseSprite pos=(250,0) size=(40,80) frame=gauge_center.png\n"
              "    BaseSprite pos=(120,52) size=(60,20) frame=gauge_text_love1.png\n"
              "    BaseSprite pos=(380,52) size=(62,20) frame=gauge_text_love2.png\n"
              "    BaseLabel pos=(26,40) size=(10,20) text=\"0\" outline=(0,0,0)\n"
              "    BaseLabel pos=(470,40) size=(10,20) text=\"0\" outline=(0,0,0)\n"
              "    BaseLabel pos=(250,40) size=(11,22) text=\"0\"\n");
    // The dump prints the same frame name for both decorations and no flip or anchor, so these are
    // checked by hand.
    EXPECT_FALSE(static_cast<engine::Sprite*>(part(DECO))->isFlippedX());
    EXPECT_TRUE(static_cast<engine::Sprite*>(part(DECO_FLIPPED))->isFlippedX());
    // Fill 1 is anchored at its right end and grows to the left from the middle, fill 2 at its
    // left end and grows to the right.
    EXPECT_EQ(part(BAR1)->getAnchorPoint(), engine::Vec2(1, 0));
    EXPECT_EQ(part(BAR2)->getAnchorPoint(), engine::Vec2(0, 0));
    EXPECT_EQ(part(CENTER)->getAnchorPoint(), engine::Vec2(0.5f, 0));
    EXPECT_EQ(part(VALUE1)->getAnchorPoint(), engine::Vec2(0.5f, 0.5f));
}

TEST_F(FavorableStatusBarTest, ValuesShowAsNumbersOrGoldMaxWithTheirFills) {
    // A full fill is 189 wide and a value takes its hundredth parts: 40 gives 75.6, 99 gives
    // 187.11 and 1 gives 1.89. Values above 100 are cut to 100, so 150 fills no more than 189. The
    // total reads MAX when both sides are full, while 99 and 100 still read 199.
    const struct {
        int value1, value2;
        std::string dump;
    } cases[] = {
        {100, 40,
         "Scale9Sprite pos=(253,25) size=(189,20) frame=gauge_bar_love1.png\n"
         "Scale9Sprite pos=(247,25) size=(75.6,20) frame=gauge_bar_love2.png\n"
         "BaseLabel pos=(26,40) size=(30,20) text=\"MAX\" textColor=(244,192,54) outline=(255,255,255)\n"
         "BaseLabel pos=(470,40) size=(20,20) text=\"40\" outline=(0,0,0)\n"
         "BaseLabel pos=(250,40) size=(33,22) text=\"140\"\n"},
        {150, 150,
         "Scale9Sprite pos=(253,25) size=(189,20) frame=gauge_bar_love1.png\n"
         "Scale9Sprite pos=(247,25) size=(189,20) frame=gauge_bar_love2.png\n"
         "BaseLabel pos=(26,40) size=(30,20) text=\"MAX\" textColor=(244,192,54) outline=(255,255,255)\n"
         "BaseLabel pos=(470,40) size=(30,20) text=\"MAX\" textColor=(244,192,54) outline=(255,255,255)\n"
         "BaseLabel pos=(250,40) size=(33,22) text=\"MAX\"\n"},
        {99, 100,
         "Scale9Sprite pos=(253,25) size=(187.11,20) frame=gauge_bar_love1.png\n"
         "Scale9Sprite pos=(247,25) size=(189,20) frame=gauge_bar_love2.png\n"
         "BaseLabel pos=(26,40) size=(20,20) text=\"99\" outline=(0,0,0)\n"
         "BaseLabel pos=(470,40) size=(30,20) text=\"MAX\" textColor=(244,192,54) outline=(255,255,255)\n"
         "BaseLabel pos=(250,40) size=(33,22) text=\"199\"\n"},
        {1, 0,
         "Scale9Sprite pos=(253,25) size=(1.89,20) frame=gauge_bar_love1.png\n"
         "Scale9Sprite pos=(247,25) size=(0,20) hidden frame=gauge_bar_love2.png\n"
         "BaseLabel pos=(26,40) size=(10,20) text=\"1\" outline=(0,0,0)\n"
         "BaseLabel pos=(470,40) size=(10,20) text=\"0\" outline=(0,0,0)\n"
         "BaseLabel pos=(250,40) size=(11,22) text=\"1\"\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.value1) + ", " + std::to_string(c.value2));
        // Each case on a gauge of its own: the gold, once set, stays.
        gauge->removeFromParent();
        gauge = FavorableStatusBar::create();
        scene->addChild(gauge);
        // Without animation the values must be in place when update returns; no frame is run
        // before the dump, and nothing may be left scheduled.
        gauge->update(c.value1, c.value2, false);
        EXPECT_EQ(dump({BAR1, BAR2, VALUE1, VALUE2, TOTAL}), c.dump);
        EXPECT_FALSE(gauge->isScheduled(FavorableStatusBar::ANIMATE_KEY));
    }
}

TEST_F(FavorableStatusBarTest, AnAnimatedUpdateStepsByOneEveryTwentiethOfASecondUntilBothArrive) {
    double seconds = 0;
    gauge->update(0, 0, false);
    before = shown();
    EXPECT_EQ(animate(3, 0, &seconds), (std::vector<std::string>{"1/0 1", "2/0 2", "3/0 3"}));
    // Three steps of 0.05 s make 0.15 s. A step can be seen only at a frame, hence the tolerance
    // of one frame.
    EXPECT_NEAR(seconds, 0.15, engine::test::kFrame + 1e-6);
    EXPECT_FALSE(gauge->isScheduled(FavorableStatusBar::ANIMATE_KEY));

    // Sets a new start without animation, so the next series counts from 10 and 5 and not from the
    // 3 and 0 reached above.
    gauge->update(10, 5, false);
    before = shown();
    // Value 1 arrives after two steps; the step runs on until value 2 has too.
    EXPECT_EQ(animate(12, 2, &seconds), (std::vector<std::string>{"11/4 15", "12/3 15", "12/2 14"}));
    EXPECT_NEAR(seconds, 0.15, engine::test::kFrame + 1e-6);
    EXPECT_FALSE(gauge->isScheduled(FavorableStatusBar::ANIMATE_KEY));
    // The fill follows the animated value and not just the label: 12 hundredths of 189 is 22.68.
    EXPECT_EQ(part(BAR1)->getContentSize().width, 12.0f / 100 * 189);

    gauge->update(97, 0, false);
    before = shown();
    // The target of 130 is cut to 100, so the step ends after three moves from 97. The value then
    // reads MAX, but the total stays a number since the other side is at 0.
    EXPECT_EQ(animate(130, 0, &seconds), (std::vector<std::string>{"98/0 98", "99/0 99", "MAX/0 100"}));
    EXPECT_FALSE(gauge->isScheduled(FavorableStatusBar::ANIMATE_KEY));
    EXPECT_EQ(part(BAR1)->getContentSize().width, 189);
    // Nothing moves any more.
    engine::test::runFrames(30);
    EXPECT_EQ(shown(), "MAX/0 100");
}
