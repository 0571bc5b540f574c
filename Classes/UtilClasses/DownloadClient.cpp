/*
 * start takes a reference on the client and hands the GET to its TNXHttpClient, whose completion
 * enters callback. There the status, the file name and the write are checked in turn, and every
 * path ends in one of didSuccessDownload and didFailDownload, which run the stored callback and
 * then give back the reference. The URL, directory and callback are members read again at
 * completion, so changing them during a transfer changes how its result is stored and reported.
 */
#include "DownloadClient.h"

#include <sys/stat.h>

#include "CommonUtility.h"
#include "ModelDataBase.h"
#include "Print.h"
#include "RequestError.h"
#include "ResourceDBHelper.h"
#include "ResourceDownloadClient.h"
#include "TNXHttpClient.h"
#include "engine/AtomicFile.h"
#include "engine/MainThread.h"

namespace {

// One file directly in the writable folder.
bool isPlainName(const std::string& name) {
    // An embedded NUL is refused because the system calls would cut the path there, so the name
    // checked would not be the name written.
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

// SQLite reads the side files it finds next to a database, so a download under one of those names
// could alter the database as much as replacing it.
bool isDatabaseFile(const std::string& name) {
    for (const char* database : {ModelDataBase::DATABASE_NAME, ResourceDBHelper::DATABASE_NAME}) {
        for (const char* suffix : {"", "-journal", "-wal", "-shm"}) {
            if (name == std::string(database) + suffix) return true;
        }
    }
    return false;
}

} // namespace

DownloadClient* DownloadClient::create() { return engine::createAutoreleased<DownloadClient>(); }

bool DownloadClient::init() {
    // Not through the pool: a run makes its next client on the HTTP worker.
    TNXHttpClient* client = engine::createRetained<TNXHttpClient>();
    if (!client) return false;
    // The setter takes a reference of its own, so the one from createRetained is given back and
    // the member's is left.
    setHttpClient(client);
    client->release();
    return true;
}

DownloadClient::~DownloadClient() {
    if (_httpClient) _httpClient->release();
}

void DownloadClient::setHttpClient(TNXHttpClient* client) {
    // Retaining first keeps the client alive when the one already held is passed in again.
    if (client) client->retain();
    if (_httpClient) _httpClient->release();
    _httpClient = client;
}

void DownloadClient::start(const char* url, const downloadClientCallback& callback,
                           QVHttpRequest::ThreadType threadType) {
    setUrl(url ? url : "");
    setCallback(callback);
    // The completion captures a bare this, which stays valid only through this reference.
    retain();
    _httpClient->get(getUrl().c_str(), "", threadType,
                     [this](const std::string& answeredUrl, long code, std::vector<char>* body) {
                         this->callback(answeredUrl, code, body);
                     });
}

void DownloadClient::retry() { start(getUrl().c_str(), getCallback(), QVHttpRequest::ThreadType::MAIN); }

void DownloadClient::callback(const std::string&, long code, std::vector<char>* body) {
    if (code != 200 || !body) {
        // A 200 without a body becomes -1, so that an error never carries the success status.
        didFailDownload(code == 200 ? -1 : code);
        return;
    }
    std::string url = getUrl();
    std::string fileName = getCreateFileName();
    bool fromUrl = fileName.empty();
    if (fromUrl) fileName = CommonUtility::getFileNameFromPath(url);
    // A name set through setCreateFileName skips this check and meets only the plain-name test in
    // createFile. From a URL, "story" is refused in the writable folder but accepted under a
    // directory of its own.
    if (fromUrl && (_directory.empty() ? !isAllowedFileName(fileName) : !isPlainName(fileName))) {
        Print::error("%s / ダウンロードしたファイルの名前が使えません: %s", __PRETTY_FUNCTION__, fileName.c_str());
        didFailDownload(-1);
        return;
    }
    if (!createFile(fileName, body)) {
        didFailDownload(-1);
        return;
    }
    didSuccessDownload(code, url);
}

bool DownloadClient::createFile(const std::string& fileName, std::vector<char>* body) {
    if (!isPlainName(fileName)) return false;
    const std::string directory = _directory.empty() ? CommonUtility::getWritablePath() : _directory;
    // An archive is fetched again when a crash of the system loses it, so only the manifest is
    // synced to disk; after a crash of the process either file is whole or absent.
    bool written;
    if (body && fileName != ResourceDownloadClient::VERSION_DOWNLOAD_FILE_NAME) {
        written = engine::AtomicFile::replace(directory + fileName, body->data(), body->size(), 0600,
                                              engine::AtomicFile::Sync::Transient);
    } else {
        written = CommonUtility::writeFileInDirectory(body, fileName, directory);
    }
    if (!written) {
        Print::error("%s / ファイルを書き込めませんでした: %s", __PRETTY_FUNCTION__, fileName.c_str());
        return false;
    }
    return true;
}

void DownloadClient::didSuccessDownload(long, const std::string&) {
    // A copy: the callback may start this client again.
    if (downloadClientCallback callback = getCallback()) callback(this, nullptr);
    // If the callback started the client again, that run holds its own reference, and this one
    // ends only the finished run.
    engine::releaseOnMainThread(this);
}

void DownloadClient::didFailDownload(long code) {
    Print::log("%s / エラーレスポンスコード: %ld", __PRETTY_FUNCTION__, code);
    engine::postToMainThread([this, code] {
        if (downloadClientCallback callback = getCallback()) {
            RequestError* error = RequestError::create();
            error->setResponseCode(code);
            callback(this, error);
        }
        // Gives back start's reference, which also kept the client alive while this task waited.
        autorelease();
    });
}

bool DownloadClient::isAllowedFileName(const std::string& name) {
    if (!isPlainName(name)) return false;
    if (isDatabaseFile(name) || name == ResourceDownloadClient::VERSION_FILE_NAME ||
        name == ResourceDownloadClient::VERSION_DOWNLOAD_FILE_NAME || name == "story")
        return false;
    // A folder of the writable path is a resource type's or a chapter's.
    struct stat st;
    std::string path = CommonUtility::getWritablePath() + name;
    // lstat does not follow links, so a symbolic link is refused like a folder. A missing name
    // passes, and so does an ordinary file, which the download then replaces.
    if (::lstat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) return false;
    return !ResourceDBHelper::isResourceType(name);
}
