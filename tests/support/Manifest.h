#pragma once
// Resource manifests for tests: "version.json" as the server sends it, a JSON object encrypted
// with the resource key and IV that YfSecurity gives (the development key unless a test
// overrides it).

#include <string>

#include "engine/Value.h"

namespace bnetest {

// One archive entry of a manifest list.
engine::Value manifestArchive(const std::string& url, int createdAt, int size = 1, const std::string& hash = "h");

// The manifest's text, encrypted.
std::string encryptManifest(const engine::ValueMap& manifest);
std::string encryptManifestText(const std::string& json);

} // namespace bnetest
