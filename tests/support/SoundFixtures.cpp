#include "SoundFixtures.h"

#include <gtest/gtest.h>

#include "TempDir.h"
#include "contentpack/ContentPack.h"

namespace bnetest {

void writePackSounds(const std::string& root) {
    static const contentpack::Pack pack = [] {
        contentpack::Pack built;
        std::string error;
        EXPECT_TRUE(contentpack::buildPack(contentpack::kContentDir, built, error)) << error;
        return built;
    }();
    for (const char* type : {"sound", "common"}) {
        const contentpack::Archive* archive = pack.find(std::string(type) + ".zip");
        ASSERT_NE(archive, nullptr) << type;
        for (const contentpack::ZipEntry& entry : archive->entries) {
            const std::string path = std::string(type) + "/" + entry.name;
            if (path.rfind("sound/", 0) == 0 || path.rfind("common/sound/", 0) == 0) writeFile(root + path, entry.data);
        }
    }
}

} // namespace bnetest
