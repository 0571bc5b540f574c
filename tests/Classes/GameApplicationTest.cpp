// The application's launch and its background and foreground: the engine configured, the
// services started, the first scene on the caution notice; the engine and the sound paused and
// resumed, the time away passed on.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineTest.h"
#include "GameApplication.h"
#include "Layers/SceneMain.h"
#include "SceneFixtures.h"
#include "SoundFixtures.h"
#include "UtilClasses/BaseWebView.h"
#include "UtilClasses/CommonUtility.h"
#include "UtilClasses/PlaySound.h"
#include "UtilClasses/Print.h"
#include "UtilClasses/TimeCountManager.h"
#include "UtilClasses/UrlConfig.h"
#include "UtilClasses/UserConfig.h"
#include "engine/AudioEngine.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/MainThread.h"
#include "engine/Scene.h"
#include "engine/Settings.h"

using engine::AudioEngine;
using engine::Director;
using engine::test::runFrames;

namespace {

const char* const kMusic = "sound/bgm/YF_MAIN_THEME.mp3";
const char* const kEffect = "sound/se/se_ok.mp3";

// Holds an application that has not been launched, with the sound files in the package; each test
// decides when the launch or the background calls happen.
class GameApplicationTest : public bnetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        bnetest::writePackSounds(_package);
    }
    void TearDown() override {
        dropWebView();
        GameApplication::_resource = smallResource;
        GameApplication::_appVisibleSize = engine::Size();
        EngineTest::TearDown();
    }
    // The launch makes the shared web view for the life of the process; here each launch's.
    static void dropWebView() {
        // Deleting a null pointer does nothing, so this works before the first launch too. The
        // shared pointer is cleared afterwards, as it would otherwise point at the deleted view.
        delete WebView::getWebView();
        WebView::setWebView(nullptr);
    }
    // Adds a slash where one is missing: "a/b" becomes "a/b/", and "a/b/" stays. The path must not
    // be empty, since back() needs a last character.
    static std::string withSlash(std::string path) { return path.back() == '/' ? path : path + "/"; }

    GameApplication _application;
};

} // namespace

TEST_F(GameApplicationTest, TheLaunchConfiguresTheEngineAndOpensTheCautionNotice) {
    // The three stored settings that steer the launch, mixed so that each one is seen both on and
    // off.
    struct Case {
        bool playedVideo, bgm, se;
    } cases[] = {{false, true, true}, {true, false, true}, {true, true, false}, {false, false, false}};
    Director* director = Director::getInstance();
    engine::FileUtils* files = engine::FileUtils::getInstance();
    AudioEngine* audio = AudioEngine::getInstance();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "video " << c.playedVideo << " music " << c.bgm << " effects " << c.se);
        dropWebView();
        UserConfig* config = UserConfig::getInstance();
        config->setWasPlayedVideo(c.playedVideo);
        config->setBgmEnabled(c.bgm);
        config->setSeEnabled(c.se);
        // Set to true so that the launch has something to clear; it must read false afterwards.
        config->setDebugAutoPlayFlag(true);
        TimeCountManager* counters = TimeCountManager::getInstance();
        // Finished counters have no start time and read as -1. Clearing them in each round makes
        // sure that a start time found later comes from this launch and not from the previous one.
        counters->finishTimeCounter("InitializeGame");
        counters->finishTimeCounter("NewUserInitialization");
        // Without this, the folders appended by the previous round would still be in the list, and
        // the exact comparison below would fail.
        files->setSearchPaths({});
        // Starts from the small resource, so that finding the medium one shows the launch chose
        // it.
        GameApplication::_resource = smallResource;

        EXPECT_TRUE(_application.applicationDidFinishLaunching());
        EXPECT_EQ(director->getOpenGLViewName(), GameApplication::GL_VIEW_NAME);
        // Appended in this order; the package root stays the engine's last root.
        const std::string root = files->getDefaultResourceRootPath();
        EXPECT_EQ(files->getSearchPaths(), (std::vector<std::string>{withSlash(CommonUtility::getWritablePath()),
                                                                     root + "sdcard/", root + "md/", root}));
        EXPECT_EQ(GameApplication::_resource.directory, "md");
        EXPECT_EQ(GameApplication::_resource.size, mediumResource.size);
        EXPECT_EQ(director->getDesignResolutionSize(), engine::Size(750, 1334));
        EXPECT_EQ(director->getResolutionPolicy(), engine::ResolutionPolicy::FIXED_WIDTH);
        // With FIXED_WIDTH the width stays 750 and the height follows the shape of the screen, so
        // the visible size is compared with the director's and not with 1334.
        EXPECT_EQ(GameApplication::_appVisibleSize, director->getVisibleSize());
        EXPECT_DOUBLE_EQ(director->getAnimationInterval(), 1.0 / 60);
        EXPECT_FALSE(director->isDisplayStats());
        EXPECT_EQ(director->getProjection(), Director::Projection::PROJECTION_2D);
        EXPECT_NE(counters->getStartTime("InitializeGame"), -1);
        // Both sides are truth values: the new user's counter runs exactly when the video has not
        // been played yet. With playedVideo true, the start time stays -1 and both sides are
        // false.
        EXPECT_EQ(counters->getStartTime("NewUserInitialization") != -1, !c.playedVideo);
        EXPECT_FALSE(config->getDebugAutoPlayFlag());
        auto* webView = dynamic_cast<BaseWebView*>(WebView::getWebView());
        ASSERT_NE(webView, nullptr) << "the shared web view";
        EXPECT_EQ(webView->getURL(), UrlConfig::getInstance()->getJsUrl());

        // The masters apply from the first music and effect a screen plays.
        PlaySound* sound = PlaySound::getInstance();
        sound->playBgm(kMusic, 1, -1);
        // Music switched off still plays, at volume 0, which is why the playing state is expected
        // in all four cases.
        EXPECT_TRUE(audio->getMusicState().playing);
        EXPECT_FLOAT_EQ(audio->getBackgroundMusicVolume(), c.bgm ? 1.0f : 0.0f);
        sound->playEffect(kEffect, 1, 0);
        EXPECT_FLOAT_EQ(audio->getEffectsVolume(), c.se ? 1.0f : 0.0f);
        // Silence before the next round, whose volumes are read after its own first sounds.
        sound->stopBgm();
        sound->stopAllEffects();

        runFrames(1);
        SceneMain* scene = SceneMain::getRunningSceneMain();
        ASSERT_NE(scene, nullptr);
        EXPECT_EQ(scene->getCurrentLayerType(), 5);
    }
}

