#include <gtest/gtest.h>

#include "BaseClasses/Buttons/TNXButton.h"
#include "EngineTest.h"
#include "UiFixtures.h"
#include "engine/Director.h"
#include "engine/InputInjector.h"
#include "engine/Label.h"
#include "engine/Scene.h"

namespace {

class TNXButtonTest : public bnetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        bnetest::writeUiPackage(_package);
    }
};

} // namespace

TEST_F(TNXButtonTest, AButtonFromOnePictureUsesItForEveryState) {
    TNXButton* button = TNXButton::create("common/button/common_button_ok.png");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->getNormalImagePath(), "common/button/common_button_ok.png");
    EXPECT_EQ(button->getPressedImagePath(), "common/button/common_button_ok.png");
    EXPECT_EQ(button->getDisabledImagePath(), "common/button/common_button_ok.png");
    EXPECT_EQ(button->getTouchPriority(), 0);
    EXPECT_EQ(button->getSEButtonType(), SEButtonTypeManager::OK);
    EXPECT_TRUE(button->isCascadeOpacityEnabled());
    EXPECT_EQ(button->getContentSize(), engine::Size(200, 70));

    TNXButton* full = TNXButton::create("a.png", "b.png", "c.png", -3, SEButtonTypeManager::Cancel);
    EXPECT_EQ(full->getPressedImagePath(), "b.png");
    EXPECT_EQ(full->getDisabledImagePath(), "c.png");
    EXPECT_EQ(full->getTouchPriority(), -3);
    EXPECT_EQ(full->getSEButtonType(), SEButtonTypeManager::Cancel);
}

TEST_F(TNXButtonTest, TheLabelIsCentredOnTheButton) {
    TNXButton* button = TNXButton::create("common/button/common_button_bass.png");
    button->setLabel("アップデートへ", 22);
    ASSERT_EQ(button->getChildrenCount(), 1u);
    auto* label = dynamic_cast<engine::Label*>(button->getChildren()[0]);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), "アップデートへ");
    EXPECT_EQ(label->getTTFConfig().fontFilePath, "fonts/HMXG3.ttf");
    EXPECT_EQ(label->getTTFConfig().fontSize, 22);
    EXPECT_EQ(label->getHorizontalAlignment(), engine::TextHAlignment::LEFT);
    EXPECT_EQ(label->getAnchorPoint(), engine::Vec2::ANCHOR_MIDDLE);
    EXPECT_EQ(label->getPosition(), engine::Vec2(120, 40));
}

TEST_F(TNXButtonTest, ATapOnTheButtonRunsItsEndCallback) {
    auto* scene = engine::Scene::create();
    engine::Director::getInstance()->runWithScene(scene);
    TNXButton* button = TNXButton::create("common/button/common_button_ok.png");
    button->setPosition(375, 100);
    scene->addChild(button);
    int ends = 0;
    button->setTouchEndCallback([&](engine::Ref* sender) {
        EXPECT_EQ(sender, button);
        ++ends;
    });
    engine::InputInjector::tap({375, 100});
    engine::InputInjector::tap({375, 200});
    EXPECT_EQ(ends, 1);
}
