#include <gtest/gtest.h>

#include "BaseClasses/Popup.h"
#include "EngineTest.h"
#include "Layers/LayerLoading.h"
#include "Layers/SceneMain.h"
#include "UiFixtures.h"
#include "engine/Director.h"
#include "engine/Scene.h"

using engine::Director;

namespace {

// A fresh engine running a SceneMain whose first screen is the splash gate (260).
class SceneMainTest : public bnetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        _scene = SceneMain::create(kSplash, {});
        ASSERT_NE(_scene, nullptr);
        Director::getInstance()->runWithScene(_scene);
        engine::test::runFrames(1); // drains the pool of the set-up
    }

    int loadingChildren() const {
        int count = 0;
        for (engine::Node* child : _scene->getChildren()) count += child->getTag() == SceneMain::TAG_LOADING_LAYER;
        return count;
    }

    static constexpr int kSplash = 260;
    SceneMain* _scene = nullptr;
};

} // namespace

TEST_F(SceneMainTest, FirstScreenIsTheCurrentScreenOfItsType) {
    BaseLayerMain* screen = _scene->getCurrentMainLayer();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->getLayerType(), kSplash);
    EXPECT_EQ(screen->getLocalZOrder(), SceneMain::Z_ORDER_MAIN_LAYER);
    EXPECT_EQ(screen->getParentScene(), _scene);
    EXPECT_EQ(_scene->getCurrentLayerType(), kSplash);
    EXPECT_EQ(_scene->getLayerStackSize(), 1u);
    // The screen base: opaque black, the visible size less 20 points of height, at x = 0.
    const engine::Size visible = Director::getInstance()->getVisibleSize();
    EXPECT_EQ(screen->getContentSize(), engine::Size(visible.width, visible.height - 20));
    EXPECT_EQ(screen->getAdjustedSize(), screen->getContentSize());
    EXPECT_EQ(screen->getOpacity(), 255);
    EXPECT_EQ(screen->getColor(), engine::Color3B::BLACK);
    EXPECT_EQ(screen->getPosition(), engine::Vec2::ZERO);
    EXPECT_EQ(screen->getContentRect(), engine::Rect(0, 0, visible.width, visible.height));
    EXPECT_EQ(_scene->getMainLayerContentRect(), screen->getContentRect());
}

TEST_F(SceneMainTest, LayerTypeQueriesFollowTheRunningScene) {
    struct Case {
        const char* running; // "main", "other" (a plain engine scene)
        int asked;
        bool current;
    };
    const Case cases[] = {
        {"main", kSplash, true},
        {"main", 1, false},
        {"main", SceneMain::ANY_LAYER_TYPE, true},
        {"other", kSplash, false},
        {"other", SceneMain::ANY_LAYER_TYPE, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.running << " " << c.asked);
        bool main = std::string(c.running) == "main";
        if (main)
            Director::getInstance()->replaceScene(SceneMain::create(kSplash, {}));
        else
            Director::getInstance()->replaceScene(engine::Scene::create());
        EXPECT_EQ(SceneMain::getCurrentLayerTypeOfRunningScene(), main ? kSplash : SceneMain::ANY_LAYER_TYPE);
        EXPECT_EQ(SceneMain::checkCurrentLayerType(c.asked), c.current);
        engine::test::runFrames(1);
    }
}

TEST_F(SceneMainTest, NoRunningSceneMeansAnyLayerType) {
    Director::destroyInstance();
    EXPECT_EQ(SceneMain::getCurrentLayerTypeOfRunningScene(), SceneMain::ANY_LAYER_TYPE);
    EXPECT_TRUE(SceneMain::checkCurrentLayerType(SceneMain::ANY_LAYER_TYPE));
    EXPECT_FALSE(SceneMain::checkCurrentLayerType(kSplash));
}

