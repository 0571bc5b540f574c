// The tutorial's bouncing arrow: its picture, anchor and rotation per direction, and the bounce
// that way and back, counted, endless or none.

#include <gtest/gtest.h>

#include "EngineTest.h"
#include "Layers/Tutorial/TutorialArrow.h"
#include "UiFixtures.h"
#include "engine/Scene.h"

using engine::Vec2;
using engine::test::runFrames;

namespace {

class TutorialArrowTest : public bnetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        bnetest::writePicture(_package, TutorialArrow::RESOURCE_DIR_ARROW_IMAGE, 40, 60);
        _scene = bnetest::startUiScene(_package);
    }
    TutorialArrow* arrowAt(TutorialArrow::ArrowDirection direction, const Vec2& position) {
        TutorialArrow* arrow = TutorialArrow::createWithDirection(direction);
        EXPECT_NE(arrow, nullptr);
        arrow->setPosition(position);
        _scene->addChild(arrow);
        return arrow;
    }
    // Frames of a quarter second (the length of one move).
    static void quarters(int n) { runFrames(15 * n); }

    engine::Scene* _scene = nullptr;
};

} // namespace

TEST_F(TutorialArrowTest, EachDirectionTurnsTheArrowAndBouncesThatWayAndBack) {
    const struct {
        TutorialArrow::ArrowDirection direction;
        float rotation;
        Vec2 firstMove;
    } cases[] = {
        {TutorialArrow::ARROW_UP, 0, Vec2(0, 50)},
        {TutorialArrow::ARROW_DOWN, 180, Vec2(0, -50)},
        {TutorialArrow::ARROW_RIGHT, 90, Vec2(50, 0)},
        {TutorialArrow::ARROW_LEFT, -90, Vec2(-50, 0)},
    };
    const Vec2 start(300, 600);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.direction);
        TutorialArrow* arrow = arrowAt(c.direction, start);
        EXPECT_EQ(arrow->getRotation(), c.rotation);
        EXPECT_EQ(arrow->getAnchorPoint(), Vec2::ANCHOR_MIDDLE_BOTTOM);
        EXPECT_EQ(arrow->getContentSize(), engine::Size(40, 60)) << "the arrow picture is shown";

        arrow->bounding(2);
        runFrames(1);
        quarters(1);
        EXPECT_NEAR(arrow->getPositionX(), start.x + c.firstMove.x, 0.01);
        EXPECT_NEAR(arrow->getPositionY(), start.y + c.firstMove.y, 0.01);
        quarters(1);
        EXPECT_NEAR(arrow->getPositionX(), start.x, 0.01);
        EXPECT_NEAR(arrow->getPositionY(), start.y, 0.01);
        EXPECT_EQ(arrow->getNumberOfRunningActions(), 1u) << "the second bounce";
        quarters(2);
        EXPECT_EQ(arrow->getNumberOfRunningActions(), 0u) << "two bounces, then rest";
        EXPECT_EQ(arrow->getPosition(), start);
        arrow->removeFromParent();
    }
}

TEST_F(TutorialArrowTest, BoundTimesZeroBouncesNotAndMinusOneUntilStopped) {
    TutorialArrow* still = arrowAt(TutorialArrow::ARROW_UP, Vec2(100, 100));
    EXPECT_EQ(still->getBoundTimes(), 0);
    still->bounding();
    runFrames(2);
    EXPECT_EQ(still->getNumberOfRunningActions(), 0u);

    TutorialArrow* endless = arrowAt(TutorialArrow::ARROW_LEFT, Vec2(100, 100));
    endless->setBoundTimes(-1);
    endless->bounding();
    runFrames(1);
    quarters(41);
    EXPECT_EQ(endless->getNumberOfRunningActions(), 1u);
    EXPECT_NEAR(endless->getPositionX(), 50, 0.01) << "after an odd number of moves it is out";
    endless->stopAllActions();
    quarters(2);
    EXPECT_NEAR(endless->getPositionX(), 50, 0.01);
}

TEST_F(TutorialArrowTest, ADirectionOutsideTheFourKeepsItsRotationAndDoesNotBounce) {
    TutorialArrow* arrow = TutorialArrow::createWithDirection(static_cast<TutorialArrow::ArrowDirection>(7));
    ASSERT_NE(arrow, nullptr);
    EXPECT_EQ(arrow->getRotation(), 0);
    arrow->setRotation(30);
    arrow->setupArrowSprite();
    EXPECT_EQ(arrow->getRotation(), 30);
    arrow->bounding(3);
    EXPECT_EQ(arrow->getNumberOfRunningActions(), 0u);
}
