/*
 * Checks what InstalledContent::inspect reports about a writable folder: files per folder,
 * pictures that do not decode and folders nested too deep to walk. The fixture builds the sample
 * pack and writes its entries straight to disk, with no download or unpacking. Each test therefore
 * starts from a complete install, adds or overwrites files and then inspects, so the expected
 * numbers are the pack's own plus those changes.
 */
#include <gtest/gtest.h>

#include "EngineTest.h"
#include "HostilePacks.h"
#include "contentpack/ContentPack.h"
#include "host/InstalledContent.h"

using host::InstalledContent;

namespace {

// The sample pack laid out as unpacking leaves it: type T in T/, chapter c in story/c/.
class InstalledContentTest : public bnetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        std::string error;
        // A pack that cannot be built is a fatal failure here, and gtest then skips the test body.
        ASSERT_TRUE(contentpack::buildPack(contentpack::kContentDir, _pack, error)) << error;
        for (const contentpack::Archive& archive : _pack.archives) {
            std::string folder = archive.chapterId > 0 ? "story/" + std::to_string(archive.chapterId) : archive.type;
            for (const contentpack::ZipEntry& entry : archive.entries)
                bnetest::writeFile(_writable + folder + "/" + entry.name, entry.data);
        }
    }
    contentpack::Pack _pack;
};

} // namespace

TEST_F(InstalledContentTest, CountsFilesAndDecodesEveryPicture) {
    // Text under a picture's name: if cache were walked, this file would turn up in broken.
    bnetest::writeFile(_writable + "cache/x.png", "not looked at");
    InstalledContent content = InstalledContent::inspect(_writable, {"cache"});
    EXPECT_TRUE(content.broken.empty()) << content.broken.front();
    EXPECT_EQ(content.pictures, static_cast<int>(_pack.images.size()));
    int encrypted = 0;
    for (const auto& image : _pack.images) encrypted += contentpack::isEncryptedPicture(image.path);
    EXPECT_EQ(content.encryptedPictures, encrypted);
    // Equal only while no two archives of the pack share a folder.
    ASSERT_EQ(content.folders.size(), _pack.archives.size());
    EXPECT_EQ(content.folders.front().name, "calendar");
    ASSERT_TRUE(content.folder("story/1"));
    EXPECT_EQ(content.folder("story/1")->files, 6);
    EXPECT_EQ(content.folder("chara")->files, 4);
    EXPECT_FALSE(content.folder("cache"));
}

TEST_F(InstalledContentTest, APictureThatDoesNotDecryptIsNamed) {
    // The plain PNG where the encrypted file belongs: decrypting it gives no picture.
    contentpack::ImageRecipe recipe{"chara/thumbnail/chara_02.png", 8, 8, {0xffu, 0xffffffffu}, "gradient"};
    bnetest::writeFile(_writable + recipe.path, contentpack::encodePng(contentpack::renderImage(recipe)));
    // And a cut-short plain one.
    bnetest::writeFile(_writable + "common/button/common_button_bass.png", "\x89PNG\r\n");
    InstalledContent content = InstalledContent::inspect(_writable);
    EXPECT_EQ(content.broken,
              (std::vector<std::string>{"chara/thumbnail/chara_02.png", "common/button/common_button_bass.png"}));
}

// Folders deeper than the game unpacks are counted and not walked, however deep they go.
TEST_F(InstalledContentTest, FoldersDeeperThanTheGameUnpacksAreNotWalked) {
    const std::string deepest = bnetest::folderChain(32) + "deepest.txt";
    bnetest::writeFile(_writable + "chara/" + deepest, "in");
    ASSERT_TRUE(bnetest::makeFolderChain(_writable + "chara/deep", 2100));
    bnetest::writeFile(_writable + "story/1/" + bnetest::folderChain(33) + "too_deep.txt", "out");
    InstalledContent content = InstalledContent::inspect(_writable);
    // One for each chain, not one for each folder past the limit. The file 32 levels under chara
    // is still reached, so its 4 files become 5, while the one 33 levels under story/1 leaves that
    // count at 6.
    EXPECT_EQ(content.skippedFolders, 2);
    EXPECT_EQ(content.folder("chara")->files, 5);
    EXPECT_EQ(content.folder("story/1")->files, 6);
}
