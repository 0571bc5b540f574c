// The older popup: description files and their defaults, the pop-in, the squash on closing and
// which outside taps close it.

#include <gtest/gtest.h>

#include <string>

#include "BaseClasses/BaseLayerMain.h"
#include "BaseClasses/BasePopup.h"
#include "BaseClasses/Buttons/ButtonToggle.h"
#include "BaseClasses/Buttons/TNXButton.h"
#include "EngineTest.h"
#include "Layers/SceneMain.h"
#include "UiFixtures.h"
#include "UtilClasses/Print.h"
#include "engine/Director.h"
#include "engine/InputInjector.h"
#include "engine/Label.h"
#include "engine/LayerColor.h"
#include "engine/MenuItem.h"
#include "engine/Scene.h"

using engine::InputInjector;
using engine::Size;
using engine::Vec2;

namespace {

class BasePopupTest : public bnetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        scene = bnetest::startUiScene(_package);
    }
    // Every call overwrites the same file, so a popup's description has to be read while it is
    // created. Returns null when the description cannot be used. The popup has no parent yet; a
    // test that runs frames has to add or retain it first.
    BasePopup* fromJson(const std::string& json) {
        bnetest::writeFile(_package + "popups/test.json", json);
        return BasePopup::createFromJsonFile("popups/test.json");
    }
    // Added to the scene and popped in.
    void enter(BasePopup* popup) {
        scene->addChild(popup);
        // Fifteen frames are a quarter of a second, enough for the pop-in to end, so that taps
        // meet the panel at its full size.
        engine::test::runFrames(15);
    }
    // Looks at direct children only and returns the first label in child order, or null when there
    // is none.
    static engine::Label* labelIn(const engine::Node* node) {
        for (engine::Node* child : node->getChildren()) {
            if (auto* label = dynamic_cast<engine::Label*>(child)) return label;
        }
        return nullptr;
    }
    engine::Scene* scene = nullptr;
};

} // namespace

TEST_F(BasePopupTest, ADescriptionTakesItsDefaults) {
    BasePopup* popup = fromJson(R"({"parts": [{"type": 2, "text": "hi", "fontSize": 20, "textAlignment": 7}]})");
    ASSERT_NE(popup, nullptr);
    // The popup covers the whole content area, and the panel stands at its middle: 750 / 2 = 375
    // and 1314 / 2 = 657.
    EXPECT_EQ(popup->getContentSize(), Size(750, 1314));
    EXPECT_EQ(popup->getColor(), engine::Color3B::BLACK);
    // The dimming is still off here; it comes up only when the popup enters a scene.
    EXPECT_EQ(popup->getOpacity(), 0);
    engine::LayerColor* panel = popup->getContentLayer();
    // A width or height left out of the description becomes -1, not 0, and so does a part's
    // missing x or y.
    EXPECT_EQ(panel->getContentSize(), Size(-1, -1));
    EXPECT_EQ(panel->getOpacity(), 255);
    EXPECT_EQ(panel->getColor(), engine::Color3B::WHITE);
    EXPECT_EQ(panel->getAnchorPoint(), Vec2::ANCHOR_MIDDLE);
    EXPECT_FALSE(panel->isIgnoreAnchorPointForPosition());
    EXPECT_EQ(panel->getPosition(), Vec2(375, 657));
    EXPECT_EQ(popup->getBtnClose(), nullptr);

    ASSERT_EQ(panel->getChildrenCount(), 1u);
    auto* label = dynamic_cast<engine::Label*>(panel->getChildren()[0]);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), "hi");
    // The description asks for alignment 7, which is no known value and falls back to centred.
    EXPECT_EQ(label->getHorizontalAlignment(), engine::TextHAlignment::CENTER);
    EXPECT_EQ(label->getPosition(), Vec2(-1, -1));
    EXPECT_EQ(label->getAnchorPoint(), Vec2(0, 0));
    EXPECT_EQ(label->getTag(), engine::Node::INVALID_TAG);
    EXPECT_EQ(label->getTextColor(), engine::Color4B::BLACK);
}

