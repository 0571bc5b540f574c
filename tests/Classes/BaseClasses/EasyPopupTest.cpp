// Template popups in code: where labels, images and the button row go, the buttons' pictures,
// sounds and tags, and the middle above the button row.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "BaseClasses/BaseLabel.h"
#include "BaseClasses/Buttons/TNXButton.h"
#include "BaseClasses/EasyPopup.h"
#include "BaseClasses/EventControl.h"
#include "EngineTest.h"
#include "UiFixtures.h"
#include "UtilClasses/Print.h"
#include "engine/InputInjector.h"
#include "engine/Scale9Sprite.h"
#include "engine/Scene.h"

using engine::InputInjector;
using engine::Size;
using engine::Vec2;

namespace {

class EasyPopupTest : public bnetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        scene = bnetest::startUiScene(_package);
        for (int kind = EasyPopup::BACK; kind <= EasyPopup::CLOSE_POPUP; ++kind) {
            const std::string path = EasyPopup::imageOf(static_cast<EasyPopup::PopupButton>(kind));
            bnetest::writePicture(_package, path, 120, 60);
        }
        bnetest::writePicture(
            _package, "common/nine_patch/nine_patch_background/nine_patch_background_white_1_round_25.png", 64, 64);
    }
    // The one child of the node that is not among those it had before.
    static engine::Node* addedTo(const engine::Node* node, const std::vector<engine::Node*>& before) {
        for (engine::Node* child : node->getChildren()) {
            if (std::find(before.begin(), before.end(), child) == before.end()) return child;
        }
        return nullptr;
    }
    static Vec2 onScreen(const engine::Node* node) {
        return node->getParent()->convertToWorldSpace(node->getPosition());
    }
    engine::Scene* scene = nullptr;
};

} // namespace

TEST_F(EasyPopupTest, ATemplateOfAHeight632Wide) {
    EasyPopup* popup = EasyPopup::createByTemplate(400, "t", Popup::BACK);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getFrameNode()->getContentSize(), Size(632, 400));
    EXPECT_EQ(popup->getCloseButton()->getNormalImagePath(), "common/header/back_button.png");
    EXPECT_EQ(popup->getTopLeftCorner(), Vec2(23, 400));
    EXPECT_EQ(popup->getTopRightCorner(), Vec2(609, 400));
    EXPECT_EQ(popup->getBottomLeftCorner(), Vec2(23, 0));
    EXPECT_EQ(popup->getBottomRightCorner(), Vec2(609, 0));
}

TEST_F(EasyPopupTest, TheCentralYIsTheMiddleAboveTheButtonRow) {
    struct Case {
        int height, centralY;
    };
    for (const Case& c : {Case{300, 200}, Case{100, 100}, Case{40, 70}, Case{0, 50}, Case{301, 200}}) {
        SCOPED_TRACE(c.height);
        EasyPopup* popup = EasyPopup::createByTemplate(c.height, "", Popup::CLOSE);
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->getCentralY(), c.centralY);
    }
    // Measured on the content layer, the space layer when there is one.
    EasyPopup* spaced = EasyPopup::createByTemplate(600, "t", Popup::CLOSE);
    spaced->addSpaceLayer(600, 632, true);
    EXPECT_EQ(spaced->getCentralY(), (424 - 100) / 2 + 100);
}