TEST_F(SceneMainTest, LoadingLayerFadesInOverTheScreensAndIsShownOnce) {
    _scene->showLoadingLayer(true, LayerLoading::LOADING_TYPE_SIMPLE, nullptr);
    LayerLoading* loading = _scene->getLoadingLayer();
    ASSERT_NE(loading, nullptr);
    EXPECT_EQ(loading->getParent(), _scene);
    EXPECT_EQ(loading->getTag(), SceneMain::TAG_LOADING_LAYER);
    EXPECT_EQ(loading->getLocalZOrder(), SceneMain::Z_ORDER_LOADING_LAYER);
    EXPECT_EQ(loading->getLoadingType(), LayerLoading::LOADING_TYPE_SIMPLE);
    EXPECT_EQ(loading->getSize(), _scene->getMainLayerContentRect().size);
    EXPECT_EQ(_scene->getChildren().back(), loading);
    EXPECT_EQ(loading->getOpacity(), 1);

    // A second request while one is shown changes nothing, whatever its kind.
    _scene->showLoadingLayer(false, LayerLoading::LOADING_TYPE_CHARACTER_INTRODUCTION, nullptr);
    EXPECT_EQ(_scene->getLoadingLayer(), loading);
    EXPECT_EQ(loadingChildren(), 1);

    engine::test::runFrames(15);
    EXPECT_GT(loading->getOpacity(), 1);
    EXPECT_LT(loading->getOpacity(), 255);
    engine::test::runFrames(17);
    EXPECT_EQ(loading->getOpacity(), 255);
}

TEST_F(SceneMainTest, LoadingLayerWithoutFadeIsOpaqueAtOnce) {
    _scene->showLoadingLayer(false, LayerLoading::LOADING_TYPE_NORMAL, nullptr);
    ASSERT_NE(_scene->getLoadingLayer(), nullptr);
    EXPECT_EQ(_scene->getLoadingLayer()->getOpacity(), 255);
    EXPECT_EQ(_scene->getLoadingLayer()->getLoadingType(), LayerLoading::LOADING_TYPE_NORMAL);
}

TEST_F(SceneMainTest, HidingRemovesTheLoadingLayerInALaterFrame) {
    for (bool fade : {false, true}) {
        SCOPED_TRACE(fade ? "with fade" : "at once");
        _scene->showLoadingLayer(false, LayerLoading::LOADING_TYPE_SIMPLE, nullptr);
        ASSERT_NE(_scene->getLoadingLayer(), nullptr);
        _scene->hideLoadingLayer(fade);
        // Known until the removal step has run.
        EXPECT_NE(_scene->getLoadingLayer(), nullptr);
        engine::test::runFrames(1);
        if (fade) {
            EXPECT_NE(_scene->getLoadingLayer(), nullptr);
            engine::test::runFrames(15);
            ASSERT_NE(_scene->getLoadingLayer(), nullptr);
            EXPECT_LT(_scene->getLoadingLayer()->getOpacity(), 255);
            engine::test::runFrames(16);
        }
        EXPECT_EQ(_scene->getLoadingLayer(), nullptr);
        EXPECT_EQ(loadingChildren(), 0);
    }
    // Nothing to hide: nothing happens.
    _scene->hideLoadingLayer(true);
    engine::test::runFrames(1);
    EXPECT_EQ(loadingChildren(), 0);
}

TEST_F(SceneMainTest, ShowInTheFrameOfAHideLeavesNoLoadingLayer) {
    _scene->showLoadingLayer(false, LayerLoading::LOADING_TYPE_SIMPLE, nullptr);
    _scene->hideLoadingLayer(false);
    _scene->showLoadingLayer(true, LayerLoading::LOADING_TYPE_SIMPLE, nullptr);
    engine::test::runFrames(2);
    EXPECT_EQ(_scene->getLoadingLayer(), nullptr);
    EXPECT_EQ(loadingChildren(), 0);
    // Shown again once the old one has gone.
    _scene->showLoadingLayer(false, LayerLoading::LOADING_TYPE_SIMPLE, nullptr);
    EXPECT_EQ(loadingChildren(), 1);
}

TEST_F(SceneMainTest, LoadingLayerRemovedByOthersIsForgottenSafely) {
    _scene->showLoadingLayer(false, LayerLoading::LOADING_TYPE_SIMPLE, nullptr);
    _scene->removeChildByTag(SceneMain::TAG_LOADING_LAYER);
    engine::test::runFrames(1);
    _scene->hideLoadingLayer(true);
    EXPECT_EQ(_scene->getLoadingLayer(), nullptr);
    _scene->showLoadingLayer(false, LayerLoading::LOADING_TYPE_SIMPLE, nullptr);
    EXPECT_EQ(loadingChildren(), 1);
}

TEST_F(SceneMainTest, SceneReplacedWhileTheLoadingLayerFadesOut) {
    _scene->showLoadingLayer(true, LayerLoading::LOADING_TYPE_SIMPLE, nullptr);
    _scene->hideLoadingLayer(true);
    engine::test::runFrames(5);
    Director::getInstance()->replaceScene(engine::Scene::create());
    engine::test::runFrames(40);
    EXPECT_EQ(SceneMain::getRunningSceneMain(), nullptr);
}

