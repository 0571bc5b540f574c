/*
 * Runs the texture cache and the textures it makes through lookups, removal, failed loads, access
 * from a second thread, and pixel format conversion. The tests get their cache from the Director
 * and feed it either PNG files written below the package folder or images built in memory from one
 * small shared picture. Reference counts matter throughout: what a test creates with new it must
 * release or autorelease, and what it retains it must release. The default alpha format is static
 * state of the texture class, so the test that changes it sets it again at its end.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "EngineTest.h"
#include "ImageFixtures.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Texture2D.h"
#include "engine/TextureCache.h"

using engine::PixelFormat;
using engine::Texture2D;

namespace {

// The top left pixel is opaque and the other five are half transparent, so a read at (0, 0) and
// one at (1, 1) give different colours and alphas.
const bnetest::Pixels kPicture =
    bnetest::makePixels(3, 2, [](int x, int y) -> uint32_t { return (x == 0 && y == 0) ? 0x123456FF : 0x89ABCD80; });

class TextureCacheTest : public bnetest::EngineTest {
protected:
    engine::TextureCache* cache() { return engine::Director::getInstance()->getTextureCache(); }
    // Returns an autoreleased image, so callers pass it on without releasing it. A failed
    // initialisation is recorded as a test failure but the image is still returned.
    engine::Image* image() {
        auto* i = new engine::Image();
        EXPECT_TRUE(i->initWithRawData(kPicture.rgba.data(), ptrdiff_t(kPicture.rgba.size()), 3, 2));
        i->autorelease();
        return i;
    }
};

} // namespace

TEST_F(TextureCacheTest, KeysFilesByFullPathAndImagesByTheKeyGiven) {
    bnetest::writeFile(_package + "pics/a.png", bnetest::encodePng(kPicture));
    Texture2D* byFile = cache()->addImage("pics/a.png");
    ASSERT_NE(byFile, nullptr);
    EXPECT_EQ(byFile->getCacheKey(), _package + "pics/a.png");
    EXPECT_EQ(cache()->addImage("pics/a.png"), byFile);
    // The relative name finds the texture although its cache key is the full path, so lookups
    // resolve names as loading does.
    EXPECT_EQ(cache()->getTextureForKey("pics/a.png"), byFile);
    EXPECT_EQ(byFile->getPixel(0, 0), engine::Color4B(0x12, 0x34, 0x56, 0xFF));

    Texture2D* byKey = cache()->addImage(image(), "some key");
    ASSERT_NE(byKey, nullptr);
    // A second image under a key already in use yields the texture already stored there, not a new
    // one.
    EXPECT_EQ(cache()->addImage(image(), "some key"), byKey);
    EXPECT_EQ(cache()->getTextureForKey("some key"), byKey);
    EXPECT_EQ(cache()->getTextureFilePath(byKey), "some key");
    EXPECT_EQ(cache()->getTextureCount(), 2u);

    std::string info = cache()->getCachedTextureInfo();
    // The count of one shows that repeated adds and lookups leave no extra references on the
    // texture.
    EXPECT_NE(info.find("\"some key\" rc=1"), std::string::npos) << info;
    EXPECT_NE(info.find("3 x 2 RGBA8888"), std::string::npos) << info;
    EXPECT_NE(info.find("TextureCache: 2 textures"), std::string::npos) << info;

    cache()->removeTextureForKey("pics/a.png");
    EXPECT_EQ(cache()->getTextureForKey("pics/a.png"), nullptr);
    cache()->removeTexture(byKey);
    EXPECT_EQ(cache()->getTextureCount(), 0u);
}

TEST_F(TextureCacheTest, AFileThatDoesNotDecodeGivesNullAndALogLine) {
    bnetest::writeFile(_package + "bad.png", "not a picture");
    // The capture has to exist before the loads, since their log lines are what is checked.
    engine::LogCapture capture({engine::LogSink::Engine});
    EXPECT_EQ(cache()->addImage("bad.png"), nullptr);
    EXPECT_EQ(cache()->addImage("missing.png"), nullptr);
    EXPECT_TRUE(capture.contains("unsupport image format!"));
    EXPECT_TRUE(capture.contains("cannot load bad.png"));
    EXPECT_EQ(cache()->getTextureCount(), 0u);
}

TEST_F(TextureCacheTest, RemovesOnlyTheUnusedTextures) {
    Texture2D* kept = cache()->addImage(image(), "kept");
    cache()->addImage(image(), "unused");
    // This extra reference is what marks the texture as used; "unused" has no such reference and
    // is dropped by the purge.
    kept->retain();
    cache()->removeUnusedTextures();
    EXPECT_EQ(cache()->getTextureForKey("kept"), kept);
    EXPECT_EQ(cache()->getTextureForKey("unused"), nullptr);
    kept->release();
}

// The worker keeps asking about two keys while the main thread adds and removes them 200 times.
// Adding and removing stay on the main thread; the worker just asks for residency.
TEST_F(TextureCacheTest, WorkerThreadsAskResidencyWhileTheMainThreadChangesTheCache) {
    bnetest::writeFile(_package + "pics/b.png", bnetest::encodePng(kPicture));
    std::atomic<bool> stop{false};
    std::atomic<int> seen{0};
    std::thread worker([&] {
        while (!stop) {
            if (cache()->isTextureResident("resident")) ++seen;
            cache()->isTextureResident("pics/b.png");
        }
    });
    for (int i = 0; i < 200; ++i) {
        cache()->addImage(image(), "resident");
        cache()->addImage("pics/b.png");
        cache()->removeTextureForKey("resident");
        cache()->removeTextureForKey("pics/b.png");
    }
    // The loop ended by removing this key, so it is added once more and left in place. Without it
    // the wait below could spin forever if the worker had never caught the key while it was
    // present.
    cache()->addImage(image(), "resident");
    while (seen == 0) std::this_thread::yield();
    stop = true;
    worker.join();
    EXPECT_TRUE(cache()->isTextureResident("resident"));
    // The worker has been joined, so the answers now depend on the last changes alone: this key
    // was removed at the end of the loop.
    EXPECT_FALSE(cache()->isTextureResident("pics/b.png"));
    cache()->addImage("pics/b.png");
    EXPECT_TRUE(cache()->isTextureResident("pics/b.png"));
    EXPECT_TRUE(cache()->isTextureResident(_package + "pics/b.png"));
}

// Channels are cut to the bits of the format and widened again on reading. With four bits 0x89
// becomes 8 and reads as 0x88. With five bits it becomes 17 and reads as 0x8C, which is 17 * 8 +
// 17 / 4. An image without alpha ignores the default and becomes RGB888, reading back an alpha of
// 0xFF.
TEST_F(TextureCacheTest, TheDefaultAlphaFormatAppliesToImagesWithAlphaAndRoundsTheirPixels) {
    struct Case {
        PixelFormat format;
        bool alpha;
        PixelFormat expected;
        engine::Color4B pixel; // of 0x89ABCD80
    } cases[] = {
        {PixelFormat::RGBA8888, true, PixelFormat::RGBA8888, {0x89, 0xAB, 0xCD, 0x80}},
        {PixelFormat::RGBA4444, true, PixelFormat::RGBA4444, {0x88, 0xAA, 0xCC, 0x88}},
        {PixelFormat::RGB565, true, PixelFormat::RGB565, {0x8C, 0xAA, 0xCE, 0xFF}},
        {PixelFormat::A8, true, PixelFormat::A8, {0, 0, 0, 0x80}},
        {PixelFormat::RGBA4444, false, PixelFormat::RGB888, {0x89, 0xAB, 0xCD, 0xFF}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(engine::pixelFormatName(c.format));
        // Must be set before initWithImage, which picks the texture's format from it.
        Texture2D::setDefaultAlphaPixelFormat(c.format);
        auto* i = new engine::Image();
        i->initWithRawData(kPicture.rgba.data(), ptrdiff_t(kPicture.rgba.size()), 3, 2, c.alpha);
        auto* texture = new Texture2D();
        ASSERT_TRUE(texture->initWithImage(i));
        EXPECT_EQ(texture->getPixelFormat(), c.expected);
        EXPECT_EQ(texture->getPixel(1, 1), c.pixel);
        EXPECT_EQ(texture->getContentSize(), engine::Size(3, 2));
        texture->release();
        i->release();
    }
    // The setting is static and would otherwise carry over into later tests of the same process.
    Texture2D::setDefaultAlphaPixelFormat(PixelFormat::RGBA8888);
}

TEST_F(TextureCacheTest, TextureParametersAreKept) {
    Texture2D* texture = cache()->addImage(image(), "params");
    EXPECT_EQ(texture->getTexParameters().minFilter, GL_LINEAR);
    texture->setTexParameters({GL_LINEAR, GL_LINEAR, GL_REPEAT, GL_REPEAT});
    EXPECT_EQ(texture->getTexParameters().wrapS, GL_REPEAT);
    // Switches the filters to nearest but must leave the wrap modes set just before.
    texture->setAliasTexParameters();
    EXPECT_EQ(texture->getTexParameters().magFilter, GL_NEAREST);
    EXPECT_EQ(texture->getTexParameters().wrapT, GL_REPEAT);
}
