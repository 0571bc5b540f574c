// The resource manifest "version.json": decrypted with the resource key and IV, read as JSON,
// and turned into the download queue. The first byte picks what the rest is: even, the
// manifest's plain text, encrypted here as the server does; odd, the file's bytes as they are.

#include <set>
#include <string>

#include "EncryptedInput.h"
#include "FuzzTarget.h"
#include "Sandbox.h"
#include "UtilClasses/CommonUtility.h"
#include "UtilClasses/DBHelper.h"
#include "UtilClasses/JsonUtils.h"
#include "UtilClasses/ResourceDBHelper.h"
#include "UtilClasses/ResourceDownloadClient.h"
#include "UtilClasses/ValueUtils.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"

using engine::Value;
using engine::ValueMap;

namespace {

void setUp() {
    const engine::LogCapture quiet({engine::LogSink::Android, engine::LogSink::Engine});
    bnefuzz::Sandbox::get();
    ResourceDBHelper::createDatabase();
    // The sandbox's database need not survive a crash; a journal on disk would cost most of the time.
    DBHelper::executeSQL(ResourceDBHelper::DATABASE_NAME, "PRAGMA journal_mode = MEMORY");
    DBHelper::executeSQL(ResourceDBHelper::DATABASE_NAME, "PRAGMA synchronous = OFF");
}

bool isFolderName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
}

} // namespace

BNE_FUZZ_TARGET(manifest, setUp) {
    const engine::LogCapture quiet({engine::LogSink::Android, engine::LogSink::Engine});
    bnefuzz::Input input(data, size);
    const bool plainText = !(input.byte() & 1);
    const std::string body = input.rest();
    bnefuzz::writeFile(CommonUtility::getWritablePath() + ResourceDownloadClient::VERSION_FILE_NAME,
                       plainText ? bnefuzz::encryptedResource(body) : body);

    const ValueMap manifest = ResourceDownloadClient::getVersionFileMap();
    // Decryption is transparent: the manifest is what its text reads as.
    if (plainText) FUZZ_CHECK(ValueUtils::isEqual(Value(manifest), Value(JsonUtils::getMapFromJsonString(body))));

    // The queue holds exactly the archives of the types the client takes, which are plain folder
    // names and none of its own (the stories, its cache and databases).
    FUZZ_CHECK(ResourceDownloadClient::replaceDownloadQue(manifest, "http://127.0.0.1/version.json", "hash"));
    FUZZ_CHECK(ResourceDBHelper::getLastUpdateHash() == "hash");
    size_t expected = 0;
    std::set<std::string> types;
    for (const auto& [type, entries] : manifest) {
        if (!ResourceDownloadClient::isResourceTypeName(type)) continue;
        FUZZ_CHECK(isFolderName(type) && type != ResourceDownloadClient::KEY_STORY &&
                   type != ResourceDownloadClient::KEY_OTHER_STORY);
        types.insert(type);
        expected += ResourceDownloadClient::getDownloadResourceInfoList(0, entries.asValueVector()).size();
    }
    const engine::ValueVector queue = ResourceDBHelper::getDownloadQue(ResourceDownloadClient::ALL);
    FUZZ_CHECK(queue.size() == expected);
    for (const Value& row : queue) FUZZ_CHECK(types.count(row.asValueMap().at("type").asString()) == 1);
}
