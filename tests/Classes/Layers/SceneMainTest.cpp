// The one scene: its children, the loading overlay, the screen stack, the six transitions with
// the hooks each screen hears, the touch gate, the back key and background and foreground.
// Every switch here needs neither request nor download (no calendar, no download types).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BaseClasses/EventControl.h"
#include "BaseClasses/Popup.h"
#include "EngineTest.h"
#include "Layers/LayerCommon.h"
#include "Layers/LayerLoading.h"
#include "Layers/LayerWebViewBackground.h"
#include "Layers/SceneEmpty.h"
#include "Layers/SceneMain.h"
#include "Layers/SceneManager.h"
#include "SceneFixtures.h"
#include "UiFixtures.h"
#include "UtilClasses/Print.h"
#include "UtilClasses/ZVVoiceManager.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/InputInjector.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"

using bnetest::RecordingScene;
using engine::Director;
using engine::test::runFrames;
using Strings = std::vector<std::string>;

namespace {

// The screen that the recording scenes start with, so the log lines of the leaving screen begin
// with 260.
constexpr int kSplash = 260;
// A web screen, empty without a web view: it starts nothing of its own.
constexpr int kFirst = 353;
// The usual target of the switches; its log lines begin with 1.
constexpr int kTitle = 1;
constexpr int kMyPage = 349;
// Serves as a third type, for tests whose stack already holds the others.
constexpr int kShop = 356;

// A fresh engine running a SceneMain whose first screen does nothing by itself.
class SceneMainTest : public bnetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Not retained here: the Director keeps the scene while it runs, and a test that replaces
        // it must not use _scene afterwards.
        _scene = SceneMain::create(kFirst, {});
        ASSERT_NE(_scene, nullptr);
        Director::getInstance()->runWithScene(_scene);
        runFrames(1); // drains the pool of the set-up
    }

    // Counts by tag and does not ask getLoadingLayer(), so a second overlay would show. One that
    // is fading out has given up the tag and is not counted.
    int loadingChildren() const {
        int count = 0;
        for (engine::Node* child : _scene->getChildren()) count += child->getTag() == SceneMain::TAG_LOADING_LAYER;
        return count;
    }

    SceneMain* _scene = nullptr;
};

// The same with screens that write down what they hear.
class SceneMainSwitchTest : public bnetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The backdrop needs a real picture. Its odd size of 75 by 133 is what
        // AnimatedSwitchesRunOverTheBackdropAndDiscardTheVoices recognises it by.
        bnetest::writePicture(_package, SceneMain::TRANSITION_BACKGROUND, 75, 133);
        runScene();
    }
    void TearDown() override {
        // The gate is static, so a switch cut off by the end of a test would stay closed for the
        // next one.
        EventControl::touchEnabled = true;
        EngineTest::TearDown();
    }

    // Also called in the middle of a test to start over with a fresh scene on kSplash. The log is
    // cleared because the first screen has already reported its arrival.
    void runScene() {
        _scene = RecordingScene::create(kSplash);
        ASSERT_NE(_scene, nullptr);
        SceneManager::goScene(_scene);
        runFrames(1);
        _scene->log.clear();
    }

    // The same count that the recorded hooks are measured against: a hook's frame less the frame
    // of the request gives its delay.
    uint64_t frame() const { return Director::getInstance()->getTotalFrames(); }
    // The screens among the scene's children (the leaving one too while a switch runs).
    size_t screensInScene() const {
        size_t count = 0;
        // Each comparison adds 0 or 1. The cast finds screens of any type, where the tag would
        // find the current one alone.
        for (engine::Node* child : _scene->getChildren()) count += dynamic_cast<BaseLayerMain*>(child) != nullptr;
        return count;
    }
    // The children that are neither screens, nor the common layer, nor the overlay.
    size_t otherChildren() const {
        // What remains is the backdrop of a running switch. Covers are not counted, as they hang
        // on the screens and not on the scene.
        size_t count = 0;
        for (engine::Node* child : _scene->getChildren())
            count += !dynamic_cast<BaseLayerMain*>(child) && !dynamic_cast<LayerCommon*>(child) &&
                     !dynamic_cast<LayerLoading*>(child);
        return count;
    }

    // Borrowed like the one above, and replaced by each runScene().
    RecordingScene* _scene = nullptr;
};

} // namespace

// ---- The scene and its overlay ----

TEST_F(SceneMainTest, FirstScreenIsTheCurrentScreenOfItsTypeBesideTheHiddenCommonLayer) {
    BaseLayerMain* screen = _scene->getCurrentMainLayer();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->getLayerType(), kFirst);
    EXPECT_EQ(screen->getLocalZOrder(), SceneMain::Z_ORDER_MAIN_LAYER);
    EXPECT_EQ(screen->getParentScene(), _scene);
    EXPECT_EQ(_scene->getCurrentLayerType(), kFirst);
    EXPECT_EQ(_scene->getLayerStackSize(), 1u);
    // Index 0 is the bottom of the stack, and an index past its end gives null instead of failing.
    EXPECT_EQ(_scene->getLayerInStack(0), screen);
    EXPECT_EQ(_scene->getLayerInStack(1), nullptr);
    // The screen base: opaque black, the visible size less 20 points of height, at x = 0.
    const engine::Size visible = Director::getInstance()->getVisibleSize();
    EXPECT_EQ(screen->getContentSize(), engine::Size(visible.width, visible.height - 20));
    EXPECT_EQ(screen->getAdjustedSize(), screen->getContentSize());
    EXPECT_EQ(screen->getOpacity(), 255);
    EXPECT_EQ(screen->getColor(), engine::Color3B::BLACK);
    EXPECT_EQ(screen->getPosition(), engine::Vec2::ZERO);
    // The content rect keeps the full visible height, while the content size above is 20 points
    // less. The loading overlay takes its size from this rect, so the two must not be mixed up.
    EXPECT_EQ(screen->getContentRect(), engine::Rect(0, 0, visible.width, visible.height));
    EXPECT_EQ(_scene->getMainLayerContentRect(), screen->getContentRect());

    auto* common = dynamic_cast<LayerCommon*>(_scene->getChildByTag(SceneMain::TAG_COMMON_LAYER));
    ASSERT_NE(common, nullptr);
    // One above the 2 of a settled screen, so the layer would cover the screens if it were
    // visible.
    EXPECT_EQ(common->getLocalZOrder(), 3);
    EXPECT_FALSE(common->isVisible());
    EXPECT_EQ(common->getOpacity(), 0);
    EXPECT_EQ(common->getChildrenCount(), 0u);
    EXPECT_EQ(common->getParentScene(), _scene);
    // The screen and the common layer: no overlay and no backdrop exist until they are needed.
    EXPECT_EQ(_scene->getChildrenCount(), 2u);
}

