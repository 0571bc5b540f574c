/*
 * Drags, taps and switches a strip of three tabs and checks where it settles, which tab is
 * selected and which callbacks ran. The whole strip moves: tab n is on screen when the strip's x
 * is -750 times n. Each callback adds a word to a shared log, which is compared as a whole, so an
 * extra, missing or misplaced call fails the test. Tests clear the log after their preparation and
 * run frames before reading a settled position.
 */
#include <gtest/gtest.h>

#include <string>

#include "BaseClasses/TabViewLayer.h"
#include "EngineTest.h"
#include "engine/Director.h"
#include "engine/InputInjector.h"
#include "engine/Scene.h"

using engine::Vec2;
using engine::test::runFrames;

namespace {

class TabViewLayerTest : public bnetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene);
    }
    // Three tabs of the screen's size side by side, with the callbacks logged.
    TabViewLayer* makeTabs() {
        TabViewLayer* tabs = TabViewLayer::create();
        for (int i = 0; i < 3; ++i) {
            engine::Layer* tab = engine::Layer::create();
            tab->setPosition(750.0f * float(i), 0);
            tabs->addTab(tab);
        }
        // The callbacks capture the fixture, so the tabs must not call them after the test has
        // ended.
        tabs->setStartAnimationCallback([this] { log += "start "; });
        tabs->setEndAnimationCallback([this] { log += "end "; });
        tabs->setTouchEndCallback([this] { log += "tap "; });
        scene->addChild(tabs);
        return tabs;
    }
    // A drag from (400, 600) by dx: the first move, `frames` frames, the rest and the release;
    // then the settle.
    static void drag(float dx, int frames) {
        // A fifth of the way comes before the frames and the rest with the release, so `frames`
        // sets the duration. For dx = -250 the finger goes to 350, waits, then jumps to 150.
        engine::InputInjector::touchBegan(0, Vec2(400, 600));
        engine::InputInjector::touchMoved(0, Vec2(400 + dx / 5, 600));
        runFrames(frames);
        engine::InputInjector::touchMoved(0, Vec2(400 + dx, 600));
        engine::InputInjector::touchEnded(0, Vec2(400 + dx, 600));
        runFrames(20);
    }

    engine::Scene* scene = nullptr;
    std::string log;
};

} // namespace

