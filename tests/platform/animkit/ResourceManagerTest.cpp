/*
 * Checks how ResourceManager joins a directory and a file name into a texture path, and that
 * without a decoder it loads the image through the engine, returning null for a missing file.
 */
#include <gtest/gtest.h>

#include "EngineTest.h"
#include "ImageFixtures.h"
#include "animkit/ResourceManager.h"
#include "engine/Director.h"
#include "engine/TextureCache.h"

using animkit::ResourceManager;

TEST(ResourceManagerPathTest, TheDirectoryGetsASlashUnlessItEndsInOne) {
    struct Case {
        const char* directory;
        const char* file;
        const char* path;
    } cases[] = {
        {"spritestudio/gacha", "cell.png", "spritestudio/gacha/cell.png"},
        {"spritestudio/gacha/", "cell.png", "spritestudio/gacha/cell.png"},
        {"spritestudio\\gacha\\", "cell.png", "spritestudio\\gacha\\cell.png"},
        {"a", "b/c.png", "a/b/c.png"},
        {"", "cell.png", "cell.png"},
    };
    // A trailing backslash counts as a separator too, and an empty directory adds none, so the
    // path stays relative.
    for (const Case& c : cases) EXPECT_EQ(ResourceManager::texturePath(c.directory, c.file), c.path) << c.directory;
}

class ResourceManagerTest : public bnetest::EngineTest {
protected:
    void TearDown() override {
        ResourceManager::destroyInstance();
        EngineTest::TearDown();
    }
};

TEST_F(ResourceManagerTest, WithoutADecoderTexturesLoadWithTheEnginesOwnDecoding) {
    bnetest::writeFile(_package + "kit/cell.png",
                       bnetest::encodePng(bnetest::makePixels(2, 2, [](int, int) { return 0x10203040u; })));
    engine::Texture2D* texture = ResourceManager::getInstance()->loadTexture("kit", "cell.png");
    ASSERT_NE(texture, nullptr);
    // The same pointer comes back because both spellings give one path, "kit/cell.png".
    EXPECT_EQ(ResourceManager::getInstance()->loadTexture("kit/", "cell.png"), texture);
    EXPECT_EQ(ResourceManager::getInstance()->loadTexture("kit", "missing.png"), nullptr);
}