TEST_F(SceneMainTest, LayerTypeQueriesFollowTheRunningScene) {
    struct Case {
        const char* running; // "main", "other" (a plain engine scene)
        int asked;
        bool current;
    };
    // A scene that is no SceneMain answers with ANY_LAYER_TYPE. Asking for that value therefore
    // always matches, while a concrete type matches only a SceneMain showing it.
    const Case cases[] = {
        {"main", kFirst, true},
        {"main", 1, false},
        {"main", SceneMain::ANY_LAYER_TYPE, true},
        {"other", kFirst, false},
        {"other", SceneMain::ANY_LAYER_TYPE, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.running << " " << c.asked);
        bool main = std::string(c.running) == "main";
        if (main)
            Director::getInstance()->replaceScene(SceneMain::create(kFirst, {}));
        else
            Director::getInstance()->replaceScene(engine::Scene::create());
        // Asked before any frame runs: the queries follow the replaced scene at once.
        EXPECT_EQ(SceneMain::getCurrentLayerTypeOfRunningScene(), main ? kFirst : SceneMain::ANY_LAYER_TYPE);
        EXPECT_EQ(SceneMain::checkCurrentLayerType(c.asked), c.current);
        runFrames(1);
    }
}

TEST_F(SceneMainTest, NoRunningSceneMeansAnyLayerType) {
    // Leaves no running scene at all, which the static queries must treat like a foreign one.
    Director::destroyInstance();
    EXPECT_EQ(SceneMain::getCurrentLayerTypeOfRunningScene(), SceneMain::ANY_LAYER_TYPE);
    EXPECT_TRUE(SceneMain::checkCurrentLayerType(SceneMain::ANY_LAYER_TYPE));
    EXPECT_FALSE(SceneMain::checkCurrentLayerType(kFirst));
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
    // Last among the children, and so drawn over the screens and the common layer.
    EXPECT_EQ(_scene->getChildren().back(), loading);
    // The fade-in begins at 1, not at 0.
    EXPECT_EQ(loading->getOpacity(), 1);

    // A second request while one is shown changes nothing, whatever its kind.
    _scene->showLoadingLayer(false, LayerLoading::LOADING_TYPE_CHARACTER_INTRODUCTION, nullptr);
    EXPECT_EQ(_scene->getLoadingLayer(), loading);
    EXPECT_EQ(loadingChildren(), 1);

    // The fade takes about 30 frames: after 15 it is on its way, and 15 + 17 = 32 lie past its
    // end.
    runFrames(15);
    EXPECT_GT(loading->getOpacity(), 1);
    EXPECT_LT(loading->getOpacity(), 255);
    runFrames(17);
    EXPECT_EQ(loading->getOpacity(), 255);
}

TEST_F(SceneMainTest, LoadingLayerWithoutFadeIsOpaqueAtOnce) {
    _scene->showLoadingLayer(false, LayerLoading::LOADING_TYPE_NORMAL, nullptr);
    ASSERT_NE(_scene->getLoadingLayer(), nullptr);
    // No frame has run, so the opacity is the layer's state from the start and not the end of a
    // quick fade.
    EXPECT_EQ(_scene->getLoadingLayer()->getOpacity(), 255);
    EXPECT_EQ(_scene->getLoadingLayer()->getLoadingType(), LayerLoading::LOADING_TYPE_NORMAL);
}

TEST_F(SceneMainTest, HidingForgetsTheLoadingLayerAtOnceAndItRemovesItselfLater) {
    for (bool fade : {false, true}) {
        SCOPED_TRACE(fade ? "with fade" : "at once");
        _scene->showLoadingLayer(false, LayerLoading::LOADING_TYPE_SIMPLE, nullptr);
        LayerLoading* loading = _scene->getLoadingLayer();
        ASSERT_NE(loading, nullptr);
        // The scene drops the layer during the loop, so the test needs its own reference to look
        // at it afterwards.
        loading->retain();
        _scene->hideLoadingLayer(fade);
        // Two things part here: the scene no longer knows the overlay, but the layer is still its
        // child until its removal. Code that looks for the overlay must not take the fading one
        // for it.
        EXPECT_EQ(_scene->getLoadingLayer(), nullptr);
        EXPECT_EQ(loading->getTag(), 0) << "no longer the overlay";
        EXPECT_EQ(loading->getParent(), _scene);
        // Without a fade this one frame is enough for the removal. With one, 1 + 15 + 16 = 32
        // frames pass the end of the fade.
        runFrames(1);
        if (fade) {
            runFrames(15);
            ASSERT_EQ(loading->getParent(), _scene);
            EXPECT_LT(loading->getOpacity(), 255);
            runFrames(16);
        }
        EXPECT_EQ(loading->getParent(), nullptr);
        // The one reference left is the test's: neither the scene nor a finished action holds on
        // to the layer.
        EXPECT_EQ(loading->getReferenceCount(), 1u);
        loading->release();
    }
    // Nothing to hide: nothing happens.
    const size_t children = _scene->getChildrenCount();
    _scene->hideLoadingLayer(true);
    runFrames(1);
    EXPECT_EQ(_scene->getChildrenCount(), children);
}

