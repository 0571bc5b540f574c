// The application's launch and its background and foreground: the engine configured, the
// services started, the first scene on the caution notice; the time away passed on.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineTest.h"
#include "GameApplication.h"
#include "Layers/SceneMain.h"
#include "SceneFixtures.h"
#include "UtilClasses/CommonUtility.h"
#include "UtilClasses/Print.h"
#include "UtilClasses/SoundManager.h"
#include "UtilClasses/TimeCountManager.h"
#include "UtilClasses/UserConfig.h"
#include "UtilClasses/WebView.h"
#include "engine/AudioEngine.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Scene.h"
#include "engine/Settings.h"

using engine::Director;
using engine::test::runFrames;

namespace {

class GameApplicationTest : public bnetest::EngineTest {
protected:
    void TearDown() override {
        WebView::setWebView(nullptr);
        GameApplication::_resource = smallResource;
        GameApplication::_appVisibleSize = engine::Size();
        EngineTest::TearDown();
    }
    GameApplication _application;
};

} // namespace

TEST_F(GameApplicationTest, TheLaunchConfiguresTheEngineAndOpensTheCautionNotice) {
    struct Case {
        bool playedVideo, bgm, se;
    } cases[] = {{false, true, true}, {true, false, true}, {true, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.playedVideo) + std::to_string(c.bgm) + std::to_string(c.se));
        UserConfig* config = UserConfig::getInstance();
        config->setWasPlayedVideo(c.playedVideo);
        config->setBgmEnabled(c.bgm);
        config->setSeEnabled(c.se);
        config->setDebugAutoPlayFlag(true);
        TimeCountManager* counters = TimeCountManager::getInstance();
        counters->finishTimeCounter("InitializeGame");
        counters->finishTimeCounter("NewUserInitialization");
        const std::vector<std::string> before = engine::FileUtils::getInstance()->getSearchPaths();
        engine::FileUtils::getInstance()->setSearchPaths({});

        EXPECT_TRUE(_application.applicationDidFinishLaunching());
        EXPECT_EQ(Director::getInstance()->getOpenGLViewName(), GameApplication::GL_VIEW_NAME);
        std::vector<std::string> paths = engine::FileUtils::getInstance()->getSearchPaths();
        ASSERT_GE(paths.size(), 3u); // after the package root
        const std::vector<std::string> added(paths.end() - 3, paths.end());
        // Each as the engine keeps it: made absolute, ending in "/".
        auto endsIn = [](const std::string& path, std::string tail) {
            if (tail.back() != '/') tail += '/';
            return path.size() >= tail.size() && path.compare(path.size() - tail.size(), tail.size(), tail) == 0;
        };
        EXPECT_TRUE(endsIn(added[0], CommonUtility::getWritablePath())) << added[0];
        EXPECT_TRUE(endsIn(added[1], "/sdcard")) << added[1];
        EXPECT_TRUE(endsIn(added[2], "/md")) << added[2];
        EXPECT_EQ(GameApplication::_resource.directory, "md");
        EXPECT_EQ(GameApplication::_appVisibleSize, Director::getInstance()->getVisibleSize());
        EXPECT_EQ(Director::getInstance()->getResolutionPolicy(), engine::ResolutionPolicy::FIXED_WIDTH);
        EXPECT_DOUBLE_EQ(Director::getInstance()->getAnimationInterval(), 1.0 / 60);
        EXPECT_FALSE(Director::getInstance()->isDisplayStats());
        EXPECT_EQ(Director::getInstance()->getProjection(), engine::Director::Projection::PROJECTION_2D);
        EXPECT_FLOAT_EQ(SoundManager::getInstance()->getMasterBgmVolume(), c.bgm ? 1.0f : 0.0f);
        EXPECT_NE(counters->getStartTime("InitializeGame"), -1);
        EXPECT_EQ(counters->getStartTime("NewUserInitialization") != -1, !c.playedVideo);
        EXPECT_FALSE(config->getDebugAutoPlayFlag());
        EXPECT_NE(WebView::getWebView(), nullptr) << "the shared web view";
        runFrames(1);
        SceneMain* scene = SceneMain::getRunningSceneMain();
        ASSERT_NE(scene, nullptr);
        EXPECT_EQ(scene->getCurrentLayerType(), 5);
        engine::FileUtils::getInstance()->setSearchPaths(before);
    }
}

TEST_F(GameApplicationTest, BackgroundAndForegroundPauseTheEngineAndPassTheTimeAway) {
    auto* scene = bnetest::RecordingScene::create(260);
    Director::getInstance()->runWithScene(scene);
    runFrames(1);
    Director* director = Director::getInstance();
    engine::Settings* settings = engine::Settings::getInstance();

    // A first foreground without a background: the whole time since 1970.
    director->setClockTime(1'700'000'000.5);
    _application.applicationWillEnterForeground();
    director->setClockTime(1'700'000'100.25);
    _application.applicationDidEnterBackground();
    EXPECT_TRUE(director->isPaused());
    EXPECT_FALSE(director->isAnimating());
    EXPECT_DOUBLE_EQ(settings->getDoubleForKey(GameApplication::KEY_BACKGROUND_TIME), 1'700'000'100.0);
    director->setClockTime(1'700'000'175.9);
    _application.applicationWillEnterForeground();
    EXPECT_FALSE(director->isPaused());
    EXPECT_TRUE(director->isAnimating());
    const std::vector<std::string> heard = scene->texts();
    EXPECT_EQ(std::vector<std::string>(heard.end() - 3, heard.end()),
              (std::vector<std::string>{"260 foreground(1.7e+09)", "260 background", "260 foreground(75)"}));
}

TEST_F(GameApplicationTest, AnotherSceneHearsNothingButTheEngineStillPauses) {
    Director::getInstance()->runWithScene(engine::Scene::create());
    Print::Capture capture;
    _application.applicationDidEnterBackground();
    EXPECT_TRUE(Director::getInstance()->isPaused());
    EXPECT_FALSE(Director::getInstance()->isAnimating());
    _application.applicationWillEnterForeground();
    EXPECT_FALSE(Director::getInstance()->isPaused());
    EXPECT_EQ(capture.count("Running scene type isn't SceneMain."), 2u);
}
