/*
 * Drives a real switch with injected touches and checks its state, the place of its strip and the
 * events it sends. The fixture puts one switch in a running scene and registers a listener for
 * value changes; each test then moves a finger through the injector and runs frames to let the
 * strip slide. State and events change at the release, while the strip needs frames to arrive, so
 * the tests check the state at once and the strip after running 13 frames.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "EngineTest.h"
#include "ImageFixtures.h"
#include "engine/ControlSwitch.h"
#include "engine/Director.h"
#include "engine/InputInjector.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/Touch.h"

using namespace engine;
using engine::test::runFrames;

namespace {

// A switch whose strip the test can watch, with an optional dead zone for moves (as a switch
// that tells a shaky tap from a slide would have).
class TestSwitch : public ControlSwitch {
public:
    // Exposes the inherited strip, so that its position, thumb and opacity can be read while a
    // finger is down.
    ControlSwitchSprite* strip() const { return _switchSprite; }
    float deadZone = 0;
    std::string journal;

    // The base class decides first. A refused touch leaves the journal empty, which is how a test
    // can tell that a disabled, hidden or missed switch took nothing.
    bool onTouchBegan(Touch* touch, Event* event) override {
        if (!ControlSwitch::onTouchBegan(touch, event)) return false;
        _beganX = locationFromTouch(touch).x;
        journal += "began ";
        return true;
    }
    // The distance is measured from where the touch began, not from the last move. A finger that
    // comes back near its start is therefore filtered again, even after a real slide.
    void onTouchMoved(Touch* touch, Event* event) override {
        if (std::fabs(_beganX - locationFromTouch(touch).x) <= deadZone) return;
        journal += "moved ";
        ControlSwitch::onTouchMoved(touch, event);
    }

private:
    float _beganX = 0;
};

class Listener : public Ref {
public:
    // The state is read from the sender during the call, so the recorded values also show that the
    // switch has changed its state before it sends the event.
    void changed(Ref* sender, Control::EventType event) {
        EXPECT_EQ(event, Control::EventType::VALUE_CHANGED);
        states.push_back(static_cast<ControlSwitch*>(sender)->isOn());
    }
    void other(Ref*, Control::EventType) { ++others; }
    std::vector<bool> states;
    int others = 0;
};

Sprite* solid(float w, float h) { return bnetest::solidSprite(w, h, Color3B::WHITE); }

class ControlSwitchTest : public bnetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        scene = Scene::create();
        // The scene has to run before touches are injected, since the listeners of nodes that do
        // not run are skipped.
        Director::getInstance()->runWithScene(scene);
        sw = makeSwitch();
        sw->addTargetWithActionForControlEvents(&listener, ENGINE_CONTROL_SELECTOR(Listener::changed),
                                                Control::EventType::VALUE_CHANGED);
    }
    // Mask, sides 100 x 40 and a thumb 40 wide: the strip runs from 0 (on) to -80 (off). The
    // switch stands centred at (375, 600): x 325..425 on screen.
    TestSwitch* makeSwitch() {
        // The switch comes back autoreleased; adding it to the scene below is what keeps it alive
        // once frames run.
        auto* made = createAutoreleasedBy<TestSwitch>([](TestSwitch* s) {
            return s->initWithMaskSprite(solid(100, 40), solid(100, 40), solid(100, 40), solid(40, 40),
                                         Label::createWithSystemFont("ON", "Arial", 20),
                                         Label::createWithSystemFont("OFF", "Arial", 20));
        });
        made->setPosition(375, 600);
        scene->addChild(made);
        return made;
    }
    float slider() const { return sw->strip()->getSliderXPosition(); }
    // Finger down at x, moves through xs, lifted at the last one.
    void slide(float x, const std::vector<float>& xs) {
        InputInjector::touchBegan(1, Vec2(x, 600));
        for (float m : xs) InputInjector::touchMoved(1, Vec2(m, 600));
        // The finger lifts where it last was, so the release adds no movement of its own. With no
        // moves it lifts at x, which makes a tap, and back() is not called on an empty vector.
        InputInjector::touchEnded(1, Vec2(xs.empty() ? x : xs.back(), 600));
    }

    Scene* scene = nullptr;
    TestSwitch* sw = nullptr;
    Listener listener;
};

} // namespace

// Follows two taps from on to off and back, with the strip checked halfway and at both ends.
TEST_F(ControlSwitchTest, ATapTogglesAndTheStripSlidesToTheNewSide) {
    EXPECT_TRUE(sw->isOn());
    EXPECT_EQ(sw->getContentSize(), Size(100, 40));
    EXPECT_FLOAT_EQ(sw->strip()->getOffPosition(), -80);
    // The thumb's x is the strip's position plus 100: 100 while on (0 + 100) and 20 once off (-80
    // + 100).
    EXPECT_EQ(sw->strip()->getThumbSprite()->getPosition(), Vec2(100, 20));
    // The lower-left corner of the switch is at (375 - 50, 600 - 20) = (325, 580), which must map
    // to its own origin. The touch is made with new and not autoreleased, so it is released by
    // hand.
    auto* corner = new Touch(9, Vec2(325, 580));
    EXPECT_EQ(sw->locationFromTouch(corner), Vec2(0, 0));
    corner->release();

    InputInjector::touchBegan(1, Vec2(375, 600));
    EXPECT_EQ(sw->strip()->getThumbSprite()->getColor(), Color3B::GRAY);
    InputInjector::touchEnded(1, Vec2(375, 600));
    EXPECT_EQ(sw->strip()->getThumbSprite()->getColor(), Color3B::WHITE);
    EXPECT_FALSE(sw->isOn());
    EXPECT_EQ(listener.states, std::vector<bool>{false});
    runFrames(1); // the slide's first step counts no time
    EXPECT_FLOAT_EQ(slider(), 0);
    // The slide takes 12 counted frames, 0.2 seconds at 60 a second. After 6 of them the strip is
    // halfway, at -40.
    runFrames(6);
    EXPECT_NEAR(slider(), -40, 0.01);
    runFrames(6);
    EXPECT_NEAR(slider(), -80, 0.01);
    EXPECT_NEAR(sw->strip()->getThumbSprite()->getPositionX(), 20, 0.01);

    InputInjector::tap(Vec2(375, 600));
    // One frame that counts no time and 12 that do, enough for a whole slide.
    runFrames(13);
    EXPECT_TRUE(sw->isOn());
    EXPECT_NEAR(slider(), 0, 0.01);
    EXPECT_EQ(listener.states, (std::vector<bool>{false, true}));
}

// While held, the strip stands at the finger's x in the switch less the offset taken at the grab,
// kept between -80 and 0. At the release the finger's half decides, not the strip's: in the fourth
// case the strip is at -45, nearer to off, yet the finger at 50 of 100 turns the switch on.
TEST_F(ControlSwitchTest, ASlideEndsOnTheSideOfTheFinger) {
    struct Case {
        const char* name;
        bool startOn;
        float began;
        std::vector<float> moves;
        float sliderWhileHeld;
        bool endsOn;
    } cases[] = {
        // Grabbed at 85 in the switch with the strip at 0: the strip keeps that offset.
        {"past half to the left turns it off", true, 410, {380, 350}, -60, false},
        {"slid back past half stays on", true, 410, {350, 400}, -10, true},
        {"past half to the right turns it on", false, 340, {400}, -20, true},
        {"the middle counts as the right half", false, 340, {375}, -45, true},
        {"the strip stops at its ends", true, 410, {300}, -80, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without the second argument the strip must jump to its end at once. The third case
        // relies on it: grabbed at 15 with the strip at -80 the offset is 95, so the finger at 75
        // gives 75 - 95 = -20 with no frame run in between.
        sw->setOn(c.startOn);
        // Setting the state from code sends an event too when it changes, so the list is emptied
        // before the slide.
        listener.states.clear();
        InputInjector::touchBegan(1, Vec2(c.began, 600));
        for (float m : c.moves) InputInjector::touchMoved(1, Vec2(m, 600));
        EXPECT_TRUE(sw->hasMoved());
        // For the first case the finger at 350 is at 25 in the switch, and 25 - 85 = -60. In the
        // last one -25 - 85 = -110 is held at -80.
        EXPECT_NEAR(slider(), c.sliderWhileHeld, 0.01);
        InputInjector::touchEnded(1, Vec2(c.moves.back(), 600));
        EXPECT_EQ(sw->isOn(), c.endsOn);
        // One event for a change, none for a slide that leaves the state as it was.
        EXPECT_EQ(listener.states, c.endsOn == c.startOn ? std::vector<bool>{} : std::vector<bool>{c.endsOn});
        runFrames(13);
        EXPECT_NEAR(slider(), c.endsOn ? 0 : -80, 0.01);
    }
}

// Setting the state it already has sends nothing, with or without the slide. Of the three setOn
// calls that follow, just the middle one changes anything.
TEST_F(ControlSwitchTest, ValueChangedGoesOutOncePerChangeToEachTarget) {
    Listener second;
    sw->addTargetWithActionForControlEvents(&second, ENGINE_CONTROL_SELECTOR(Listener::changed),
                                            Control::EventType::VALUE_CHANGED);
    // One registration can cover several event types; each type can later be removed apart from
    // the others.
    sw->addTargetWithActionForControlEvents(&second, ENGINE_CONTROL_SELECTOR(Listener::other),
                                            Control::EventType::TOUCH_DOWN | Control::EventType::VALUE_CHANGED);
    sw->setOn(true);
    sw->setOn(false);
    sw->setOn(false, true);
    EXPECT_EQ(listener.states, std::vector<bool>{false});
    EXPECT_EQ(second.states, std::vector<bool>{false});
    EXPECT_EQ(second.others, 1);

    // A null action matches every action of that target for the given event. Both of the second
    // listener's methods stop hearing value changes, while its TOUCH_DOWN registration stays and
    // still counts below.
    sw->removeTargetWithActionForControlEvents(&second, nullptr, Control::EventType::VALUE_CHANGED);
    sw->setOn(true);
    EXPECT_EQ(listener.states, (std::vector<bool>{false, true}));
    EXPECT_EQ(second.states.size(), 1u);
    EXPECT_EQ(second.others, 1);
    sw->sendActionsForControlEvents(Control::EventType::TOUCH_DOWN);
    EXPECT_EQ(second.others, 2);
    // A null target as well clears the event for all targets, so the first listener hears nothing
    // of the last change.
    sw->removeTargetWithActionForControlEvents(nullptr, nullptr, Control::EventType::VALUE_CHANGED);
    sw->setOn(false);
    EXPECT_EQ(listener.states.size(), 2u);
}

TEST_F(ControlSwitchTest, ADisabledHiddenOrMissedSwitchTakesNoTouchAndACancelChangesNothing) {
    sw->setEnabled(false);
    EXPECT_EQ(sw->strip()->getOpacity(), 128);
    InputInjector::tap(Vec2(375, 600));
    sw->setEnabled(true);
    sw->setVisible(false);
    InputInjector::tap(Vec2(375, 600));
    sw->setVisible(true);
    // The switch begins at x 325, so this tap passes to its left.
    InputInjector::tap(Vec2(300, 600));
    EXPECT_TRUE(sw->isOn());
    EXPECT_TRUE(listener.states.empty());
    EXPECT_EQ(sw->journal, "");

    InputInjector::touchBegan(1, Vec2(410, 600));
    InputInjector::touchMoved(1, Vec2(340, 600));
    // Lifted here the finger would be on the left half and turn the switch off. A cancel drops the
    // slide instead: the state stays, no event goes out and the strip returns to 0.
    InputInjector::touchCancelled(1, Vec2(340, 600));
    EXPECT_TRUE(sw->isOn());
    EXPECT_TRUE(listener.states.empty());
    runFrames(13);
    EXPECT_NEAR(slider(), 0, 0.01);
}

TEST_F(ControlSwitchTest, OverriddenHandlersDecideWhatCountsAsASlide) {
    sw->deadZone = 5;
    // Moves within 5 points never reach the switch's own handler: the release is a tap.
    slide(410, {413, 406});
    EXPECT_EQ(sw->journal, "began ");
    EXPECT_FALSE(sw->hasMoved());
    EXPECT_FALSE(sw->isOn());

    sw->journal.clear();
    // 440 is 30 points from the start and counts as a move; 412 is only 2 away and is filtered.
    // The release still sees the finger at 412, which is 87 in the switch and so on the right
    // half.
    slide(410, {440, 412});
    EXPECT_EQ(sw->journal, "began moved ");
    EXPECT_TRUE(sw->hasMoved());
    EXPECT_TRUE(sw->isOn()); // the finger ended on the right half
}

// A null picture makes create return null and write to the engine's log. The two labels may be
// left out, and a switch made without them also starts on.
TEST_F(ControlSwitchTest, ASwitchNeedsItsFourPictures) {
    LogCapture capture({LogSink::Engine});
    EXPECT_EQ(ControlSwitch::create(solid(100, 40), solid(100, 40), nullptr, solid(40, 40)), nullptr);
    EXPECT_TRUE(capture.contains("ControlSwitch"));
    ControlSwitch* bare = ControlSwitch::create(solid(100, 40), solid(100, 40), solid(100, 40), solid(40, 40));
    ASSERT_NE(bare, nullptr);
    EXPECT_TRUE(bare->isOn());
}