TEST_F(SceneMainTest, ShowInTheFrameOfAHideMakesANewLoadingLayer) {
    _scene->showLoadingLayer(false, LayerLoading::LOADING_TYPE_NORMAL, nullptr);
    LayerLoading* old = _scene->getLoadingLayer();
    // Without a frame between the two calls the old layer is still a child and still opaque. Since
    // it has lost its tag, the next show does not take it for a shown overlay and makes a new one.
    _scene->hideLoadingLayer(true);
    _scene->showLoadingLayer(true, LayerLoading::LOADING_TYPE_CHARACTER_INTRODUCTION, nullptr);
    LayerLoading* shown = _scene->getLoadingLayer();
    ASSERT_NE(shown, nullptr);
    EXPECT_NE(shown, old);
    EXPECT_EQ(shown->getLoadingType(), LayerLoading::LOADING_TYPE_CHARACTER_INTRODUCTION);
    // Covers both fades, the old layer's out and the new one's in. The removal at the end of the
    // first must not take the new overlay with it.
    runFrames(40);
    EXPECT_EQ(_scene->getLoadingLayer(), shown);
    EXPECT_EQ(loadingChildren(), 1);
    EXPECT_EQ(_scene->getChildByTag(SceneMain::TAG_LOADING_LAYER), shown);
    EXPECT_EQ(shown->getOpacity(), 255);
}

TEST_F(SceneMainTest, LoadingLayerRemovedByOthersIsForgottenSafely) {
    _scene->showLoadingLayer(false, LayerLoading::LOADING_TYPE_SIMPLE, nullptr);
    // Goes past hideLoadingLayer(), so the scene is not told. It has to notice by itself, or the
    // later show would be refused because of a layer that is gone.
    _scene->removeChildByTag(SceneMain::TAG_LOADING_LAYER);
    runFrames(1);
    _scene->hideLoadingLayer(true);
    EXPECT_EQ(_scene->getLoadingLayer(), nullptr);
    _scene->showLoadingLayer(false, LayerLoading::LOADING_TYPE_SIMPLE, nullptr);
    EXPECT_EQ(loadingChildren(), 1);
}

TEST_F(SceneMainTest, SceneReplacedWhileTheLoadingLayerFadesOut) {
    _scene->showLoadingLayer(true, LayerLoading::LOADING_TYPE_SIMPLE, nullptr);
    _scene->hideLoadingLayer(true);
    // Five frames are well inside the fade, so the scene goes while its overlay still has an
    // action to run.
    runFrames(5);
    Director::getInstance()->replaceScene(engine::Scene::create());
    // Runs past the time at which the fade would have ended; the removal it had planned must not
    // reach for the scene that is gone.
    runFrames(40);
    EXPECT_EQ(SceneMain::getRunningSceneMain(), nullptr);
}

TEST_F(SceneMainTest, ProgressGoesToTheLoadingLayerWhenThereIsOne) {
    // With no overlay the three calls have nothing to move and must simply return.
    _scene->showProgress(true);
    _scene->updateProgress(1, 2);
    _scene->hideProgress();
    _scene->showLoadingLayer(false, LayerLoading::LOADING_TYPE_CHARACTER_INTRODUCTION, nullptr);
    LayerLoading* loading = _scene->getLoadingLayer();
    // The earlier showProgress() has not been kept for later: a new overlay starts without its
    // bar.
    EXPECT_FALSE(loading->isProgressShown());
    _scene->showProgress(true);
    _scene->updateProgress(4, 9);
    EXPECT_TRUE(loading->isProgressShown());
    EXPECT_EQ(loading->getProgress(), std::make_pair(4.0, 9.0));
    _scene->hideProgress();
    // Hiding marks the progress as finished on the overlay; the overlay itself stays.
    EXPECT_TRUE(loading->isProgressFinished());
}

TEST_F(SceneMainTest, ConnectionHooksTrackTheRequestAndFadeTheLoadingLayerOut) {
    BaseLayerMain* screen = _scene->getCurrentMainLayer();
    _scene->showLoadingLayer(false, LayerLoading::LOADING_TYPE_SIMPLE, nullptr);
    LayerLoading* loading = _scene->getLoadingLayer();
    EXPECT_FALSE(screen->isRequestInFlight());
    screen->connectionWillSendRequest();
    EXPECT_TRUE(screen->isRequestInFlight());
    screen->connectionDidSendRequest();
    // One hook does two things: it ends the request in flight and hides the overlay with a fade.
    EXPECT_FALSE(screen->isRequestInFlight());
    EXPECT_EQ(_scene->getLoadingLayer(), nullptr);
    runFrames(10);
    // The pointer is still good because the fading layer remains a child of the scene. After the
    // next frames it is gone and is not used again.
    EXPECT_LT(loading->getOpacity(), 255) << "fading";
    runFrames(30);
    EXPECT_EQ(loadingChildren(), 0);
    // The tag is given up early, so loadingChildren() would be 0 even during the fade. The full
    // count shows that the layer has really left.
    EXPECT_EQ(_scene->getChildrenCount(), 2u);
}

