#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "BaseClasses/Buttons/TNXButton.h"
#include "BaseClasses/EventControl.h"
#include "EngineTest.h"
#include "UiFixtures.h"
#include "UtilClasses/MaintenancePopup.h"
#include "engine/Director.h"
#include "engine/InputInjector.h"
#include "engine/Label.h"
#include "engine/Scene.h"

namespace {

class MaintenancePopupTest : public bnetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        scene = bnetest::startUiScene(_package);
    }

    // The dump with the package folder cut out of texture paths.
    std::string dump(const engine::Node* node) const {
        std::string text = node->dumpTree();
        for (size_t at; (at = text.find(_package)) != std::string::npos;) text.replace(at, _package.size(), "");
        return text;
    }

    engine::Scene* scene = nullptr;
};

} // namespace

TEST_F(MaintenancePopupTest, TheDefaultsFillAnEmptyTitleAndMessage) {
    MaintenancePopup* popup = MaintenancePopup::create("", "", "");
    ASSERT_NE(popup, nullptr);
    popup->show();
    engine::test::runFrames(30);
    EXPECT_EQ(dump(popup), "MaintenancePopup tag=-1 pos=(0,0) size=(750,1314) visible=1 opacity=153\n"
                           "  UIGenerator tag=-1 pos=(59,407) size=(0,0) visible=1 opacity=255\n"
                           "    Scale9Sprite tag=1000 pos=(316,250) size=(632,500) visible=1 opacity=255 "
                           "texture=\"common/popup/popup_frame.png\"\n"
                           "      Node tag=1010 pos=(316,452) size=(400,64) visible=1 opacity=255\n"
                           "      BaseLabel tag=1020 pos=(316,452) size=(90,30) visible=1 opacity=255 text=\"維護中\"\n"
                           "      BaseSprite tag=901 pos=(316,250) size=(120,40) visible=1 opacity=255 "
                           "texture=\"common/popup/popup_logo.png\"\n"
                           "      Node tag=-1 pos=(0,0) size=(500,500) visible=1 opacity=255\n"
                           "        Label tag=-1 pos=(285,250) size=(396,44) visible=1 opacity=255 "
                           "text=\"目前正在維護中，請開放後再開啟遊戲。\\n詳細的相關資訊請關注官方粉絲團。\"\n"
                           "        Label tag=-1 pos=(285,150) size=(0,0) visible=1 opacity=255 text=\"\"\n"
                           "      TNXButton tag=10888 pos=(612,480) size=(60,60) visible=0 opacity=255 "
                           "texture=\"common/button/common_button_close.png\"\n");
}

TEST_F(MaintenancePopupTest, TheServerTextsAreShownAsTheyCame) {
    MaintenancePopup* popup = MaintenancePopup::create("臨時維護", "伺服器\n更新中", "2024/05/01 12:00~15:00");
    ASSERT_NE(popup, nullptr);
    ASSERT_NE(popup->getTitleLabel(), nullptr);
    EXPECT_EQ(popup->getTitleLabel()->getString(), "臨時維護");
    const auto& children = popup->getContentLayer()->getChildren();
    // The close button (z-order 2) comes last, the part just before it.
    ASSERT_GE(children.size(), 2u);
    engine::Node* part = children[children.size() - 2];
    ASSERT_EQ(part->getChildrenCount(), 2u);
    auto* message = static_cast<engine::Label*>(part->getChildren()[0]);
    auto* date = static_cast<engine::Label*>(part->getChildren()[1]);
    EXPECT_EQ(message->getString(), "伺服器\n更新中");
    EXPECT_EQ(message->getHorizontalAlignment(), engine::TextHAlignment::LEFT);
    EXPECT_EQ(message->getTextColor(), engine::Color4B(76, 76, 76, 255));
    EXPECT_EQ(message->getTTFConfig().fontSize, 22);
    EXPECT_EQ(message->getMaxLineWidth(), 500);
    EXPECT_EQ(date->getString(), "2024/05/01 12:00~15:00");
    EXPECT_EQ(date->getHorizontalAlignment(), engine::TextHAlignment::CENTER);
    EXPECT_EQ(date->getTextColor(), engine::Color4B(76, 76, 76, 255));
}

TEST_F(MaintenancePopupTest, ItHasNoButtonThePlayerCouldUse) {
    MaintenancePopup* popup = MaintenancePopup::create("", "", "");
    popup->show();
    engine::test::runFrames(30);
    for (engine::Vec2 at : {engine::Vec2(671, 887), engine::Vec2(375, 667), engine::Vec2(5, 5)}) {
        engine::InputInjector::tap(at);
    }
    engine::test::runFrames(60);
    EXPECT_EQ(popup->getParent(), scene);
    EXPECT_TRUE(EventControl::touchEnabled);
}

TEST_F(MaintenancePopupTest, ExistenceFollowsTheLastPopupMadeOrDestroyed) {
    EXPECT_FALSE(MaintenancePopup::isExist());
    MaintenancePopup* popup = MaintenancePopup::create("", "", "");
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(MaintenancePopup::isExist());
    popup->show();
    engine::test::runFrames(60);
    EXPECT_TRUE(MaintenancePopup::isExist());
    // It goes with the scene it covers.
    engine::Director::getInstance()->replaceScene(engine::Scene::create());
    engine::test::runFrames(1);
    EXPECT_FALSE(MaintenancePopup::isExist());
}

TEST_F(MaintenancePopupTest, WithoutTheTemplateThereIsNoPopup) {
    std::remove((_package + "layout/common/popup_empty.json").c_str());
    EXPECT_EQ(MaintenancePopup::create("", "", ""), nullptr);
    EXPECT_FALSE(MaintenancePopup::isExist());
}
