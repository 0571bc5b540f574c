/*
 * Builds popups from the common template, from layout files and as bare frames, then shows and
 * hides them while frames run and taps are injected. Three things are watched together: the
 * geometry of the frame and its parts, the trace a delegate collects, and the global gate
 * EventControl::touchEnabled. Showing closes the gate until the animation ends, and hiding closes
 * it again until the popup has left the scene. Tests therefore let the animation finish before
 * they tap, unless they check the blocking itself. A popup that must be read after it has closed
 * is retained first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "BaseClasses/Buttons/TNXButton.h"
#include "BaseClasses/EventControl.h"
#include "BaseClasses/Popup.h"
#include "BaseClasses/UIGenerator.h"
#include "EngineTest.h"
#include "Layers/SceneMain.h"
#include "UiFixtures.h"
#include "UtilClasses/Print.h"
#include "engine/Director.h"
#include "engine/InputInjector.h"
#include "engine/Label.h"
#include "engine/LayerColor.h"
#include "engine/Scene.h"

using engine::InputInjector;
using engine::Size;
using engine::Vec2;

namespace {

class PopupTest : public bnetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        scene = bnetest::startUiScene(_package);
    }

    // Where a child of the popup's frame is on the screen.
    static Vec2 onScreen(const engine::Node* node) {
        // A position is relative to the parent, so the parent does the conversion. The node must
        // have one.
        return node->getParent()->convertToWorldSpace(node->getPosition());
    }
    // Runs the 0.3 s show animation to its end.
    static void finishAnimation() { engine::test::runFrames(20); }

    engine::Scene* scene = nullptr;
};

} // namespace

// Made on the stack and never initialised, so these values come from construction alone.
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
    // The backdrop starts clear and darkens during the show animation.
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
    // The button sits 20 in from the frame's top right corner: 632 - 20 = 612 and 500 - 20 = 480.
    EXPECT_EQ(close->getPosition(), Vec2(612, 480));
    EXPECT_TRUE(close->isVisible());

    engine::Node* logo = frame->getChildByTag(901);
    ASSERT_NE(logo, nullptr);
    EXPECT_EQ(logo->getPosition(), Vec2(316, 250));
}

// The limit itself does not count: 465 has no logo and 466 has one, centred at y 233.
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

// With the title nodes gone there is no label to write to, so a later title has to be ignored
// without creating one.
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
    // The y follows from the popup's height. A height of 400 puts the origin at (1314 - 400) / 2 =
    // 457, and 457 + 781 = 1238 is 76 below the top of 1314.
    EXPECT_EQ(back->getPosition(), Vec2(32, 781));
    EXPECT_FLOAT_EQ(onScreen(back).y, 1314 - 76);
}

// Follows one popup from show to removal and taps at each stage, both on its close button and on a
// button of the screen beneath it.
TEST_F(PopupTest, ShowingAnimatesInBehindATouchBlocker) {
    // A button of the screen below the popup.
    TNXButton* below = TNXButton::create("common/button/common_button_ok.png");
    below->setPosition(100, 100);
    scene->addChild(below);
    int belowTaps = 0;
    below->setTouchEndCallback([&](engine::Ref*) { ++belowTaps; });

    Popup* popup = Popup::createByTemplate(500, "t", Popup::CLOSE);
    bnetest::PopupTrace delegate;
    popup->setDelegate(&delegate);
    popup->show();
    EXPECT_FALSE(EventControl::touchEnabled);
    EXPECT_EQ(popup->getParent(), scene);
    EXPECT_EQ(popup->getLocalZOrder(), 9998);
    EXPECT_EQ(popup->getPosition(), Vec2(0, 0));

    // During the animation no touch reaches a button, not even with the gate opened by hand.
    const Vec2 close = onScreen(popup->getCloseButton());
    // The origin at (59, 407) plus the button's place in the frame at (612, 480).
    EXPECT_EQ(close, Vec2(671, 887));
    engine::test::runFrames(5);
    // With the gate closed the taps might stop there and prove nothing about the blocker, so it is
    // opened for these two taps.
    EventControl::touchEnabled = true;
    InputInjector::tap(close);
    InputInjector::tap({100, 100});
    EXPECT_EQ(delegate.trace, "");
    // Closed again, so that the open gate seen below is the work of the finished animation.
    EventControl::touchEnabled = false;

    finishAnimation();
    EXPECT_EQ(delegate.trace, "shown ");
    EXPECT_TRUE(EventControl::touchEnabled);
    EXPECT_EQ(popup->getFrameNode()->getOpacity(), 255);
    // The backdrop stops at 153 of 255, which is 60 percent, while the frame becomes fully opaque.
    EXPECT_EQ(popup->getOpacity(), 153);

    // Shown, the popup still swallows what lies below it.
    InputInjector::tap({100, 100});
    EXPECT_EQ(belowTaps, 0);

    popup->retain();
    InputInjector::tap(close);
    // The delegate hears of the coming removal within the tap itself, and the gate closes at once.
    // The removal follows after the fade.
    EXPECT_EQ(delegate.trace, "shown willRemove ");
    EXPECT_FALSE(EventControl::touchEnabled);
    engine::test::runFrames(10);
    EXPECT_EQ(delegate.trace, "shown willRemove ");
    // Together with the ten frames before, this passes the 0.3 s of the fade.
    engine::test::runFrames(12);
    EXPECT_EQ(delegate.trace, "shown willRemove removed ");
    EXPECT_TRUE(EventControl::touchEnabled);
    EXPECT_EQ(popup->getParent(), nullptr);
    EXPECT_EQ(popup->getFrameNode()->getOpacity(), 0);
    popup->release();

    // The same tap that was swallowed before now reaches the button, so nothing of the popup is
    // left in the way.
    InputInjector::tap({100, 100});
    EXPECT_EQ(belowTaps, 1);
}

// The flag concerns the backdrop alone: the animation still runs to its end and opens the gate.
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
    bnetest::PopupTrace delegate;
    popup->setDelegate(&delegate);
    popup->show();
    finishAnimation();
    popup->hide();
    engine::test::runFrames(3);
    // This second call falls into the fade. It announces the removal again, but the popup is
    // removed, and the delegate told so, just once.
    popup->hide();
    engine::test::runFrames(60);
    EXPECT_EQ(delegate.trace, "shown willRemove willRemove removed ");
    EXPECT_TRUE(EventControl::touchEnabled);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

// Hiding the button also takes away its touch: a tap on the place where it would be does nothing.
TEST_F(PopupTest, AHiddenCloseButtonClosesNothing) {
    Popup* popup = Popup::createByTemplate(500, "t", Popup::CLOSE);
    bnetest::PopupTrace delegate;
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
    bnetest::PopupTrace delegate;
    popup->setDelegate(&delegate);
    popup->show();
    finishAnimation();
    InputInjector::tap({10, 10});
    EXPECT_EQ(delegate.trace, "shown ");
    popup->setWillRemoveWhenBackgroundClicked(true);
    // The frame covers x 59 to 691 and y 407 to 907, so this point belongs to the popup and must
    // not count as outside.
    InputInjector::tap({375, 667}); // inside the frame
    EXPECT_EQ(delegate.trace, "shown ");
    InputInjector::tap({10, 10});
    // The first of the two taps has begun the closing, so the second one adds no further
    // announcement.
    InputInjector::tap({10, 10});
    EXPECT_EQ(delegate.trace, "shown willRemove ");
}

TEST_F(PopupTest, PartsGoIntoTheContentLayer) {
    Popup* popup = Popup::createByTemplate(500, "t", Popup::CLOSE);
    engine::Node* part = engine::Node::create();
    popup->addPart(part);
    // As long as no space layer has been added, the content layer is the frame itself.
    EXPECT_EQ(part->getParent(), popup->getFrameNode());
}

// A prompt is a template popup 300 high with an empty title: it has no title label, and it stays
// below the height that brings the logo.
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

    bnetest::PopupTrace delegate;
    popup->setDelegate(&delegate);
    popup->show();
    finishAnimation();
    InputInjector::tap(onScreen(ok) + Vec2(0, 35));
    engine::test::runFrames(30);
    EXPECT_EQ(delegate.trace, "shown willRemove removed ");
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

// With no scene to join, no animation would run to open the gate again. Closing it here would
// leave the whole game without touches.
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
    // A popup already in the scene ignores this call. Had it begun again, the gate would be closed
    // at this point.
    popup->show();
    EXPECT_TRUE(EventControl::touchEnabled);
    EXPECT_EQ(scene->getChildrenCount(), 1u);
}

// Creation gives null both when the template file is missing and when it can be read but holds no
// frame. Prompts are built on the same template and fail with it.
TEST_F(PopupTest, WithoutTheTemplateThereIsNoPopup) {
    std::remove((_package + "layout/common/popup_empty.json").c_str());
    EXPECT_EQ(Popup::createByTemplate(500, "t", Popup::CLOSE), nullptr);
    EXPECT_EQ(Popup::createPrompt("x"), nullptr);
    bnetest::writeFile(_package + "layout/common/popup_empty.json", R"({"parts": [{"type": "node", "tag": 5}]})");
    EXPECT_EQ(Popup::createByTemplate(500, "t", Popup::CLOSE), nullptr);
}

// Unlike the template, a layout file without a frame is accepted by initWithJson. Showing and
// hiding must still run to their ends, because the gate is opened there.
TEST_F(PopupTest, APopupWithoutAFrameStillOpensTheGate) {
    bnetest::writeFile(_package + "layout/test/frameless.json", R"({"parts": [{"type": "node", "tag": 5}]})");
    auto* popup = new Popup();
    ASSERT_TRUE(popup->initWithJson("layout/test/frameless.json", true, {}, false));
    // The popup was made with new, so this hands its first reference to the pool, and the scene's
    // reference then keeps it.
    popup->autorelease();
    EXPECT_EQ(popup->getFrameNode(), nullptr);
    EXPECT_EQ(popup->getCloseButton(), nullptr);
    bnetest::PopupTrace delegate;
    popup->setDelegate(&delegate);
    popup->show();
    finishAnimation();
    EXPECT_EQ(delegate.trace, "shown ");
    EXPECT_TRUE(EventControl::touchEnabled);
    popup->hide();
    engine::test::runFrames(30);
    EXPECT_EQ(delegate.trace, "shown willRemove removed ");
}

// The popup becomes a child of the scene, beside the scaled screen and not inside it. It inherits
// no scale from there and has to copy the 0.9 when it is shown.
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

namespace {

// A frame of 400 x 300 with a button 1200, a label 1201 and a second button 1300.
const char* const kFramedLayout = R"({"isPopup": 1, "parts": [
  {"type": "image_9patch", "tag": 1000, "imageName": "common/popup/popup_frame.png",
   "capinsets_x": 20, "capinsets_y": 20, "capinsets_width": 24, "capinsets_height": 24,
   "size_width": 1, "size_height": 1},
  {"type": "button", "tag": 1200, "imgNormal": "common/button/common_button_ok.png",
   "imgClicked": "common/button/common_button_ok.png", "x": 100, "y": 100, "ax": 0.5, "ay": 0.5},
  {"type": "label", "tag": 1201, "text": "x", "fontSize": 20, "x": 200, "y": 200},
  {"type": "button", "tag": 1300, "se": "OK", "imgNormal": "common/button/common_button_ok.png",
   "imgClicked": "common/button/common_button_ok.png", "x": 300, "y": 100, "ax": 0.5, "ay": 0.5}]})";

} // namespace

// The width and height in the arguments replace the layout's 1 x 1. The origin is then (750 - 400)
// / 2 = 175 and (1314 - 300) / 2 = 507, and the close button again sits 20 in from the corner.
TEST_F(PopupTest, APopupOfALayoutFileLogsItsPathAndCentresItsFrame) {
    bnetest::writeFile(_package + "layout/test/framed.json", kFramedLayout);
    engine::ValueMap arguments;
    arguments["changeableWidth"] = 400;
    arguments["changeableHeight"] = 300;
    Print::Capture capture;
    Popup* popup = Popup::createFromJsonFile("layout/test/framed.json", true, arguments, false);
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(capture.contains(" / layout/test/framed.json"));
    EXPECT_EQ(popup->getFrameNode()->getContentSize(), Size(400, 300));
    EXPECT_EQ(popup->getOrigin()->getPosition(), Vec2(175, 507));
    EXPECT_EQ(popup->getCloseButton()->getPosition(), Vec2(380, 280));
    EXPECT_NE(popup->getFrameNode()->getChildByTag(1200), nullptr);
}

// A path names tags from the outside in, joined by dots, and the frame's own tag may be left out:
// 1000.1200 and 1200 reach the same button. A tag that is not found and a node that is no button
// give different messages, and neither sets a callback.
TEST_F(PopupTest, TagPathsNameButtonsOfTheFrame) {
    bnetest::writeFile(_package + "layout/test/framed.json", kFramedLayout);
    struct Case {
        const char* path;
        const char* error; // null: the callback is set on button 1200
    };
    const Case cases[] = {
        {"1000.1200", nullptr},
        {"1200", nullptr},
        {"1000.1201", "指定されたタグの子ノードはボタンとして生成されていない。"},
        {"1000.4242", "指定されたタグを持つノードが存在しない。"},
        {"", "指定されたタグを持つノードが存在しない。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        Popup* popup = Popup::createFromJsonFile("layout/test/framed.json", true, {}, false);
        ASSERT_NE(popup, nullptr);
        int taps = 0;
        Print::Capture capture;
        popup->setCallbackOnBtnNode(c.path, [&](engine::Ref*) { ++taps; });
        if (c.error) {
            EXPECT_TRUE(capture.contains(c.error));
        } else {
            // A callback that could be set logs nothing.
            EXPECT_TRUE(capture.lines().empty());
        }
        popup->show();
        finishAnimation();
        InputInjector::tap(onScreen(popup->getFrameNode()->getChildByTag(1200)));
        // The tap always goes to button 1200, so a path that failed must leave that button without
        // a callback.
        EXPECT_EQ(taps, c.error ? 0 : 1);
        // Removed directly, without the fade, so that the next case's popup does not share the
        // scene with this one.
        popup->removeFromParent();
    }
}

// The change replaces both what the button does and its sound.
TEST_F(PopupTest, AButtonTurnedIntoACloseButtonClosesWithTheCancelSound) {
    bnetest::writeFile(_package + "layout/test/framed.json", kFramedLayout);
    Popup* popup = Popup::createFromJsonFile("layout/test/framed.json", true, {}, false);
    ASSERT_NE(popup, nullptr);
    auto* button = dynamic_cast<TNXButton*>(popup->getFrameNode()->getChildByTag(1300));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->getSEButtonType(), SEButtonTypeManager::OK);
    {
        Print::Capture capture;
        popup->changeToCloseBtn("1000.1201");
        popup->changeToCloseBtn("1000.77");
        // One line for each bad path: 1201 is a label and 77 does not exist. Neither call changes
        // the button tested below.
        EXPECT_EQ(capture.lines().size(), 2u);
    }
    popup->changeToCloseBtn("1000.1300");
    EXPECT_EQ(button->getSEButtonType(), SEButtonTypeManager::Cancel);
    bnetest::PopupTrace delegate;
    popup->setDelegate(&delegate);
    popup->show();
    finishAnimation();
    InputInjector::tap(onScreen(button));
    EXPECT_EQ(delegate.trace, "shown willRemove ");
}

TEST_F(PopupTest, ATemplateOfAnySize) {
    Popup* popup = Popup::createByTemplate(Size(500, 700), "t", Popup::CLOSE);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getFrameNode()->getContentSize(), Size(500, 700));
    EXPECT_EQ(popup->getPopupSize(), Size(500, 700));
    // The same 20 from the corner applies to any size: 500 - 20 = 480 and 700 - 20 = 680.
    EXPECT_EQ(popup->getCloseButton()->getPosition(), Vec2(480, 680));
    EXPECT_NE(popup->getFrameNode()->getChildByTag(901), nullptr);
}

// No layout is read, so there is no generator to act as the origin. The frame hangs directly on
// the popup and is centred there, at half of 750 and half of 1314.
TEST_F(PopupTest, AnEmptyPopupIsAFrameAlone) {
    Popup* popup = Popup::createEmpty(Size(300, 200));
    ASSERT_NE(popup, nullptr);
    engine::Node* frame = popup->getFrameNode();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->getParent(), popup);
    EXPECT_EQ(frame->getLocalZOrder(), 1);
    EXPECT_EQ(frame->getContentSize(), Size(300, 200));
    EXPECT_EQ(frame->getAnchorPoint(), Vec2::ANCHOR_MIDDLE);
    EXPECT_EQ(frame->getPosition(), Vec2(375, 657));
    EXPECT_EQ(popup->getOrigin(), nullptr);
    EXPECT_EQ(popup->getCloseButton(), nullptr);
    EXPECT_EQ(popup->getLocalZOrder(), 9998);
    EXPECT_EQ(popup->getColor(), engine::Color3B(10, 31, 41));
    EXPECT_EQ(popup->getContentLayer(), frame);

    bnetest::PopupTrace delegate;
    popup->setDelegate(&delegate);
    popup->show();
    finishAnimation();
    EXPECT_EQ(delegate.trace, "shown ");
    // No close button: an outside tap never closes it.
    popup->setWillRemoveWhenBackgroundClicked(true);
    InputInjector::tap({10, 10});
    EXPECT_EQ(delegate.trace, "shown ");
}

// The space layer leaves margins inside the frame, and more of them when there is a title: 600
// becomes 424 with one, 601 becomes 517 without. The width loses 60 in both cases.
TEST_F(PopupTest, TheSpaceLayerTakesTheContentInsideTheFrame) {
    struct Case {
        int height, width;
        bool withTitle;
        Size size;
        Vec2 position;
    };
    // Halves in whole numbers.
    const Case cases[] = {
        {600, 632, true, Size(572, 424), Vec2(316, 252)},
        {601, 633, false, Size(573, 517), Vec2(316, 298)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.height);
        Popup* popup =
            Popup::createByTemplate(Size(static_cast<float>(c.width), static_cast<float>(c.height)), "t", Popup::CLOSE);
        // The height comes first here, while Size takes the width first.
        popup->addSpaceLayer(c.height, c.width, c.withTitle);
        engine::LayerColor* space = popup->getSpaceLayer();
        ASSERT_NE(space, nullptr);
        EXPECT_EQ(space->getParent(), popup->getFrameNode());
        EXPECT_EQ(space->getContentSize(), c.size);
        // Halves are cut to whole numbers: 633 / 2 gives 316. Both y values put the lower edge at
        // 40, as 212 + 40 = 252 and 258 + 40 = 298.
        EXPECT_EQ(space->getPosition(), c.position);
        EXPECT_EQ(space->getAnchorPoint(), Vec2::ANCHOR_MIDDLE);
        EXPECT_FALSE(space->isIgnoreAnchorPointForPosition());
        EXPECT_EQ(space->getOpacity(), 0);
        EXPECT_EQ(popup->getContentLayer(), space);
        EXPECT_EQ(popup->getBoarderNode(), popup->getFrameNode());
        engine::Node* part = engine::Node::create();
        popup->addPart(part);
        // Once there is a space layer, added parts go into it and no longer into the frame.
        EXPECT_EQ(part->getParent(), space);
    }

    Popup* popup = Popup::createByTemplate(600, "t", Popup::CLOSE);
    // Without a space layer nothing moves.
    const float titleY = popup->getTitleLabel()->getPositionY();
    popup->changeSpaceLayerForShort(400, 632);
    EXPECT_EQ(popup->getTitleLabel()->getPositionY(), titleY);
    popup->addSpaceLayer(600, 632, true);
    // At a height of 401 the layer becomes 289 high. Half of that in whole numbers is 144, so the
    // centre at 154 leaves 10 below it.
    popup->changeSpaceLayerForShort(401, 632);
    EXPECT_EQ(popup->getSpaceLayer()->getContentSize(), Size(572, 289));
    EXPECT_EQ(popup->getSpaceLayer()->getPosition(), Vec2(316, 154));
    EXPECT_EQ(popup->getTitleLabel()->getPositionY(), titleY + 10);
    // The title bar moves up with its label, so the two stay on the same height.
    EXPECT_EQ(popup->getFrameNode()->getChildByTag(1010)->getPositionY(), titleY + 10);
}

// Walks through a table of steps, each an action followed by some frames. The frame counts of 17
// and 19 lie on either side of the 0.3 s that showing and hiding take, so the checks catch both
// the last moments of an animation and its result.
TEST_F(PopupTest, TheLifecycleOverTime) {
    Popup* popup = Popup::createByTemplate(500, "t", Popup::CLOSE);
    bnetest::PopupTrace delegate;
    popup->setDelegate(&delegate);
    popup->retain();
    // An outside tap after each step shows who takes touches: the blocker while the popup
    // animates in, the popup itself afterwards.
    const char* const blocked = "ポップアップがアニメーションなので、タッチイベントを無視する";
    const char* const swallowed = "touch event blocked by Popup";
    struct Step {
        const char* action; // "show", "hide" or "" (only time passes)
        int frames;
        bool gate;
        // The message the outside tap should log. Null means that nobody takes the touch, which is
        // the state after the removal.
        const char* tapLine;
        const char* trace;
        bool inScene;
    };
    const Step steps[] = {
        {"show", 0, false, blocked, "", true},
        {"", 17, false, blocked, "", true},
        {"", 2, true, swallowed, "shown ", true},
        {"hide", 0, false, swallowed, "shown willRemove ", true},
        {"", 17, false, swallowed, "shown willRemove ", true},
        {"", 2, true, nullptr, "shown willRemove removed ", false},
    };
    int frame = 0;
    for (const Step& step : steps) {
        frame += step.frames;
        SCOPED_TRACE(std::string(step.action) + " at frame " + std::to_string(frame));
        if (std::string(step.action) == "show") popup->show();
        if (std::string(step.action) == "hide") popup->hide();
        // The action comes before the frames, so a step with 0 frames shows what show or hide does
        // at once.
        engine::test::runFrames(step.frames);
        EXPECT_EQ(EventControl::touchEnabled, step.gate);
        EXPECT_EQ(delegate.trace, step.trace);
        EXPECT_EQ(popup->getParent() == scene, step.inScene);
        Print::Capture capture;
        // The gate is put back after the tap, so that the probe cannot change what the next step
        // sees.
        const bool gate = EventControl::touchEnabled;
        InputInjector::tap({10, 10});
        EventControl::touchEnabled = gate;
        if (step.tapLine) {
            EXPECT_TRUE(capture.contains(step.tapLine)) << step.tapLine;
        } else {
            EXPECT_TRUE(capture.lines().empty());
        }
    }
    popup->release();
}

// A screen passes popups given to its addChild on to the scene, at z-order 100, while other nodes
// become its own children.
TEST_F(PopupTest, AScreenPutsItsPopupsIntoTheSceneBelowShownOnes) {
    SceneMain* main = SceneMain::create(260, {});
    engine::Director::getInstance()->replaceScene(main);
    BaseLayerMain* screen = main->getCurrentMainLayer();
    ASSERT_NE(screen, nullptr);

    Popup* shown = Popup::createByTemplate(500, "t", Popup::CLOSE);
    shown->show();
    Popup* added = Popup::createByTemplate(500, "t", Popup::CLOSE);
    screen->addChild(added);
    // As a child of the scene the popup does not move or scale with the screen that added it.
    EXPECT_EQ(added->getParent(), main);
    EXPECT_EQ(added->getLocalZOrder(), 100);
    EXPECT_EQ(shown->getLocalZOrder(), 9998);
    // Drawn below the shown one whatever the order of arrival.
    const auto& children = main->getChildren();
    // The scene keeps its children sorted by z-order, so 100 stands before 9998 although it was
    // added later.
    EXPECT_LT(std::find(children.begin(), children.end(), added), std::find(children.begin(), children.end(), shown));
    // A screen's popup does not close the gate; its animation opens it.
    finishAnimation();
    EXPECT_TRUE(EventControl::touchEnabled);

    // The z-order given to addChild does not matter, nor does the tag way of adding.
    Popup* tagged = Popup::createByTemplate(500, "t", Popup::CLOSE);
    screen->addChild(tagged, 7, 4242);
    EXPECT_EQ(tagged->getParent(), main);
    EXPECT_EQ(tagged->getLocalZOrder(), 100);
    EXPECT_EQ(tagged->getTag(), 4242);

    // Other nodes stay on the screen, at their own z-order when 0 is given.
    engine::Node* own = engine::Node::create();
    own->setLocalZOrder(7);
    screen->addChild(own, 0);
    EXPECT_EQ(own->getParent(), screen);
    EXPECT_EQ(own->getLocalZOrder(), 7);
    engine::Node* given = engine::Node::create();
    screen->addChild(given, 5);
    EXPECT_EQ(given->getLocalZOrder(), 5);
    engine::Node* plain = engine::Node::create();
    plain->setLocalZOrder(3);
    // Leaving the z-order out works like giving 0: the node keeps the 3 it was set to.
    screen->addChild(plain);
    EXPECT_EQ(plain->getLocalZOrder(), 3);

    // One already in the scene is refused and keeps its place.
    screen->addChild(shown);
    EXPECT_EQ(shown->getParent(), main);
    EXPECT_EQ(shown->getLocalZOrder(), 9998);
}