TEST_F(SceneMainTest, ScreenWithoutSceneForwardsNothing) {
    engine::ValueMap args;
    // A screen made with no scene. Each hook that would pass something on must accept the null
    // parent and must not turn to the running scene instead.
    BaseLayerMain* alone = BaseLayerMain::createWithArguments(args, nullptr);
    ASSERT_NE(alone, nullptr);
    alone->showLoadingLayer(true, LayerLoading::LOADING_TYPE_SIMPLE, nullptr);
    alone->showProgress(true);
    alone->didDownloadProgress(1, 1);
    alone->connectionDidSendRequest();
    EXPECT_EQ(_scene->getLoadingLayer(), nullptr);
    // Without a scene there is nothing to measure, and the rect is empty.
    EXPECT_EQ(alone->getContentRect(), engine::Rect());
}

TEST_F(SceneMainTest, ASwitchHidesThePopupsFirstAlsoForTheCurrentType) {
    bnetest::writeUiPackage(_package);
    // kFirst is already current when its turn comes, so the first round asks for a switch that
    // does not happen and the second for a real one. The popup has to go in both.
    for (int type : {kFirst, kTitle}) {
        SCOPED_TRACE(type);
        Popup* popup = Popup::createPrompt("message");
        ASSERT_NE(popup, nullptr);
        popup->show();
        runFrames(20);
        // The popup must be a child of this scene first, or its absence below would prove nothing.
        ASSERT_EQ(popup->getParent(), _scene);
        BaseLayerMain* before = _scene->getCurrentMainLayer();
        _scene->replaceLayerAsRootLayer(type, false, SceneMain::TRANSITION_NONE);
        runFrames(30); // the close animation
        for (engine::Node* child : _scene->getChildren()) EXPECT_EQ(dynamic_cast<Popup*>(child), nullptr);
        EXPECT_EQ(_scene->getCurrentLayerType(), type);
        // Compares two truths: the same screen object is expected for kFirst, and a different one
        // for kTitle.
        EXPECT_EQ(_scene->getCurrentMainLayer() == before, type == kFirst) << "the current type stays";
    }
}

TEST_F(SceneMainTest, SceneManagerStartsAFreshSceneInPlaceOfTheRunningOne) {
    engine::ValueMap args{{"url", engine::Value("#mypage")}};
    SceneManager::goToMain(0, args);
    SceneMain* fresh = SceneMain::getRunningSceneMain();
    ASSERT_NE(fresh, nullptr);
    // The old scene is still at hand for the comparison because no frame has run since the switch;
    // after the next frames _scene is not used.
    EXPECT_NE(fresh, _scene);
    ASSERT_NE(fresh->getCurrentMainLayer(), nullptr);
    EXPECT_EQ(fresh->getCurrentLayerType(), 0);
    // A web page: the web base (none without the Java side), a slash and the "url" argument.
    auto* page = dynamic_cast<LayerWebViewBackground*>(fresh->getCurrentMainLayer());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->getURL(), "/#mypage");
    runFrames(1);

    SceneManager::loadingMain(kTitle);
    ASSERT_NE(SceneMain::getRunningSceneMain(), nullptr);
    EXPECT_EQ(SceneMain::getCurrentLayerTypeOfRunningScene(), kTitle);
    // This way in takes a type but no arguments, so the screen gets an empty map.
    EXPECT_TRUE(SceneMain::getRunningSceneMain()->getCurrentMainLayer()->getArguments().empty());

    // Bare scenes: no common layer, no screen; one under the overlay.
    SceneManager::goToMain();
    SceneMain* bare = SceneMain::getRunningSceneMain();
    ASSERT_NE(bare, nullptr);
    // Without a type, not even the common layer is made, unlike the 2 children of a scene created
    // with a screen.
    EXPECT_EQ(bare->getChildrenCount(), 0u);
    EXPECT_EQ(bare->getLayerStackSize(), 0u);
    runFrames(1);
    SceneManager::loadingMain();
    // Fetched anew, as the scene from before has just been replaced.
    bare = SceneMain::getRunningSceneMain();
    ASSERT_NE(bare, nullptr);
    ASSERT_NE(bare->getLoadingLayer(), nullptr);
    EXPECT_EQ(bare->getLoadingLayer()->getLoadingType(), LayerLoading::LOADING_TYPE_NORMAL);
    EXPECT_EQ(bare->getLoadingLayer()->getOpacity(), 255);
    EXPECT_EQ(bare->getCurrentMainLayer(), nullptr);

    // The first scene of the process.
    Director::destroyInstance();
    SceneManager::goToMain(kFirst, {});
    EXPECT_EQ(SceneMain::getCurrentLayerTypeOfRunningScene(), kFirst);

    // Only wraps a layer in a scene and returns it; nothing is run here.
    engine::Scene* empty = SceneEmpty::wrapInScene();
    ASSERT_NE(empty, nullptr);
    // Fatal because the next line takes the first child without asking.
    ASSERT_EQ(empty->getChildrenCount(), 1u);
    EXPECT_EQ(static_cast<SceneEmpty*>(empty->getChildren()[0])->getColor(), engine::Color3B(0, 0, 255));
}

// ---- Transitions ----

