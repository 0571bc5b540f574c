/*
 * Drives a RadioMenu of three items with injected touches and checks which item is chosen, which
 * items show pressed and which callbacks ran. The fixture puts the menu in a running scene first,
 * since touches are aimed at the items' world positions. A press changes only what shows; lifting
 * the finger settles the choice and may activate an item, whose callback adds its name to a shared
 * log. Tests that start from an existing choice make it with a tap that also empties the log, so
 * the log then holds later activations alone.
 */
#include <gtest/gtest.h>

#include <string>

#include "BaseClasses/RadioMenu.h"
#include "EngineTest.h"
#include "engine/Director.h"
#include "engine/InputInjector.h"
#include "engine/Scene.h"

using engine::Vec2;

namespace {

class RadioMenuTest : public bnetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene);
        // Three items of 100 x 100 in a row across the middle of the screen.
        a = item("A", -200);
        b = item("B", 0);
        c = item("C", 200);
        // The null pointer ends the variable argument list and has to stay last.
        menu = RadioMenu::create(a, b, c, nullptr);
        scene->addChild(menu);
    }
    engine::MenuItem* item(const std::string& name, float x) {
        // The callback appends the name and a space, so two activations of A would read "A A " and
        // a repeated call cannot go unnoticed.
        engine::MenuItem* item = engine::MenuItem::create([this, name](engine::Ref*) { log += name + " "; });
        item->setContentSize(engine::Size(100, 100));
        item->setPosition(x, 0);
        return item;
    }
    // Where an item stands on screen.
    static Vec2 at(engine::MenuItem* item) { return item->getParent()->convertToWorldSpace(item->getPosition()); }
    // Which items show pressed, in order.
    std::string pressed() const {
        std::string out;
        for (engine::MenuItem* i : {a, b, c}) out += i->isSelected() ? "1" : "0";
        return out;
    }
    // The tap activates the item too, so its log entry is dropped here to keep it out of the later
    // checks.
    void choose(engine::MenuItem* i) {
        engine::InputInjector::tap(at(i));
        log.clear();
    }

    engine::Scene* scene = nullptr;
    RadioMenu* menu = nullptr;
    engine::MenuItem *a = nullptr, *b = nullptr, *c = nullptr;
    std::string log;
    const Vec2 nowhere{375, 1000};
};

} // namespace

TEST_F(RadioMenuTest, LiftingTheFingerOnAnItemChoosesAndActivatesIt) {
    // Holds if the menu refuses the touch or if it takes it without pressing an item.
    EXPECT_FALSE(engine::InputInjector::touchBegan(0, nowhere) && menu->getPressedItem());
    engine::InputInjector::touchEnded(0, nowhere);
    EXPECT_EQ(menu->getState(), engine::Menu::State::WAITING);

    engine::InputInjector::touchBegan(0, at(a));
    EXPECT_EQ(pressed(), "100");
    engine::InputInjector::touchEnded(0, at(a));
    EXPECT_EQ(menu->getSelectedItem(), a);
    EXPECT_EQ(pressed(), "100"); // the choice shows pressed
    EXPECT_EQ(log, "A ");
}

TEST_F(RadioMenuTest, PressingAnotherItemReleasesTheChoiceUntilTheFingerDecides) {
    struct Case {
        const char* name;
        engine::MenuItem* press;
        Vec2 moveTo, liftAt;
        const char* whilePressed; // after the move
        engine::MenuItem* chosen;
        const char* after;
        const char* log;
    };
    // In the first row A is chosen and B pressed, which shows "010"; moving onto A shows "100",
    // and lifting there activates A. Sliding onto nothing keeps the last item pressed, and lifting
    // there still activates it. Lifting over a different item without a move activates nothing and
    // brings the choice back to A.
    const Case cases[] = {
        {"B, then back onto A", b, at(a), at(a), "100", a, "100", "A "},
        {"A, slid off onto nothing", a, nowhere, nowhere, "100", a, "100", "A "},
        {"B, slid off onto nothing", b, nowhere, nowhere, "010", b, "010", "B "},
        {"B, lifted over C without a move", b, at(b), at(c), "010", a, "100", ""},
        {"A, lifted over B without a move", a, at(a), at(b), "100", a, "100", ""},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        choose(a);
        engine::InputInjector::touchBegan(0, at(k.press));
        engine::InputInjector::touchMoved(0, k.moveTo);
        EXPECT_EQ(pressed(), k.whilePressed);
        engine::InputInjector::touchEnded(0, k.liftAt);
        EXPECT_EQ(menu->getSelectedItem(), k.chosen);
        EXPECT_EQ(pressed(), k.after);
        EXPECT_EQ(log, k.log);
        EXPECT_EQ(menu->getPressedItem(), nullptr);
    }
}

TEST_F(RadioMenuTest, ACancelledTouchKeepsTheChoice) {
    choose(a);
    engine::InputInjector::touchBegan(0, at(b));
    EXPECT_EQ(pressed(), "010");
    engine::InputInjector::touchCancelled(0, at(b));
    EXPECT_EQ(pressed(), "100");
    EXPECT_EQ(menu->getSelectedItem(), a);
    EXPECT_EQ(log, "");
    EXPECT_EQ(menu->getState(), engine::Menu::State::WAITING);
}

TEST_F(RadioMenuTest, TheChoiceCanBeSetWithoutChangingWhatShows) {
    choose(a);
    // Only the recorded choice moves to C; A goes on showing pressed.
    menu->setSelectedItem_(c);
    EXPECT_EQ(menu->getSelectedItem(), c);
    EXPECT_EQ(pressed(), "100");
    // The next press releases the new choice, not the old one.
    engine::InputInjector::touchBegan(0, at(b));
    // The press releases C, which was not showing, so A stays lit beside the newly pressed B.
    EXPECT_EQ(pressed(), "110");
    engine::InputInjector::touchEnded(0, at(b));
    EXPECT_EQ(menu->getSelectedItem(), b);

    RadioMenu* single = RadioMenu::createWithItem(engine::MenuItem::create());
    ASSERT_NE(single, nullptr);
    EXPECT_EQ(single->getChildrenCount(), 1u);
}