TEST_F(EasyPopupTest, PartsGoIntoTheFrameAndFadeWithIt) {
    EasyPopup* popup = EasyPopup::createByTemplate(400, "t", Popup::CLOSE);
    engine::Node* frame = popup->getFrameNode();
    EXPECT_FALSE(frame->isCascadeOpacityEnabled());
    // y before x.
    std::vector<engine::Node*> before = frame->getChildren();
    popup->addImage("common/button/common_button_ok.png", 1.5f, 100, 200);
    engine::Node* image = addedTo(frame, before);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->getPosition(), Vec2(200, 100));
    EXPECT_EQ(image->getAnchorPoint(), Vec2::ANCHOR_MIDDLE);
    EXPECT_EQ(image->getScale(), 1.5f);
    EXPECT_TRUE(frame->isCascadeOpacityEnabled());

    BaseLabel* label =
        popup->addLabel("一行\n二行", 250, true, engine::TextHAlignment::LEFT, engine::Color3B(95, 49, 3), 500);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getParent(), frame);
    EXPECT_EQ(label->getPosition(), Vec2(316, 250));
    EXPECT_EQ(label->getAnchorPoint(), Vec2(0.5f, 1));
    EXPECT_EQ(label->getWidth(), 500);
    EXPECT_EQ(label->getLineHeight(), 33);
    EXPECT_EQ(label->getColor(), engine::Color3B(95, 49, 3));
    EXPECT_EQ(label->getTTFConfig().fontSize, 22);
    EXPECT_EQ(label->getHorizontalAlignment(), engine::TextHAlignment::LEFT);

    before = frame->getChildren();
    popup->addWhiteBG(Size(300, 120), 200, 316);
    engine::Node* background = addedTo(frame, before);
    ASSERT_NE(dynamic_cast<engine::Scale9Sprite*>(background), nullptr);
    EXPECT_EQ(background->getContentSize(), Size(300, 120));
    EXPECT_EQ(background->getPosition(), Vec2(316, 200));
}

TEST_F(EasyPopupTest, WithoutAFrameNothingIsAdded) {
    auto* popup = new EasyPopup();
    ASSERT_TRUE(popup->initEmpty(Size(300, 200)));
    popup->autorelease();
    Print::Capture capture;
    popup->addImage("common/button/common_button_ok.png", 1, 10, 10);
    EXPECT_TRUE(capture.contains("フレームがないので"));
    EXPECT_EQ(popup->getFrameNode()->getChildrenCount(), 0u);
}

TEST_F(EasyPopupTest, ButtonsHaveTheirPictureAndSound) {
    EasyPopup* popup = EasyPopup::createByTemplate(400, "t", Popup::CLOSE);
    for (int kind = EasyPopup::BACK; kind <= EasyPopup::CLOSE_POPUP; ++kind) {
        SCOPED_TRACE(kind);
        TNXButton* button = popup->makeButton(static_cast<EasyPopup::PopupButton>(kind));
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->getNormalImagePath(), EasyPopup::imageOf(static_cast<EasyPopup::PopupButton>(kind)));
        const bool cancel = kind == EasyPopup::BACK || kind == EasyPopup::MODIFY || kind == EasyPopup::CANCEL_1;
        EXPECT_EQ(button->getSEButtonType(), cancel ? SEButtonTypeManager::Cancel : SEButtonTypeManager::OK);
        EXPECT_EQ(button->getAnchorPoint(), Vec2::ANCHOR_MIDDLE_BOTTOM);
    }
    EXPECT_STREQ(EasyPopup::imageOf(EasyPopup::OK), "common/button/common_button_ok.png");
    EXPECT_STREQ(EasyPopup::imageOf(EasyPopup::CLOSE_POPUP), "common/button/common_button_close_popup.png");
    // A kind without a picture makes no button.
    EXPECT_EQ(popup->makeButton(static_cast<EasyPopup::PopupButton>(14)), nullptr);
    EXPECT_EQ(popup->addCenterBtn(static_cast<EasyPopup::PopupButton>(-1)), nullptr);
    EXPECT_EQ(popup->getCenterBtn(), nullptr);
}

TEST_F(EasyPopupTest, TheButtonRowAndItsSharedTag) {
    EasyPopup* popup = EasyPopup::createByTemplate(400, "t", Popup::CLOSE);
    TNXButton* left = popup->addLeftBtn(EasyPopup::CANCEL);
    TNXButton* centre = popup->addCenterBtn(EasyPopup::OK);
    ASSERT_NE(left, nullptr);
    ASSERT_NE(centre, nullptr);
    EXPECT_EQ(left->getTag(), 8888);
    EXPECT_EQ(left->getPosition(), Vec2(160, 20));
    EXPECT_EQ(centre->getTag(), 9999);
    EXPECT_EQ(centre->getPosition(), Vec2(286, 20));
    EXPECT_EQ(centre->getParent(), popup->getFrameNode());
    popup->addOKBtn();
    EXPECT_EQ(popup->getLeftBtn(), left);
    EXPECT_EQ(popup->getCenterBtn(), centre);
    EXPECT_EQ(popup->getRightBtn(), centre);
    EXPECT_EQ(popup->getOKBtn(), centre);

    EasyPopup* other = EasyPopup::createByTemplate(400, "t", Popup::CLOSE);
    TNXButton* right = other->addRightBtn("common/button/message_button_modify.png");
    ASSERT_NE(right, nullptr);
    EXPECT_EQ(right->getTag(), 9999);
    EXPECT_EQ(right->getPosition(), Vec2(412, 20));
    EXPECT_EQ(right->getSEButtonType(), SEButtonTypeManager::Cancel);
    EXPECT_EQ(other->getCenterBtn(), right);
}