TEST_F(SceneMainSwitchTest, EachTransitionTellsBothScreensInItsOwnOrderAndFrames) {
    // All hooks heard in one frame, in their order. Both parts are compared, so a hook that comes
    // a frame late fails as well as one out of turn.
    struct Step {
        int after; // frames after the switch request
        Strings hooks;
    };
    // One switch from kSplash to kTitle, with the hooks expected and the moment the touch gate
    // opens again.
    struct Case {
        bool animated;
        SceneMain::TransitionAnimationType kind;
        std::vector<Step> steps;
        int length; // frames until the gate opens again
    };
    // A switch without animation skips the four hooks of a transition: each screen hears didFinish
    // once, the leaving one first. Animated with TRANSITION_NONE comes to the same.
    const Strings plain = {"260 didFinish(false)", "1 didFinish(true)"};
    // A fade of 0.5 s is 30 frames at 60 a second, and ends on frame 31 after the request.
    // COVER_FADE runs two of them, one after the other, hence 62. Length 0 means that all is done
    // inside the call.
    const Case cases[] = {
        {false, SceneMain::TRANSITION_NONE, {{0, plain}}, 0},
        {false, SceneMain::TRANSITION_COVER_FADE, {{0, plain}}, 0},
        {false, SceneMain::TRANSITION_LOADING, {{0, plain}}, 0},
        {true, SceneMain::TRANSITION_NONE, {{0, plain}}, 0},
        {true,
         SceneMain::TRANSITION_COVER_FADE,
         {{0, {"260 willStart(false)"}},
          {31, {"260 didFinishAnim(false)", "1 willStart(true)"}},
          {62, {"1 didFinishAnim(true)"}}},
         62},
        {true,
         SceneMain::TRANSITION_FADE_OUT,
         {{0, {"260 willStart(false)"}},
          {31, {"260 didFinishAnim(false)", "1 willStart(true)", "1 didFinishAnim(true)"}}},
         31},
        {true,
         SceneMain::TRANSITION_GROW,
         {{0, {"260 willStart(false)", "260 didFinishAnim(false)", "1 willStart(true)"}},
          {31, {"1 didFinishAnim(true)"}}},
         31},
        {true,
         SceneMain::TRANSITION_SHRINK,
         {{0, {"260 willStart(false)"}},
          {31, {"260 didFinishAnim(false)", "1 willStart(true)", "1 didFinishAnim(true)"}}},
         31},
        {true,
         SceneMain::TRANSITION_LOADING,
         {{0, {"260 willStart(false)", "260 didFinishAnim(false)"}},
          {31, {"1 willStart(true)", "1 didFinishAnim(true)"}}},
         31},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.animated ? "animated " : "plain ") << int(c.kind));
        // Each case needs kSplash as the current screen again, since a switch to the type already
        // shown would do nothing.
        runScene();
        BaseLayerMain* old = _scene->getCurrentMainLayer();
        // Lets the old screen be examined after the scene and the stack have dropped it.
        old->retain();
        const uint64_t start = frame();
        _scene->replaceLayer(kTitle, c.animated, c.kind);
        // The stack has one entry and a replace swaps the top, so the new screen is at index 0
        // before any frame has run.
        BaseLayerMain* arriving = _scene->getLayerInStack(0);
        ASSERT_NE(arriving, nullptr);
        EXPECT_EQ(arriving->getTag(), SceneMain::TAG_MAIN_LAYER);
        // The tag moves to the arriving screen at once. During the transition both are children,
        // and a search by tag must find the new one.
        EXPECT_EQ(old->getTag(), 0);
        EXPECT_EQ(_scene->getCurrentMainLayer(), arriving);
        EXPECT_EQ(_scene->getCurrentLayerType(), kTitle);
        // The plain cases have nothing in between to look at; they go straight to the checks of
        // the end state.
        if (c.length > 0) {
            EXPECT_FALSE(EventControl::touchEnabled);
            EXPECT_EQ(old->getParent(), _scene);
            EXPECT_EQ(otherChildren(), 1u) << "the backdrop";
            // For these two kinds the leaving screen is the one that moves, so the new one waits
            // beneath it at 1. In the others the new screen appears on top, at 2.
            const bool below = c.kind == SceneMain::TRANSITION_FADE_OUT || c.kind == SceneMain::TRANSITION_SHRINK;
            EXPECT_EQ(arriving->getLocalZOrder(), below ? 1 : 2);
            // These two kinds bring the new screen in later, so it starts at opacity 1, nearly
            // invisible. The others have it opaque from the start, hidden by the old screen or by
            // its scale.
            const bool hidden = c.kind == SceneMain::TRANSITION_COVER_FADE || c.kind == SceneMain::TRANSITION_LOADING;
            EXPECT_EQ(arriving->getOpacity(), hidden ? 1 : 255);
            if (c.kind == SceneMain::TRANSITION_GROW) {
                // Starts with no width and grows to 1, which the end state below checks.
                EXPECT_EQ(arriving->getScaleX(), 0);
            }
            // Stops one frame short of the end, so that opening the gate too early fails as well
            // as opening it too late. For COVER_FADE this is frame 61 of 62.
            runFrames(c.length - 1);
            EXPECT_FALSE(EventControl::touchEnabled) << "closed until the last frame";
            runFrames(1);
        }
        EXPECT_TRUE(EventControl::touchEnabled);
        EXPECT_EQ(old->getParent(), nullptr);
        EXPECT_EQ(arriving->getParent(), _scene);
        // Whatever order the transition used, a settled screen ends at 2, so the next switch
        // starts from the same state.
        EXPECT_EQ(arriving->getLocalZOrder(), 2);
        EXPECT_EQ(arriving->getOpacity(), 255);
        EXPECT_EQ(arriving->getScaleX(), 1);
        EXPECT_EQ(otherChildren(), 0u) << "backdrop and covers are gone";
        // The cover laid on the old screen has been taken off; a screen kept on the stack would
        // otherwise come back covered.
        EXPECT_EQ(old->getChildrenCount(), 0u);
        EXPECT_EQ(screensInScene(), 1u);

        // Gathers the log into steps, starting a new one when the frame changes. COVER_FADE gives
        // three, at 0, 31 and 62, the middle one with two hooks.
        std::vector<Step> seen;
        for (const bnetest::HookCall& call : _scene->log) {
            const int after = static_cast<int>(call.frame - start);
            if (seen.empty() || seen.back().after != after) seen.push_back({after, {}});
            seen.back().hooks.push_back(call.text());
        }
        // Fatal, since the loop reads both lists with the same index.
        ASSERT_EQ(seen.size(), c.steps.size());
        for (size_t i = 0; i < seen.size(); ++i) {
            EXPECT_EQ(seen[i].after, c.steps[i].after) << i;
            EXPECT_EQ(seen[i].hooks, c.steps[i].hooks) << i;
        }
        // The old screen lives on in the test's hands only, once the actions have gone.
        runFrames(2);
        EXPECT_EQ(old->getReferenceCount(), 1u);
        // More than 2 would mean that a finished transition still holds the screen.
        EXPECT_EQ(arriving->getReferenceCount(), 2u) << "the scene and the stack";
        old->release();
    }
}