TEST_F(SceneMainTest, ReplaceAsRootMakesTheNewScreenTheOnlyOne) {
    BaseLayerMain* old = _scene->getCurrentMainLayer();
    old->retain();
    _scene->replaceLayerAsRootLayer(1, false, SceneMain::TRANSITION_FADE_OUT);
    BaseLayerMain* title = _scene->getCurrentMainLayer();
    ASSERT_NE(title, nullptr);
    EXPECT_NE(title, old);
    EXPECT_EQ(title->getLayerType(), 1);
    EXPECT_EQ(title->getTag(), SceneMain::TAG_MAIN_LAYER);
    EXPECT_EQ(title->getParent(), _scene);
    EXPECT_TRUE(title->getArguments().empty());
    EXPECT_EQ(_scene->getCurrentLayerType(), 1);
    EXPECT_EQ(SceneMain::getCurrentLayerTypeOfRunningScene(), 1);
    EXPECT_EQ(_scene->getLayerStackSize(), 1u);
    // The old screen left the scene and the stack: only this test still holds it.
    EXPECT_EQ(old->getParent(), nullptr);
    EXPECT_EQ(old->getReferenceCount(), 1u);
    old->release();

    // Already current: nothing happens.
    _scene->replaceLayerAsRootLayer(1, true, SceneMain::TRANSITION_FADE_OUT);
    EXPECT_EQ(_scene->getCurrentMainLayer(), title);

    engine::ValueMap args{{"url", engine::Value("#mypage")}};
    _scene->replaceLayerAsRootLayer(349, args, false, SceneMain::TRANSITION_NONE);
    ASSERT_NE(_scene->getCurrentMainLayer(), nullptr);
    EXPECT_EQ(_scene->getCurrentMainLayer()->getArguments().at("url").asString(), "#mypage");
    EXPECT_EQ(_scene->getLayerStackSize(), 1u);
    int screens = 0;
    for (engine::Node* child : _scene->getChildren()) screens += dynamic_cast<BaseLayerMain*>(child) != nullptr;
    EXPECT_EQ(screens, 1);
}

TEST_F(SceneMainTest, ConnectionHooksTrackTheRequestAndFadeTheLoadingLayerOut) {
    BaseLayerMain* screen = _scene->getCurrentMainLayer();
    _scene->showLoadingLayer(false, LayerLoading::LOADING_TYPE_SIMPLE, nullptr);
    EXPECT_FALSE(screen->isRequestInFlight());
    screen->connectionWillSendRequest();
    EXPECT_TRUE(screen->isRequestInFlight());
    screen->connectionDidSendRequest();
    EXPECT_FALSE(screen->isRequestInFlight());
    engine::test::runFrames(10);
    ASSERT_NE(_scene->getLoadingLayer(), nullptr);
    EXPECT_LT(_scene->getLoadingLayer()->getOpacity(), 255);
    engine::test::runFrames(30);
    EXPECT_EQ(_scene->getLoadingLayer(), nullptr);
}

TEST_F(SceneMainTest, ScreenWithoutSceneForwardsNothing) {
    engine::ValueMap args;
    BaseLayerMain* alone = BaseLayerMain::createWithArguments(args, nullptr);
    ASSERT_NE(alone, nullptr);
    alone->showLoadingLayer(true, LayerLoading::LOADING_TYPE_SIMPLE, nullptr);
    alone->connectionDidSendRequest();
    EXPECT_EQ(_scene->getLoadingLayer(), nullptr);
    EXPECT_EQ(alone->getContentRect(), engine::Rect());
}

TEST_F(SceneMainTest, ReplaceAsRootHidesThePopupsFirst) {
    bnetest::writeUiPackage(_package);
    Popup* popup = Popup::createPrompt("message");
    ASSERT_NE(popup, nullptr);
    popup->show();
    engine::test::runFrames(20);
    ASSERT_EQ(popup->getParent(), _scene);
    _scene->replaceLayerAsRootLayer(1, false, SceneMain::TRANSITION_NONE);
    engine::test::runFrames(30); // the close animation
    for (engine::Node* child : _scene->getChildren()) EXPECT_EQ(dynamic_cast<Popup*>(child), nullptr);
    EXPECT_EQ(_scene->getCurrentLayerType(), 1);
}