TEST_F(BasePopupTest, ADescriptionBuildsItsPartsInOrder) {
    BasePopup* popup = fromJson(R"({"width": 400, "height": 300, "opacity": 200,
      "backgroundColor": "10,20,30,40", "showCloseButton": 1, "parts": [
      {"type": 1, "imageName": "common/button/common_button_bass.png", "tag": 5, "x": 200, "y": 150,
       "ax": 0.5, "ay": 0.5},
      {"type": 2, "text": "left", "fontSize": 20, "textAlignment": 0, "fontColor": "1,2,3,255", "parent": 5,
       "tag": 6},
      {"type": 2, "text": "lost", "fontSize": 20, "parent": 99},
      {"type": 3, "imgNormal": "common/button/common_button_ok.png", "imgClicked": "common/button/common_button_ok.png",
       "lblText": "OK", "lblSize": 22, "tag": 7, "x": 100, "y": 40},
      {"type": 4, "imgOFF": "common/button/common_button_ok.png", "imgOn": "common/button/common_button_bass.png",
       "status": 1, "lblText": "on", "lblSize": 22, "tag": 8},
      {"type": 9, "tag": 9}]})");
    ASSERT_NE(popup, nullptr);
    engine::LayerColor* panel = popup->getContentLayer();
    EXPECT_EQ(panel->getContentSize(), Size(400, 300));
    EXPECT_EQ(panel->getColor(), engine::Color3B(10, 20, 30));
    // The panel's opacity comes from the "opacity" entry. The fourth number of "backgroundColor",
    // 40 here, has no effect on it.
    EXPECT_EQ(panel->getOpacity(), 200);

    engine::Node* image = panel->getChildByTag(5);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->getPosition(), Vec2(200, 150));
    // A "parent" entry names another part by its tag, so this label hangs under the image with tag
    // 5 and not directly under the panel.
    auto* left = dynamic_cast<engine::Label*>(image->getChildByTag(6));
    ASSERT_NE(left, nullptr);
    EXPECT_EQ(left->getHorizontalAlignment(), engine::TextHAlignment::LEFT);
    EXPECT_EQ(left->getTextColor(), engine::Color4B(1, 2, 3, 255));

    auto* button = dynamic_cast<TNXButton*>(panel->getChildByTag(7));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->getSEButtonType(), SEButtonTypeManager::OK);
    auto* buttonLabel = dynamic_cast<engine::Label*>(button->getChildByTag(101));
    ASSERT_NE(buttonLabel, nullptr);
    EXPECT_EQ(buttonLabel->getString(), "OK");
    // The label sits at half the button's height, 35 of 70.
    EXPECT_EQ(buttonLabel->getPosition(), Vec2(100, 35));
    auto* toggle = dynamic_cast<ButtonToggle*>(panel->getChildByTag(8));
    ASSERT_NE(toggle, nullptr);
    EXPECT_TRUE(toggle->getStatus());
    ASSERT_NE(toggle->getLabel(), nullptr);
    EXPECT_EQ(toggle->getLabel()->getString(), "on");
    // An unknown type makes no node, and it does not stop the rest of the popup from being built.
    EXPECT_EQ(panel->getChildByTag(9), nullptr);

    // Image, button, toggle and the close button; the part without its parent is left out.
    EXPECT_EQ(panel->getChildrenCount(), 4u);
    ASSERT_NE(popup->getBtnClose(), nullptr);
    EXPECT_EQ(popup->getBtnClose()->getParent(), panel);
    // The high order keeps the close button above the described parts.
    EXPECT_EQ(popup->getBtnClose()->getLocalZOrder(), 999);
    EXPECT_EQ(popup->getBtnClose()->getSEButtonType(), SEButtonTypeManager::Cancel);
}

TEST_F(BasePopupTest, AMissingParentIsReported) {
    // The capture has to exist before the popup is built, because the message is printed during
    // creation.
    Print::Capture capture;
    BasePopup* popup = fromJson(R"({"parts": [{"type": 2, "text": "lost", "fontSize": 20, "parent": 99}]})");
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(capture.contains("popupの中に定義された親を探しませんでした"));
    EXPECT_EQ(popup->getContentLayer()->getChildrenCount(), 0u);
}

