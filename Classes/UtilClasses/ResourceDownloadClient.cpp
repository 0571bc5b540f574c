/*
 * Fetches an encrypted manifest, turns it into a database queue of archives, and works through
 * that queue, or through a chapter list taken straight from the manifest. Both kinds of run are
 * loops made of callbacks: take the front item, transfer it, unpack it, drop it, take the next. A
 * failure goes to that kind's retry step, which restarts the run, asks the player or gives up. The
 * two kinds share one object's callback, counters and in-flight flag, so an object does one run at
 * a time. A run is over only through _endRun, which gives back the reference taken at the start.
 */
#include "ResourceDownloadClient.h"

#include <sys/stat.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <unordered_map>

#include <rapidjson/document.h>

#include "CommonUtility.h"
#include "DBHelper.h"
#include "DownloadClient.h"
#include "GameApplication.h"
#include "JsonUtils.h"
#include "ModelDataBase.h"
#include "Models/Story/StoryController.h"
#include "Print.h"
#include "Request.h"
#include "RequestError.h"
#include "ResourceDBHelper.h"
#include "SoundManager.h"
#include "SystemDialog.h"
#include "YfSecurity.h"
#include "ZipClient.h"
#include "engine/FileUtils.h"
#include "engine/MainThread.h"

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;

