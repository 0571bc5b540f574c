#include <gtest/gtest.h>

#include "BaseClasses/BaseLabel.h"
#include "BaseClasses/Buttons/TNXButton.h"
#include "BaseClasses/EventControl.h"
#include "EngineTest.h"
#include "UiFixtures.h"
#include "UtilClasses/RequestErrorPopup.h"
#include "engine/InputInjector.h"
#include "engine/Scene.h"

namespace {

class RequestErrorPopupTest : public bnetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        scene = bnetest::startUiScene(_package);
    }
    engine::Scene* scene = nullptr;
};

} // namespace

TEST_F(RequestErrorPopupTest, TheMessageAndABackButtonThatCloses) {
    RequestErrorPopup* popup = RequestErrorPopup::create("連線逾時<br>請稍後再試");
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getFrameNode()->getContentSize(), engine::Size(632, 400));
    EXPECT_EQ(popup->getTitleLabel()->getString(), "錯誤");
    EXPECT_FALSE(popup->getCloseButton()->isVisible());
    EXPECT_EQ(popup->getFrameNode()->getChildByTag(901), nullptr);

    BaseLabel* label = nullptr;
    TNXButton* back = nullptr;
    for (engine::Node* child : popup->getContentLayer()->getChildren()) {
        if (auto* l = dynamic_cast<BaseLabel*>(child); l && child->getTag() == -1) label = l;
        if (auto* b = dynamic_cast<TNXButton*>(child); b && b != popup->getCloseButton()) back = b;
    }
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), "連線逾時\n請稍後再試");
    EXPECT_EQ(label->getTTFConfig().fontSize, 28);
    EXPECT_EQ(label->getMaxLineWidth(), 500);
    EXPECT_EQ(label->getHorizontalAlignment(), engine::TextHAlignment::CENTER);
    EXPECT_EQ(label->getTextColor(), engine::Color4B(95, 49, 3, 255));
    EXPECT_EQ(label->getPosition(), engine::Vec2(285, 160));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->getNormalImagePath(), "common/header/back_button.png");
    EXPECT_EQ(back->getPosition(), engine::Vec2(285, 40));

    popup->show();
    engine::test::runFrames(30);
    engine::InputInjector::tap(back->getParent()->convertToWorldSpace(back->getPosition()));
    engine::test::runFrames(30);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    EXPECT_TRUE(EventControl::touchEnabled);
}