TEST_F(EasyPopupTest, OnlyTheLeftBackButtonClosesByItself) {
    struct Case {
        EasyPopup::PopupButton kind;
        const char* trace;
    };
    for (const Case& c : {Case{EasyPopup::BACK, "shown willRemove "}, Case{EasyPopup::OK, "shown "}}) {
        SCOPED_TRACE(c.kind);
        EasyPopup* popup = EasyPopup::createByTemplate(400, "t", Popup::CLOSE);
        TNXButton* button = popup->addLeftBtn(c.kind);
        bnetest::PopupTrace delegate;
        popup->setDelegate(&delegate);
        popup->show();
        engine::test::runFrames(20);
        InputInjector::tap(onScreen(button) + Vec2(0, 30));
        EXPECT_EQ(delegate.trace, c.trace);
        popup->setDelegate(nullptr);
        popup->removeFromParent();
        EventControl::touchEnabled = true;
    }
}

TEST_F(EasyPopupTest, APromptIsAsHighAsItsLines) {
    struct Case {
        int lines, height;
    };
    for (const Case& c : {Case{3, 340}, Case{0, 220}}) {
        SCOPED_TRACE(c.lines);
        EasyPopup* popup = EasyPopup::createPrompt("保存しました", c.lines, engine::TextHAlignment::CENTER);
        ASSERT_NE(popup, nullptr);
        engine::Node* frame = popup->getFrameNode();
        EXPECT_EQ(frame->getContentSize(), Size(632, static_cast<float>(c.height)));
        EXPECT_EQ(popup->getTitleLabel()->getString(), "保存しました");
        BaseLabel* message = nullptr;
        for (engine::Node* child : frame->getChildren()) {
            auto* label = dynamic_cast<BaseLabel*>(child);
            if (label && child->getTag() == engine::Node::INVALID_TAG) message = label;
        }
        ASSERT_NE(message, nullptr);
        EXPECT_EQ(message->getString(), "保存しました");
        EXPECT_EQ(message->getPosition(), Vec2(316, static_cast<float>(c.height - 10)));
        EXPECT_FLOAT_EQ(message->getWidth(), 442.4f);
        EXPECT_EQ(message->getColor(), engine::Color3B(95, 49, 3));
        EXPECT_EQ(message->getTTFConfig().fontSize, 25);
        EXPECT_NE(popup->getOKBtn(), nullptr);
        EXPECT_EQ(popup->getParent(), nullptr);
    }
}

TEST_F(EasyPopupTest, TheDeletedNoticeClosesOnlyByItsOKButton) {
    EasyPopup* popup = EasyPopup::createMsgDeleted();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getFrameNode()->getContentSize(), Size(632, 400));
    EXPECT_EQ(popup->getTitleLabel()->getString(), "メッセージを削除しました");
    EXPECT_FALSE(popup->getCloseButton()->isVisible());
    bool found = false;
    for (engine::Node* child : popup->getFrameNode()->getChildren()) {
        auto* label = dynamic_cast<BaseLabel*>(child);
        if (!label || label->getString() != "チェックしたメッセージを\n削除しました。") continue;
        found = true;
        EXPECT_EQ(label->getPosition(), Vec2(316, 200));
        EXPECT_EQ(label->getWidth(), 543);
    }
    EXPECT_TRUE(found);
    bnetest::PopupTrace delegate;
    popup->setDelegate(&delegate);
    popup->show();
    engine::test::runFrames(20);
    InputInjector::tap(onScreen(popup->getOKBtn()) + Vec2(0, 35));
    EXPECT_EQ(delegate.trace, "shown willRemove ");
}