TEST_F(BasePopupTest, AnUnreadableDescriptionGivesNoPopup) {
    // Broken syntax, an array, an empty file and a bare string are all refused: correct JSON is
    // not enough, the top level has to be an object.
    for (const char* json : {"{bad", "[1, 2]", "", "\"text\""}) {
        SCOPED_TRACE(json);
        // A fresh capture for each round, so that a message from an earlier case cannot satisfy
        // this one.
        Print::Capture capture;
        EXPECT_EQ(fromJson(json), nullptr);
        EXPECT_TRUE(capture.contains("missing json fileまたjsonファイルが不正 path: popups/test.json"));
    }
    Print::Capture capture;
    EXPECT_EQ(BasePopup::createFromJsonFile("popups/none.json"), nullptr);
    EXPECT_TRUE(capture.contains("path: popups/none.json"));
    // An empty object is an empty panel.
    EXPECT_NE(fromJson("{}"), nullptr);
}

TEST_F(BasePopupTest, EnteringPopsThePanelInAndDimsTheScreen) {
    BasePopup* popup = fromJson(R"({"width": 400, "height": 300, "showCloseButton": 1})");
    ASSERT_NE(popup, nullptr);
    scene->addChild(popup);
    // Entering flattens the panel at once, before any frame runs, so it is never seen at full
    // height ahead of its pop-in.
    EXPECT_EQ(popup->getContentLayer()->getScaleY(), 0);
    // The close button is placed on the panel's top right corner, which is its width and height.
    EXPECT_EQ(popup->getBtnClose()->getPosition(), Vec2(400, 300));
    engine::test::runFrames(15);
    EXPECT_EQ(popup->getContentLayer()->getScaleY(), 1);
    EXPECT_EQ(popup->getOpacity(), 122);
}

TEST_F(BasePopupTest, WhichOutsideTapsClose) {
    struct Case {
        const char* name;
        std::function<BasePopup*()> make;
        bool closes;
    };
    // What counts is whether a close button was ever made, not whether it can be seen. Hiding
    // takes it off the panel, but getBtnClose still returns it and an outside tap still closes the
    // popup.
    const Case cases[] = {
        {"built in code, with its close button", [] { return BasePopup::create(); }, true},
        {"described without a close button", [this] { return fromJson(R"({"width": 400, "height": 300})"); }, false},
        {"described with one", [this] { return fromJson(R"({"width": 400, "height": 300, "showCloseButton": 1})"); },
         true},
        {"with its close button hidden",
         [this] {
             BasePopup* popup = fromJson(R"({"width": 400, "height": 300, "showCloseButton": 1})");
             popup->hideCloseButton();
             EXPECT_EQ(popup->getBtnClose()->getParent(), nullptr);
             return popup;
         },
         true},
    };
    int below = 0;
    bnetest::countTouchesBelow(below);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BasePopup* popup = c.make();
        ASSERT_NE(popup, nullptr);
        // Closing takes the popup out of the scene, which would otherwise hold the last reference.
        // The test's own one keeps getParent valid afterwards.
        popup->retain();
        enter(popup);
        // On the panel: swallowed.
        InputInjector::tap({375, 657});
        engine::test::runFrames(15);
        EXPECT_EQ(popup->getParent(), scene);
        // This point is outside the panel. After 5 frames the closing animation still runs, after
        // 15 it is over, and only then is the popup removed.
        InputInjector::tap({10, 10});
        engine::test::runFrames(5);
        // Squashing, still there.
        EXPECT_EQ(popup->getParent(), scene);
        engine::test::runFrames(10);
        EXPECT_EQ(popup->getParent() == nullptr, c.closes);
        // A popup that stayed open has to go by hand, or it would catch the taps of the next case.
        if (!c.closes) popup->removeFromParent();
        popup->release();
    }
    // Still 0 after all rounds: a popup swallows outside taps even when they do not close it.
    EXPECT_EQ(below, 0);
}