namespace {

// A type name becomes one folder under the writable path.
bool isFolderName(const std::string& name) {
    // The name is joined into paths that reach the system as C strings, so an embedded NUL would
    // cut it short: "sound" followed by a NUL and more text would be checked as one name and
    // opened as another. With '/', "." and ".." refused as well, the joined path stays one level
    // below the writable folder.
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

// Names at the top of the writable folder that belong to others: the sound player's decoded
// music and a cache the platform may keep there.
constexpr const char* kSoundPlayerFolder = "temp_sound";
constexpr const char* kCacheFolder = "cache";

// On the main thread the work has run by the time this returns; from elsewhere it may run later.
// Whatever the work captures must therefore outlive the caller's frame, so callers capture by
// value or nothing at all.
void runOnMainThread(std::function<void()> work) {
    if (engine::isMainThread()) {
        work();
        return;
    }
    engine::postToMainThread(std::move(work));
}

} // namespace

ResourceDownloadClient* ResourceDownloadClient::create() {
    return engine::createAutoreleased<ResourceDownloadClient>();
}

bool ResourceDownloadClient::init() {
    _chapterIds.clear();
    return true;
}

// A run in flight holds a reference of its own, so this is reached only outside one. If this
// object is still the HTTP client's delegate, it is taken out before it goes.
ResourceDownloadClient::~ResourceDownloadClient() {
    _unregisterProgress();
    if (_apiClient) _apiClient->release();
}

bool ResourceDownloadClient::isResourceTypeName(const std::string& name) {
    if (!isFolderName(name)) return false;
    // Each with what SQLite and the file writer put beside it ("-journal", ".tmp-...").
    for (const char* own : {ModelDataBase::DATABASE_NAME, ResourceDBHelper::DATABASE_NAME, VERSION_FILE_NAME})
        if (name.starts_with(own)) return false;
    // Compared whole, whereas the names above are compared as prefixes: "story" is refused but
    // "story2" is a usable type, while "version.json.download" already fell to the prefix test.
    for (const char* own :
         {KEY_STORY, KEY_OTHER_STORY, STAGING_FOLDER, kSoundPlayerFolder, QVHttpClient::COOKIE_FILE_NAME, kCacheFolder})
        if (name == own) return false;
    return true;
}

std::string ResourceDownloadClient::getStagingFolder() {
    // Ends in '/' because didDownload and didDownloadChapter append the archive's file name to the
    // client's directory without adding one.
    const std::string folder = CommonUtility::getWritablePath() + STAGING_FOLDER + "/";
    return _makeFolder(folder) ? folder : std::string();
}

bool ResourceDownloadClient::_makeFolder(const std::string& path) {
    // Trailing slashes go first: lstat on "x/" would follow a link named x to its target, and the
    // link itself would not be seen. The size check leaves a bare "/" as it is.
    std::string folder = path;
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    struct stat st;
    // lstat rather than stat, so a link counts as something in the way even when it points to a
    // directory, and archives are not unpacked to wherever it leads. When nothing is there, lstat
    // fails and the folder is simply created.
    if (::lstat(folder.c_str(), &st) == 0 && !S_ISDIR(st.st_mode)) {
        Print::error("%s / フォルダの場所をふさぐファイルを削除します: %s", __PRETTY_FUNCTION__, folder.c_str());
        CommonUtility::deleteFile(folder);
    }
    return CommonUtility::createDirectory(folder.c_str());
}

// Null stands for either failure, no staging folder or no client, and both callers treat it as a
// failed attempt. Otherwise the caller owns one reference and releases it after calling start.
DownloadClient* ResourceDownloadClient::_archiveClient() {
    const std::string staging = getStagingFolder();
    if (staging.empty()) return nullptr;
    // Held, not autoreleased: with thread type 1 this runs on the HTTP worker.
    DownloadClient* client = engine::createRetained<DownloadClient>();
    if (client) client->setDirectory(staging);
    return client;
}

// ---- Resource manifest ----

std::string ResourceDownloadClient::getLatestHash() { return ResourceDBHelper::getLastUpdateHash(); }

// The callback by value: the caller's may be a client's stored one, which calling it can replace.
void ResourceDownloadClient::createDownloadQueFromUrl(const std::string& url, const std::string& hash,
                                                      TNXHttpClientApi::tnxHttpClientApiCallback callback) {
    if (url.empty()) {
        Print::error("%s / リソースのURLを取得できませんでした / %s", __PRETTY_FUNCTION__, url.c_str());
        // Nothing to fetch: an ordinary success, and the stored hash stays, so that an answer
        // that does name the manifest updates later.
        if (callback) callback(TNXHttpClientApi::UPDATE_TYPE_SUCCESS, nullptr);
        return;
    }
    DownloadClient* client = engine::createRetained<DownloadClient>();
    if (!client) {
        if (callback) callback(TNXHttpClientApi::UPDATE_TYPE_FAILURE, RequestError::create());
        return;
    }
    client->setCreateFileName(VERSION_DOWNLOAD_FILE_NAME);
    _fetchVersionFile(client, url, hash, std::move(callback));
}

void ResourceDownloadClient::_fetchVersionFile(DownloadClient* client, const std::string& url, const std::string& hash,
                                               TNXHttpClientApi::tnxHttpClientApiCallback callback) {
    // Read, decrypted and turned into the queue on the HTTP worker: a frame never waits for a
    // manifest, however long. Failures come on the main thread.
    client->start(
        url.c_str(),
        [url, hash, callback = std::move(callback)](DownloadClient* downloaded, RequestError* error) {
            // An error that carries response code 200 is let through. The file itself then
            // decides, as _installVersionFile refuses one that cannot be decrypted and read.
            if (error && error->getResponseCode() != 200) {
                Print::error("%s / リソースバージョン管理ファイルのダウンロードに失敗しました: %s", __PRETTY_FUNCTION__,
                             url.c_str());
                _retryLater(downloaded, hash, callback);
                return;
            }
            if (!_installVersionFile(url, hash)) {
                _retryLater(downloaded, hash, callback);
                return;
            }
            // The callback comes before the release, both on the main thread. The client is
            // captured as a plain pointer, which the reference keeps valid until then.
            engine::postToMainThread([callback, downloaded] {
                if (callback) callback(TNXHttpClientApi::UPDATE_TYPE_RESOURCE_UPDATED, nullptr);
                downloaded->release();
            });
        },
        QVHttpRequest::ThreadType::WORKER);
}

void ResourceDownloadClient::showRetryDialog(const std::function<void()>& retry) {
    SystemDialog* dialog = SystemDialog::create(SystemDialog::CONNECTION_ERROR_RETRY);
    if (!dialog) return;
    dialog->setMessage(RETRY_MESSAGE);
    dialog->setRetryCallback(retry);
    dialog->show();
}

void ResourceDownloadClient::_retryLater(DownloadClient* client, const std::string& hash,
                                         const TNXHttpClientApi::tnxHttpClientApiCallback& callback) {
    engine::postToMainThread([client, hash, callback] {
        // The same client goes round again under the reference taken in createDownloadQueFromUrl,
        // and supplies the URL of the attempt before. Only the success path releases it, so any
        // other way out added here has to release it too.
        showRetryDialog([client, hash, callback] { _fetchVersionFile(client, client->getUrl(), hash, callback); });
    });
}

bool ResourceDownloadClient::_installVersionFile(const std::string& url, const std::string& hash) {
    auto* files = engine::FileUtils::getInstance();
    const std::string writable = CommonUtility::getWritablePath();
    const std::string downloaded = writable + VERSION_DOWNLOAD_FILE_NAME;
    ValueMap manifest;
    // Read by its full path while it still has the temporary name. The map parsed here is the one
    // handed to replaceDownloadQue, so the queue is built from the content that was checked,
    // without a second read.
    bool readable = _readVersionFile(downloaded, manifest);
    // The manifest in place stays until its successor is known to be whole: the queue and the
    // hash stored beside it describe it.
    if (!readable || !files->renameFile(downloaded, writable + VERSION_FILE_NAME)) {
        files->removeFile(downloaded);
        return false;
    }
    // getVersionFileMap asks for the bare name through the file lookup, which could otherwise
    // still answer from what it found before the rename.
    files->purgeCachedEntries();
    return replaceDownloadQue(manifest, url, hash);
}

ValueMap ResourceDownloadClient::getVersionFileMap() {
    ValueMap manifest;
    _readVersionFile(VERSION_FILE_NAME, manifest);
    return manifest;
}

bool ResourceDownloadClient::_readVersionFile(const std::string& name, ValueMap& manifest) {
    manifest.clear();
    std::vector<uint8_t> data = engine::FileUtils::getInstance()->getDataFromFile(name);
    char* plain = nullptr;
    int length =
        CommonUtility::decryptByAES(YfSecurity::getResourceEncryptKey(), YfSecurity::getResourceEncryptIV(),
                                    static_cast<int>(data.size()), reinterpret_cast<const char*>(data.data()), plain);
    std::string text;
    // Copied by length, not up to a NUL, and only when there are bytes to copy. The buffer can
    // then be freed at once, which does nothing for a null pointer.
    if (plain && length > 0) text.assign(plain, static_cast<size_t>(length));
    std::free(plain);

    // Read as every JSON text is: numbers to their nearest double, which a document's quick
    // number reading misses for some digits.
    manifest = JsonUtils::getMapFromJsonString(text);
    // A map with entries proves that the parse worked. An empty one is ambiguous, so only then is
    // the text parsed a second time, to tell a real "{}" from a failure.
    if (!manifest.empty()) return true;
    // Nothing read: an empty object, or no manifest (not JSON, another root, refused by the
    // conversion, whose fault JsonUtils has logged).
    rapidjson::Document document;
    // The iterative mode keeps nesting off the call stack, so a deeply nested text does not
    // exhaust it. An empty text is a parse error, which is how a decryption that gave no bytes
    // ends up as unreadable.
    document.Parse<rapidjson::kParseIterativeFlag>(text.data(), text.size());
    if (document.HasParseError() || !document.IsObject()) {
        Print::error("%s / リソースバージョン管理ファイルを読み込めませんでした", __PRETTY_FUNCTION__);
        return false;
    }
    // Members in the document although the map came out empty mean that the conversion refused
    // them, which is a failure. "{}" is a readable manifest that queues nothing.
    return document.MemberCount() == 0;
}

void ResourceDownloadClient::addDownloadQueByInfo(const ValueMap* manifest) {
    if (!manifest) return;
    for (const auto& [type, entries] : *manifest) {
        if (type == KEY_STORY || type == KEY_OTHER_STORY) continue;
        if (!isResourceTypeName(type)) {
            Print::error("%s / リソースの種類名が不正です: %s", __PRETTY_FUNCTION__, type.c_str());
            continue;
        }
        // One installed time per type is the bar for all its archives. With 100 stored for a type
        // and archives created at 90, 100 and 120, only the last is queued: an equal time counts
        // as installed.
        int since = ResourceDBHelper::getTimeByType(type);
        for (const Value& entry : getDownloadResourceInfoList(since, entries.asValueVector())) {
            const ValueMap& archive = entry.asValueMap();
            std::string url = archive.at(KEY_ZIP_URL).asString();
            ResourceDBHelper::addDownloadQue(type, url, archive.at(KEY_ZIP_HASH).asString(),
                                             archive.at(KEY_ZIP_SIZE).asInt());
            // Kept under the URL because that is what _didUnpack has in hand when it looks up
            // which time the type has reached.
            ResourceDBHelper::addCreateTime(url, archive.at(KEY_ZIP_CREATED_AT).asInt());
        }
    }
}

ValueVector ResourceDownloadClient::getDownloadResourceInfoList(int since, const ValueVector& entries) {
    ValueVector newer;
    for (const Value& entry : entries)
        if (entry.asValueMap().at(KEY_ZIP_CREATED_AT).asInt() > since) newer.push_back(entry);
    return newer;
}

bool ResourceDownloadClient::replaceDownloadQue(const ValueMap& manifest, const std::string& url,
                                                const std::string& hash) {
    // Emptying comes before filling, or rows of an earlier manifest would mix with the new ones.
    // What is filled in is measured against the times that _didUnpack records.
    return DBHelper::runInTransaction(ResourceDBHelper::DATABASE_NAME, [&] {
        ResourceDBHelper::removeAllDownloadQue();
        ResourceDBHelper::removeAllCreateTime();
        addDownloadQueByInfo(&manifest);
        ResourceDBHelper::updateUrlAndHash(url, hash);
        return true;
    });
}

// ---- Resource runs ----

bool ResourceDownloadClient::isExistsDownloadQue(DownloadType downloadType) {
    return !ResourceDBHelper::getFirstDownloadQue(downloadType).empty();
}

// The sum is clamped while it is still a double, because converting a double outside int's range
// is undefined. Three archives of 1,000,000,000 bytes each give 2147483647, not 3000000000.
int ResourceDownloadClient::getDownloadSize(DownloadType downloadType) {
    // Sizes come from the server: a sum beyond int is shown as the largest int.
    return static_cast<int>(
        std::clamp<double>(ResourceDBHelper::getDownloadQueTotal(downloadType, "total(size)"), INT_MIN, INT_MAX));
}

void ResourceDownloadClient::download(const didFinishDownloadCallback& callback, QVHttpRequest::ThreadType threadType,
                                      DownloadType downloadType) {
    // exchange sets the flag and returns its former value in one step, so of two calls at the same
    // moment only one gets past. downloadChapter uses the same flag, so a resource run and a
    // chapter run also shut each other out.
    if (_running.exchange(true)) {
        Print::error("%s / ダウンロードはすでに実行中です", __PRETTY_FUNCTION__);
        return;
    }
    retain(); // the run's reference, given up in _endRun
    _restartDownload(callback, threadType, downloadType);
}

void ResourceDownloadClient::_restartDownload(const didFinishDownloadCallback& callback,
                                              QVHttpRequest::ThreadType threadType, DownloadType downloadType) {
    // Reached at the start and again after the retry dialog, so the player's retry gets three
    // fresh restarts, and the progress registration dropped before the dialog is made anew.
    _retryCount = 0;
    if (getDelegate()) _registerProgress();
    processDownload(callback, threadType, downloadType);
}

void ResourceDownloadClient::retryDownload(const didFinishDownloadCallback& callback,
                                           QVHttpRequest::ThreadType threadType, DownloadType downloadType) {
    // processDownload leaves this count alone and an unpacked archive does not reset it, so
    // restarts add up over the whole run.
    ++_retryCount;
    processDownload(callback, threadType, downloadType);
}

void ResourceDownloadClient::processDownload(const didFinishDownloadCallback& callback,
                                             QVHttpRequest::ThreadType threadType, DownloadType downloadType) {
    // Can assign the member to itself, as retryProcess passes _finishCallback by reference;
    // std::function allows that.
    _finishCallback = callback;
    _threadType = threadType;
    _downloadType = downloadType;
    // Counted from the rows still queued, so progress after a restart begins again on what is
    // left: with two of five archives unpacked, the delegate is next told 0 of 3.
    _totalCount = ResourceDBHelper::getCountDownloadQue(downloadType);
    _finishedCount = 0;
    _totalBytes = getDownloadSize(downloadType);
    _finishedBytes = 0;
    _transferBytes = 0;
    _fileComplete = false;
    if (ResourceDownloadClientDelegate* delegate = getDelegate()) {
        delegate->didDownloadProgress(0, _totalCount);
        delegate->didDownloadProgressDetail(0.0, _totalBytes.load());
    }
    engine::FileUtils::getInstance()->purgeCachedEntries();
    downloadQue();
}

void ResourceDownloadClient::downloadQue() {
    ValueMap next = ResourceDBHelper::getFirstDownloadQue(_downloadType);
    // Tested before the empty queue, so a stop that arrives during the last archive still ends the
    // run without its callback.
    if (_stopped) {
        _endRun(false);
        return;
    }
    if (next.empty()) {
        Print::log("%s / 全てのマスターをダウンロード終了", __PRETTY_FUNCTION__);
        didFinishAllDownload();
        return;
    }
    std::string url = next.at("url").asString();
    DownloadClient* client = _archiveClient();
    if (!client) {
        retryProcess();
        return;
    }
    // The lambda holds a bare pointer to this object; the reference taken in download keeps it
    // alive until the transfer calls back.
    client->start(
        url.c_str(), [this](DownloadClient* done, RequestError* error) { didDownload(done, error); }, _threadType);
    client->release(); // the transfer holds it now
}

void ResourceDownloadClient::didDownload(DownloadClient* client, RequestError* error) {
    if (error) {
        retryProcess();
        return;
    }
    const std::string url = client->getUrl();
    const std::string writable = CommonUtility::getWritablePath();
    const std::string archive = client->getDirectory() + CommonUtility::getFileNameFromPath(url);
    // The type is looked up by URL in the database, since the transfer does not carry it. This has
    // to happen before the queue row is removed.
    const std::string type = ResourceDBHelper::getTypeFromDownloadUrl(url);
    // The URL left the queue during the transfer (a manifest update came in between), or an
    // earlier version queued it under a name of the client's own: it has no folder.
    if (!isResourceTypeName(type)) {
        Print::error("%s / キューにないアーカイブは解凍しません: %s", __PRETTY_FUNCTION__, url.c_str());
        CommonUtility::deleteFile(archive);
        // The row goes although nothing was unpacked, or downloadQue would take the same archive
        // again. It still counts as finished, and no type's time is changed.
        ResourceDBHelper::removeDownloadQue(url);
        ResourceDBHelper::removeCreateTime(url);
        didFinishDownload();
        return;
    }
    const std::string folder = writable + type + "/";
    // The unpacker is made only once the folder is there, so one null test covers both failures.
    ZipClient* zip = _makeFolder(folder) ? engine::createRetained<ZipClient>() : nullptr;
    if (!zip) {
        CommonUtility::deleteFile(archive);
        retryProcess();
        return;
    }
    Print::log("%s / 解凍する : %s", __PRETTY_FUNCTION__, archive.c_str());
    zip->unzip(archive.c_str(), folder.c_str(), [this, url, type, archive](ZipClient*, ZipClient::UnzipStatus status) {
        if (status != ZipClient::UnzipStatus::SUCCESS) {
            // Fetched again whole by the restart: nothing of it stays.
            CommonUtility::deleteFile(archive);
            retryProcess();
            return;
        }
        _didUnpack(url, type);
    });
    zip->release();
}

void ResourceDownloadClient::_didUnpack(const std::string& url, const std::string& type) {
    // The unpacked files replace what earlier lookups found.
    engine::FileUtils::getInstance()->purgeCachedEntries();
    // On the worker this only posts the reload; the run goes on to its database records and the
    // next archive without waiting for it.
    if (type == SOUND_TYPE) {
        // The manager and its rows belong to the main thread.
        runOnMainThread([] { SoundManager::getInstance()->reloadMaster(); });
    }
    bool recorded = DBHelper::runInTransaction(ResourceDBHelper::DATABASE_NAME, [&] {
        ResourceDBHelper::removeDownloadQue(url);
        // Has to be read before removeCreateTime drops it. An archive created at 120 moves its
        // type's time to 120, and the next manifest then queues only what is newer.
        int time = ResourceDBHelper::getCreateTime(url);
        ResourceDBHelper::updateTimeByType(type, time);
        ResourceDBHelper::removeCreateTime(url);
        return true;
    });
    // Still queued: taking the next archive would fetch this one again without end.
    if (!recorded) {
        retryProcess();
        return;
    }
    didFinishDownload();
}

void ResourceDownloadClient::didFinishDownload() {
    ++_finishedCount;
    // A transfer of unknown length never reached its total: what it received counts now.
    if (!_fileComplete) _finishedBytes += _transferBytes.load();
    // Cleared only after the line above has used it. An archive of unknown length that brought 700
    // bytes adds 700 to the finished sum there; one whose total was reached has already been added
    // in didDownloadProgressDetail.
    _transferBytes = 0;
    if (getDelegate()) didDownloadProgress(_finishedCount, _totalCount);
    // Repeated here because didDownloadProgress, which also resets it, is called only when there
    // is a delegate. Left set, it would silence the next transfer's byte reports.
    _fileComplete = false;
    downloadQue();
}

void ResourceDownloadClient::didFinishAllDownload() { _endRun(true); }

void ResourceDownloadClient::retryProcess() {
    // A stopped run starts nothing more, not even a restart.
    if (_stopped) {
        _endRun(false);
        return;
    }
    // Failures that find a count of 0, 1 or 2 restart the run. The fourth finds 3 and goes on to
    // the dialog or the end.
    if (_retryCount <= 2) {
        retryDownload(_finishCallback, _threadType, _downloadType);
        return;
    }
    if (!_isRetry) {
        _endRun(false);
        return;
    }
    // Nothing transfers while the player decides.
    _unregisterProgress();
    // The run stays in flight while the dialog is open, so new download calls are still refused.
    // The server's answer is not looked at: the run restarts on whatever the queue then holds, and
    // takes all rows even if it began with LISTED_TYPES.
    engine::postToMainThread([this] {
        showRetryDialog([this] {
            recreateDownloadQue([this](TNXHttpClientApi::UpdateType, RequestError*) {
                _restartDownload(_finishCallback, _threadType, ALL_AFTER_TUTORIAL);
            });
        });
    });
}

void ResourceDownloadClient::recreateDownloadQue(const TNXHttpClientApi::tnxHttpClientApiCallback& callback) {
    ValueMap parameters;
    parameters["resource_type"] = Value(GameApplication::_resource.directory);
    ValueVector requests{Request::getRequestParam("top", parameters)};
    // The former client's reference is given up just before the pointer is replaced. A failed
    // create leaves null, which the destructor and the next call both test for.
    if (_apiClient) _apiClient->release();
    _apiClient = TNXHttpClientApi::create();
    if (!_apiClient) {
        if (callback) callback(TNXHttpClientApi::UPDATE_TYPE_FAILURE, RequestError::create());
        return;
    }
    // Keeps the client alive while the request is under way; the next call or the destructor gives
    // this reference up.
    _apiClient->retain();
    _apiClient->post(requests, callback, false, LayerLoading::LOADING_TYPE_SIMPLE, QVHttpRequest::ThreadType::MAIN);
}

// Looked at only where a resource run would take its next step, in downloadQue and retryProcess.
void ResourceDownloadClient::stop() { _stopped = true; }

void ResourceDownloadClient::didDownloadProgress(int count, int total) {
    if (ResourceDownloadClientDelegate* delegate = getDelegate()) delegate->didDownloadProgress(count, total);
    _fileComplete = false;
}

void ResourceDownloadClient::didDownloadProgressDetail(double now, double total) {
    // Further reports of a completed transfer are dropped, since its total is already in the
    // finished sum and would be counted again.
    if (_fileComplete) return;
    _transferBytes = static_cast<long long>(now);
    // Worked out before the total is added below, or the last report would count the transfer
    // twice. With 300 bytes finished and a report of 50 of 50, the delegate sees 350 and the
    // finished sum becomes 350.
    double shown = static_cast<double>(_finishedBytes.load()) + now;
    // A total of 0 never passes this test, however much arrives; didFinishDownload adds those
    // bytes instead.
    if (now > 0 && total > 0 && total <= now) {
        _fileComplete = true;
        _finishedBytes += static_cast<long long>(total);
    }
    if (ResourceDownloadClientDelegate* delegate = getDelegate())
        delegate->didDownloadProgressDetail(shown, _totalBytes.load());
}

void ResourceDownloadClient::_registerProgress() {
    QVHttpClient::getInstance()->setDelegate(this);
    _progressRegistered = true;
}

void ResourceDownloadClient::_unregisterProgress() {
    // Makes a repeated call harmless, as when the destructor follows a run that has already
    // unregistered in _endRun.
    if (!_progressRegistered) return;
    _progressRegistered = false;
    // Another client may have taken the place since.
    QVHttpClient* http = QVHttpClient::getInstance();
    if (http->getDelegate() == this) http->setDelegate(nullptr);
}

void ResourceDownloadClient::_endRun(bool callBack) {
    _unregisterProgress();
    didFinishDownloadCallback callback = callBack ? _finishCallback : nullptr;
    // Cleared before the callback, so that the callback can start the next run on this same
    // object; that run takes a reference of its own. Once the reference is handed to the pool
    // below, the object may go, so callers return straight after _endRun without touching a
    // member.
    _running = false;
    if (callback) callback();
    // Through the pool, drained on the main thread.
    autorelease();
}

void ResourceDownloadClient::_showRetryDialogOnMainThread(std::function<void()> retry) {
    runOnMainThread([retry = std::move(retry)] { showRetryDialog(retry); });
}

// ---- Chapter downloads ----

void ResourceDownloadClient::downloadChapter(StoryType storyType, std::vector<int> chapterIds,
                                             const didFinishDownloadCallback& callback,
                                             QVHttpRequest::ThreadType threadType) {
    if (_running.exchange(true)) {
        Print::error("%s / ダウンロードはすでに実行中です", __PRETTY_FUNCTION__);
        return;
    }
    _retryCount = 0;
    retain(); // the run's reference, given up in _endRun
    processChapterDownload(storyType, std::move(chapterIds), callback, threadType);
}

void ResourceDownloadClient::retryChapterDownload(StoryType storyType, std::vector<int> chapterIds,
                                                  const didFinishDownloadCallback& callback,
                                                  QVHttpRequest::ThreadType threadType) {
    ++_retryCount;
    processChapterDownload(storyType, std::move(chapterIds), callback, threadType);
}

void ResourceDownloadClient::processChapterDownload(StoryType storyType, std::vector<int> chapterIds,
                                                    const didFinishDownloadCallback& callback,
                                                    QVHttpRequest::ThreadType threadType) {
    _threadType = threadType;
    _storyType = storyType;
    // The parameter is a copy, so a retry can pass _chapterIds itself without moving the vector
    // into itself.
    _chapterIds = std::move(chapterIds);
    _finishCallback = callback;

    // Read from the file at every attempt, so a manifest renewed in between is picked up. The
    // pointers collected below point into this map, which has to stay unchanged until they are no
    // longer used.
    const ValueMap manifest = getVersionFileMap();
    const char* key = storyType != MAIN_STORY ? KEY_OTHER_STORY : KEY_STORY;
    const Value& list = manifest.at(key);
    if (list.getType() != Value::Type::VECTOR) {
        Print::log("%s / バージョン管理ファイルに%sがありません", __PRETTY_FUNCTION__, key);
        if (!_isRetry) {
            _endRun(false);
            return;
        }
        // The list is missing from the manifest itself, so reading it again would not help. The
        // retry asks the server at once and then starts over with a fresh count, whatever the
        // answer.
        _showRetryDialogOnMainThread([this] {
            recreateDownloadQue([this](TNXHttpClientApi::UpdateType, RequestError*) {
                _retryCount = 0;
                processChapterDownload(_storyType, _chapterIds, _finishCallback, _threadType);
            });
        });
        return;
    }

    // The first entry of each id, found in one pass however long the list is.
    std::unordered_map<int, const ValueMap*> byId;
    for (const Value& entry : list.asValueVector()) {
        const ValueMap& chapter = entry.asValueMap();
        byId.try_emplace(chapter.at(KEY_CHAPTER_ID).asInt(), &chapter);
    }
    std::vector<const ValueMap*> chosen;
    // Follows the order asked for, not the manifest's. An id that is not listed is passed over;
    // only when none is found does the attempt fail.
    for (int chapterId : _chapterIds) {
        if (auto found = byId.find(chapterId); found != byId.end()) chosen.push_back(found->second);
    }
    if (chosen.empty()) {
        Print::log("%s / ダウンロードしたいチャプターが見つかりませんでした", __PRETTY_FUNCTION__);
        if (!_isRetry) {
            _endRun(false);
            return;
        }
        // Each press goes through retryChapterProcess and uses up one restart, which reads the
        // manifest again. Starting from a count of 0, the first three presses do that and the
        // fourth brings up the dialog that asks the server.
        _showRetryDialogOnMainThread([this] { retryChapterProcess(); });
        return;
    }

    _finishedCount = 0;
    _totalCount = 0;
    _chapterTimes.clear();
    std::vector<std::pair<int, ValueVector>> remembered;
    // The returned instance is not used; the call comes ahead of the static isExistChapter in the
    // loop.
    StoryController::getInstance();
    const std::unordered_map<int, int> times = ResourceDBHelper::getChapterTimes();
    for (const ValueMap* chapter : chosen) {
        const int chapterId = chapter->at(KEY_CHAPTER_ID).asInt();
        // A chapter never recorded has time 0, whether its folder is there or not.
        const auto time = times.find(chapterId);
        // A recorded time counts only while the chapter exists. With 500 recorded and archives
        // created at 400 and 600, an existing chapter needs only the second, while one whose data
        // is gone needs both.
        const int since = time != times.end() && StoryController::isExistChapter(chapterId) ? time->second : 0;
        ValueVector newer = getDownloadResourceInfoList(since, chapter->at(KEY_CHAPTER_LIST).asValueVector());
        // A chapter with nothing newer gets no entry in _chapterTimes, so its recorded time is not
        // written again at the end.
        if (newer.empty()) continue;
        _totalCount += static_cast<int>(newer.size());
        int newest = 0;
        for (const Value& archive : newer)
            newest = std::max(newest, archive.asValueMap().at(KEY_ZIP_CREATED_AT).asInt());
        // The newest of the archives to fetch becomes the chapter's time: 650 for archives created
        // at 600 and 650. It waits in memory until the whole run has been unpacked.
        _chapterTimes[chapterId] = newest;
        remembered.emplace_back(chapterId, std::move(newer));
    }

    // Having nothing to fetch is a finished run, not a failure, so the callback comes.
    if (_totalCount <= 0) {
        _endRun(true);
        return;
    }
    // An attempt that failed can have left items behind. Each new item copies its URL, because the
    // manifest map is local to this function while later transfers still need the queue. The queue
    // is not stored; a restart builds it again.
    _chapterQueue.clear();
    for (const auto& [chapterId, archives] : remembered) {
        for (const Value& archive : archives) {
            ValueMap item;
            item["url"] = archive.asValueMap().at(KEY_ZIP_URL);
            item[KEY_CHAPTER_ID] = Value(chapterId);
            _chapterQueue.push_back(Value(std::move(item)));
        }
    }
    downloadChapterQue();
}

void ResourceDownloadClient::downloadChapterQue() {
    if (_chapterQueue.empty()) {
        Print::log("%s / 全てのマスターをダウンロード終了", __PRETTY_FUNCTION__);
        didFinishAllChapterDownload();
        return;
    }
    const ValueMap& item = _chapterQueue.front().asValueMap();
    DownloadClient* client = _archiveClient();
    if (!client) {
        retryChapterProcess();
        return;
    }
    // Travels with the transfer to didDownloadChapter, which uses it as the name of the folder to
    // unpack into.
    client->setCustomValue(item.at(KEY_CHAPTER_ID).asInt());
    client->start(
        item.at("url").asString().c_str(),
        [this](DownloadClient* done, RequestError* error) { didDownloadChapter(done, error); }, _threadType);
    client->release();
}

void ResourceDownloadClient::didDownloadChapter(DownloadClient* client, RequestError* error) {
    if (error) {
        retryChapterProcess();
        return;
    }
    const std::string writable = CommonUtility::getWritablePath();
    const std::string archive = client->getDirectory() + CommonUtility::getFileNameFromPath(client->getUrl());
    const std::string stories = writable + STORY_FOLDER;
    const std::string folder = stories + "/" + std::to_string(client->getCustomValue());
    // The "story" folder has to exist before the chapter's folder inside it, and && keeps that
    // order. As for resource archives, a null pointer stands for a missing folder or a missing
    // unpacker.
    ZipClient* zip = _makeFolder(stories) && _makeFolder(folder) ? engine::createRetained<ZipClient>() : nullptr;
    if (!zip) {
        CommonUtility::deleteFile(archive);
        retryChapterProcess();
        return;
    }
    zip->unzip(archive.c_str(), folder.c_str(), [this, archive](ZipClient*, ZipClient::UnzipStatus status) {
        if (status != ZipClient::UnzipStatus::SUCCESS) {
            CommonUtility::deleteFile(archive);
            retryChapterProcess();
            return;
        }
        // The front item is still the archive just unpacked, as a run has only one in hand. It
        // leaves only after success, and downloadChapterQue then finds the next one in front.
        _chapterQueue.erase(_chapterQueue.begin());
        engine::FileUtils::getInstance()->purgeCachedEntries();
        didFinishChapterDownload();
    });
    zip->release();
}

void ResourceDownloadClient::didFinishChapterDownload() {
    ++_finishedCount;
    downloadChapterQue();
}

void ResourceDownloadClient::didFinishAllChapterDownload() {
    // All chapters' times or none: a time names a folder that holds all its archives.
    bool recorded = DBHelper::runInTransaction(ResourceDBHelper::DATABASE_NAME, [this] {
        for (const auto& [chapterId, time] : _chapterTimes)
            ResourceDBHelper::updateTimeByChapterId(static_cast<int>(chapterId), time);
        return true;
    });
    // A failed write does not fail the run, since the files are already unpacked. The old times
    // stay, so a later run sees the same archives as newer and fetches them again.
    if (!recorded) Print::error("%s / チャプターの更新時刻を記録できませんでした", __PRETTY_FUNCTION__);
    _endRun(true);
}

void ResourceDownloadClient::retryChapterProcess() {
    // Counts like retryProcess, with three restarts before the dialog, but does not look at the
    // stop flag.
    if (_retryCount <= 2) {
        retryChapterDownload(_storyType, _chapterIds, _finishCallback, _threadType);
        return;
    }
    if (!_isRetry) {
        _endRun(false);
        return;
    }
    engine::postToMainThread([this] {
        showRetryDialog([this] {
            recreateDownloadQue([this](TNXHttpClientApi::UpdateType type, RequestError*) {
                // Only a renewed manifest leads to another attempt. Any other answer ends the run
                // with its callback but without writing chapter times, so the callback alone does
                // not prove that all chapters were unpacked.
                if (type != TNXHttpClientApi::UPDATE_TYPE_RESOURCE_UPDATED) {
                    _endRun(true);
                    return;
                }
                _retryCount = 0;
                processChapterDownload(_storyType, _chapterIds, _finishCallback, _threadType);
            });
        });
    });
}

void ResourceDownloadClient::removeChapterData(int chapterId) {
    // The folder is unpacked into on the main thread; its time is written there too.
    if (!engine::isMainThread()) {
        engine::postToMainThread([chapterId] { removeChapterData(chapterId); });
        return;
    }
    auto* files = engine::FileUtils::getInstance();
    const std::string folder = CommonUtility::getWritablePath() + STORY_FOLDER + "/" + std::to_string(chapterId) + "/";
    // Removing a folder that is not there "succeeds"; its time stays.
    if (!files->isDirectoryExist(folder)) return;
    // The time goes only when the folder did: a folder that could not be removed keeps its time.
    if (files->removeDirectory(folder)) ResourceDBHelper::removeChapterUpdateTime(chapterId);
    // Done after a failed removal too, as part of the folder's files may be gone by then.
    files->purgeCachedEntries();
}
