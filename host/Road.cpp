#include "Road.h"

#include <chrono>
#include <cstdlib>
#include <thread>

#include "Models/ModelManager.h"
#include "UtilClasses/DBHelper.h"
#include "UtilClasses/ModelDataBase.h"
#include "contentpack/ContentPack.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Scheduler.h"
#include "engine/Settings.h"
#include "gameserver/PackServer.h"
#include "jni/JvmLauncher.h"
#include "JavaSide.h"

namespace host {

Road::Road(Options options, Transcript& transcript) : _options(std::move(options)), _transcript(transcript) {}

Road::~Road() {
    stopEngine();
}

int Road::run(const std::atomic<bool>* interrupt) {
    using clock = std::chrono::steady_clock;
    const auto wallStart = clock::now();
    // The JVM first: the double then keeps the JVM's SIGPIPE handler.
    bool ok = startEngine() && startJava() && startServer() && answerAsDevice() && openDatabases() &&
              runFrames([] { return true; }, interrupt);
    auto* director = engine::Director::getInstance();
    double wall = std::chrono::duration<double>(clock::now() - wallStart).count();
    _transcript.linef("bne-host: ran %llu frames, %.3f s simulated in %.3f s%s",
                      static_cast<unsigned long long>(director->getTotalFrames()), director->getTotalTime(), wall,
                      _options.fast ? " (fast)" : "");
    if (!ok) {
        _transcript.line("bne-host: failed: " + _failure);
        return 1;
    }
    _transcript.line("bne-host: done");
    return 0;
}

bool Road::startEngine() {
    if (!_options.dataDir.empty()) setenv("BNE_DATA_DIR", _options.dataDir.c_str(), 1);
    auto* director = engine::Director::getInstance();
    auto* files = engine::FileUtils::getInstance();
    if (!_options.packageDir.empty()) files->setDefaultResourceRootPath(_options.packageDir);
    files->setWritablePath(engine::defaultDataRoot() + "files/");
    // The launch's order of the search paths.
    files->addSearchPath(files->getWritablePath());
    files->addSearchPath("sdcard");
    files->addSearchPath("md");
    director->setDesignResolutionSize(750, 1334, engine::ResolutionPolicy::FIXED_WIDTH);
    director->setAnimationInterval(1.0 / 60);
    engine::Settings::getInstance();
    _engineStarted = true;

    _transcript.line("engine: started headless");
    _transcript.line("  writable path: " + files->getWritablePath());
    _transcript.line("  settings file: " + engine::Settings::getFilePath());
    std::string paths;
    for (const auto& p : files->getSearchPaths())
        paths += " " + p;
    _transcript.line("  search paths:" + paths);
    _transcript.linef("  design resolution: %.0f x %.0f (fixed width), frame interval 1/%.0f s",
                      director->getWinSize().width, director->getWinSize().height,
                      1.0 / director->getAnimationInterval());
    return true;
}

bool Road::startServer() {
    if (!_options.serverUrl.empty()) {
        _apiBase = _options.serverUrl;
        _transcript.line("game server: " + _apiBase);
        return true;
    }
    contentpack::Pack pack;
    std::string error;
    if (!contentpack::buildPack(_options.contentDir, pack, error)) return fail("the sample pack: " + error);
    _server = std::make_unique<gameserver::PackServer>(std::move(pack));
    if (!_server->isRunning()) return fail("the game-server double did not start");
    _apiBase = _server->baseUrl();
    size_t bytes = 0;
    for (const auto& archive : _server->pack().archives)
        bytes += archive.bytes.size();
    _transcript.linef("game server: the double in-process at %s, serving %zu archives (%s) of the sample pack",
                      _apiBase.c_str(), _server->pack().archives.size(), Transcript::bytesText(double(bytes)).c_str());
    return true;
}

bool Road::startJava() {
    if (!engine::JvmLauncher::start()) return fail("the JVM did not start");
    _transcript.line("java: the JVM runs the Java stand-ins");
    if (_options.java) _transcript.line("  jvm: " + engine::JvmLauncher::version());
    return true;
}

bool Road::answerAsDevice() {
    JavaSide::actAsDevice(_apiBase, _apiBase + "/web/", kDeviceId, engine::defaultDataRoot() + "cache");
    _transcript.line("  the stand-ins answer the API base " + _apiBase + " and the web base " + _apiBase + "/web/");
    return true;
}

bool Road::openDatabases() {
    ModelManager::getInstance();
    if (!DBHelper::isExistDatabase(ModelDataBase::DATABASE_NAME))
        return fail(std::string("the local database ") + ModelDataBase::DATABASE_NAME + " was not made");
    _transcript.line(std::string("databases: ") + ModelDataBase::DATABASE_NAME + " open, the models made");
    return true;
}

bool Road::runFrames(const std::function<bool()>& done, const std::atomic<bool>* interrupt) {
    using clock = std::chrono::steady_clock;
    auto* director = engine::Director::getInstance();
    const double interval = director->getAnimationInterval();
    const double start = director->getTotalTime();
    auto next = clock::now();
    while (!done()) {
        if (interrupt && interrupt->load()) return fail("interrupted");
        if (_options.seconds > 0 && director->getTotalTime() - start + interval / 2 >= _options.seconds)
            return fail("the time given (--seconds) ran out");
        director->mainLoop(static_cast<float>(interval));
        if (_options.fast) {
            // The road mostly waits for the server: a fast clock waits for the answer to be
            // posted rather than spending its simulated time while the bytes are on the wire.
            director->getScheduler()->waitForMainThreadFunctions(std::chrono::milliseconds(20));
        } else {
            next += std::chrono::duration_cast<clock::duration>(std::chrono::duration<double>(interval));
            std::this_thread::sleep_until(next);
        }
    }
    return true;
}

bool Road::fail(const std::string& reason) {
    if (_failure.empty()) _failure = reason;
    return false;
}

void Road::stopEngine() {
    if (!_engineStarted) return;
    _engineStarted = false;
    ModelManager::destroyInstance();
    DBHelper::closeAllDatabases();
    engine::Director::destroyInstance();
    engine::Settings::destroyInstance();
    engine::FileUtils::destroyInstance();
}

} // namespace host
