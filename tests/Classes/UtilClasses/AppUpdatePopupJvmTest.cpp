/*
 * Drives the update popup as a player would: show it, let frames run, tap its button, then read
 * which URLs the Java side was asked to open. The fixture starts a scene for the popup, and
 * tapUpdate() carries out the tap and collects the recorded URLs. The tests cover where the URL
 * comes from (the argument first, then the stored setting, then a built-in store page), that the
 * popup stays after the tap, and how its content is laid out.
 */
#include <gtest/gtest.h>

#include <vector>

#include "BaseClasses/Buttons/TNXButton.h"
#include "JvmTest.h"
#include "UiFixtures.h"
#include "UtilClasses/AppUpdatePopup.h"
#include "engine/Director.h"
#include "engine/InputInjector.h"
#include "engine/Label.h"
#include "engine/Scene.h"
#include "engine/Settings.h"

using bnetest::JavaValue;
using bnetest::StandIns;

namespace {

class AppUpdatePopupJvmTest : public bnetest::JvmTest {
protected:
    void SetUp() override {
        JvmTest::SetUp();
        // The base set-up has to come first, since the scene is started from the package that it
        // prepares.
        scene = bnetest::startUiScene(_package);
    }

    // Shows the popup and taps its update button; the URLs the browser was asked to open.
    std::vector<JavaValue> tapUpdate(AppUpdatePopup* popup) {
        // The popup is given time to appear before the tap, because a tap works on what is on
        // screen at that moment. The button is found by type among the grandchildren of the
        // content layer; if there were several, the last one found would be tapped.
        popup->show();
        engine::test::runFrames(30);
        TNXButton* button = nullptr;
        for (engine::Node* part : popup->getContentLayer()->getChildren())
            for (engine::Node* child : part->getChildren())
                if (auto* b = dynamic_cast<TNXButton*>(child)) button = b;
        EXPECT_NE(button, nullptr);
        if (!button) return {};
        // Anchored at its bottom middle: tap just above that point.
        engine::InputInjector::tap(button->getParent()->convertToWorldSpace(button->getPosition()) +
                                   engine::Vec2(0, 10));
        std::vector<JavaValue> urls;
        // at(0) throws if a call was recorded without arguments, so a malformed call fails the
        // test instead of being read out of bounds.
        for (const auto& call : StandIns::calls("UtilityAndroid.openSystemBrowser")) urls.push_back(call.args.at(0));
        return urls;
    }

    engine::Scene* scene = nullptr;
};

} // namespace

TEST_F(AppUpdatePopupJvmTest, TheButtonOpensTheStorePageAndThePopupStays) {
    AppUpdatePopup* popup = AppUpdatePopup::create("https://store.example.test/app");
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(AppUpdatePopup::isExist());
    EXPECT_EQ(popup->getTitleLabel()->getString(), "アップデートのお願い");
    // With the close button hidden, the update button is the control left to the player.
    EXPECT_FALSE(popup->getCloseButton()->isVisible());

    EXPECT_EQ(tapUpdate(popup), std::vector<JavaValue>{"https://store.example.test/app"});
    engine::test::runFrames(60);
    // The parent is checked well after the tap, at 60 more frames, so a popup that closed with an
    // animation would be noticed too.
    EXPECT_EQ(popup->getParent(), scene);
}

// An empty URL makes the popup fall back: first to the built-in page, as nothing is stored yet,
// then to the value stored under STORE_URL_KEY.
TEST_F(AppUpdatePopupJvmTest, WithoutAUrlTheStoreSettingIsUsed) {
    EXPECT_EQ(tapUpdate(AppUpdatePopup::create("")),
              std::vector<JavaValue>{"https://play.google.com/store/apps/details?id=org.brivel.nativeengine"});
    // Clears the first browser call, as the second comparison expects a list of exactly one URL.
    // The scene is replaced below because the first popup stays on the old one.
    StandIns::reset();
    engine::Settings::getInstance()->setStringForKey(AppUpdatePopup::STORE_URL_KEY, "market://details?id=x");
    engine::Director::getInstance()->replaceScene(scene = engine::Scene::create());
    EXPECT_EQ(tapUpdate(AppUpdatePopup::create("")), std::vector<JavaValue>{"market://details?id=x"});
}

TEST_F(AppUpdatePopupJvmTest, TheTextAndButtonSitInTheirPart) {
    AppUpdatePopup* popup = AppUpdatePopup::create("u");
    engine::Node* content = popup->getContentLayer();
    engine::Node* part = nullptr;
    // The part has no name to look up, so it is recognised by its size of 500 by 500.
    for (engine::Node* child : content->getChildren())
        if (child->getContentSize() == engine::Size(500, 500)) part = child;
    ASSERT_NE(part, nullptr);
    EXPECT_TRUE(part->isCascadeOpacityEnabled());
    ASSERT_EQ(part->getChildrenCount(), 2u);
    auto* text = dynamic_cast<engine::Label*>(part->getChildren()[0]);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getPosition(), engine::Vec2(320, 250));
    EXPECT_EQ(text->getTextColor(), engine::Color4B(76, 76, 76, 255));
    // A position of 0 means the text starts with this line; what follows it is left open.
    EXPECT_EQ(text->getString().find("いつもご利用いただきありがとうございます。\n"), 0u);
    auto* button = dynamic_cast<TNXButton*>(part->getChildren()[1]);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->getNormalImagePath(), "common/button/common_button_bass.png");
    EXPECT_EQ(button->getAnchorPoint(), engine::Vec2::ANCHOR_MIDDLE_BOTTOM);
    EXPECT_EQ(button->getPosition(), engine::Vec2(320, 30));
    ASSERT_EQ(button->getChildrenCount(), 1u);
    // The child count checked just before makes index 0 valid. The cast itself is unchecked, so
    // the button's one child has to be a Label.
    EXPECT_EQ(static_cast<engine::Label*>(button->getChildren()[0])->getString(), "アップデートへ");
}
