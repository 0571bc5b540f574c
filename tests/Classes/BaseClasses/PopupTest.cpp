#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "BaseClasses/Buttons/TNXButton.h"
#include "BaseClasses/EventControl.h"
#include "BaseClasses/Popup.h"
#include "BaseClasses/UIGenerator.h"
#include "EngineTest.h"
#include "Layers/SceneMain.h"
#include "UiFixtures.h"
#include "engine/Director.h"
#include "engine/InputInjector.h"
#include "engine/Label.h"
#include "engine/Scene.h"

using engine::InputInjector;
using engine::Size;
using engine::Vec2;

namespace {

class Recorder : public PopupDelegate {
public:
    void popupWillRemove(Popup*) override { trace += "willRemove "; }
    void popupRemoved(Popup*) override { trace += "removed "; }
    void popupShown(Popup*) override { trace += "shown "; }
    std::string trace;
};

class PopupTest : public bnetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        scene = bnetest::startUiScene(_package);
    }

    // Where a child of the popup's frame is on the screen.
    static Vec2 onScreen(const engine::Node* node) {
        return node->getParent()->convertToWorldSpace(node->getPosition());
    }
    // Runs the 0.3 s show animation to its end.
    static void finishAnimation() { engine::test::runFrames(20); }

    engine::Scene* scene = nullptr;
};

} // namespace

TEST_F(PopupTest, ANewPopupStartsWithItsDefaults) {
    Popup popup;
    EXPECT_TRUE(popup.getDarkenFlag());
    EXPECT_EQ(popup.getCloseButton(), nullptr);
    EXPECT_EQ(popup.getDelegate(), nullptr);
    EXPECT_EQ(popup.getPopupSize(), Size(0, 0));
    EXPECT_EQ(popup.getCloseButtonType(), Popup::CLOSE);
    EXPECT_EQ(popup.getContentLayer(), nullptr);
}

TEST_F(PopupTest, ATemplatePopupHasItsFrameTitleCloseButtonAndLogo) {
    Popup* popup = Popup::createByTemplate(500, "標題", Popup::CLOSE);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getContentSize(), Size(750, 1314));
    EXPECT_EQ(popup->getLocalZOrder(), 9998);
    EXPECT_EQ(popup->getColor(), engine::Color3B(10, 31, 41));
    EXPECT_EQ(popup->getOpacity(), 0);
    EXPECT_EQ(popup->getPopupSize(), Size(632, 500));

    engine::Node* frame = popup->getFrameNode();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->getTag(), 1000);
    EXPECT_EQ(frame->getContentSize(), Size(632, 500));
    EXPECT_EQ(frame->getAnchorPoint(), Vec2::ANCHOR_MIDDLE);
    EXPECT_EQ(frame->getPosition(), Vec2(316, 250));
    // Centred: the generator sits at half of what the frame leaves free.
    EXPECT_EQ(popup->getOrigin()->getPosition(), Vec2(59, 407));
    EXPECT_EQ(popup->getOrigin()->getLocalZOrder(), 1);
    EXPECT_EQ(popup->getContentLayer(), frame);
    EXPECT_EQ(popup->getBoarderNode(), frame);

    ASSERT_NE(popup->getTitleLabel(), nullptr);
    EXPECT_EQ(popup->getTitleLabel()->getString(), "標題");
    EXPECT_NE(frame->getChildByTag(1010), nullptr);
    popup->setPopupTitle("新");
    EXPECT_EQ(popup->getTitleLabel()->getString(), "新");

    TNXButton* close = popup->getCloseButton();
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->getParent(), frame);
    EXPECT_EQ(close->getTag(), 10888);
    EXPECT_EQ(close->getLocalZOrder(), 2);
    EXPECT_EQ(close->getNormalImagePath(), "common/button/common_button_close.png");
    EXPECT_EQ(close->getSEButtonType(), SEButtonTypeManager::Cancel);
    EXPECT_EQ(close->getPosition(), Vec2(612, 480));
    EXPECT_TRUE(close->isVisible());

    engine::Node* logo = frame->getChildByTag(901);
    ASSERT_NE(logo, nullptr);
    EXPECT_EQ(logo->getPosition(), Vec2(316, 250));
}

TEST_F(PopupTest, TheLogoNeedsAHeightAbove465) {
    struct Case {
        int height;
        bool logo;
    };
    for (const Case& c : {Case{465, false}, Case{466, true}, Case{300, false}}) {
        Popup* popup = Popup::createByTemplate(c.height, "t", Popup::CLOSE);
        ASSERT_NE(popup, nullptr);
        engine::Node* logo = popup->getFrameNode()->getChildByTag(901);
        EXPECT_EQ(logo != nullptr, c.logo) << c.height;
        if (logo) {
            EXPECT_EQ(logo->getPosition(), Vec2(316, c.height / 2.0f));
        }
    }
}