// 250 turns the tab even at 250 a second. 80 needs speed: 800 a second turns it, 160 does not. 50
// is too short even at 1000 a second. Settling back logs nothing, and a drag that could not move
// the strip at all ends as a tap.
TEST_F(TabViewLayerTest, AReleaseSettlesByDistanceAndFlickSpeed) {
    struct Case {
        const char* name;
        int from;
        float dx;
        int frames; // from the first move to the release
        int to;
        const char* log;
    } cases[] = {
        {"250 left at any speed", 0, -250, 60, 1, "end "},
        {"80 left in 0.1 s", 0, -80, 6, 1, "end "},
        {"80 left in 0.5 s settles back", 0, -80, 30, 0, ""},
        {"50 left quickly, under the distance", 0, -50, 3, 0, ""},
        {"80 right in 0.1 s", 1, 80, 6, 0, "end "},
        {"250 left on the last tab does not move it", 2, -250, 30, 2, "tap "},
        {"a drag ending exactly at the last tab settles back", 1, -750, 30, 1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TabViewLayer* tabs = makeTabs();
        tabs->goToTabWithoutAnimation(c.from);
        // Drops whatever the preparation logged, so only the drag is compared.
        log.clear();
        drag(c.dx, c.frames);
        EXPECT_EQ(tabs->getSelectedIndex(), c.to);
        EXPECT_FLOAT_EQ(tabs->getPositionX(), -750.0f * float(c.to));
        EXPECT_EQ(log, c.log);
        tabs->removeFromParent();
    }
}

TEST_F(TabViewLayerTest, ADragStaysWithinTheStripAndATapMovesNothing) {
    TabViewLayer* tabs = makeTabs();
    EXPECT_FLOAT_EQ(tabs->getTabWidth(), 750);
    // The strip can go left by two tab widths, until the third tab fills the screen.
    EXPECT_FLOAT_EQ(tabs->getMinX(), -1500);
    engine::InputInjector::touchBegan(0, Vec2(400, 600));
    engine::InputInjector::touchMoved(0, Vec2(500, 650));
    EXPECT_EQ(tabs->getPosition(), Vec2(0, 0)); // no further right than the first tab, y kept
    // Each move counts from the previous touch, not from where the drag began: 500 to 200 is -300,
    // although the finger is only 200 left of its start. The part of the first move beyond the
    // edge is lost.
    engine::InputInjector::touchMoved(0, Vec2(200, 650));
    EXPECT_EQ(tabs->getPosition(), Vec2(-300, 0));
    // Released 300 to the left, the strip settles on tab 1, which is the index expected at the end
    // of this test.
    engine::InputInjector::touchEnded(0, Vec2(200, 650));
    runFrames(20);

    log.clear();
    engine::InputInjector::tap(Vec2(400, 600));
    EXPECT_EQ(log, "tap ");
    // A tap must not start a settling move, not even one to the place where the strip already is.
    EXPECT_EQ(tabs->getNumberOfRunningActions(), 0u);

    tabs->setIsEnableToScroll(false);
    log.clear();
    drag(-300, 6);
    EXPECT_EQ(tabs->getSelectedIndex(), 1);
    EXPECT_EQ(log, "tap "); // not scrollable: every touch is a tap
}

TEST_F(TabViewLayerTest, GoingToATabAnimatesItAndRefusesTouchesMeanwhile) {
    TabViewLayer* tabs = makeTabs();
    // Both calls are refused before the start callback, so the log stays empty.
    tabs->goToTab(0, 0.5f); // shown already
    tabs->goToTab(3, 0.5f); // no such tab
    EXPECT_EQ(log, "");

    tabs->goToTab(2, 0.5f);
    EXPECT_EQ(log, "start ");
    // The new index holds from the call on, while the strip is still moving.
    EXPECT_EQ(tabs->getSelectedIndex(), 2);
    runFrames(10);
    // Touches are refused while it moves: this drag neither moves the strip nor is a tap.
    engine::InputInjector::touchBegan(0, Vec2(400, 600));
    engine::InputInjector::touchMoved(0, Vec2(700, 600));
    engine::InputInjector::touchEnded(0, Vec2(700, 600));
    tabs->goToTab(1, 0.5f); // animating: refused
    // 35 frames in all, about 0.58 s, which is past the 0.5 s of the move. Position -1500 shows
    // that neither the drag nor the second switch changed its goal.
    runFrames(25);
    EXPECT_FLOAT_EQ(tabs->getPositionX(), -1500);
    EXPECT_EQ(log, "start end ");

    tabs->goToTabWithoutAnimation(0);
    EXPECT_EQ(tabs->getPosition(), Vec2(0, 0));
    EXPECT_EQ(tabs->getSelectedIndex(), 0);
    // The direct jump runs neither the start nor the end callback.
    EXPECT_EQ(log, "start end ");
}

TEST_F(TabViewLayerTest, ACancelledDragSettlesBack) {
    TabViewLayer* tabs = makeTabs();
    engine::InputInjector::touchBegan(0, Vec2(400, 600));
    engine::InputInjector::touchMoved(0, Vec2(100, 600));
    // Lifting the finger after 300 would have changed the tab. A cancelled touch discards the drag
    // whatever its length, and it is no tap either.
    engine::InputInjector::touchCancelled(0, Vec2(100, 600));
    runFrames(20);
    EXPECT_EQ(tabs->getPosition(), Vec2(0, 0));
    EXPECT_EQ(tabs->getSelectedIndex(), 0);
    EXPECT_EQ(log, "");
}

TEST_F(TabViewLayerTest, AWrappedSceneHoldsATabView) {
    engine::Scene* wrapped = TabViewLayer::wrapInScene();
    ASSERT_EQ(wrapped->getChildrenCount(), 1u);
    // The cast gives null if the only child is of another type.
    EXPECT_NE(dynamic_cast<TabViewLayer*>(wrapped->getChildren()[0]), nullptr);
}