TEST_F(BasePopupTest, TheCloseButtonCloses) {
    BasePopup* popup = fromJson(R"({"width": 400, "height": 300, "showCloseButton": 1})");
    enter(popup);
    // The panel's middle plus half of 400 x 300 gives (575, 807), the top right corner where the
    // close button stands.
    InputInjector::tap({375 + 200, 657 + 150});
    engine::test::runFrames(15);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST_F(BasePopupTest, TheMessageStandsAboveTheBottomButtons) {
    // No operation makes a right item, so a two-button popup measures none.
    BasePopup* two = BasePopup::create();
    two->setMessage("確認");
    engine::Label* twoLabel = labelIn(two->getContentLayer());
    ASSERT_NE(twoLabel, nullptr);
    EXPECT_EQ(twoLabel->getPosition(), Vec2(270, 157));
    EXPECT_EQ(twoLabel->getWidth(), 520);
    EXPECT_EQ(twoLabel->getTextColor(), engine::Color4B::BLACK);

    // Here the button does count: the message takes the middle of the space between the button's
    // top edge at 85 and the panel's top at 200.
    BasePopup* one = BasePopup::createWithOneButton(Size(400, 200), "common/button/common_button_ok.png");
    one->setMessage("確認");
    // (200 - 70 - 15) / 2 + 70 + 15, cut to a whole number.
    ASSERT_NE(labelIn(one->getContentLayer()), nullptr);
    EXPECT_EQ(labelIn(one->getContentLayer())->getPosition(), Vec2(200, 142));
}

TEST_F(BasePopupTest, TheOneButtonStandsAtTheBottomAndRunsItsCallback) {
    BasePopup* popup = BasePopup::createWithOneButton(Size(400, 200), "common/button/common_button_ok.png");
    int taps = 0;
    popup->setCenterCallback([&](engine::Ref*) { ++taps; });
    enter(popup);
    // The menu has no accessor of its own here. It is reached as the first child of the panel,
    // which is found as the close button's parent.
    engine::Node* menu = popup->getBtnClose()->getParent()->getChildren().at(0);
    ASSERT_EQ(menu->getChildrenCount(), 1u);
    engine::Node* item = menu->getChildren()[0];
    // Anchored at its bottom middle, the item starts 15 above the panel's edge. The tap below adds
    // half of its 70 points of height to hit the middle.
    EXPECT_EQ(item->getAnchorPoint(), Vec2::ANCHOR_MIDDLE_BOTTOM);
    EXPECT_EQ(item->getPosition(), Vec2(200, 15));
    // The panel's lower left corner is at (175, 557).
    InputInjector::tap({375, 557 + 15 + 35});
    EXPECT_EQ(taps, 1);
}

TEST_F(BasePopupTest, AScreenHandsItToTheScene) {
    SceneMain* main = SceneMain::create(260, {});
    // From here on the fixture's own scene is no longer the running one, so the test works with
    // main alone.
    engine::Director::getInstance()->replaceScene(main);
    BasePopup* popup = BasePopup::create();
    main->getCurrentMainLayer()->addChild(popup, 3);
    EXPECT_EQ(popup->getParent(), main);
    // The order 3 passed to addChild is replaced, as the scene gives popups an order of its own.
    EXPECT_EQ(popup->getLocalZOrder(), 100);
}

TEST_F(BasePopupTest, ShowAndHideKeepOneListener) {
    BasePopup* popup = BasePopup::createEmpty(Size(200, 100));
    EXPECT_EQ(popup->getContentLayer()->getContentSize(), Size(200, 100));
    EXPECT_EQ(popup->getPosition(), Vec2(0, 0));
    // The outside tap at the end closes the popup, and it must outlive that for the last parent
    // check.
    popup->retain();
    enter(popup);
    popup->hide();
    EXPECT_FALSE(popup->isVisible());
    popup->show();
    // The second call finds the popup already shown and must not register another listener, or one
    // tap would be handled twice.
    popup->show();
    EXPECT_TRUE(popup->isVisible());
    int below = 0;
    bnetest::countTouchesBelow(below);
    InputInjector::tap({10, 10});
    engine::test::runFrames(15);
    // One tap is enough to close it after hiding and showing, so show brought the listener back.
    EXPECT_EQ(popup->getParent(), nullptr);
    EXPECT_EQ(below, 0);
    popup->release();
}
