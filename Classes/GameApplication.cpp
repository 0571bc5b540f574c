/*
 * Brings the engine up in a fixed order: view, random seed, time counters, search paths and
 * resource set, design resolution, then the services, and last the main scene, which can rely on
 * all of them. The two background handlers work as a pair around a stored timestamp: leaving
 * writes it, returning subtracts it from the clock and hands the seconds away to SceneMain.
 */
#include "GameApplication.h"

#include <cmath>
#include <cstdlib>

#include "Layers/SceneMain.h"
#include "Layers/SceneManager.h"
#include "UtilClasses/BaseWebView.h"
#include "UtilClasses/CommonUtility.h"
#include "UtilClasses/Print.h"
#include "UtilClasses/ResourceDBHelper.h"
#include "UtilClasses/SSImageDecoder.h"
#include "UtilClasses/SoundManager.h"
#include "UtilClasses/TimeCountManager.h"
#include "UtilClasses/UserConfig.h"
#include "UtilClasses/ZVVoiceManager.h"
#include "animkit/ResourceManager.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Settings.h"

// ---- Side frames ----

int GameApplication::_adjustFrameWidth = 0;

// ---- Resource sets ----

tagResource GameApplication::_resource = smallResource;

engine::Size GameApplication::_appVisibleSize;

// ---- Lifecycle ----

// Whole seconds of the engine's clock since 1970.
double GameApplication::_nowSeconds() { return std::floor(engine::Director::getInstance()->getClockTime()); }

bool GameApplication::applicationDidFinishLaunching() {
    engine::Director* director = engine::Director::getInstance();
    if (!director->hasOpenGLView()) director->createOpenGLView(GL_VIEW_NAME);
    const engine::Size frame = director->getFrameSize();
    Print::log("%s / frame size %.0f x %.0f", __PRETTY_FUNCTION__, frame.width, frame.height);
    // Every random draw of the game comes from this generator, on the main thread.
    srand48(static_cast<long>(_nowSeconds())); // NOLINT(concurrency-mt-unsafe)

    TimeCountManager* counters = TimeCountManager::getInstance();
    counters->startTimeCounter("InitializeGame");
    UserConfig* config = UserConfig::getInstance();
    if (!config->getWasPlayedVideo()) counters->startTimeCounter("NewUserInitialization");

    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->addSearchPath(CommonUtility::getWritablePath());
    files->addSearchPath("sdcard");
    // Has to be set before the next line reads its directory, which puts "md" on the search path
    // after the writable folder and "sdcard".
    _resource = mediumResource;
    files->addSearchPath(_resource.directory);

    // The design width always fills the screen; the visible height follows its shape.
    director->setDesignResolutionSize(750, 1334, engine::ResolutionPolicy::FIXED_WIDTH);
    // Read only after the design resolution is set, because the result is in design points: a
    // frame of 1080 x 2160 is scaled by 1080 / 750 = 1.44 and gives 750 x 1500.
    _appVisibleSize = director->getVisibleSize();
    director->setDisplayStats(false);
    // Code that counts updates instead of seconds, such as the waits in AutoTypingLayer, takes its
    // pace from this interval.
    director->setAnimationInterval(1.0 / 60);
#if defined(BNE_DEBUG_TOOLS)
    // This engine has no remote console to open: the setting is only acknowledged.
    if (engine::Settings::getInstance()->getBoolForKey(KEY_DEBUG_CONSOLE))
        Print::log("%s / remote console asked for on TCP %d: not in this engine", __PRETTY_FUNCTION__,
                   DEBUG_CONSOLE_PORT);
#endif
    director->setProjection(engine::Director::Projection::PROJECTION_2D);

    ResourceDBHelper::initialize();
    animkit::ResourceManager::getInstance()->setImageDecoder(SSImageDecoder::create());
    BaseWebView::initialize();
    SoundManager* sound = SoundManager::getInstance();
    sound->setMasterBgmVolume(config->getBgmEnabled() ? 1.0f : 0.0f);
    sound->setMasterEffectVolume(config->getSeEnabled() ? 1.0f : 0.0f);
    // While this flag is on, AutoTypingLayer shows whole lines at once and does not wait between
    // steps, so a launch begins with it off.
    config->setDebugAutoPlayFlag(false);

    SceneManager::goToMain(5, engine::ValueMap());
    return true;
}

void GameApplication::applicationDidEnterBackground() {
    engine::Director* director = engine::Director::getInstance();
    director->pause();
    director->stopAnimation();
    SoundManager* sound = SoundManager::getInstance();
    sound->pauseBgm();
    sound->pauseAllEffects();
    // Not resumed later.
    ZVVoiceManager::getInstance()->stopAll();
    engine::Settings::getInstance()->setDoubleForKey(KEY_BACKGROUND_TIME, _nowSeconds());
    // By now the engine and the sound are paused and the time is stored, so a scene of another
    // type misses only its own notification.
    if (SceneMain* scene = SceneMain::getRunningSceneMain())
        scene->applicationDidEnterBackground();
    else
        Print::error("Running scene type isn't SceneMain.");
}

void GameApplication::applicationWillEnterForeground() {
    engine::Director* director = engine::Director::getInstance();
    director->resume();
    director->startAnimation();
    SoundManager* sound = SoundManager::getInstance();
    sound->resumeBgm();
    sound->resumeAllEffects();
    // Both times are floored to whole seconds before the subtraction: leaving at 1000.9 and
    // returning at 1061.2 reports 61, although 60.3 seconds passed.
    if (SceneMain* scene = SceneMain::getRunningSceneMain())
        scene->applicationWillEnterForeground(_nowSeconds() -
                                              engine::Settings::getInstance()->getDoubleForKey(KEY_BACKGROUND_TIME, 0));
    else
        Print::error("Running scene type isn't SceneMain.");
}
