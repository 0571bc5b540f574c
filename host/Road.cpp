#include "Road.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>
#include <unordered_map>

#include "Animations/ParticleEffectManager.h"
#include "Animations/TapEffect.h"
#include "BaseClasses/EventControl.h"
#include "DefaultWalk.h"
#include "GameApplication.h"
#include "InstalledContent.h"
#include "JavaSide.h"
#include "Layers/FirstUseManager.h"
#include "Layers/LayerSplash.h"
#include "Layers/LayerStoryV2.h"
#include "Layers/SceneMain.h"
#include "Models/ModelManager.h"
#include "Models/Story/Story.h"
#include "Models/Story/StoryController.h"
#include "Models/Story/StoryCurrentScene.h"
#include "Registration.h"
#include "UtilClasses/CommonUtility.h"
#include "UtilClasses/DBHelper.h"
#include "UtilClasses/ModelDataBase.h"
#include "UtilClasses/PlaySound.h"
#include "UtilClasses/ProductionManager/SSEffectManager.h"
#include "UtilClasses/QVHttpClient.h"
#include "UtilClasses/ResourceDBHelper.h"
#include "UtilClasses/ResourceDownloadClient.h"
#include "UtilClasses/SoundManager.h"
#include "UtilClasses/StrUtils.h"
#include "UtilClasses/SystemDialogAndroid.h"
#include "UtilClasses/UserConfig.h"
#include "UtilClasses/VideoPlayerAndroid.h"
#include "UtilClasses/WebView.h"
#include "UtilClasses/ZVVoiceManager.h"
#include "contentpack/ContentPack.h"
#include "contentpack/PackCache.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Scheduler.h"
#include "engine/Settings.h"
#include "engine/SpriteFrameCache.h"
#include "gameserver/PackServer.h"
#include "jni/JvmLauncher.h"

