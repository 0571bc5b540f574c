#include "EngineTest.h"

#include "Animations/ParticleEffectManager.h"
#include "Animations/TapEffect.h"
#include "BaseClasses/EventControl.h"
#include "UtilClasses/PlaySound.h"
#include "UtilClasses/ProductionManager/SSEffectManager.h"
#include "UtilClasses/SoundManager.h"
#include "UtilClasses/ZVVoiceManager.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Node.h"
#include "engine/Settings.h"

namespace engine::test {

void runFrames(int n) {
    for (int i = 0; i < n; ++i) Director::getInstance()->mainLoop(kFrame);
}

bool runUntil(const std::function<bool()>& predicate, double maxSeconds) {
    double start = Director::getInstance()->getTotalTime();
    while (!predicate()) {
        if (Director::getInstance()->getTotalTime() - start >= maxSeconds) return predicate();
        Director::getInstance()->mainLoop(kFrame);
    }
    return true;
}

} // namespace engine::test

namespace bnetest {

engine::Node* makeNode(engine::Size size, engine::Vec2 anchor, engine::Vec2 position, float scale) {
    auto* n = engine::Node::create();
    n->setContentSize(size);
    n->setAnchorPoint(anchor);
    n->setPosition(position);
    n->setScale(scale);
    return n;
}

namespace {

// The touch gate is process-wide: a test that closes it must not close it for the next one.
void openTouchGate() {
    EventControl::touchEnabled = true;
    EventControl::isTouching = false;
    EventControl::backButtonEnabled = true;
}

// The sound singletons hold the audio engine and timers of the director that ends with the
// test: each test starts them again.
void dropSound() {
    SoundManager::destroyInstance();
    PlaySound::destroyInstance();
}

// Voice handles are process-wide and hold their Java players: each test starts without one, at
// the volume a process starts with.
void dropVoices() {
    if (ZVVoiceManager::getListSize() > 0) ZVVoiceManager::getInstance()->discardAll();
    ZVVoiceManager::getInstance()->setVolume(100);
}

// The effect masters and the tap textures are read once per process in the game; each test
// reads its own package.
void dropEffects() {
    TapEffect::releaseTextures();
    ParticleEffectManager::destroyInstance();
    SSEffectManager::destroyInstance();
}

} // namespace

void EngineTest::SetUp() {
    openTouchGate();
    dropSound();
    dropEffects();
    engine::Director::destroyInstance();
    engine::FileUtils::destroyInstance();
    engine::Settings::destroyInstance();

    _writable = _temp / "files/";
    _package = _temp / "package/";
    _settingsFile = _temp / "shared_prefs/settings.prefs";
    engine::Settings::setFilePath(_settingsFile);

    auto* files = engine::FileUtils::getInstance();
    files->createDirectory(_package);
    files->setDefaultResourceRootPath(_package);
    files->setWritablePath(_writable);
    files->setSearchPaths({_writable, "sdcard", "md"});
    engine::Director::getInstance();
    dropVoices();
}

void EngineTest::TearDown() {
    openTouchGate();
    dropVoices();
    dropSound();
    dropEffects();
    engine::Director::destroyInstance();
    engine::Settings::destroyInstance();
    engine::FileUtils::destroyInstance();
    engine::Settings::setFilePath("");
}

} // namespace bnetest