TEST_F(SceneMainSwitchTest, KindFiveKeepsTheLoadingLayerForOneAndAHalfSeconds) {
    // The transition itself is over after 31 frames, but the overlay it brings stays longer.
    _scene->replaceLayer(kTitle, true, SceneMain::TRANSITION_LOADING);
    runFrames(1);
    EXPECT_EQ(_scene->getLoadingLayer(), nullptr) << "the screen's own sequence shows it";
    // The overlay appears on the second frame after the request, not in the call.
    runFrames(1);
    LayerLoading* overlay = _scene->getLoadingLayer();
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->getLoadingType(), LayerLoading::LOADING_TYPE_NORMAL);
    // 1.5 s is 90 frames at 60 a second. The overlay came up on frame 2, is still there on frame
    // 91 and gone on frame 92, so one frame more or less would be noticed.
    runFrames(89);
    EXPECT_EQ(_scene->getLoadingLayer(), overlay);
    runFrames(1);
    EXPECT_EQ(_scene->getLoadingLayer(), nullptr);
}

TEST_F(SceneMainSwitchTest, KindOneCoversTheOldScreenThenUncoversTheNewOne) {
    BaseLayerMain* old = _scene->getCurrentMainLayer();
    _scene->replaceLayer(kTitle, true, SceneMain::TRANSITION_COVER_FADE);
    BaseLayerMain* arriving = _scene->getCurrentMainLayer();
    // The first cover is laid on the old screen during the call, still transparent.
    ASSERT_EQ(old->getChildrenCount(), 1u);
    engine::Node* first = old->getChildren()[0];
    // Above whatever the screen itself holds, so that nothing shows through once the cover is
    // opaque.
    EXPECT_EQ(first->getLocalZOrder(), 65535);
    EXPECT_EQ(first->getAnchorPoint(), engine::Vec2::ZERO);
    EXPECT_EQ(first->getOpacity(), 0);
    // About the middle of the first half: the cover is closing over the old screen.
    runFrames(16);
    EXPECT_GT(first->getOpacity(), 0);
    EXPECT_LT(first->getOpacity(), 255);
    // 16 + 15 = 31, the frame at which the screens change over.
    runFrames(15);
    ASSERT_EQ(arriving->getChildrenCount(), 1u);
    engine::Node* second = arriving->getChildren()[0];
    // A cover of its own, not the first one moved across. It starts opaque and hides that the new
    // screen jumps from opacity 1 to 255 in the same frame.
    EXPECT_NE(second, first);
    EXPECT_EQ(second->getOpacity(), 255);
    EXPECT_EQ(arriving->getOpacity(), 255);
    // The second half mirrors the first: after 16 frames the cover is fading, and 15 more reach
    // frame 62, where it is removed.
    runFrames(16);
    EXPECT_LT(second->getOpacity(), 255);
    runFrames(15);
    EXPECT_EQ(arriving->getChildrenCount(), 0u);
}

TEST_F(SceneMainSwitchTest, AnimatedSwitchesRunOverTheBackdropAndDiscardTheVoices) {
    int discarded = 0;
    Director::getInstance()->getEventDispatcher()->addCustomEventListener(ZVVoiceManager::EVENT_ALL_VOICES_DISCARDED,
                                                                          [&](engine::EventCustom*) { ++discarded; });
    _scene->replaceLayer(kTitle, true, SceneMain::TRANSITION_FADE_OUT);
    // Counted before any frame: the voices go when the switch begins, not when it ends.
    EXPECT_EQ(discarded, 1);
    engine::Sprite* backdrop = nullptr;
    // The backdrop has no getter here, so it is found as the sprite among the children that is
    // neither a screen nor the common layer.
    for (engine::Node* child : _scene->getChildren())
        if (!dynamic_cast<BaseLayerMain*>(child) && !dynamic_cast<LayerCommon*>(child))
            backdrop = dynamic_cast<engine::Sprite*>(child);
    ASSERT_NE(backdrop, nullptr);
    // Below both orders that the two screens use, 1 and 2.
    EXPECT_EQ(backdrop->getLocalZOrder(), 0);
    EXPECT_EQ(backdrop->getAnchorPoint(), engine::Vec2(0.5f, 0.5f));
    const engine::Size visible = Director::getInstance()->getVisibleSize();
    EXPECT_EQ(backdrop->getPosition(), engine::Vec2(visible.width / 2, visible.height / 2));
    EXPECT_EQ(backdrop->getContentSize(), engine::Size(75, 133));
    // Past the 31 frames of the fade, so the next switch starts from a settled scene.
    runFrames(40);
    _scene->replaceLayer(kMyPage, false, SceneMain::TRANSITION_NONE);
    // A plain switch shows no backdrop but discards the voices just the same.
    EXPECT_EQ(discarded, 2);
}

TEST_F(SceneMainSwitchTest, TheArrivingScreenHearsTheBackKeyDuringTheSwitch) {
    engine::InputInjector::backKey();
    EXPECT_EQ(_scene->texts(), (Strings{"260 back"}));
    _scene->replaceLayer(kTitle, true, SceneMain::TRANSITION_FADE_OUT);
    // Five frames into the transition the touch gate is closed. The back key does not go by it,
    // and the current screen is already the arriving one.
    runFrames(5);
    _scene->log.clear();
    engine::InputInjector::keyPressed(engine::KeyCode::KEY_BACK);
    EXPECT_TRUE(_scene->log.empty()) << "presses do nothing";
    Print::Capture capture;
    // The screen is told on release, so one push of the key gives one call and not two.
    engine::InputInjector::keyReleased(engine::KeyCode::KEY_BACK);
    EXPECT_EQ(_scene->texts(), (Strings{"1 back"}));
    EXPECT_TRUE(capture.contains("keyCode:6"));
    // Other keys are printed too but reach no screen: the log stays at the one entry from above.
    engine::InputInjector::keyReleased(engine::KeyCode::KEY_NONE);
    EXPECT_TRUE(capture.contains("keyCode:0"));
    EXPECT_EQ(_scene->log.size(), 1u);
}

