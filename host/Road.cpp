#include "Road.h"

#include <chrono>
#include <cstdlib>
#include <thread>

#include "Models/ModelManager.h"
#include "Models/UserModel.h"
#include "UtilClasses/CommonUtility.h"
#include "UtilClasses/Request.h"
#include "UtilClasses/RequestError.h"
#include "UtilClasses/ResourceDBHelper.h"
#include "UtilClasses/ResourceDownloadClient.h"
#include "UtilClasses/TNXHttpClientApi.h"
#include "UtilClasses/YfSecurity.h"
#include "UtilClasses/DBHelper.h"
#include "UtilClasses/ModelDataBase.h"
#include "UtilClasses/QVHttpClient.h"
#include "contentpack/ContentPack.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Scheduler.h"
#include "engine/Settings.h"
#include "gameserver/PackServer.h"
#include "jni/JvmLauncher.h"
#include "JavaSide.h"

namespace host {

namespace {
// The Java side's dialog calls.
constexpr const char* kDialogMethods[] = {"showDialog", "showRetryDialog", "showRetryAndCancelDialog"};
} // namespace

Road::Road(Options options, Transcript& transcript) : _options(std::move(options)), _transcript(transcript) {}

Road::~Road() {
    stopEngine();
}

int Road::run(const std::atomic<bool>* interrupt) {
    using clock = std::chrono::steady_clock;
    const auto wallStart = clock::now();
    // The JVM first: the double then keeps the JVM's SIGPIPE handler.
    bool ok = startEngine() && startJava() && startServer() && answerAsDevice() && openDatabases();
    if (ok) {
        _steps = {{"title login", [this] { loginAtTitle(); }}, {"splash login", [this] { loginAtSplash(); }}};
        nextStep();
        ok = runFrames([this] { return _finished || !_failure.empty(); }, interrupt) && _failure.empty();
    }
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
    engine::ValueVector queue = ResourceDBHelper::getDownloadQue(ResourceDownloadClient::ALL);
    long long bytes = 0;
    for (const auto& row : queue)
        bytes += row.asValueMap().at("size").asInt();
    std::string hash = ResourceDBHelper::getLastUpdateHash();
    _transcript.linef("%smanifest %s; %zu archives queued (%s)", indent,
                      hash.empty() ? "not fetched yet" : ("hash " + hash).c_str(), queue.size(),
                      Transcript::bytesText(double(bytes)).c_str());
}

void Road::nextStep() {
    auto now = std::chrono::steady_clock::now();
    if (_nextStep > 0)
        _stepTimes.emplace_back(_steps[_nextStep - 1].first,
                                std::chrono::duration<double>(now - _stepStart).count());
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
    for (const auto& item : requests)
        names += (names.empty() ? "" : ", ") + item.asValueMap().at("action").asString();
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
        const engine::ValueMap& top = client->getResponseDataByAction("top");
        const engine::ValueMap& voices = client->getResponseDataByAction("allTitleVoiceUrl");
        auto titleCall = voices.find("voices");
        size_t calls = 0;
        if (titleCall != voices.end()) {
            const engine::ValueMap& byKind = titleCall->second.asValueMap();
            auto list = byKind.find("title_call");
            if (list != byKind.end()) calls = list->second.asValueVector().size();
        }
        auto code = top.find("friend_search_code");
        _transcript.linef("  user model: tutorial %d (%s), first login %s; friend search code %s; %zu title calls",
                          user->getTutorialId(), user->getIsTutorialFinished() ? "finished" : "not finished",
                          user->getIsFirstLogin() ? "yes" : "no",
                          code != top.end() ? code->second.asString().c_str() : "(none)", calls);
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

bool Road::watchDialogs() {
    // A platform dialog is the system asking the player: here it ends the road, with its text.
    for (const char* method : kDialogMethods) {
        auto shown = JavaSide::calls(std::string("UtilityAndroid.") + method);
        size_t& seen = _dialogsSeen[method];
        for (; seen < shown.size(); ++seen) {
            const auto& texts = shown[seen];
            std::string title = texts.size() > 0 ? texts[0] : "";
            std::string message = texts.size() > 1 ? texts[1] : "";
            _transcript.line("dialog: " + title + " / " + message);
            fail(message.empty() ? title : message);
        }
    }
    return !_failure.empty();
}

bool Road::fail(const std::string& reason) {
    if (_failure.empty()) _failure = reason;
    return false;
}

void Road::stopEngine() {
    if (!_engineStarted) return;
    _engineStarted = false;
    // The worker first, so that no answer is handed to an engine on its way out.
    QVHttpClient::getInstance()->abortAll();
    QVHttpClient::destroyInstance();
    ModelManager::destroyInstance();
    DBHelper::closeAllDatabases();
    engine::Director::destroyInstance();
    engine::Settings::destroyInstance();
    engine::FileUtils::destroyInstance();
}

} // namespace host