TEST_F(GameApplicationTest, BackgroundAndForegroundPauseTheEngineAndTheSoundAndPassTheTimeAway) {
    // The scene notes what reaches it as texts that begin with its layer type, 260; the end of the
    // test compares them.
    auto* scene = bnetest::RecordingScene::create(260);
    Director* director = Director::getInstance();
    director->runWithScene(scene);
    runFrames(1);
    engine::Settings* settings = engine::Settings::getInstance();
    AudioEngine* audio = AudioEngine::getInstance();
    PlaySound* sound = PlaySound::getInstance();
    sound->setBgmVolume(1);
    sound->playBgm(kMusic, 1, -1);
    sound->playEffect(kEffect, 1, -1);
    ASSERT_EQ(audio->getEffectStates().size(), 1u);
    int ticks = 0;
    // Interval 0 means once per frame, so ticks counts the frames that really ran the scheduler.
    director->getScheduler()->schedule([&ticks](float) { ++ticks; }, this, 0, false, "tick");

    // A first foreground without a background: the whole time since 1970.
    director->setClockTime(1'700'000'000.5);
    _application.applicationWillEnterForeground();
    director->setClockTime(1'700'000'100.75);
    _application.applicationDidEnterBackground();
    EXPECT_TRUE(director->isPaused());
    EXPECT_FALSE(director->isAnimating());
    EXPECT_TRUE(audio->getMusicState().paused);
    EXPECT_TRUE(audio->getEffectStates().at(0).paused);
    // The time is stored in whole seconds: the .75 of the clock is gone.
    EXPECT_DOUBLE_EQ(settings->getDoubleForKey(GameApplication::KEY_BACKGROUND_TIME), 1'700'000'100.0);
    const int ticksBefore = ticks;
    int posted = 0;
    // Posted after the application went to the background, so it has to wait there through the 30
    // frames below.
    engine::postToMainThread([&posted] { ++posted; });
    runFrames(30);
    EXPECT_EQ(ticks, ticksBefore) << "no frame runs in the background";
    EXPECT_EQ(posted, 0) << "posted work waits for the foreground";

    // The time away is 175 - 100 = 75 whole seconds; with the fraction of this clock kept, the
    // scene would hear 75.9.
    director->setClockTime(1'700'000'175.9);
    _application.applicationWillEnterForeground();
    EXPECT_FALSE(director->isPaused());
    EXPECT_TRUE(director->isAnimating());
    EXPECT_FALSE(audio->getMusicState().paused);
    EXPECT_FALSE(audio->getEffectStates().at(0).paused);
    runFrames(1);
    // One frame brings one tick: the frames missed in the background are not made up for.
    EXPECT_EQ(ticks, ticksBefore + 1);
    EXPECT_EQ(posted, 1);
    const std::vector<std::string> heard = scene->texts();
    // Needed before end() - 3, which would otherwise reach before the beginning. Texts from the
    // scene's own start may come earlier and are left out of the comparison.
    ASSERT_GE(heard.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(heard.end() - 3, heard.end()),
              (std::vector<std::string>{"260 foreground(1.7e+09)", "260 background", "260 foreground(75)"}));
    // The scheduled lambda refers to the local variable ticks, so it must be gone before the test
    // returns.
    director->getScheduler()->unschedule("tick", this);
}

TEST_F(GameApplicationTest, AnotherSceneHearsNothingButTheEngineStillPauses) {
    Director* director = Director::getInstance();
    // A plain engine scene, not a SceneMain, so there is nobody to pass the time away to.
    director->runWithScene(engine::Scene::create());
    director->setClockTime(1'700'000'000);
    Print::Capture capture;
    _application.applicationDidEnterBackground();
    EXPECT_TRUE(director->isPaused());
    EXPECT_FALSE(director->isAnimating());
    // The moment of leaving is stored all the same, independent of the kind of scene.
    EXPECT_DOUBLE_EQ(engine::Settings::getInstance()->getDoubleForKey(GameApplication::KEY_BACKGROUND_TIME),
                     1'700'000'000.0);
    _application.applicationWillEnterForeground();
    EXPECT_FALSE(director->isPaused());
    EXPECT_TRUE(director->isAnimating());
    // One message for the background and one for the foreground.
    EXPECT_EQ(capture.count("Running scene type isn't SceneMain."), 2u);
}
