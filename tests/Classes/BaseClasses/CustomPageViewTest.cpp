#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BaseClasses/BaseSprite.h"
#include "BaseClasses/Buttons/TNXButton.h"
#include "BaseClasses/CustomPageView.h"
#include "BaseClasses/TNXPageView.h"
#include "EngineTest.h"
#include "UiFixtures.h"
#include "engine/Director.h"
#include "engine/InputInjector.h"
#include "engine/Label.h"
#include "engine/Layout.h"
#include "engine/Scene.h"
#include "engine/TextureCache.h"

using engine::Vec2;
using engine::test::runFrames;

namespace {

const engine::Size kSize(750, 400);

class CustomPageViewTest : public bnetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        scene = bnetest::startUiScene(_package);
        bnetest::writePicture(_package, CustomPageView::ARROW_LEFT_IMAGE, 60, 80);
        bnetest::writePicture(_package, CustomPageView::ARROW_RIGHT_IMAGE, 60, 80);
        bnetest::writePicture(_package, CustomPageView::DOT_SELECTED_IMAGE, 20, 20);
        bnetest::writePicture(_package, CustomPageView::DOT_NORMAL_IMAGE, 20, 20);
    }
    // A panel of `count` content nodes at the scene's origin, with its callbacks logged.
    CustomPageView* makePanel(int count, bool show = true) {
        std::vector<engine::Node*> nodes;
        nodes.reserve(count);
        for (int i = 0; i < count; ++i) nodes.push_back(engine::Node::create());
        CustomPageView* panel = CustomPageView::create(kSize, kSize, nodes, 0);
        listen(panel);
        if (show) scene->addChild(panel);
        return panel;
    }
    void listen(CustomPageView* panel) {
        panel->setDidChangePageCallback([this](long page) { log += "changed " + std::to_string(page) + " "; });
        panel->setPageUnchangedCallback([this](long page) { log += "unchanged " + std::to_string(page) + " "; });
    }
    static void turnTo(CustomPageView* panel, int page) {
        panel->getPageView()->scrollToPage(page);
        runFrames(15);
    }
    static engine::Node* dots(CustomPageView* panel) { return panel->getChildByTag(CustomPageView::DOT_LAYER_TAG); }
    static float dotsY() { return 270 - (1334 - engine::Director::getInstance()->getVisibleSize().height) / 2; }
    static bool shows(engine::Node* node, const char* path) {
        auto* sprite = dynamic_cast<engine::Sprite*>(node);
        return sprite &&
               sprite->getTexture() == engine::Director::getInstance()->getTextureCache()->getTextureForKey(path);
    }
    static void tapArrow(TNXButton* arrow) {
        engine::InputInjector::tap(arrow->getParent()->convertToWorldSpace(arrow->getPosition()));
    }

    engine::Scene* scene = nullptr;
    std::string log;
};

} // namespace

TEST_F(CustomPageViewTest, FivePagesShowFiveDotsWithTheCurrentOneSelected) {
    CustomPageView* panel = makePanel(5);
    runFrames(15);
    engine::Node* row = dots(panel);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->getLocalZOrder(), 1010);
    ASSERT_EQ(row->getChildrenCount(), 5u);
    const float xs[] = {305, 340, 375, 410, 445};
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(row->getChildren()[i]->getPosition(), Vec2(xs[i], dotsY())) << i;
        EXPECT_TRUE(shows(row->getChildren()[i],
                          i == 0 ? CustomPageView::DOT_SELECTED_IMAGE : CustomPageView::DOT_NORMAL_IMAGE))
            << i;
    }
    turnTo(panel, 2);
    row = dots(panel);
    EXPECT_TRUE(shows(row->getChildren()[2], CustomPageView::DOT_SELECTED_IMAGE));
    EXPECT_TRUE(shows(row->getChildren()[0], CustomPageView::DOT_NORMAL_IMAGE));
}

TEST_F(CustomPageViewTest, TwentyPagesShowACounterInsteadOfDots) {
    CustomPageView* panel = makePanel(20);
    turnTo(panel, 2);
    engine::Node* row = dots(panel);
    ASSERT_NE(row, nullptr);
    ASSERT_EQ(row->getChildrenCount(), 1u);
    auto* counter = dynamic_cast<engine::Label*>(row->getChildren()[0]);
    ASSERT_NE(counter, nullptr);
    EXPECT_EQ(counter->getString(), "3 / 20");
    EXPECT_EQ(counter->getTTFConfig().fontSize, 14);
    EXPECT_EQ(counter->getTextColor(), engine::Color4B::BLACK);
    EXPECT_EQ(counter->getPosition(), Vec2(375, dotsY()));
}

TEST_F(CustomPageViewTest, OnePageHasNeitherArrowsNorDots) {
    CustomPageView* panel = makePanel(1);
    EXPECT_EQ(panel->getNextButton(), nullptr);
    EXPECT_EQ(panel->getBackButton(), nullptr);
    EXPECT_EQ(dots(panel), nullptr);
    EXPECT_EQ(CustomPageView::create(kSize, kSize, 0, 0), nullptr);
}

