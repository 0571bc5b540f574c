#include <gtest/gtest.h>

#include <vector>

#include "BaseClasses/CustomControlSwitch.h"
#include "EngineTest.h"
#include "ImageFixtures.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListener.h"
#include "engine/InputInjector.h"
#include "engine/Label.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"

using engine::InputInjector;
using engine::Vec2;

namespace {

// Lets the test watch the strip.
class WatchedSwitch : public CustomControlSwitch {
public:
    float slider() const { return _switchSprite->getSliderXPosition(); }
};

engine::Sprite* solid(float w, float h) { return bnetest::solidSprite(w, h, engine::Color3B::WHITE); }

class CustomControlSwitchTest : public bnetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene);
        // Mask and sides 100 x 40, thumb 40: centred at (375, 600), its own x 0 is 325 on screen.
        sw = engine::createAutoreleasedBy<WatchedSwitch>([](WatchedSwitch* s) {
            return s->initWithMaskSprite(solid(100, 40), solid(100, 40), solid(100, 40), solid(40, 40),
                                         engine::Label::createWithSystemFont("ON", "Arial", 20),
                                         engine::Label::createWithSystemFont("OFF", "Arial", 20));
        });
        sw->setPosition(375, 600);
        scene->addChild(sw);
    }
    static Vec2 at(float x) { return Vec2(325 + x, 600); }

    engine::Scene* scene = nullptr;
    WatchedSwitch* sw = nullptr;
};

} // namespace

TEST_F(CustomControlSwitchTest, MovesWithinFiveWholePointsAreIgnored) {
    struct Case {
        float to;
        bool passed;
    };
    const Case cases[] = {{45.9f, false}, {46, true}, {34.1f, false}, {34, true}, {40, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.to);
        sw->setOn(true);
        InputInjector::touchBegan(1, at(40));
        InputInjector::touchMoved(1, at(c.to));
        EXPECT_EQ(sw->hasMoved(), c.passed);
        InputInjector::touchCancelled(1, at(c.to));
    }
}

TEST_F(CustomControlSwitchTest, EachMoveIsMeasuredFromWhereTheTouchBegan) {
    InputInjector::touchBegan(1, at(40));
    InputInjector::touchMoved(1, at(60));
    ASSERT_TRUE(sw->hasMoved());
    EXPECT_FLOAT_EQ(sw->slider(), 0); // the strip is at its "on" end and cannot go further right
    InputInjector::touchMoved(1, at(10));
    EXPECT_FLOAT_EQ(sw->slider(), -30);
    // Back within the zone: ignored, the strip stays where the last passed move left it.
    InputInjector::touchMoved(1, at(42));
    EXPECT_FLOAT_EQ(sw->slider(), -30);
    InputInjector::touchEnded(1, at(42));
    // A slide: the switch goes to the side of the finger (left half: off).
    EXPECT_FALSE(sw->isOn());
}

TEST_F(CustomControlSwitchTest, AShakyTapStillToggles) {
    ASSERT_TRUE(sw->isOn());
    InputInjector::touchBegan(1, at(70));
    InputInjector::touchMoved(1, at(73));
    InputInjector::touchMoved(1, at(66));
    InputInjector::touchEnded(1, at(66));
    EXPECT_FALSE(sw->hasMoved());
    EXPECT_FALSE(sw->isOn());
}

TEST_F(CustomControlSwitchTest, ARefusedTouchRecordsNothing) {
    auto* below = engine::EventListenerTouchOneByOne::create();
    int belowTouches = 0;
    below->onTouchBegan = [&](engine::Touch*, engine::Event*) { return ++belowTouches, true; };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(below, 1);

    // Began at 40, then a refused touch at 90 while disabled: the next touch starts afresh.
    InputInjector::touchBegan(1, at(40));
    InputInjector::touchCancelled(1, at(40));
    sw->setEnabled(false);
    InputInjector::touchBegan(2, at(90));
    InputInjector::touchEnded(2, at(90));
    InputInjector::tap(Vec2(100, 100));
    EXPECT_EQ(belowTouches, 2);
    sw->setEnabled(true);
    InputInjector::touchBegan(1, at(50));
    InputInjector::touchMoved(1, at(55.5f));
    EXPECT_FALSE(sw->hasMoved());
    InputInjector::touchCancelled(1, at(55.5f));
    EXPECT_TRUE(sw->isOn());
}

TEST_F(CustomControlSwitchTest, CreateMakesAnEngineSwitchFromItsSixParts) {
    CustomControlSwitch* made =
        CustomControlSwitch::create(solid(100, 40), solid(100, 40), solid(100, 40), solid(40, 40), nullptr, nullptr);
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->isOn());
    EXPECT_EQ(made->getContentSize(), engine::Size(100, 40));
    EXPECT_EQ(CustomControlSwitch::create(nullptr, solid(100, 40), solid(100, 40), solid(40, 40), nullptr, nullptr),
              nullptr);
}
