/*
 * Drives menus with injected touches and checks which item shows as selected, which callback runs
 * and what falls through to the listener below. The menu claims a touch that starts on an item,
 * moves change the selection, and the lift activates the item under the finger. The fixture puts a
 * menu with items A and B in a running scene. Item callbacks and the listener append to one shared
 * log, so its text gives the order of events. JournalMenu replaces the four touch handlers to show
 * that they can be overridden.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineTest.h"
#include "ImageFixtures.h"
#include "UiFixtures.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/InputInjector.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/Texture2D.h"

using namespace engine;
using engine::test::runFrames;

namespace {

// The menu's origin is the screen's centre: item A (100 x 50) is centred there, item B 100
// points higher.
const Vec2 kOnA(375, 667), kOnB(375, 767), kOnNothing(375, 900);

class MenuTest : public bnetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        scene = Scene::create();
        Director::getInstance()->runWithScene(scene);
        // Below everything: hears the touches nothing above claimed.
        auto* backstop = EventListenerTouchOneByOne::create();
        // Only the start of a touch is logged, so a tap that no menu claims adds a single "below
        // ".
        backstop->onTouchBegan = [this](Touch*, Event*) {
            log += "below ";
            return true;
        };
        // The fixed priority ties the listener to no node, so it still hears touches while the
        // scene is hidden.
        Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(backstop, 1);
        a = item("A");
        b = item("B");
        b->setPosition(0, 100);
        menu = Menu::create(a, b, nullptr);
        scene->addChild(menu);
    }
    MenuItemSprite* item(const std::string& name) {
        // The callback takes its own copy of name, because it runs long after this function has
        // returned.
        auto* item = MenuItemSprite::create(
            bnetest::solidSprite(100, 50, Color3B::RED), bnetest::solidSprite(100, 50, Color3B::BLUE),
            bnetest::solidSprite(100, 50, Color3B::GREEN), [this, name](Ref*) { log += name + " "; });
        item->setName(name);
        return item;
    }
    // Which image shows: n(ormal), s(elected) or d(isabled).
    static std::string showing(MenuItemSprite* item) {
        std::string out;
        if (item->getNormalImage()->isVisible()) out += "n";
        if (item->getSelectedImage()->isVisible()) out += "s";
        if (item->getDisabledImage()->isVisible()) out += "d";
        return out;
    }

    Scene* scene = nullptr;
    Menu* menu = nullptr;
    MenuItemSprite *a = nullptr, *b = nullptr;
    std::string log;
};

} // namespace

TEST_F(MenuTest, TheItemUnderTheLiftedFingerIsActivated) {
    EXPECT_EQ(menu->getPosition(), Vec2(375, 667));
    EXPECT_EQ(a->getContentSize(), Size(100, 50));
    EXPECT_EQ(showing(a), "n");

    InputInjector::touchBegan(1, kOnA);
    EXPECT_EQ(menu->getState(), Menu::State::TRACKING_TOUCH);
    EXPECT_TRUE(a->isSelected());
    EXPECT_EQ(showing(a), "s");
    // A second finger is not taken while one is tracked.
    InputInjector::touchBegan(2, kOnB);
    // The second finger came down on B and still went to the listener below. A is not in the log
    // yet because its callback waits for the lift.
    EXPECT_EQ(log, "below ");
    InputInjector::touchEnded(2, kOnB);

    InputInjector::touchEnded(1, kOnA);
    EXPECT_EQ(log, "below A ");
    EXPECT_FALSE(a->isSelected());
    EXPECT_EQ(showing(a), "n");
    EXPECT_EQ(menu->getState(), Menu::State::WAITING);
    EXPECT_EQ(menu->getSelectedItem(), a); // the slot keeps it until the next touch

    log.clear();
    // The menu does not claim a touch that starts off its items, even though its slot still holds
    // A from the touch before.
    InputInjector::tap(kOnNothing);
    EXPECT_EQ(log, "below ");
}

// The menu keeps a touch it has claimed even while the finger is off its items, which is what lets
// "off and back" select A again. The listener below hears none of these touches, so the log holds
// only what the callbacks add. A cancelled touch drops the selection and runs no callback.
TEST_F(MenuTest, MovingOffAnItemUnselectsItAndOntoAnotherSelectsThatOne) {
    struct Case {
        const char* name;
        std::vector<Vec2> moves;
        bool cancelled;
        const char* selected; // before the finger lifts
        const char* activated;
    } cases[] = {
        {"onto another item", {kOnB}, false, "B", "B "},
        {"off every item", {kOnNothing}, false, "", ""},
        {"off and back", {kOnNothing, kOnA}, false, "A", "A "},
        {"cancelled", {}, true, "A", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        InputInjector::touchBegan(1, kOnA);
        for (const Vec2& p : c.moves) InputInjector::touchMoved(1, p);
        const std::string selected = a->isSelected() ? "A" : b->isSelected() ? "B" : "";
        EXPECT_EQ(selected, c.selected);
        EXPECT_EQ(a->isSelected() && b->isSelected(), false);
        // The lift has to come where the finger last was; with no moves that is still item A.
        const Vec2 last = c.moves.empty() ? kOnA : c.moves.back();
        if (c.cancelled)
            InputInjector::touchCancelled(1, last);
        else
            InputInjector::touchEnded(1, last);
        EXPECT_EQ(log, c.activated);
        EXPECT_FALSE(a->isSelected() || b->isSelected());
        EXPECT_EQ(menu->getState(), Menu::State::WAITING);
    }
}

TEST_F(MenuTest, DisabledOrHiddenItemsAndMenusTakeNoTouch) {
    a->setEnabled(false);
    EXPECT_EQ(showing(a), "d");
    InputInjector::tap(kOnA);
    EXPECT_EQ(log, "below ");
    a->setEnabled(true);
    EXPECT_EQ(showing(a), "n");

    log.clear();
    b->setVisible(false);
    InputInjector::tap(kOnB);
    menu->setEnabled(false);
    InputInjector::tap(kOnA);
    menu->setEnabled(true);
    // Hiding the scene hides the menu by way of its parent, which is enough to make it refuse the
    // touch.
    scene->setVisible(false);
    InputInjector::tap(kOnA);
    scene->setVisible(true);
    EXPECT_EQ(log, "below below below ");

    // An item that covers another wins: the later child is on top.
    log.clear();
    b->setVisible(true);
    b->setPosition(0, 10);
    // A covers y 642 to 692 and B, now 10 above the centre, 652 to 702, so 690 lies on both.
    InputInjector::tap(Vec2(375, 690));
    EXPECT_EQ(log, "B ");
}

TEST_F(MenuTest, AnItemMayRemoveItselfAndTheMenuInItsCallback) {
    a->setCallback([this](Ref* sender) {
        // The menu is still handling the lift when this runs, so the item and the menu have to
        // outlast their removal until that handler returns. The log belongs to the test, not to
        // either node, and can be written after both have left the tree.
        static_cast<Node*>(sender)->removeFromParent();
        menu->removeFromParent();
        log += "gone ";
    });
    InputInjector::tap(kOnA);
    EXPECT_EQ(log, "gone ");
    runFrames(1);
    InputInjector::tap(kOnA);
    EXPECT_EQ(log, "gone below ");
}

namespace {

// Keeps a journal of its own handlers, as a menu with its own selection rules would.
class JournalMenu : public Menu {
public:
    static JournalMenu* create(MenuItem* item) {
        RefVector<MenuItem*> items;
        items.pushBack(item);
        return createAutoreleasedBy<JournalMenu>([&](JournalMenu* m) { return m->initWithArray(items); });
    }
    bool onTouchBegan(Touch* touch, Event*) override {
        // These handlers do not call the base, so they have to keep _state going themselves.
        // Without the reset to WAITING in onTouchEnded and onTouchCancelled, this check would
        // refuse the next touch.
        if (_state != State::WAITING) return false;
        MenuItem* item = getItemForTouch(touch);
        journal += item ? "began on " + item->getName() + " " : "began off ";
        _state = State::TRACKING_TOUCH;
        return true; // also off the items
    }
    void onTouchMoved(Touch*, Event*) override { journal += "moved "; }
    void onTouchEnded(Touch*, Event*) override {
        journal += "ended ";
        _state = State::WAITING;
    }
    void onTouchCancelled(Touch*, Event*) override {
        journal += "cancelled ";
        _state = State::WAITING;
    }
    std::string journal;
};

} // namespace

TEST_F(MenuTest, TheFourTouchHandlersCanBeOverridden) {
    menu->removeFromParent();
    auto* own = JournalMenu::create(item("C"));
    scene->addChild(own);
    InputInjector::touchBegan(1, kOnA);
    InputInjector::touchMoved(1, kOnNothing);
    InputInjector::touchEnded(1, kOnNothing);
    InputInjector::touchBegan(1, kOnNothing);
    InputInjector::touchCancelled(1, kOnNothing);
    EXPECT_EQ(own->journal, "began on C moved ended began off cancelled ");
    // The log stays empty for two reasons: the menu claims the touch off its item too, so nothing
    // falls through, and the overridden onTouchEnded does not activate item C.
    EXPECT_EQ(log, "");
}

TEST_F(MenuTest, ItemsAreMadeFromFilesAndLabelsAndAligned) {
    bnetest::writePicture(_package, "menu/on.png", 80, 30);
    bnetest::writePicture(_package, "menu/pressed.png", 80, 30);
    auto* image = MenuItemImage::create("menu/on.png", "menu/pressed.png", [](Ref*) {});
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->getContentSize(), Size(80, 30));
    auto* normal = dynamic_cast<Sprite*>(image->getNormalImage());
    ASSERT_NE(normal, nullptr);
    EXPECT_NE(normal->getTexture()->getCacheKey().find("menu/on.png"), std::string::npos);
    EXPECT_NE(image->getSelectedImage(), nullptr);
    EXPECT_EQ(image->getDisabledImage(), nullptr);
    image->setEnabled(false); // without a disabled image the normal one stays
    EXPECT_TRUE(image->getNormalImage()->isVisible());

    Label* text = Label::createWithSystemFont("Play", "Arial", 20);
    auto* label = MenuItemLabel::create(text, [this](Ref*) { log += "label "; });
    EXPECT_EQ(label->getContentSize(), text->getContentSize());
    auto* aligned = Menu::create(label, image, nullptr);
    aligned->alignItemsVerticallyWithPadding(25);
    // The column is centred on the menu's origin with the first item on top. Heights of 20 and 30
    // make a total of 75, which puts the label at 37.5 - 10 = 27.5 and the image at -37.5 + 15 =
    // -22.5.
    const float total = text->getContentSize().height + 25 + 30;
    EXPECT_FLOAT_EQ(label->getPositionY(), total / 2 - text->getContentSize().height / 2);
    EXPECT_FLOAT_EQ(image->getPositionY(), -total / 2 + 15);
    EXPECT_FLOAT_EQ(label->getPositionX(), 0);

    // A label item grows while selected and is back at its size when activated.
    scene->addChild(aligned);
    menu->removeFromParent();
    const Vec2 onLabel = aligned->convertToWorldSpace(label->getPosition());
    InputInjector::touchBegan(1, onLabel);
    // Growing is spread over frames and has to be done after seven. Shrinking needs none, as the
    // scale is 1 right after the lift.
    runFrames(7);
    EXPECT_FLOAT_EQ(label->getScale(), MenuItemLabel::ZOOM_SCALE);
    InputInjector::touchEnded(1, onLabel);
    EXPECT_FLOAT_EQ(label->getScale(), 1);
    EXPECT_EQ(log, "label ");
    label->setEnabled(false);
    EXPECT_EQ(text->getColor(), label->getDisabledColor());
    label->setEnabled(true);
    EXPECT_EQ(text->getColor(), Color3B::WHITE);
    label->setString("Quit");
    EXPECT_EQ(text->getString(), "Quit");

    // Opacity cascades from the menu to the items' images.
    aligned->setOpacity(128);
    EXPECT_EQ(image->getNormalImage()->getDisplayedOpacity(), 128);
}
