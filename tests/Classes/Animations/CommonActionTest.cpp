/*
 * Checks the actions built by CommonAction by sampling a sprite's position, opacity, scale or
 * rotation at chosen moments. The fixture puts the sprite in a running scene; run starts an action
 * and sets the frame count to zero, and after and expectAt then move to a time measured from that
 * start. Time advances in frames of a sixtieth of a second, so samples such as 0.2833 name a
 * frame, here the 17th. Within one run the sample times must not decrease.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Animations/CommonAction.h"
#include "EngineTest.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"

using engine::Vec2;
using engine::test::runFrames;

namespace {

// A sprite in a running scene; run() starts an action on it, and after(t) leaves the clock t
// seconds into the action (its first frame counts no time).
class CommonActionTest : public bnetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene);
        node = engine::Sprite::create();
        scene->addChild(node);
    }
    // The one frame run here is the action's first, which counts no time, so frame 0 is the
    // action's own start.
    void run(engine::ActionInterval* action) {
        node->runAction(action);
        runFrames(1);
        frames = 0;
    }
    // The time is absolute, not a step: after(0.3) following after(0.15) runs 18 - 9 = 9 more
    // frames. Rounding absorbs decimals such as 1.1833, which is frame 71.
    void after(double seconds) {
        int target = int(std::lround(seconds * 60));
        runFrames(target - frames);
        frames = target;
    }
    void expectAt(double seconds, Vec2 expected, const char* what, float tolerance = 0.01f) {
        after(seconds);
        EXPECT_NEAR(node->getPosition().x, expected.x, tolerance) << what << " at " << seconds;
        EXPECT_NEAR(node->getPosition().y, expected.y, tolerance) << what << " at " << seconds;
    }
    engine::Scene* scene = nullptr;
    engine::Sprite* node = nullptr;
    int frames = 0;
};

} // namespace

TEST_F(CommonActionTest, TheRecoveryTicketHopsInFromTheLeftThenCallsBack) {
    int calls = 0;
    // A position far from the flight, so the next check shows that the action sets its own start:
    // x = 0 and 50 below the target's y.
    node->setPosition(Vec2(999, 999));
    run(CommonAction::animationRecoveryTicket(
        Vec2(400, 600), [&] { ++calls; }, 12.5f));
    EXPECT_EQ(node->getPosition(), Vec2(0, 550));
    // Half-way through the first hop: the curve of its control points.
    expectAt(0.15, Vec2(62.5f, 559.375f), "first hop");
    expectAt(0.3, Vec2(200, 550), "first end");
    expectAt(0.6, Vec2(400, 550), "second end");
    expectAt(0.75, Vec2(437.5f, 565.625f), "third hop");
    expectAt(0.9, Vec2(400, 600), "landed");
    // Frames 71 and 72 enclose the callback, which comes 0.3 s after the landing. The check at 2 s
    // shows that it is not repeated.
    after(1.1833);
    EXPECT_EQ(calls, 0);
    after(1.2);
    EXPECT_EQ(calls, 1);
    after(2);
    EXPECT_EQ(calls, 1);
}

TEST_F(CommonActionTest, TheDressFlightsEndOnBothSidesOfTheCentre) {
    for (float areaX : {30.0f, 999.0f}) { // the area's x origin does not enter
        const engine::Rect area(areaX, 200, 600, 1000);
        // Counts the callbacks of both flights in this pass, so dress 1 brings it to 1 and dress 2
        // to 2.
        int calls = 0;
        node->stopAllActions();
        run(CommonAction::animationCompleteDress1(Vec2(50, 100), area, [&] { ++calls; }));
        EXPECT_EQ(node->getPosition(), Vec2(50, 100));
        expectAt(0.3, Vec2(100, 300), "dress 1 first hop");
        // Half-way, a cubic curve weighs its four points 1/8, 3/8, 3/8 and 1/8. For the last hop x
        // is (300 + 350) / 8 + 3 * (300 + 240) / 8 = 283.75, and y is (800 + 1000) / 8 + 3 * (800
        // + 900) / 8 = 862.5.
        expectAt(0.6, Vec2(300, 800), "dress 1 second hop");
        // The last hop's second control point: (2w / 5, y + 3.5 h / 5) = (240, 900).
        expectAt(0.75, Vec2(283.75f, 862.5f), "dress 1 last hop");
        expectAt(0.9, Vec2(350, 1000), "dress 1 end");
        // Frame 55, one past the landing at frame 54.
        after(0.9167);
        EXPECT_EQ(calls, 1);

        node->stopAllActions();
        // Marks the node so that the wait is visible: it stays at (1, 1) through frame 17 and is
        // at (350, 300) on frame 18. The (5000, 5000) passed below shows up in none of the sampled
        // positions.
        node->setPosition(Vec2(1, 1));
        run(CommonAction::animationCompleteDress2(Vec2(5000, 5000), area, [&] { ++calls; }));
        expectAt(0.2833, Vec2(1, 1), "dress 2 waits");
        expectAt(0.3, Vec2(350, 300), "dress 2 start");
        expectAt(0.6, Vec2(300, 800), "dress 2 first hop");
        // Controls (300, 800) and (3w / 5, y + 3.5 h / 5) = (360, 900).
        expectAt(0.75, Vec2(316.25f, 862.5f), "dress 2 last hop");
        expectAt(0.9, Vec2(250, 1000), "dress 2 end");
        EXPECT_EQ(calls, 2);
    }
}

TEST_F(CommonActionTest, AnEmptyCallbackEndsTheFlightQuietly) {
    // The callback is null, so the check is that the action still reaches its target and finishes.
    run(CommonAction::animationRecoveryTicket(Vec2(100, 100), nullptr, 0));
    after(2);
    EXPECT_EQ(node->getPosition(), Vec2(100, 100));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(CommonActionTest, TheMailIconOpensAndClosesEvery1Point3Seconds) {
    node->setOpacity(0);
    // A cycle lasts 1.3 s: opaque after 0.2, held until 1.0, then closing for 0.3. At 1.2833, 17
    // of the 18 closing frames are done, so the opacity is 255 - 245 * 17 / 18, about 23, and the
    // scale is 1 / 18.
    run(CommonAction::animationMail(0.2f, 0.3f, 1.0f));
    const struct {
        double at;
        int opacity;
        float scaleY;
    } samples[] = {
        {0.1, 128, 1},                     // fading in
        {0.2, 255, 1},                     // in
        {1.0, 255, 1},                     // held
        {1.15, 132, 0.5f},                 // fading to 10 while flattening
        {1.2833, 23, 0.05f},               // nearly closed
        {1.3, 10, 1},                      // snapped back, faded
        {1.4, 132, 1},                     // the next cycle fades in again
        {1.5, 255, 1},       {2.6, 10, 1}, // the end of the second cycle
    };
    for (const auto& s : samples) {
        after(s.at);
        // Opacity is compared as a whole number, so a difference of 2 allows for rounding.
        EXPECT_NEAR(node->getOpacity(), s.opacity, 2) << s.at;
        EXPECT_NEAR(node->getScaleY(), s.scaleY, 0.02) << s.at;
        EXPECT_EQ(node->getScaleX(), 1) << s.at;
    }
    // Still running after two full cycles, since the action repeats.
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
}

TEST_F(CommonActionTest, ThePresentSwingsBackToItsAngleEveryCycle) {
    node->setRotation(5);
    // Swings 10 degrees to each side of the starting 5 in steps of 0.1 s (15, 5, -5, 5), then
    // rests for 1 s. The cycle is 1.4 s, so 1.5 is the first peak of the second cycle and 2.8 its
    // end.
    run(CommonAction::animationPresent(0.1f, 10, 1.0f));
    const std::pair<double, float> samples[] = {{0.1, 15}, {0.2, 5},  {0.3, -5}, {0.4, 5},
                                                {1.4, 5},  {1.5, 15}, {2.8, 5}};
    for (auto [at, angle] : samples) {
        after(at);
        EXPECT_NEAR(node->getRotation(), angle, 0.01) << at;
    }
}

TEST_F(CommonActionTest, RankingMovesWaitThenMove) {
    node->setPosition(Vec2(0, 0));
    // The stages add up to 0.5 + 0.5 + 1.0 + 0.25 = 2.25 s, and the second target is absolute, not
    // an offset from the first.
    run(CommonAction::animationRanking(0.5f, 0.5f, Vec2(100, 0), 1.0f, 0.25f, Vec2(100, 50)));
    expectAt(0.5, Vec2(0, 0), "first wait");
    expectAt(0.75, Vec2(50, 0), "first move");
    expectAt(1.0, Vec2(100, 0), "first target");
    expectAt(2.0, Vec2(100, 0), "second wait");
    expectAt(2.25, Vec2(100, 50), "second target");
}

TEST_F(CommonActionTest, TheButtonBlinksForever) {
    node->setOpacity(0);
    run(CommonAction::animationBlinkingButton(0.5f, 1.0f, 0.5f));
    // One cycle is 0.5 in, 1.0 held and 0.5 out, 2 s in all. 20.5 is therefore 0.5 s into the
    // eleventh cycle and would reveal drift.
    const std::pair<double, int> samples[] = {{0.5, 255}, {1.5, 255}, {1.75, 128}, {2.0, 0}, {2.5, 255}, {20.5, 255}};
    for (auto [at, opacity] : samples) {
        after(at);
        EXPECT_NEAR(node->getOpacity(), opacity, 2) << at;
    }
}

TEST_F(CommonActionTest, SlideInFromTheRightComesBackElastically) {
    node->setPosition(Vec2(10, 20));
    // The jump is 750 to the right, from x = 10 to 760, and the middle of the way back is (760 +
    // 10) / 2 = 385.
    run(CommonAction::slideInFromRight(0.5f));
    expectAt(0.2833, Vec2(10, 20), "waits");
    // The elastic start wobbles a little around its first point.
    expectAt(0.3, Vec2(760, 20), "jumped out", 1);
    // An elastic ease in and out over 0.6 s: half-way it is at the middle of the way.
    expectAt(0.6, Vec2(385, 20), "half-way");
    expectAt(0.9, Vec2(10, 20), "back");
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(CommonActionTest, FadeInNodeFadesTheWholeTreeBreadthFirst) {
    auto* child1 = engine::Sprite::create();
    auto* child2 = engine::Sprite::create();
    auto* grandchild = engine::Sprite::create();
    child1->addChild(grandchild);
    node->addChild(child1);
    node->addChild(child2);
    CommonAction::fadeInNode(node, 1.0f);
    // Added after the call, this child must stay untouched: the tree is walked once, when
    // fadeInNode is called.
    auto* late = engine::Sprite::create();
    node->addChild(late);
    for (engine::Node* faded : std::vector<engine::Node*>{node, child1, child2, grandchild}) {
        // No frame has run yet, so the opacity of 50 is set by the call itself and not by the
        // action.
        EXPECT_EQ(faded->getOpacity(), 50);
        EXPECT_EQ(faded->getNumberOfRunningActions(), 1u);
    }
    EXPECT_EQ(late->getOpacity(), 255);
    EXPECT_EQ(late->getNumberOfRunningActions(), 0u);
    // Does the work of run, which is not used here: it spends the first frame, and frames is still
    // 0. Half-way from 50 to 255 is then 152.5.
    runFrames(1);
    after(0.5);
    EXPECT_NEAR(grandchild->getOpacity(), 152, 2);
    after(1.0);
    for (engine::Node* faded : std::vector<engine::Node*>{node, child1, child2, grandchild})
        EXPECT_EQ(faded->getOpacity(), 255);
}