namespace host {

namespace {
// The Java side's dialog calls.
constexpr const char* kDialogMethods[] = {"showDialog", "showRetryDialog", "showRetryAndCancelDialog"};

std::string fileName(const std::string& url) {
    size_t slash = url.rfind('/');
    return slash == std::string::npos ? url : url.substr(slash + 1);
}
} // namespace

Road::Road(Options options, Transcript& transcript)
    : _options(std::move(options)), _transcript(transcript), _observer(transcript) {}

Road::~Road() { stopEngine(); }

int Road::run(const std::atomic<bool>* interrupt) {
    using clock = std::chrono::steady_clock;
    const auto wallStart = clock::now();
    std::string scriptError;
    if (!_options.scriptFile.empty() && !Script::load(_options.scriptFile, _script, scriptError)) {
        _transcript.line("bne-host: failed: " + scriptError);
        return 1;
    }
    if (_options.scriptFile.empty()) _script = _options.newPlayer ? Registration::walk() : defaultWalk();
    // The JVM first: the double then keeps the JVM's SIGPIPE handler.
    bool ok = startEngine() && startJava() && startServer() && answerAsDevice() && launch();
    if (ok) {
        // The start-up screens to the splash gate's continue button, a look at what the gate
        // installed, then my page (or, for a new player, the tutorial page), where the player
        // plays on.
        _steps = {{"start-up",
                   [this] {
                       waitFor([this] {
                           if (engine::Director::getInstance()->getTotalTime() > kStartUpSeconds)
                               fail("the start-up screens did not reach the splash gate's continue button");
                           return _startUp->isGateOpen();
                       });
                   }},
                  {"installed content", [this] { inspectInstalled(); }},
                  {"my page",
                   [this] {
                       _startUp->passGate();
                       waitFor([this] { return _startUp->isDone(); });
                   }},
                  {"play", [this] {
                       _playing = true;
                       waitFor([this] { return playIsOver(engine::Director::getInstance()->getTotalTime()); });
                   }}};
        nextStep();
        ok = runFrames([this] { return _finished || _quit || !_failure.empty(); }, interrupt) && _failure.empty();
    }
    // A run cut short says how far it got before the road's last lines.
    abandonRuns();
    auto* director = engine::Director::getInstance();
    double wall = std::chrono::duration<double>(clock::now() - wallStart).count();
    _transcript.linef("bne-host: ran %llu frames, %.3f s simulated in %.3f s%s",
                      static_cast<unsigned long long>(director->getTotalFrames()), director->getTotalTime(), wall,
                      _options.fast ? " (fast)" : "");
    if (!ok) {
        _transcript.line("bne-host: failed: " + _failure);
        return 1;
    }
    if (_quit) {
        _transcript.line("bne-host: quit where it stood, as a kill: nothing more saved");
        return 0;
    }
    _transcript.line("bne-host: done");
    return 0;
}

bool Road::startEngine() {
    // Handed to the engine, never through the environment: the JVM's threads of an earlier
    // road may be reading it.
    _dataRoot = _options.dataDir.empty() ? engine::defaultDataRoot() : _options.dataDir;
    if (_dataRoot.back() != '/') _dataRoot += '/';
    if (!_options.dataDir.empty()) engine::Settings::setFilePath(_dataRoot + "shared_prefs/settings.prefs");
    auto* files = engine::FileUtils::getInstance();
    if (!_options.packageDir.empty()) files->setDefaultResourceRootPath(_options.packageDir);
    files->setWritablePath(_dataRoot + "files/");
    engine::Director::getInstance();
    engine::Settings::getInstance();
    _engineStarted = true;
    _transcript.line("engine: started headless");
    _transcript.line("  writable path: " + files->getWritablePath());
    _transcript.line("  settings file: " + engine::Settings::getFilePath());
    return true;
}

bool Road::startServer() {
    if (!_options.serverUrl.empty()) {
        _apiBase = _options.serverUrl;
        _transcript.line("game server: " + _apiBase);
        if (!_options.packageDir.empty()) return true;
    }
    contentpack::Pack pack;
    // Built once for each version of the sources and the builder, then read from the cache.
    const std::string version = _options.cacheDir.empty() ? "" : contentpack::contentVersion(_options.contentDir);
    const std::string cached = _options.cacheDir + "/sample-pack";
    if (version.empty() || !contentpack::loadPack(cached, version, pack)) {
        std::string error;
        if (!contentpack::buildPack(_options.contentDir, pack, error)) return fail("the sample pack: " + error);
        if (!version.empty() && contentpack::savePack(cached, version, pack))
            _transcript.line("sample pack: built and kept in " + cached);
    } else {
        _transcript.line("sample pack: read from " + cached);
    }
    if (_options.packageDir.empty()) {
        // The application package comes with the pack: installed as the phone installs it.
        std::string error;
        const std::string root = _dataRoot + "package/";
        if (!contentpack::writePackage(pack, root, error)) return fail("the application package: " + error);
        engine::FileUtils::getInstance()->setDefaultResourceRootPath(root);
        _transcript.linef("package: %zu files of the sample pack installed in %s", pack.package.size(), root.c_str());
    }
    if (!_options.serverUrl.empty()) return true;
    _server = std::make_unique<gameserver::PackServer>(std::move(pack));
    if (!_server->isRunning()) return fail("the game-server double did not start");
    _apiBase = _server->baseUrl();
    _observer.setServer(_server.get());
    size_t bytes = 0;
    for (const auto& archive : _server->pack().archives) bytes += archive.bytes.size();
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
    const char* deviceId = _options.newPlayer ? kNewPlayerDeviceId : kDeviceId;
    JavaSide::actAsDevice(_apiBase, _apiBase + "/web/", deviceId, _dataRoot + "cache");
    if (_options.newPlayer) {
        if (_server) _server->players().addNewPlayer(deviceId);
        _transcript.line(std::string("  a new player's device: ") + deviceId);
    }
    // Dialogs of an earlier road in this process are not this road's.
    for (const char* method : kDialogMethods)
        _dialogsSeen[method] = JavaSide::calls(std::string("UtilityAndroid.") + method).size();
    _transcript.line("  the stand-ins answer the API base " + _apiBase + " and the web base " + _apiBase + "/web/");
    return true;
}

bool Road::launch() {
    _application = std::make_unique<GameApplication>();
    _application->applicationDidFinishLaunching();
    auto* director = engine::Director::getInstance();
    auto* files = engine::FileUtils::getInstance();
    std::string paths;
    for (const auto& p : files->getSearchPaths()) paths += " " + p;
    _transcript.line("launch: the application object starts the game");
    _transcript.line("  search paths:" + paths);
    _transcript.linef("  design resolution: %.0f x %.0f (fixed width), frame interval 1/%.0f s",
                      director->getWinSize().width, director->getWinSize().height,
                      1.0 / director->getAnimationInterval());
    ModelManager::getInstance();
    for (const char* name : {ModelDataBase::DATABASE_NAME, ResourceDBHelper::DATABASE_NAME})
        if (!DBHelper::isExistDatabase(name)) return fail(std::string("the local database ") + name + " was not made");
    _transcript.linef("  databases: %s and %s open, the models made", ModelDataBase::DATABASE_NAME,
                      ResourceDBHelper::DATABASE_NAME);
    StartUp::reportQueue(_transcript, "  ");
    _transcript.linef("  the opening movie %s",
                      UserConfig::getInstance()->getWasPlayedVideo() ? "was played before" : "has not been played yet");
    _startUp = std::make_unique<StartUp>(_transcript, [this](const std::string& run, int finished, int total) {
        if (_progressObserver) _progressObserver(run, finished, total);
    });
    // A page's call may name the server's own address, where the players' avatars lie.
    for (ScriptStep& step : _script)
        if (step.kind == ScriptStep::Kind::Call) StrUtils::ReplaceStringInPlace(step.text, "%BASE%", _apiBase);
    _player = std::make_unique<Player>(_script, _observer);
    return true;
}

void Road::nextStep() {
    auto now = std::chrono::steady_clock::now();
    if (_nextStep > 0)
        _stepTimes.emplace_back(_steps[_nextStep - 1].first, std::chrono::duration<double>(now - _stepStart).count());
    _stepStart = now;
    if (_nextStep < _steps.size())
        _steps[_nextStep++].second();
    else
        _finished = true;
}

void Road::waitFor(std::function<bool()> done) { _waiting = std::move(done); }

void Road::inspectInstalled() {
    const std::string writable = engine::FileUtils::getInstance()->getWritablePath();
    const InstalledContent content = InstalledContent::inspect(writable, {ResourceDownloadClient::STAGING_FOLDER});
    std::string folders;
    for (const auto& folder : content.folders)
        folders += (folders.empty() ? " " : ", ") + folder.name + " " + std::to_string(folder.files);
    _transcript.line("installed:" + (folders.empty() ? std::string(" nothing") : folders) + " files");
    _transcript.linef("  pictures: %d decoded as the game decodes them, %d of them decrypted first", content.pictures,
                      content.encryptedPictures);
    if (content.skippedFolders > 0)
        _transcript.linef("  %d folders deeper than the game unpacks, not looked into", content.skippedFolders);
    for (const std::string& broken : content.broken) _transcript.line("  does not decode: " + broken);
    if (!content.broken.empty()) {
        fail("the picture " + content.broken.front() + " does not decode");
        return;
    }
    nextStep();
}

bool Road::playIsOver(double now) {
    if (!_player->isScriptDone()) return false;
    // A story the script started plays to the end of its ticket; a script that started none
    // ends once the game has settled.
    bool storyEntered = false;
    for (const RoadEvent& event : _observer.events()) {
        if (event.kind == RoadEvent::Kind::Screen && event.id == LayerStoryV2::LAYER_TYPE) storyEntered = true;
        if (event.kind == RoadEvent::Kind::Route) storyEntered = false;
    }
    if (storyEntered) return false;
    if (!_observer.events(RoadEvent::Kind::Route).empty()) return true;
    if (_scriptDoneAt < 0) _scriptDoneAt = now;
    return now - _scriptDoneAt >= kSettleSeconds;
}

void Road::watchChapters() {
    SceneMain* scene = SceneMain::getRunningSceneMain();
    auto* story = scene ? dynamic_cast<LayerStoryV2*>(scene->getCurrentMainLayer()) : nullptr;
    if (story != _story) {
        if (_chapter > 0) endChapterRun(false);
        _story = story;
        if (!story) return;
        // The chapter's archives the manifest lists newer than what its folder holds: those the
        // story's launch fetches before it plays.
        const engine::ValueMap& arguments = story->getArguments();
        auto id = arguments.find(LayerStoryV2::KEY_CHAPTER_ID);
        const int chapter = id == arguments.end() ? 0 : id->second.asInt();
        // The main story's chapters and the side stories' stand in two lists.
        auto type = arguments.find(LayerStoryV2::KEY_STORY_TYPE);
        const int storyType = type == arguments.end() ? Story::TYPE_NORMAL : type->second.asInt();
        const bool mainStory = storyType == Story::TYPE_NORMAL || storyType == Story::TYPE_NORMAL_WITHOUT_SAVE;
        const engine::ValueMap manifest = ResourceDownloadClient::getVersionFileMap();
        auto list =
            manifest.find(mainStory ? ResourceDownloadClient::KEY_STORY : ResourceDownloadClient::KEY_OTHER_STORY);
        if (chapter <= 0 || list == manifest.end() || list->second.getType() != engine::Value::Type::VECTOR) return;
        for (const auto& value : list->second.asValueVector()) {
            if (value.getType() != engine::Value::Type::MAP) continue;
            const engine::ValueMap& entry = value.asValueMap();
            if (entry.at(ResourceDownloadClient::KEY_CHAPTER_ID).asInt() != chapter) continue;
            const int since =
                StoryController::isExistChapter(chapter) ? ResourceDBHelper::getTimeByChapterId(chapter) : 0;
            _chapterArchives = ResourceDownloadClient::getDownloadResourceInfoList(
                since, entry.at(ResourceDownloadClient::KEY_CHAPTER_LIST).asValueVector());
        }
        double bytes = 0;
        for (const auto& archive : _chapterArchives)
            bytes += archive.asValueMap().at(ResourceDownloadClient::KEY_ZIP_SIZE).asInt();
        _transcript.linef("story: the story's launch fetches chapter %d: %zu archives newer than installed, %s",
                          chapter, _chapterArchives.size(), Transcript::bytesText(bytes).c_str());
        if (_chapterArchives.empty()) return;
        _chapter = chapter;
        _transcript.beginProgress("chapters", static_cast<int>(_chapterArchives.size()), bytes);
        return;
    }
    // The story is loaded once its chapter is in.
    if (_chapter > 0 && story && story->getStoryModel()) endChapterRun(true);
}

void Road::endChapterRun(bool finished) {
    const int archives = static_cast<int>(_chapterArchives.size());
    if (finished) _transcript.progressCount(archives, archives);
    _transcript.endProgress(finished);
    if (finished) {
        for (const auto& entry : _chapterArchives) {
            const engine::ValueMap& archive = entry.asValueMap();
            _transcript.linef("  unpacked %s (%s) into story/%d/",
                              fileName(archive.at(ResourceDownloadClient::KEY_ZIP_URL).asString()).c_str(),
                              Transcript::bytesText(archive.at(ResourceDownloadClient::KEY_ZIP_SIZE).asInt()).c_str(),
                              _chapter);
        }
        _transcript.linef("  chapter %d: update time %d", _chapter, ResourceDBHelper::getTimeByChapterId(_chapter));
    }
    _chapter = 0;
    _chapterArchives.clear();
}

void Road::abandonRuns() {
    // A run still in flight starts nothing more.
    SceneMain* scene = SceneMain::getRunningSceneMain();
    BaseLayerMain* screen = scene ? scene->getCurrentMainLayer() : nullptr;
    ResourceDownloadClient* run = nullptr;
    if (auto* gate = dynamic_cast<LayerSplash*>(screen)) run = gate->getDownloadClient();
    if (auto* story = dynamic_cast<LayerStoryV2*>(screen)) run = story->getDownloadClient();
    if (run) run->stop();
    if (_startUp) _startUp->abandon();
    if (_chapter > 0) endChapterRun(false);
}

bool Road::runFrames(const std::function<bool()>& done, const std::atomic<bool>* interrupt) {
    using clock = std::chrono::steady_clock;
    auto* director = engine::Director::getInstance();
    const double interval = director->getAnimationInterval();
    const double start = director->getTotalTime();
    auto next = clock::now();
    for (uint64_t frame = 0; !done(); ++frame) {
        if (interrupt && interrupt->load()) return fail("interrupted");
        if (frame % 6 == 0 && watchDialogs()) return false;
        if (_options.seconds > 0 && director->getTotalTime() - start + interval / 2 >= _options.seconds)
            return fail("the time given (--seconds) ran out");
        const auto frameStart = clock::now();
        director->mainLoop(static_cast<float>(interval));
        _observer.look();
        const double now = director->getTotalTime();
        // The player first: what the start-up's taps open is looked at in the next frame.
        _player->tick(now);
        _startUp->tick(now);
        watchChapters();
        if (_playing) _ticketPage.look();
        if (!_player->failure().empty()) return fail(_player->failure());
        if (_player->hasQuit()) {
            _quit = true;
            return true;
        }
        if (_waiting && _waiting()) {
            _waiting = nullptr;
            nextStep();
        }
        _longestFrame = std::max(_longestFrame, std::chrono::duration<double>(clock::now() - frameStart).count());
        if (director->isEnded()) {
            // The system ended the application; a dialog it showed on the way says why.
            watchDialogs();
            return fail("the engine's main loop ended");
        }
        if (_options.fast) {
            // The road mostly waits for the server: a fast clock waits for the answer to be
            // posted rather than spending its simulated time while the bytes are on the wire;
            // while the game only plays, frames follow each other at once, but for a short look
            // at what the Java side's threads post.
            const bool waitingForServer = !QVHttpClient::getInstance()->waitUntilIdle(std::chrono::milliseconds(0));
            director->getScheduler()->waitForMainThreadFunctions(std::chrono::milliseconds(waitingForServer ? 20 : 2));
        } else {
            next += std::chrono::duration_cast<clock::duration>(std::chrono::duration<double>(interval));
            std::this_thread::sleep_until(next);
        }
    }
    return true;
}

bool Road::watchDialogs() {
    // A platform dialog is the system asking the player. The splash gate's question before a
    // large download is answered yes. Once the player plays (from my page), one that offers a
    // retry is answered with it, a few times a road (a fault that outlasts them ends the road
    // with the dialog's text); any other dialog, and any before, ends the road with its text.
    for (const char* method : kDialogMethods) {
        auto shown = JavaSide::calls(std::string("UtilityAndroid.") + method);
        size_t& seen = _dialogsSeen[method];
        for (; seen < shown.size(); ++seen) {
            const auto& texts = shown[seen];
            std::string title = texts.size() > 0 ? texts[0] : "";
            std::string message = texts.size() > 1 ? texts[1] : "";
            std::string buttons;
            for (size_t i = 2; i < texts.size(); ++i) buttons += (buttons.empty() ? "" : ", ") + texts[i];
            _observer.emit({RoadEvent::Kind::Dialog, 0, title, {{"message", message}, {"buttons", buttons}}});
            if (title == LayerSplash::NOTICE_TITLE && texts.size() > 3 && texts[3] == LayerSplash::NOTICE_YES) {
                _transcript.line("  the player presses " + texts[3]);
                SystemDialogAndroid::reportButton(1);
                continue;
            }
            const bool offersRetry = std::string(method) != "showDialog" && texts.size() > 2;
            if (offersRetry && _playing && _retriesPressed < kDialogRetries && _failure.empty()) {
                ++_retriesPressed;
                _transcript.line("  the player presses " + texts.back());
                // The only button of a retry dialog is 0; with a cancel beside it, retry is 1.
                SystemDialogAndroid::reportButton(std::string(method) == "showRetryDialog" ? 0 : 1);
                continue;
            }
            fail(message.empty() ? title : message);
        }
    }
    return !_failure.empty();
}

bool Road::fail(const std::string& reason) {
    if (_failure.empty()) _failure = reason;
    return false;
}

void Road::dropGameState() {
    // What the screens left in process-wide singletons belongs to this engine: a later road in
    // this process starts without it. The voices and sounds first, then the screens.
    EventControl::touchEnabled = true;
    EventControl::isTouching = false;
    EventControl::backButtonEnabled = true;
    if (ZVVoiceManager::getListSize() > 0) ZVVoiceManager::getInstance()->discardAll();
    // The device's identifier and the Java side's fetched voices are kept in memory: a new
    // launch asks for them again (the next road may play another device).
    ZVVoiceManager::clearCache();
    CommonUtility::resetCacheUUID();
    SoundManager::destroyInstance();
    PlaySound::destroyInstance();
    if (auto* scene = engine::Director::getInstance()->getRunningScene()) scene->removeAllChildren();
    TapEffect::releaseTextures();
    ParticleEffectManager::destroyInstance();
    SSEffectManager::destroyInstance();
    FirstUseManager::destroyInstance();
    StoryCurrentScene::destroyInstance();
    UserConfig::destroyInstance();
    engine::SpriteFrameCache::destroyInstance();
    delete WebView::getWebView();
    WebView::setWebView(nullptr);
    // A gate left in a run that never ended keeps its movie player: no later movie reaches it.
    VideoPlayerAndroid::setDelegate(nullptr);
    GameApplication::_resource = smallResource;
    GameApplication::_appVisibleSize = engine::Size();
}

void Road::stopEngine() {
    if (!_engineStarted) return;
    _engineStarted = false;
    abandonRuns();
    // The worker first, so that no answer is handed to an engine on its way out: what is
    // queued is dropped, and what it is doing now (a transfer, or a run's unpacking and
    // bookkeeping) it finishes before the engine goes.
    QVHttpClient::getInstance()->abortAll();
    if (!QVHttpClient::getInstance()->waitUntilIdle(std::chrono::seconds(kWorkerDrainSeconds))) {
        // A transfer that neither ends nor fails: the engine stays for the worker to finish
        // with, until the process ends.
        _transcript.linef("bne-host: the HTTP worker is still busy after %d s; the engine is left running",
                          kWorkerDrainSeconds);
        return;
    }
    QVHttpClient::destroyInstance();
    dropGameState();
    ModelManager::destroyInstance();
    DBHelper::closeAllDatabases();
    engine::Director::destroyInstance();
    if (_quit)
        engine::Settings::discardInstance();
    else
        engine::Settings::destroyInstance();
    engine::FileUtils::destroyInstance();
    if (!_options.dataDir.empty()) engine::Settings::setFilePath("");
    _application.reset();
}

} // namespace host
