#include "ResourceDownloadClient.h"

#include <cstdlib>

#include <rapidjson/document.h>

#include "CommonUtility.h"
#include "DBHelper.h"
#include "DownloadClient.h"
#include "JsonUtils.h"
#include "Print.h"
#include "RequestError.h"
#include "ResourceDBHelper.h"
#include "SystemDialog.h"
#include "YfSecurity.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Scheduler.h"

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;

namespace {

// A type name becomes one folder under the writable path.
bool isFolderName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
}

} // namespace

// ---- Resource manifest ----

std::string ResourceDownloadClient::getLatestHash() {
    return ResourceDBHelper::getLastUpdateHash();
}

void ResourceDownloadClient::createDownloadQueFromUrl(std::string url, std::string hash,
                                                      TNXHttpClientApi::tnxHttpClientApiCallback callback) {
    if (url.empty()) {
        Print::error("%s / リソースのURLを取得できませんでした / %s", __PRETTY_FUNCTION__, url.c_str());
        // Nothing to fetch: an ordinary success, and the stored hash stays, so that an answer
        // that does name the manifest updates later.
        if (callback) callback(TNXHttpClientApi::UPDATE_TYPE_SUCCESS, nullptr);
        return;
    }
    DownloadClient* client = DownloadClient::create();
    client->retain();
    client->setCreateFileName(VERSION_DOWNLOAD_FILE_NAME);
    client->start(
        url.c_str(),
        [url, hash, callback](DownloadClient* downloaded, RequestError* error) {
            if (error && error->getResponseCode() != 200) {
                Print::error("%s / リソースバージョン管理ファイルのダウンロードに失敗しました: %s",
                             __PRETTY_FUNCTION__, url.c_str());
                _retryLater(downloaded);
                return;
            }
            if (!_installVersionFile(url, hash)) {
                _retryLater(downloaded);
                return;
            }
            if (callback) callback(TNXHttpClientApi::UPDATE_TYPE_RESOURCE_UPDATED, nullptr);
            downloaded->autorelease();
        },
        QVHttpRequest::ThreadType::MAIN);
}

void ResourceDownloadClient::showRetryDialog(const std::function<void()>& retry) {
    SystemDialog* dialog = SystemDialog::create(SystemDialog::CONNECTION_ERROR_RETRY);
    dialog->setMessage(RETRY_MESSAGE);
    dialog->setRetryCallback(retry);
    dialog->show();
}

void ResourceDownloadClient::_retryLater(DownloadClient* client) {
    engine::Director::getInstance()->getScheduler()->performOnMainThread(
        [client] { showRetryDialog([client] { client->retry(); }); });
}

bool ResourceDownloadClient::_installVersionFile(const std::string& url, const std::string& hash) {
    auto* files = engine::FileUtils::getInstance();
    const std::string writable = CommonUtility::getWritablePath();
    const std::string downloaded = writable + VERSION_DOWNLOAD_FILE_NAME;
    ValueMap manifest;
    bool readable = _readVersionFile(downloaded, manifest);
    // The manifest in place stays until its successor is known to be whole: the queue and the
    // hash stored beside it describe it.
    if (!readable || !files->renameFile(downloaded, writable + VERSION_FILE_NAME)) {
        files->removeFile(downloaded);
        return false;
    }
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
    int length = CommonUtility::decryptByAES(
        YfSecurity::getResourceEncryptKey(), YfSecurity::getResourceEncryptIV(),
        static_cast<int>(data.size()), reinterpret_cast<const char*>(data.data()), plain);
    std::string text;
    if (plain && length > 0) text.assign(plain, static_cast<size_t>(length));
    std::free(plain);

    rapidjson::Document document;
    document.Parse<rapidjson::kParseIterativeFlag>(text.data(), text.size());
    if (document.HasParseError() || !document.IsObject()) {
        Print::error("%s / リソースバージョン管理ファイルを読み込めませんでした", __PRETTY_FUNCTION__);
        return false;
    }
    JsonUtils::getMapFromDocument(&document, &manifest);
    // Nested too deep: the conversion refused it.
    return manifest.size() == document.MemberCount();
}

void ResourceDownloadClient::addDownloadQueByInfo(const ValueMap* manifest) {
    if (!manifest) return;
    for (const auto& [type, entries] : *manifest) {
        if (type == KEY_STORY || type == KEY_OTHER_STORY) continue;
        if (!isFolderName(type)) {
            Print::error("%s / リソースの種類名が不正です: %s", __PRETTY_FUNCTION__, type.c_str());
            continue;
        }
        int since = ResourceDBHelper::getTimeByType(type);
        for (const Value& entry : getDownloadResourceInfoList(since, entries.asValueVector())) {
            const ValueMap& archive = entry.asValueMap();
            std::string url = archive.at(KEY_ZIP_URL).asString();
            ResourceDBHelper::addDownloadQue(type, url, archive.at(KEY_ZIP_HASH).asString(),
                                             archive.at(KEY_ZIP_SIZE).asInt());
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
    return DBHelper::runInTransaction(ResourceDBHelper::DATABASE_NAME, [&] {
        ResourceDBHelper::removeAllDownloadQue();
        ResourceDBHelper::removeAllCreateTime();
        addDownloadQueByInfo(&manifest);
        ResourceDBHelper::updateUrlAndHash(url, hash);
        return true;
    });
}
