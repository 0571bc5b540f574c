/*
 * Builds the sample pack on first use and copies chosen files of it to disk. Both writers take
 * their bytes from the one shared pack and filter by path prefix.
 */
#include "PackFixtures.h"

#include <gtest/gtest.h>

#include "TempDir.h"
#include "contentpack/ContentPack.h"

namespace bnetest {

const contentpack::Pack& samplePack() {
    // The static keeps the first result, even a failed one: the error is reported once and later
    // callers get the same pack.
    static const contentpack::Pack pack = [] {
        contentpack::Pack built;
        std::string error;
        EXPECT_TRUE(contentpack::buildPack(contentpack::kContentDir, built, error)) << error;
        return built;
    }();
    return pack;
}

void writePackageFiles(const std::string& root, const std::string& prefix) {
    for (const auto& [path, bytes] : samplePack().package)
        if (path.rfind(prefix, 0) == 0) writeFile(root + path, bytes);
}

void writeArchiveFiles(const std::string& root, const std::string& type, const std::string& prefix) {
    const contentpack::Archive* archive = samplePack().find(type + ".zip");
    // ASSERT leaves just this function, so the calling test runs on without the files.
    ASSERT_NE(archive, nullptr) << type;
    for (const contentpack::ZipEntry& entry : archive->entries) {
        // Entry "a.json" of type "sound" is matched and written as "sound/a.json", so the prefix
        // has to include the type.
        const std::string path = type + "/" + entry.name;
        if (path.rfind(prefix, 0) == 0) writeFile(root + path, entry.data);
    }
}

} // namespace bnetest