TEST_F(SceneMainSwitchTest, BackgroundAndForegroundReachTheCurrentScreen) {
    _scene->applicationDidEnterBackground();
    // The number is handed to the screen as it is, which the text of the hook shows.
    _scene->applicationWillEnterForeground(12.5);
    EXPECT_EQ(_scene->texts(), (Strings{"260 background", "260 foreground(12.5)"}));
    // After the switch the calls must go to the new screen alone; the old one hears nothing more.
    _scene->replaceLayer(kTitle, false, SceneMain::TRANSITION_NONE);
    _scene->log.clear();
    _scene->applicationWillEnterForeground(3);
    EXPECT_EQ(_scene->texts(), (Strings{"1 foreground(3)"}));

    // A scene without a screen. It is never run, and the calls are made on it directly.
    SceneMain* bare = SceneMain::create();
    Print::Capture capture;
    bare->applicationDidEnterBackground();
    bare->applicationWillEnterForeground(1);
    EXPECT_EQ(capture.count("現在の画面がありません"), 2u) << "each dropped with an error";
}

// ---- The screen stack ----

TEST_F(SceneMainSwitchTest, ReplaceRootPushAndPopKeepOneReferencePerStackEntry) {
    BaseLayerMain* splash = _scene->getCurrentMainLayer();
    // Adds one to each count of this screen below, until the release at the end.
    splash->retain();
    // Push keeps the splash screen on the stack, out of the scene.
    _scene->pushLayer(kTitle, false, SceneMain::TRANSITION_NONE);
    BaseLayerMain* title = _scene->getCurrentMainLayer();
    EXPECT_EQ(_scene->getLayerStackSize(), 2u);
    EXPECT_EQ(_scene->getLayerInStack(0), splash);
    // Leaves the scene but not the stack, whose reference alone would keep it alive until a pop.
    EXPECT_EQ(splash->getParent(), nullptr);
    runFrames(1);
    EXPECT_EQ(splash->getReferenceCount(), 2u) << "the stack and the test";

    // Replace takes the top only.
    _scene->replaceLayer(kMyPage, false, SceneMain::TRANSITION_NONE);
    // The size stays at 2: the replace has swapped the top entry and left the splash at the
    // bottom.
    EXPECT_EQ(_scene->getLayerStackSize(), 2u);
    EXPECT_EQ(_scene->getLayerInStack(0), splash);
    EXPECT_EQ(_scene->getCurrentLayerType(), kMyPage);
    EXPECT_EQ(_scene->getLayerInStack(1)->getLayerType(), kMyPage);
    EXPECT_NE(_scene->getLayerInStack(1), title);
    _scene->pushLayer(kShop, engine::ValueMap{{"tab", engine::Value(2)}}, false, SceneMain::TRANSITION_NONE);
    EXPECT_EQ(_scene->getLayerStackSize(), 3u);
    EXPECT_EQ(_scene->getCurrentMainLayer()->getArguments().at("tab").asInt(), 2);
    BaseLayerMain* myPage = _scene->getLayerInStack(1);
    // Keeps this screen for the checks after it has been popped for good.
    myPage->retain();

    // Pop goes one down and brings the kept screen back.
    _scene->popLayer(true, SceneMain::TRANSITION_FADE_OUT);
    EXPECT_EQ(_scene->getLayerStackSize(), 2u);
    // The same object comes back, not a new screen of the same type, so its state is kept.
    EXPECT_EQ(_scene->getCurrentMainLayer(), myPage);
    EXPECT_EQ(_scene->getCurrentLayerType(), kMyPage);
    // Longer than the 31 frames of the fade, so that the popped screen has left the scene before
    // the children are counted.
    runFrames(40);
    EXPECT_EQ(myPage->getOpacity(), 255);
    EXPECT_EQ(screensInScene(), 1u);
    // To the root, which comes back opaque after its fade-out of the push.
    _scene->popToRootLayer(false, SceneMain::TRANSITION_NONE);
    EXPECT_EQ(_scene->getLayerStackSize(), 1u);
    EXPECT_EQ(_scene->getCurrentMainLayer(), splash);
    EXPECT_EQ(_scene->getCurrentLayerType(), kSplash);
    runFrames(1);
    // Popping to the root drops the stack's reference to every entry above it, which leaves the
    // test's.
    EXPECT_EQ(myPage->getReferenceCount(), 1u);
    myPage->release();
    // Nothing to pop.
    _scene->popLayer(false, SceneMain::TRANSITION_NONE);
    // With one entry left, both calls return without a change: the root cannot be popped.
    _scene->popToRootLayer(false, SceneMain::TRANSITION_NONE);
    EXPECT_EQ(_scene->getCurrentMainLayer(), splash);

    // As root: the only entry.
    _scene->pushLayer(kTitle, false, SceneMain::TRANSITION_NONE);
    // Drops both entries, the splash underneath as well as the title on top, and puts the new
    // screen in their place.
    _scene->replaceLayerAsRootLayer(kShop, false, SceneMain::TRANSITION_NONE);
    EXPECT_EQ(_scene->getLayerStackSize(), 1u);
    EXPECT_EQ(_scene->getLayerInStack(0)->getLayerType(), kShop);
    runFrames(1);
    // The test's own reference: the stack has let go of the splash although it was not the top
    // entry.
    EXPECT_EQ(splash->getReferenceCount(), 1u);
    EXPECT_EQ(_scene->getCurrentMainLayer()->getReferenceCount(), 2u);
    splash->release();
}

