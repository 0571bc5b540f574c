#include "Road.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <set>
#include <thread>
#include <unordered_map>

#include "Animations/ParticleEffectManager.h"
#include "Animations/TapEffect.h"
#include "BaseClasses/EventControl.h"
#include "DefaultWalk.h"
#include "InstalledContent.h"
#include "JavaSide.h"
#include "Layers/FirstUseManager.h"
#include "Layers/LayerStoryV2.h"
#include "Layers/SceneMain.h"
#include "Models/ModelManager.h"
#include "Models/Story/StoryController.h"
#include "Models/Story/StoryCurrentScene.h"
#include "Models/UserModel.h"
#include "Registration.h"
#include "UtilClasses/CommonUtility.h"
#include "UtilClasses/DBHelper.h"
#include "UtilClasses/ModelDataBase.h"
#include "UtilClasses/PlaySound.h"
#include "UtilClasses/ProductionManager/SSEffectManager.h"
#include "UtilClasses/QVHttpClient.h"
#include "UtilClasses/QVHttpRequest.h"
#include "UtilClasses/Request.h"
#include "UtilClasses/RequestError.h"
#include "UtilClasses/ResourceDBHelper.h"
#include "UtilClasses/ResourceDownloadClient.h"
#include "UtilClasses/ResourceDownloadClientDelegate.h"
#include "UtilClasses/SoundManager.h"
#include "UtilClasses/StrUtils.h"
#include "UtilClasses/SystemDialogAndroid.h"
#include "UtilClasses/TNXHttpClientApi.h"
#include "UtilClasses/UserConfig.h"
#include "UtilClasses/YfSecurity.h"
#include "UtilClasses/ZVVoiceManager.h"
#include "contentpack/ContentPack.h"
#include "contentpack/PackCache.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/MainThread.h"
#include "engine/Scheduler.h"
#include "engine/Settings.h"
#include "engine/SpriteFrameCache.h"
#include "gameserver/PackServer.h"
#include "jni/JvmLauncher.h"

