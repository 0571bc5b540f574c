#include "ResourceDownloadClient.h"

#include <cstdlib>

#include <rapidjson/document.h>

#include "CommonUtility.h"
#include "DBHelper.h"
#include "JsonUtils.h"
#include "Print.h"
#include "ResourceDBHelper.h"
#include "YfSecurity.h"
#include "engine/FileUtils.h"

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

ValueMap ResourceDownloadClient::getVersionFileMap() {
    ValueMap manifest;
    _readVersionFile(manifest);
    return manifest;
}

bool ResourceDownloadClient::_readVersionFile(ValueMap& manifest) {
    manifest.clear();
    std::vector<uint8_t> data = engine::FileUtils::getInstance()->getDataFromFile(VERSION_FILE_NAME);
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
