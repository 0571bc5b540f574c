#pragma once
// The sample content pack (content/), built once per process, and its files written where the
// game finds them: the application package's files under the package root, a resource type's
// archive as its download leaves it.

#include <string>

namespace contentpack {
struct Pack;
}

namespace bnetest {

const contentpack::Pack& samplePack();
// The package files whose path begins with prefix, under root (ends in "/").
void writePackageFiles(const std::string& root, const std::string& prefix = "");
// The files of the type's archive whose path (type + "/" + entry) begins with prefix, under
// root + type + "/".
void writeArchiveFiles(const std::string& root, const std::string& type, const std::string& prefix = "");

} // namespace bnetest
