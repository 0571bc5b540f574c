/*
 * Builds the JSON of a resource manifest and encrypts it with the key and IV that YfSecurity
 * returns at the moment of the call.
 */
#include "Manifest.h"

#include "UtilClasses/JsonUtils.h"
#include "UtilClasses/YfSecurity.h"
#include "gameserver/ResourceCipher.h"

namespace bnetest {

// The hash and size are stored as given; nothing here compares them with a real archive.
engine::Value manifestArchive(const std::string& url, int createdAt, int size, const std::string& hash) {
    return engine::Value(engine::ValueMap{{"zip_created_at", engine::Value(createdAt)},
                                          {"zip_url", engine::Value(url)},
                                          {"zip_hash", engine::Value(hash)},
                                          {"zip_size", engine::Value(size)}});
}

std::string encryptManifest(const engine::ValueMap& manifest) {
    return encryptManifestText(JsonUtils::getJsonStringFromMap(&manifest));
}

// The text is not parsed, so a test can also encrypt broken JSON.
std::string encryptManifestText(const std::string& json) {
    return gameserver::encryptResource(json, YfSecurity::getResourceEncryptKey(), YfSecurity::getResourceEncryptIV());
}

} // namespace bnetest
