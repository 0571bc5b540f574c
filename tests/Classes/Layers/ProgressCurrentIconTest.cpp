/*
 * Steps an arrow icon frame by frame and checks its vertical swing around a rest position. Update
 * n puts it at 5 x sin((n - 1) x 6 degrees), so a full swing takes 60 updates. Moving the rest
 * position or changing the height of the swing leaves the phase running on.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "EngineTest.h"
#include "Layers/ProgressCurrentIcon.h"
#include "StoryFixtures.h"
#include "UiFixtures.h"
#include "engine/Scene.h"

using engine::test::runFrames;

namespace {

class ProgressCurrentIconTest : public bnetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Story singletons are dropped before the scene starts and again in TearDown, so no test
        // sees story state left by another.
        bnetest::story::dropStorySingletons();
        scene = bnetest::startUiScene(_package);
        bnetest::writePicture(_package, "story/main/story_next_icon.png", 30, 20);
    }
    void TearDown() override {
        bnetest::story::dropStorySingletons();
        EngineTest::TearDown();
    }
    engine::Scene* scene = nullptr;
};

} // namespace

TEST_F(ProgressCurrentIconTest, TheArrowSwingsFivePointsOnceASecond) {
    ProgressCurrentIcon* arrow = ProgressCurrentIcon::create("story/main/story_next_icon.png", engine::Vec2(100, 200));
    ASSERT_NE(arrow, nullptr);
    EXPECT_EQ(arrow->getAnchorPoint(), engine::Vec2::ANCHOR_BOTTOM_LEFT);
    EXPECT_EQ(arrow->getPosition(), engine::Vec2(100, 200));
    EXPECT_EQ(arrow->getContentSize(), engine::Size(30, 20));
    scene->addChild(arrow);
    arrow->setVisible(false); // it bobs while hidden too

    // The height above the rest position after each of 121 updates: 6 degrees an update.
    float offsets[122] = {};
    // The array has 122 places because slot 0 stays unused and the last update is 121.
    for (int update = 1; update <= 121; ++update) {
        runFrames(1);
        EXPECT_FLOAT_EQ(arrow->getPositionX(), 100);
        offsets[update] = arrow->getPositionY() - 200;
    }
    // Update 1 is still at 0 degrees; update 6 is at 30 degrees, 5 x 0.5 = 2.5; update 16 at 90
    // degrees, the top.
    const struct {
        int update;
        float offset;
    } marks[] = {{1, 0}, {6, 2.5f}, {16, 5}, {31, 0}, {46, -5}, {61, 0}, {76, 5}};
    for (const auto& m : marks) EXPECT_NEAR(offsets[m.update], m.offset, 1e-3) << m.update;
    for (int update = 1; update <= 61; ++update) EXPECT_NEAR(offsets[update + 60], offsets[update], 1e-4) << update;
}

TEST_F(ProgressCurrentIconTest, ANewRestPositionKeepsThePhase) {
    ProgressCurrentIcon* arrow = ProgressCurrentIcon::create("story/main/story_next_icon.png", engine::Vec2(100, 200));
    scene->addChild(arrow);
    runFrames(16); // at the top of the swing
    EXPECT_NEAR(arrow->getPositionY(), 205, 1e-3);
    arrow->setOriginalPosition(engine::Vec2(300, 400));
    runFrames(1);
    EXPECT_FLOAT_EQ(arrow->getPositionX(), 300);
    // The 17th update is at 16 x 6 = 96 degrees, now around the new height.
    EXPECT_NEAR(arrow->getPositionY(), 400 + 5 * std::sin(96 * M_PI / 180), 1e-3);
    runFrames(14);
    // 17 + 14 = 31 updates, 180 degrees: back at rest.
    EXPECT_NEAR(arrow->getPositionY(), 400, 1e-3);

    arrow->setOffset(2.9f);
    runFrames(15);
    // Update 46 is at 270 degrees, the bottom. The drop is 2, not 2.9, so the fraction of the
    // offset is cut off.
    EXPECT_NEAR(arrow->getPositionY(), 398, 1e-3);
}