namespace host {

namespace {
// The Java side's dialog calls.
constexpr const char* kDialogMethods[] = {"showDialog", "showRetryDialog", "showRetryAndCancelDialog"};
} // namespace

// A run's reports to the transcript, from whichever thread makes them.
class Road::Progress : public ResourceDownloadClientDelegate {
public:
    Progress(Transcript& transcript, const ProgressObserver& observer) : _transcript(transcript), _observer(observer) {}
    void start(const std::string& label, int archives, double bytes) {
        _label = label;
        _archives = archives;
        _bytes = bytes;
    }
    void didDownloadProgress(int count, int total) override {
        // A restarted run counts the archives still queued; those it unpacked before have left
        // the queue.
        const int finished = std::max(0, _archives - total) + count;
        _transcript.progressCount(finished, std::max(_archives, total));
        if (_observer) _observer(_label, finished, std::max(_archives, total));
    }
    void didDownloadProgressDetail(double done, double total) override {
        _transcript.progressBytes(std::max(0.0, _bytes - total) + done, std::max(_bytes, total));
    }

private:
    Transcript& _transcript;
    const ProgressObserver& _observer;
    // Written on the main thread before the run starts.
    std::string _label;
    int _archives = 0;
    double _bytes = 0;
};

// A chapter run reports no progress of its own: its transfers are followed through the HTTP
// client, each counted once when its last byte has come (a transfer cut short and begun again
// is not). On the HTTP worker.
class Road::TransferProgress : public QVHttpClientDelegate {
public:
    TransferProgress(Transcript& transcript, const ProgressObserver& observer)
        : _transcript(transcript), _observer(observer) {}
    void start(const std::string& label, int archives, double bytes) {
        _label = label;
        _archives = archives;
        _bytes = bytes;
        _finished = 0;
        _finishedBytes = 0;
        _last = 0;
        _complete = false;
    }
    void didDownloadProgressDetail(double done, double total) override {
        if (done < _last) {
            // The next transfer; after one cut short the run begins again with its first.
            if (!_complete) {
                _finished = 0;
                _finishedBytes = 0;
            }
            _complete = false;
        }
        _last = done;
        if (_complete) return;
        _transcript.progressBytes(_finishedBytes + done, _bytes);
        if (done > 0 && total > 0 && done >= total) {
            _complete = true;
            _finishedBytes += total;
            // An archive whose unpacking failed is fetched again, too.
            _finished = std::min(_finished + 1, _archives);
            _transcript.progressCount(_finished, _archives);
            if (_observer) _observer(_label, _finished, _archives);
        }
    }

private:
    Transcript& _transcript;
    const ProgressObserver& _observer;
    std::string _label;
    int _archives = 0;
    double _bytes = 0;
    int _finished = 0;
    double _finishedBytes = 0;
    double _last = 0;
    bool _complete = false;
};

Road::Road(Options options, Transcript& transcript)
    : _options(std::move(options)), _transcript(transcript),
      _progress(std::make_unique<Progress>(transcript, _progressObserver)),
      _transfers(std::make_unique<TransferProgress>(transcript, _progressObserver)), _observer(transcript) {}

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
    bool ok = startEngine() && startJava() && startServer() && answerAsDevice() && openDatabases();
    if (ok) {
        // The title screen, then the splash gate (its download before its login), then a
        // story's launch fetching its chapters.
        _steps = {{"title login", [this] { loginAtTitle(); }},
                  {"resource download", [this] { downloadResources(); }},
                  {"splash login", [this] { loginAtSplash(); }},
                  {"chapter download", [this] { downloadChapters(); }},
                  {"installed content", [this] { inspectInstalled(); }}};
        // The screens need the application package: the double's, or the one named.
        if (_server || !_options.packageDir.empty())
            _steps.emplace_back("my page", [this] { enterMyPage(); });
        else
            _transcript.line("story: no application package (--package) to show the screens with; the road ends "
                             "after the downloads");
        nextStep();
        ok = runFrames([this] { return _finished || !_failure.empty(); }, interrupt) && _failure.empty();
    }
    // A run cut short says how far it got before the road's last lines.
    abandonRun();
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
    auto* director = engine::Director::getInstance();
    auto* files = engine::FileUtils::getInstance();
    if (!_options.packageDir.empty()) files->setDefaultResourceRootPath(_options.packageDir);
    files->setWritablePath(_dataRoot + "files/");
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
    for (const auto& p : files->getSearchPaths()) paths += " " + p;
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

bool Road::openDatabases() {
    // As the launch: the models (and "NativeEngineApi.db") first, then the resource database,
    // whose check of an older file reads the user model.
    ModelManager::getInstance();
    ResourceDBHelper::initialize();
    for (const char* name : {ModelDataBase::DATABASE_NAME, ResourceDBHelper::DATABASE_NAME})
        if (!DBHelper::isExistDatabase(name)) return fail(std::string("the local database ") + name + " was not made");
    _transcript.linef("databases: %s and %s open, the models made", ModelDataBase::DATABASE_NAME,
                      ResourceDBHelper::DATABASE_NAME);
    reportQueue("  ");
    return true;
}

void Road::reportQueue(const char* indent) {
    const int queued = ResourceDBHelper::getCountDownloadQue(ResourceDownloadClient::ALL);
    const double bytes = ResourceDBHelper::getDownloadQueTotal(ResourceDownloadClient::ALL, "total(size)");
    std::string hash = ResourceDBHelper::getLastUpdateHash();
    _transcript.linef("%smanifest %s; %d archives queued (%s)", indent,
                      hash.empty() ? "not fetched yet" : ("hash " + hash).c_str(), queued,
                      Transcript::bytesText(bytes).c_str());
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

namespace {

std::string encryptedParam(const std::string& text, const std::string& iv) {
    char* base64 = nullptr;
    CommonUtility::encryptToBase64ByAES(YfSecurity::getParamEncryptKey(), iv, static_cast<int>(text.size()),
                                        text.data(), base64);
    std::string value = base64 ? base64 : "";
    std::free(base64);
    return value;
}

std::string actionsOf(const engine::ValueVector& requests) {
    std::string names;
    for (const auto& item : requests) names += (names.empty() ? "" : ", ") + item.asValueMap().at("action").asString();
    return names;
}

} // namespace

void Road::loginAtTitle() {
    // The title screen's login after the agreement: "top" with the resource set and both
    // identifiers encrypted under the parameter key and one fresh IV, and "allTitleVoiceUrl".
    const std::string iv = CommonUtility::getRandomString(16);
    engine::ValueMap top{{"resource_type", engine::Value(kResourceType)},
                         {"rune_quarry_id", engine::Value(encryptedParam(kInstallId, iv))},
                         {"device_id", engine::Value(encryptedParam(CommonUtility::getRerarDID(), iv))},
                         {"rq_iv", engine::Value(iv)}};
    engine::ValueVector requests{Request::getRequestParam("top", top),
                                 Request::getRequestParam("allTitleVoiceUrl", {})};
    send("title", std::move(requests), true, false, [this](TNXHttpClientApi* client) {
        UserModel* user = ModelManager::getInstance()->getUserModel();
        const engine::ValueMap& topAnswer = client->getResponseDataByAction("top");
        const engine::ValueMap& voices = client->getResponseDataByAction("allTitleVoiceUrl");
        auto titleCall = voices.find("voices");
        size_t calls = 0;
        if (titleCall != voices.end()) {
            const engine::ValueMap& byKind = titleCall->second.asValueMap();
            auto list = byKind.find("title_call");
            if (list != byKind.end()) calls = list->second.asValueVector().size();
        }
        auto code = topAnswer.find("friend_search_code");
        _transcript.linef("  user model: tutorial %d (%s), first login %s; friend search code %s; %zu title calls",
                          user->getTutorialId(), user->getIsTutorialFinished() ? "finished" : "not finished",
                          user->getIsFirstLogin() ? "yes" : "no",
                          code != topAnswer.end() ? code->second.asString().c_str() : "(none)", calls);
        reportQueue("  ");
        nextStep();
    });
}

void Road::loginAtSplash() {
    // The splash gate's login, with automatic retries as the gate asks.
    engine::ValueVector requests{Request::getRequestParam("loginstamp", {}), Request::getRequestParam("status", {})};
    send("splash", std::move(requests), false, true, [this](TNXHttpClientApi*) {
        UserModel* user = ModelManager::getInstance()->getUserModel();
        _transcript.linef("  user model: %s, character %s (%d), gold %d, point %d, %zu missions, login stamp %d",
                          user->getNickname().empty() ? "(no nickname)" : user->getNickname().c_str(),
                          user->getCharaCd().c_str(), user->getCharaId(), user->getGold(), user->getPoint(),
                          static_cast<size_t>(user->getMissionList().size()), user->getLoginStampId());
        nextStep();
    });
}

namespace {

std::string fileName(const std::string& url) {
    size_t slash = url.rfind('/');
    return slash == std::string::npos ? url : url.substr(slash + 1);
}

} // namespace

ResourceDownloadClient* Road::startRun(const std::string& label, int archives, double bytes) {
    ResourceDownloadClient* client = ResourceDownloadClient::create();
    if (!client) {
        fail("no download client");
        return nullptr;
    }
    client->retain();
    _run = client;
    // As the screens start theirs: a failure asks the player (here: ends the road with the dialog).
    client->setIsRetry(true);
    _progress->start(label, archives, bytes);
    client->setDelegate(_progress.get());
    if (archives > 0) _transcript.beginProgress(label, archives, bytes);
    return client;
}

void Road::endRun() {
    _transcript.endProgress();
    if (!_run) return;
    _run->setDelegate(nullptr);
    _run->release();
    _run = nullptr;
}

void Road::downloadResources() {
    // The gate's download type: the whole queue once the tutorial is finished, else the
    // start-up subset.
    const bool tutorialFinished = ModelManager::getInstance()->getUserModel()->getIsTutorialFinished();
    const auto type =
        tutorialFinished ? ResourceDownloadClient::ALL_AFTER_TUTORIAL : ResourceDownloadClient::LISTED_TYPES;
    const engine::ValueVector queued = ResourceDBHelper::getDownloadQue(type);
    const int size = ResourceDownloadClient::getDownloadSize(type);
    _transcript.linef("splash: download type %d (%s): %zu archives, %s", type,
                      tutorialFinished ? "the whole queue" : "the start-up types", queued.size(),
                      Transcript::bytesText(size).c_str());
    if (!ResourceDownloadClient::isExistsDownloadQue(type)) {
        _transcript.line("  nothing to download");
        nextStep();
        return;
    }
    if (size > kDownloadNoticeSize)
        _transcript.line("  dialog: 資料下載 (more than 20,000,000 bytes); the player answers 是");
    ResourceDownloadClient* client = startRun("resources", static_cast<int>(queued.size()), size);
    if (!client) return;
    client->download(
        [this, queued] {
            // On the HTTP worker.
            engine::postToMainThread([this, queued] {
                endRun();
                std::set<std::string> left;
                for (const auto& row : ResourceDBHelper::getDownloadQue(ResourceDownloadClient::ALL))
                    left.insert(row.asValueMap().at("url").asString());
                for (const auto& value : queued) {
                    const engine::ValueMap& row = value.asValueMap();
                    const std::string& url = row.at("url").asString();
                    if (left.count(url)) continue;
                    _transcript.linef("  unpacked %s (%s) into %s/", fileName(url).c_str(),
                                      Transcript::bytesText(row.at("size").asInt()).c_str(),
                                      row.at("type").asString().c_str());
                }
                reportQueue("  ");
                nextStep();
            });
        },
        QVHttpRequest::ThreadType::WORKER, type);
}

void Road::downloadChapters() {
    // Every chapter the manifest lists under "story", as a story's launch asks for its own:
    // only the archives newer than what the chapter's folder holds.
    const engine::ValueMap manifest = ResourceDownloadClient::getVersionFileMap();
    std::vector<int> chapters;
    std::vector<std::pair<int, engine::ValueVector>> newer;
    int archives = 0;
    double bytes = 0;
    const engine::Value& list = manifest.at(ResourceDownloadClient::KEY_STORY);
    const std::unordered_map<int, int> times = ResourceDBHelper::getChapterTimes();
    if (list.getType() == engine::Value::Type::VECTOR) {
        for (const auto& value : list.asValueVector()) {
            if (value.getType() != engine::Value::Type::MAP) continue;
            const engine::ValueMap& chapter = value.asValueMap();
            const int id = chapter.at(ResourceDownloadClient::KEY_CHAPTER_ID).asInt();
            const auto time = times.find(id);
            const int since = time != times.end() && StoryController::isExistChapter(id) ? time->second : 0;
            engine::ValueVector entries = ResourceDownloadClient::getDownloadResourceInfoList(
                since, chapter.at(ResourceDownloadClient::KEY_CHAPTER_LIST).asValueVector());
            for (const auto& entry : entries)
                bytes += entry.asValueMap().at(ResourceDownloadClient::KEY_ZIP_SIZE).asInt();
            archives += static_cast<int>(entries.size());
            chapters.push_back(id);
            newer.emplace_back(id, std::move(entries));
        }
    }
    std::string ids;
    for (int id : chapters) ids += (ids.empty() ? "" : ", ") + std::to_string(id);
    _transcript.linef("story: chapters %s of the list \"story\": %d archives newer than installed, %s",
                      ids.empty() ? "(none)" : ids.c_str(), archives, Transcript::bytesText(bytes).c_str());
    if (chapters.empty()) {
        nextStep();
        return;
    }
    ResourceDownloadClient* client = startRun("chapters", archives, bytes);
    if (!client) return;
    _transfers->start("chapters", archives, bytes);
    QVHttpClient::getInstance()->setDelegate(_transfers.get());
    client->downloadChapter(
        ResourceDownloadClient::MAIN_STORY, chapters,
        [this, newer] {
            QVHttpClient::getInstance()->setDelegate(nullptr);
            endRun();
            if (newer.empty() ||
                std::all_of(newer.begin(), newer.end(), [](const auto& c) { return c.second.empty(); }))
                _transcript.line("  nothing to download");
            for (const auto& [id, entries] : newer) {
                for (const auto& entry : entries) {
                    const engine::ValueMap& archive = entry.asValueMap();
                    _transcript.linef(
                        "  unpacked %s (%s) into story/%d/",
                        fileName(archive.at(ResourceDownloadClient::KEY_ZIP_URL).asString()).c_str(),
                        Transcript::bytesText(archive.at(ResourceDownloadClient::KEY_ZIP_SIZE).asInt()).c_str(), id);
                }
                if (!entries.empty())
                    _transcript.linef("  chapter %d: update time %d", id, ResourceDBHelper::getTimeByChapterId(id));
            }
            nextStep();
        },
        QVHttpRequest::ThreadType::MAIN);
}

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

void Road::enterMyPage() {
    SceneMain* scene = SceneMain::create(kMyPageLayerType, {});
    if (!scene) {
        fail("the game scene on my page was not made");
        return;
    }
    engine::Director::getInstance()->runWithScene(scene);
    // A page's call may name the server's own address, where the players' avatars lie.
    for (ScriptStep& step : _script)
        if (step.kind == ScriptStep::Kind::Call) StrUtils::ReplaceStringInPlace(step.text, "%BASE%", _apiBase);
    _player = std::make_unique<Player>(_script, _observer);
    _scriptDoneAt = -1;
    _playing = true;
}

bool Road::play() {
    const double now = engine::Director::getInstance()->getTotalTime();
    _player->tick(now);
    if (!_player->failure().empty()) {
        fail(_player->failure());
        return true;
    }
    if (_player->hasQuit()) {
        _quit = true;
        return true;
    }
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

void Road::send(const char* screen, engine::ValueVector requests, bool errorCallback, bool autoRetry,
                std::function<void(TNXHttpClientApi*)> then) {
    TNXHttpClientApi* client = TNXHttpClientApi::create();
    if (!client) {
        fail("no API client");
        return;
    }
    // Held until its answer has been handled, as the screens hold theirs.
    client->retain();
    client->enableErrorCallback(errorCallback);
    client->setIsAutoRetry(autoRetry);
    std::string url = client->getUrl(requests);
    std::string path = url.compare(0, _apiBase.size(), _apiBase) == 0 ? url.substr(_apiBase.size()) : url;
    _transcript.linef("%s: %s [%s]", screen, path.c_str(), actionsOf(requests).c_str());
    client->post(
        requests,
        [this, client, then = std::move(then)](TNXHttpClientApi::UpdateType type, RequestError* error) {
            if (type == TNXHttpClientApi::UPDATE_TYPE_FAILURE) {
                std::string message = error ? error->getErrorMessage() : "";
                long code = error ? error->getResponseCode() : -1;
                _transcript.linef("  UpdateType 3: %s (status %d, response code %ld)",
                                  message.empty() ? "no answer" : message.c_str(), error ? error->getStatus() : -1,
                                  code);
                fail(message.empty() ? "the server did not answer (response code " + std::to_string(code) + ")"
                                     : message);
            } else {
                _transcript.linef("  UpdateType %d%s", type,
                                  type == TNXHttpClientApi::UPDATE_TYPE_RESOURCE_UPDATED ? " (the manifest changed)"
                                                                                         : "");
                then(client);
            }
            client->autorelease();
        },
        false, LayerLoading::LOADING_TYPE_SIMPLE, QVHttpRequest::ThreadType::MAIN);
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
        if (_playing) _ticketPage.look();
        if (_playing && play()) {
            _playing = false;
            if (_quit) return true;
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
    // A platform dialog is the system asking the player. Once the player plays (from my page),
    // one that offers a retry is answered with it, a few times a road (a fault that outlasts
    // them ends the road with the dialog's text); any other dialog, and any before, ends the
    // road with its text.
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
            const bool offersRetry = std::string(method) != "showDialog" && texts.size() > 2;
            if (offersRetry && _player && _retriesPressed < kDialogRetries && _failure.empty()) {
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

void Road::abandonRun() {
    // A run still in flight starts nothing more and reports to nobody.
    if (_run) {
        _run->stop();
        _run->setDelegate(nullptr);
    }
    if (QVHttpClient::getInstance()->getDelegate() == _transfers.get())
        QVHttpClient::getInstance()->setDelegate(nullptr);
    _transcript.endProgress(false);
}

void Road::dropGameState() {
    // What the screens left in process-wide singletons belongs to this engine: a later road in
    // this process starts without it. The voices and sounds first, then the screens.
    EventControl::touchEnabled = true;
    EventControl::isTouching = false;
    EventControl::backButtonEnabled = true;
    if (ZVVoiceManager::getListSize() > 0) ZVVoiceManager::getInstance()->discardAll();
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
}

void Road::stopEngine() {
    if (!_engineStarted) return;
    _engineStarted = false;
    abandonRun();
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
    if (_run) {
        _run->release();
        _run = nullptr;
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
}

} // namespace host