TEST_F(PopupTest, AnEmptyTitleRemovesTheTitleNodes) {
    Popup* popup = Popup::createByTemplate(400, "", Popup::CLOSE);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getFrameNode()->getChildByTag(1010), nullptr);
    EXPECT_EQ(popup->getTitleLabel(), nullptr);
    popup->setPopupTitle("ignored");
    EXPECT_EQ(popup->getTitleLabel(), nullptr);
}

TEST_F(PopupTest, TheBackButtonSits76PointsBelowThePopupTop) {
    Popup* popup = Popup::createByTemplate(400, "t", Popup::BACK);
    ASSERT_NE(popup, nullptr);
    TNXButton* back = popup->getCloseButton();
    EXPECT_EQ(back->getNormalImagePath(), "common/header/back_button.png");
    EXPECT_EQ(back->getPosition(), Vec2(32, 781));
    EXPECT_FLOAT_EQ(onScreen(back).y, 1314 - 76);
}

TEST_F(PopupTest, ShowingAnimatesInBehindATouchBlocker) {
    // A button of the screen below the popup.
    TNXButton* below = TNXButton::create("common/button/common_button_ok.png");
    below->setPosition(100, 100);
    scene->addChild(below);
    int belowTaps = 0;
    below->setTouchEndCallback([&](engine::Ref*) { ++belowTaps; });

    Popup* popup = Popup::createByTemplate(500, "t", Popup::CLOSE);
    Recorder delegate;
    popup->setDelegate(&delegate);
    popup->show();
    EXPECT_FALSE(EventControl::touchEnabled);
    EXPECT_EQ(popup->getParent(), scene);
    EXPECT_EQ(popup->getLocalZOrder(), 9998);
    EXPECT_EQ(popup->getPosition(), Vec2(0, 0));

    // During the animation no touch reaches a button, not even with the gate opened by hand.
    const Vec2 close = onScreen(popup->getCloseButton());
    EXPECT_EQ(close, Vec2(671, 887));
    engine::test::runFrames(5);
    EventControl::touchEnabled = true;
    InputInjector::tap(close);
    InputInjector::tap({100, 100});
    EXPECT_EQ(delegate.trace, "");
    EventControl::touchEnabled = false;

    finishAnimation();
    EXPECT_EQ(delegate.trace, "shown ");
    EXPECT_TRUE(EventControl::touchEnabled);
    EXPECT_EQ(popup->getFrameNode()->getOpacity(), 255);
    EXPECT_EQ(popup->getOpacity(), 153);

    // Shown, the popup still swallows what lies below it.
    InputInjector::tap({100, 100});
    EXPECT_EQ(belowTaps, 0);

    popup->retain();
    InputInjector::tap(close);
    EXPECT_EQ(delegate.trace, "shown willRemove ");
    EXPECT_FALSE(EventControl::touchEnabled);
    engine::test::runFrames(10);
    EXPECT_EQ(delegate.trace, "shown willRemove ");
    engine::test::runFrames(12);
    EXPECT_EQ(delegate.trace, "shown willRemove removed ");
    EXPECT_TRUE(EventControl::touchEnabled);
    EXPECT_EQ(popup->getParent(), nullptr);
    EXPECT_EQ(popup->getFrameNode()->getOpacity(), 0);
    popup->release();

    InputInjector::tap({100, 100});
    EXPECT_EQ(belowTaps, 1);
}

TEST_F(PopupTest, WithoutDarkeningTheBackdropStaysClear) {
    Popup* popup = Popup::createByTemplate(500, "t", Popup::CLOSE);
    popup->setDarkenFlag(false);
    popup->show();
    finishAnimation();
    EXPECT_EQ(popup->getOpacity(), 0);
    EXPECT_TRUE(EventControl::touchEnabled);
}