TEST_F(CustomPageViewTest, ArrowsShowWhileThereIsAPageThatWayAndOnlyTheCurrentPageShows) {
    CustomPageView* panel = makePanel(5);
    TNXButton* back = panel->getBackButton();
    TNXButton* next = panel->getNextButton();
    ASSERT_NE(back, nullptr);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(back->getPosition(), Vec2(40, 200));
    EXPECT_EQ(next->getPosition(), Vec2(710, 200));
    EXPECT_TRUE(back->isVisible());
    EXPECT_TRUE(next->isVisible());

    turnTo(panel, 4);
    EXPECT_TRUE(back->isVisible());
    EXPECT_FALSE(next->isVisible());
    for (int i = 0; i < 5; ++i) EXPECT_EQ(panel->getPageView()->getPage(i)->isVisible(), i == 4) << i;

    tapArrow(back);
    runFrames(15);
    EXPECT_EQ(panel->getPageView()->getCurPageIndex(), 3);
    EXPECT_TRUE(next->isVisible());
    tapArrow(next);
    runFrames(15);
    EXPECT_EQ(panel->getPageView()->getCurPageIndex(), 4);
    tapArrow(next); // hidden: nothing
    runFrames(15);
    EXPECT_EQ(panel->getPageView()->getCurPageIndex(), 4);
}

TEST_F(CustomPageViewTest, TheNextArrowOnTheLastPageGoesToTheFirst) {
    // The count form starts on its default page, the last, with both arrows shown.
    CustomPageView* panel = CustomPageView::create(kSize, kSize, 5, 4);
    listen(panel);
    scene->addChild(panel);
    ASSERT_TRUE(panel->getNextButton()->isVisible());
    EXPECT_EQ(panel->getCurrentPageIndex(), 4);
    EXPECT_EQ(dots(panel), nullptr); // no content nodes, no dots
    tapArrow(panel->getNextButton());
    runFrames(15);
    EXPECT_EQ(panel->getPageView()->getCurPageIndex(), 0);
    EXPECT_EQ(log, "changed 0 ");
}

TEST_F(CustomPageViewTest, ATurnToTheSamePageIsReportedAsUnchanged) {
    CustomPageView* panel = makePanel(3);
    runFrames(15); // entering scrolls to the default page, where the panel stands already
    EXPECT_EQ(log, "unchanged 0 ");
    turnTo(panel, 1);
    turnTo(panel, 1);
    EXPECT_EQ(log, "unchanged 0 changed 1 unchanged 1 ");
}

TEST_F(CustomPageViewTest, TheEndlessLoopReportsTheLogicalPage) {
    CustomPageView* panel = makePanel(4, false);
    panel->setArrorwsScale(0.8f);
    panel->setPageViewInfiniteLoop();
    EXPECT_FLOAT_EQ(panel->getNextButton()->getScale(), 0.8f);
    scene->addChild(panel);
    runFrames(15);
    tapArrow(panel->getNextButton());
    runFrames(15);
    tapArrow(panel->getBackButton());
    runFrames(15);
    tapArrow(panel->getBackButton());
    runFrames(15);
    EXPECT_EQ(log, "changed 0 changed 1 changed 0 changed 3 ");
    EXPECT_TRUE(panel->getBackButton()->isVisible());
    EXPECT_TRUE(panel->getNextButton()->isVisible());

    CustomPageView* two = makePanel(2);
    two->setPageViewInfiniteLoop(); // two pages: no loop
    runFrames(15);
    log.clear();
    tapArrow(two->getNextButton());
    runFrames(15);
    EXPECT_EQ(log, "changed 1 ");
}

TEST_F(CustomPageViewTest, ArrowsNudgeInwardsAndScaleAwayAtTheEndsWithoutRotation) {
    CustomPageView* panel = makePanel(3);
    runFrames(19); // 0.3 s of delay
    runFrames(15); // half of the first 0.5 s move, eased in and out
    EXPECT_NEAR(panel->getBackButton()->getPositionX(), 42.5f, 0.01f);
    EXPECT_NEAR(panel->getNextButton()->getPositionX(), 707.5f, 0.01f);
    panel->setIsPagingButtonAnimation(false);
    EXPECT_EQ(panel->getBackButton()->getPosition(), Vec2(40, 200));
    EXPECT_EQ(panel->getBackButton()->getNumberOfRunningActions(), 0u);

    panel->setWillRotate(false);
    EXPECT_FLOAT_EQ(panel->getBackButton()->getScale(), 0);
    EXPECT_FLOAT_EQ(panel->getNextButton()->getScale(), 1);
    turnTo(panel, 2);
    EXPECT_FLOAT_EQ(panel->getBackButton()->getScale(), 1);
    EXPECT_FLOAT_EQ(panel->getNextButton()->getScale(), 0);
}

TEST_F(CustomPageViewTest, FadesRunTheirCallbacksAtTheEnd) {
    CustomPageView* panel = makePanel(3);
    int out = 0, in = 0;
    panel->setDidFinishedFadeOutCallback([&] { ++out; });
    panel->setDidFinishedFadeInCallback([&] { ++in; });
    panel->tableViewFadeOut();
    runFrames(14);
    EXPECT_EQ(out, 1);
    EXPECT_EQ(panel->getOpacity(), 0);
    EXPECT_EQ(panel->getPageView()->getPage(0)->getDisplayedOpacity(), 0);
    panel->tableViewFadeIn();
    runFrames(14);
    EXPECT_EQ(in, 1);
    EXPECT_EQ(panel->getOpacity(), 255);
}

TEST_F(CustomPageViewTest, ArrowPicturesChangeToSpriteSheetNames) {
    CustomPageView* panel = makePanel(3);
    panel->changeNextBtnSprite("n.png", "p.png", "d.png");
    TNXButton* next = panel->getNextButton();
    EXPECT_EQ(next->getNormalImagePath(), "n.png");
    EXPECT_EQ(next->getPressedImagePath(), "p.png");
    EXPECT_EQ(next->getDisabledImagePath(), "d.png");
    EXPECT_TRUE(next->isInSpriteSheet());
    panel->changeBackBtnSprite("", "x.png", "");
    EXPECT_EQ(panel->getBackButton()->getNormalImagePath(), CustomPageView::ARROW_LEFT_IMAGE); // both empty: kept
}
