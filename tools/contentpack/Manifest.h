#pragma once
// The resource manifest "version.json" for a list of archives: a JSON object in which every
// resource type lists its archives and "story" / "otherstory" list chapters, the whole file
// AES-encrypted under the resource key and IV that YfSecurity gives at the time of the call
// (the development key unless a test overrides it).

#include <string>
#include <vector>

#include "contentpack/Archive.h"

namespace contentpack {

// The manifest's text. Each archive entry holds "zip_created_at", "zip_url" (archiveBaseUrl
// followed by the archive's name), "zip_hash" and "zip_size"; chapters are
// {"chapter_id", "chapter_list"}. Types and chapters come in the order of their first archive,
// and "story" and "otherstory" are always present.
std::string manifestJson(const std::vector<Archive>& archives, const std::string& archiveBaseUrl);

// AES-CBC with PKCS#7 padding over the whole text, under the resource key and IV. Empty when
// the cipher refuses.
std::string encryptResource(const std::string& plain);

// "version.json" as served.
std::string versionFile(const std::vector<Archive>& archives, const std::string& archiveBaseUrl);

} // namespace contentpack
