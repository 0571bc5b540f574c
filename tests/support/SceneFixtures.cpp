/*
 * Gives tests a scene and screens that log the hooks they receive. The scene's factory makes each
 * screen with a pointer back to the scene, and the screen's overrides append to the scene's log
 * through that pointer. The transition, back and progress hooks then go on to BaseLayerMain, so
 * the normal behaviour still runs, while the background and foreground hooks are only logged.
 */
#include "SceneFixtures.h"

#include <cstdio>

#include "engine/Director.h"

namespace bnetest {

namespace {

std::string withFlag(const char* name, bool flag) { return std::string(name) + (flag ? "(true)" : "(false)"); }

} // namespace

RecordingScreen* RecordingScreen::create(RecordingScene* scene, engine::ValueMap& args) {
    return engine::createAutoreleasedBy<RecordingScreen>([&](RecordingScreen* screen) {
        // Set before initialisation, because _record dereferences the scene without a check and a
        // hook may already be heard while the screen is being set up.
        screen->_recordingScene = scene;
        return screen->initWithArguments(args, scene);
    });
}

void RecordingScreen::_record(const std::string& hook) {
    // The type is read when the hook comes in, so a hook heard before createMainLayer calls
    // setLayerType is logged with the type the screen had until then.
    _recordingScene->log.push_back({getLayerType(), hook, engine::Director::getInstance()->getTotalFrames()});
}

void RecordingScreen::transitionLayerAnimationWillStart(bool arriving) {
    // Logged before the base class runs, so hooks that the base call sets off come later in the
    // log.
    _record(withFlag("willStart", arriving));
    BaseLayerMain::transitionLayerAnimationWillStart(arriving);
}

void RecordingScreen::didFinishTransitionLayerAnimation(bool arriving) {
    _record(withFlag("didFinishAnim", arriving));
    BaseLayerMain::didFinishTransitionLayerAnimation(arriving);
}

void RecordingScreen::didFinishTransitionLayer(bool arriving) {
    _record(withFlag("didFinish", arriving));
    BaseLayerMain::didFinishTransitionLayer(arriving);
}

void RecordingScreen::onBackReleased() {
    _record("back");
    BaseLayerMain::onBackReleased();
}

void RecordingScreen::applicationDidEnterBackground() { _record("background"); }

void RecordingScreen::applicationWillEnterForeground(double secondsAway) {
    char text[64];
    // %g drops trailing zeros: 2.5 gives "foreground(2.5)" and 3.0 gives "foreground(3)".
    std::snprintf(text, sizeof text, "foreground(%g)", secondsAway);
    _record(text);
}

void RecordingScreen::didDownloadProgress(int done, int total) {
    // The overlay is looked up before the base call, so the entry shows the state in which the
    // progress arrived. Without a parent scene or an overlay the type is written as 0.
    LayerLoading* overlay = _parentScene ? _parentScene->getLoadingLayer() : nullptr;
    _record("progress(" + std::to_string(done) + "/" + std::to_string(total) + ") overlay " +
            std::to_string(overlay ? overlay->getLoadingType() : 0));
    BaseLayerMain::didDownloadProgress(done, total);
}

RecordingScene* RecordingScene::create(int type, const engine::ValueMap& args) {
    return engine::createAutoreleasedBy<RecordingScene>(
        [&](RecordingScene* scene) { return scene->initWithLayerType(type, args); });
}

BaseLayerMain* RecordingScene::createMainLayer(BaseLayerMain::LayerType type, engine::ValueMap& args) {
    if (type == kNoScreen) return nullptr;
    RecordingScreen* screen = RecordingScreen::create(this, args);
    if (!screen) return nullptr;
    screen->setLayerType(type);
    screen->setTag(TAG_MAIN_LAYER);
    screen->setLocalZOrder(Z_ORDER_MAIN_LAYER);
    made.push_back(screen);
    return screen;
}

// Take log.size() before an action and pass it as from to get just what the action caused. An
// index at or past the end gives an empty list.
std::vector<std::string> RecordingScene::texts(size_t from) const {
    std::vector<std::string> out;
    for (size_t i = from; i < log.size(); ++i) out.push_back(log[i].text());
    return out;
}

} // namespace bnetest