TEST_F(SceneMainSwitchTest, PushAndPopWaitForTheCurrentScreensActions) {
    BaseLayerMain* splash = _scene->getCurrentMainLayer();
    // A running action of 0.2 s, 12 frames, stands for a screen that is still moving.
    splash->runAction(engine::DelayTime::create(0.2f));
    _scene->pushLayer(kTitle, false, SceneMain::TRANSITION_NONE);
    // The push is turned down without a message: screen and stack are as before. A caller that
    // needs it has to ask again.
    EXPECT_EQ(_scene->getCurrentMainLayer(), splash);
    EXPECT_EQ(_scene->getLayerStackSize(), 1u);
    // A replace does not wait.
    _scene->replaceLayer(kTitle, false, SceneMain::TRANSITION_NONE);
    EXPECT_EQ(_scene->getCurrentLayerType(), kTitle);
    _scene->pushLayer(kMyPage, false, SceneMain::TRANSITION_NONE);
    BaseLayerMain* myPage = _scene->getCurrentMainLayer();
    myPage->runAction(engine::DelayTime::create(0.2f));
    _scene->popLayer(false, SceneMain::TRANSITION_NONE);
    // The same rule for a pop, with the action now on the screen that would leave.
    EXPECT_EQ(_scene->getCurrentMainLayer(), myPage);
    // 15 frames are 0.25 s and outlast the action of 0.2 s, so the same call now goes through.
    runFrames(15);
    _scene->popLayer(false, SceneMain::TRANSITION_NONE);
    EXPECT_EQ(_scene->getCurrentLayerType(), kTitle);
}

TEST_F(SceneMainSwitchTest, AScreenTheFactoryCannotMakeLeavesEverythingAsItWas) {
    BaseLayerMain* splash = _scene->getCurrentMainLayer();
    Print::Capture capture;
    // Asks for the hardest case, a new root with an animation, which would empty the stack, close
    // the gate and lay the backdrop. None of it may happen before the screen is known to exist.
    _scene->replaceLayerAsRootLayer(RecordingScene::kNoScreen, true, SceneMain::TRANSITION_FADE_OUT);
    EXPECT_EQ(capture.count("LayerType 777"), 1u);
    // A gate closed here would never open again, since there is no transition to end.
    EXPECT_TRUE(EventControl::touchEnabled);
    EXPECT_EQ(_scene->getCurrentMainLayer(), splash);
    EXPECT_EQ(_scene->getCurrentLayerType(), kSplash);
    EXPECT_EQ(_scene->getLayerStackSize(), 1u);
    EXPECT_TRUE(_scene->log.empty());
    // Nothing was left to run later either: no backdrop appears and none stays behind.
    runFrames(40);
    EXPECT_EQ(otherChildren(), 0u);
    // The next switch goes through.
    _scene->replaceLayer(kTitle, false, SceneMain::TRANSITION_NONE);
    EXPECT_EQ(_scene->getCurrentLayerType(), kTitle);
}

TEST_F(SceneMainSwitchTest, TheFirstScreenArrivesWhenTheSceneHasEntered) {
    auto* scene = RecordingScene::create(kMyPage);
    // Making the scene tells its screen nothing, as it is not on show yet.
    EXPECT_TRUE(scene->log.empty());
    Director::getInstance()->replaceScene(scene);
    // Entering is enough, without a frame. The first screen hears didFinish with no willStart, for
    // there is no transition. This is the entry that runScene() clears from the log.
    EXPECT_EQ(scene->texts(), (Strings{"349 didFinish(true)"}));
}

TEST_F(SceneMainSwitchTest, ABareSceneTakesItsFirstScreenThroughAnySwitch) {
    for (auto kind : {SceneMain::TRANSITION_COVER_FADE, SceneMain::TRANSITION_FADE_OUT, SceneMain::TRANSITION_GROW,
                      SceneMain::TRANSITION_LOADING}) {
        SCOPED_TRACE(int(kind));
        // No screen, no stack and no common layer: each kind of transition has to cope with there
        // being no leaving screen.
        SceneMain* bare = SceneMain::create();
        Director::getInstance()->replaceScene(bare);
        bare->replaceLayer(kMyPage, true, kind);
        // The important part is that the switch ends: a transition waiting for a screen that does
        // not exist would leave the gate closed.
        ASSERT_TRUE(engine::test::runUntil([] { return EventControl::touchEnabled; }, 2));
        ASSERT_NE(bare->getCurrentMainLayer(), nullptr);
        EXPECT_EQ(bare->getLayerStackSize(), 1u);
        // Long enough for the overlay of TRANSITION_LOADING, which goes on frame 92, to finish
        // before the next scene takes over.
        runFrames(100);
    }
}

TEST_F(SceneMainSwitchTest, ASceneLeftDuringASwitchOpensTheTouchGate) {
    _scene->replaceLayer(kTitle, true, SceneMain::TRANSITION_FADE_OUT);
    runFrames(5);
    // The gate must be closed at this point, or the check after the replacement would pass without
    // meaning anything.
    ASSERT_FALSE(EventControl::touchEnabled);
    Director::getInstance()->replaceScene(engine::Scene::create());
    // Leaving the scene opens the gate itself. The transition that would have done it never
    // reaches its end, and the next scene would take no touches.
    EXPECT_TRUE(EventControl::touchEnabled);
    // Past the end of the fade that was cut off: nothing left over from it closes the gate again.
    runFrames(40);
    EXPECT_TRUE(EventControl::touchEnabled);
}
