#include "EngineTest.h"

#include "engine/Director.h"
#include "engine/FileUtils.h"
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

void EngineTest::SetUp() {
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
}

void EngineTest::TearDown() {
    engine::Director::destroyInstance();
    engine::Settings::destroyInstance();
    engine::FileUtils::destroyInstance();
    engine::Settings::setFilePath("");
}

} // namespace bnetest