TEST_F(PopupTest, HidingTwiceRemovesOnce) {
    Popup* popup = Popup::createByTemplate(500, "t", Popup::CLOSE);
    Recorder delegate;
    popup->setDelegate(&delegate);
    popup->show();
    finishAnimation();
    popup->hide();
    engine::test::runFrames(3);
    popup->hide();
    engine::test::runFrames(60);
    EXPECT_EQ(delegate.trace, "shown willRemove willRemove removed ");
    EXPECT_TRUE(EventControl::touchEnabled);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST_F(PopupTest, AHiddenCloseButtonClosesNothing) {
    Popup* popup = Popup::createByTemplate(500, "t", Popup::CLOSE);
    Recorder delegate;
    popup->setDelegate(&delegate);
    popup->hideCloseButton();
    EXPECT_FALSE(popup->getCloseButton()->isVisible());
    popup->show();
    finishAnimation();
    InputInjector::tap(onScreen(popup->getCloseButton()));
    InputInjector::tap({10, 10});
    engine::test::runFrames(30);
    EXPECT_EQ(delegate.trace, "shown ");
    EXPECT_EQ(popup->getParent(), scene);
}

TEST_F(PopupTest, AnOutsideTapClosesOnlyWhenAskedTo) {
    Popup* popup = Popup::createByTemplate(500, "t", Popup::CLOSE);
    Recorder delegate;
    popup->setDelegate(&delegate);
    popup->show();
    finishAnimation();
    InputInjector::tap({10, 10});
    EXPECT_EQ(delegate.trace, "shown ");
    popup->setWillRemoveWhenBackgroundClicked(true);
    InputInjector::tap({375, 667}); // inside the frame
    EXPECT_EQ(delegate.trace, "shown ");
    InputInjector::tap({10, 10});
    InputInjector::tap({10, 10});
    EXPECT_EQ(delegate.trace, "shown willRemove ");
}

TEST_F(PopupTest, PartsGoIntoTheContentLayer) {
    Popup* popup = Popup::createByTemplate(500, "t", Popup::CLOSE);
    engine::Node* part = engine::Node::create();
    popup->addPart(part);
    EXPECT_EQ(part->getParent(), popup->getFrameNode());
}

TEST_F(PopupTest, APromptShowsItsMessageAndClosesWithOK) {
    Popup* popup = Popup::createPrompt("已被複製到剪貼板");
    ASSERT_NE(popup, nullptr);
    engine::Node* frame = popup->getFrameNode();
    EXPECT_EQ(frame->getContentSize(), Size(632, 300));
    EXPECT_EQ(popup->getTitleLabel(), nullptr);
    EXPECT_EQ(frame->getChildByTag(901), nullptr);
    auto* message = dynamic_cast<engine::Label*>(frame->getChildByTag(1100));
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->getString(), "已被複製到剪貼板");
    // The prompt's fractions refer to the frame.
    EXPECT_EQ(message->getPosition(), Vec2(316, 180));
    auto* ok = dynamic_cast<TNXButton*>(frame->getChildByTag(9999));
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->getPosition(), Vec2(316, 24));
    EXPECT_EQ(popup->getParent(), nullptr);

    Recorder delegate;
    popup->setDelegate(&delegate);
    popup->show();
    finishAnimation();
    InputInjector::tap(onScreen(ok) + Vec2(0, 35));
    engine::test::runFrames(30);
    EXPECT_EQ(delegate.trace, "shown willRemove removed ");
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST_F(PopupTest, ShowingWithoutARunningSceneLeavesTheGateOpen) {
    engine::Director::destroyInstance();
    Popup* popup = Popup::createByTemplate(500, "t", Popup::CLOSE);
    popup->show();
    EXPECT_EQ(popup->getParent(), nullptr);
    EXPECT_TRUE(EventControl::touchEnabled);
}

TEST_F(PopupTest, ShowingTwiceAnimatesOnce) {
    Popup* popup = Popup::createByTemplate(500, "t", Popup::CLOSE);
    popup->show();
    finishAnimation();
    popup->show();
    EXPECT_TRUE(EventControl::touchEnabled);
    EXPECT_EQ(scene->getChildrenCount(), 1u);
}

TEST_F(PopupTest, WithoutTheTemplateThereIsNoPopup) {
    std::remove((_package + "layout/common/popup_empty.json").c_str());
    EXPECT_EQ(Popup::createByTemplate(500, "t", Popup::CLOSE), nullptr);
    EXPECT_EQ(Popup::createPrompt("x"), nullptr);
    bnetest::writeFile(_package + "layout/common/popup_empty.json", R"({"parts": [{"type": "node", "tag": 5}]})");
    EXPECT_EQ(Popup::createByTemplate(500, "t", Popup::CLOSE), nullptr);
}

TEST_F(PopupTest, APopupWithoutAFrameStillOpensTheGate) {
    bnetest::writeFile(_package + "layout/test/frameless.json", R"({"parts": [{"type": "node", "tag": 5}]})");
    auto* popup = new Popup();
    ASSERT_TRUE(popup->initWithJson("layout/test/frameless.json", true, {}, false));
    popup->autorelease();
    EXPECT_EQ(popup->getFrameNode(), nullptr);
    EXPECT_EQ(popup->getCloseButton(), nullptr);
    Recorder delegate;
    popup->setDelegate(&delegate);
    popup->show();
    finishAnimation();
    EXPECT_EQ(delegate.trace, "shown ");
    EXPECT_TRUE(EventControl::touchEnabled);
    popup->hide();
    engine::test::runFrames(30);
    EXPECT_EQ(delegate.trace, "shown willRemove removed ");
}

TEST_F(PopupTest, OverTheGameSceneAPopupTakesTheScaleOfTheScreenItCovers) {
    SceneMain* main = SceneMain::create(260, {});
    engine::Director::getInstance()->replaceScene(main);
    main->getCurrentMainLayer()->setScale(0.9f);
    Popup* popup = Popup::createByTemplate(500, "t", Popup::CLOSE);
    popup->show();
    EXPECT_EQ(popup->getParent(), main);
    EXPECT_EQ(popup->getLocalZOrder(), 9998);
    EXPECT_EQ(popup->getScale(), 0.9f);
    finishAnimation();
    EXPECT_TRUE(EventControl::touchEnabled);
}
