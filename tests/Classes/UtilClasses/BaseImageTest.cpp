/*
 * Checks how pictures are loaded when some are stored encrypted: the path decides whether the
 * bytes are decrypted, then they are unpacked if compressed and decoded to pixels. The pattern
 * tests need no engine and compare isEncryptedPath() with the regular expressions it stands for.
 * The fixture tests write files into the package, load them through BaseImage or through the
 * animation kit's decoder, and compare the pixels with one small picture. The two routes differ:
 * BaseImage goes by the path, whereas the kit's decoder decrypts whatever it is given.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <random>
#include <regex>

#include "EngineTest.h"
#include "EvpOracle.h"
#include "ImageFixtures.h"
#include "UtilClasses/BaseImage.h"
#include "UtilClasses/SSImageDecoder.h"
#include "UtilClasses/YfSecurity.h"
#include "animkit/ResourceManager.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Texture2D.h"
#include "engine/TextureCache.h"

namespace {

// Colours are packed as red, green, blue, alpha from the highest byte down, and they vary with
// position, so a swapped axis or channel shows up. At x 4 and y 2 the pixel is 200, 200, 6, 255.
const bnetest::Pixels kPicture = bnetest::makePixels(5, 3, [](int x, int y) -> uint32_t {
    return (uint32_t(x * 50) << 24) | (uint32_t(y * 100) << 16) | (uint32_t(x + y) << 8) | 0xFF;
});

// Encrypted as the game's assets are: AES-CBC with PKCS#7 padding under the resource key and IV.
std::string encrypted(const std::string& plain, const std::string& key = YfSecurity::getResourceEncryptKey()) {
    // The key can be replaced by the caller, which is how the wrong-key case is made; the IV stays
    // the same.
    return bnetest::evpCbc(true, key, YfSecurity::getResourceEncryptIV(), plain, true);
}

// Copies the bytes out, so the result stays valid after the image is released.
bnetest::Pixels pixelsOf(const engine::Image* image) {
    return {image->getWidth(), image->getHeight(),
            std::vector<uint8_t>(image->getData(), image->getData() + image->getDataLen())};
}

class BaseImageTest : public bnetest::EngineTest {
protected:
    void TearDown() override {
        // The kit's manager is a singleton that keeps its decoder between tests. It is destroyed
        // while the engine is still up, before the base class takes that down.
        animkit::ResourceManager::destroyInstance();
        EngineTest::TearDown();
    }
    // Decodes the file at the path (relative to the package root) with a fresh BaseImage.
    bool load(const std::string& path, bnetest::Pixels* pixels = nullptr) {
        // pixels is filled only on success and is left untouched otherwise. The image is released
        // on both paths, so callers own nothing.
        auto* image = new BaseImage();
        bool ok = image->initWithImageFile(path);
        if (ok && pixels) *pixels = pixelsOf(image);
        image->release();
        return ok;
    }
};

} // namespace

// The patterns match anywhere in the path and need something after the folder: "chara/thumbnail/"
// alone is not encrypted, while "event_chara/thumbnail/x.png" is, because the pattern occurs
// inside it. The tutorial folder also requires digits, so "12" matches and "x" does not.
TEST(BaseImagePatternTest, PathsAreEncryptedWhenAPatternIsFoundAnywhereInThem) {
    struct Case {
        const char* path;
        bool encrypted;
    } cases[] = {
        {"chara/thumbnail/1.png", true},
        {"download/chara/thumbnail/a/b.png", true},
        {"chara/thumbnail/", false},
        {"event_chara/thumbnail/x.png", true},
        {"story_image/image/chara/ab_cd.png", true},
        {"story_image/image/bg/bg1.jpg", true},
        {"story_image/image/cutin/c.png", true},
        {"story_image/image/face/c.png", false},
        {"still/thumbnail/s.png", true},
        {"top/logo.png", true},
        {"desktop/icon.png", true}, // "top/" inside "desktop/"
        {"md/tutorial/12/page.png", true},
        {"md/tutorial/x/page.png", false},
        {"md/tutorial/12/", false},
        {"spritestudio/effect/e.png", true},
        {"spritestudio/gacha/g.png", true},
        {"spritestudio/vsLesson/v.png", true},
        {"spritestudio/other/o.png", false},
        {"common/button/ok.png", false},
        {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(BaseImage::isEncryptedPath(c.path), c.encrypted) << c.path;
    std::vector<std::string> list = BaseImage::getEncryptDataRegexList();
    // Has to stop the test on failure, as front(), back() and index 8 are read next.
    ASSERT_EQ(list.size(), 12u);
    EXPECT_EQ(list.front(), "chara/thumbnail/.+");
    EXPECT_EQ(list[8], "md/tutorial/\\d+/.+");
    EXPECT_EQ(list.back(), "spritestudio/vsLesson/.+");
}

// Compares the hand-written matcher with std::regex on generated paths. The expressions come from
// the same list, so a pattern added to the list but not to the matcher shows up here once a
// generated path contains it.
TEST(BaseImagePatternTest, PathsAreTestedAsTheRegularExpressionsWouldTestThem) {
    std::vector<std::regex> expressions;
    for (const std::string& expression : BaseImage::getEncryptDataRegexList()) expressions.emplace_back(expression);
    auto byRegex = [&](const std::string& path) {
        return std::any_of(expressions.begin(), expressions.end(),
                           [&](const std::regex& e) { return std::regex_search(path, e); });
    };
    // Paths made of the pieces that matter: folders of the list, digits, slashes, line breaks.
    const std::string pieces[] = {"top/",
                                  "md/tutorial/",
                                  "12",
                                  "x",
                                  "/",
                                  "\n",
                                  "\r",
                                  "chara/thumbnail/",
                                  "still/",
                                  "thumbnail/",
                                  "spritestudio/gacha",
                                  std::string(1, '\0')};
    // The fixed seed gives the same 3000 paths on each run, so a failure can be repeated.
    std::mt19937 random(7);
    for (int n = 0; n < 3000; ++n) {
        std::string path;
        // k starts at 0 to 5 and counts down to 0, which joins one to six pieces.
        for (auto k = static_cast<int>(random() % 6); k >= 0; --k) path += pieces[random() % std::size(pieces)];
        EXPECT_EQ(BaseImage::isEncryptedPath(path), byRegex(path)) << path;
    }
}

TEST(BaseImagePatternTest, AVeryLongPathIsTestedWithoutRecursion) {
    // std::regex recursed once per character of such a path and overflowed the stack.
    EXPECT_TRUE(BaseImage::isEncryptedPath("top/" + std::string(1 << 20, 'x')));
    // 1 << 20 is 1048576 digits, which must be scanned in full before the slash decides the match.
    // The same path without the slash has to be refused, also at full length.
    EXPECT_TRUE(BaseImage::isEncryptedPath("md/tutorial/" + std::string(1 << 20, '1') + "/x"));
    EXPECT_FALSE(BaseImage::isEncryptedPath("md/tutorial/" + std::string(1 << 20, '1')));
}

// Covers the forms a stored picture can take: encrypted directly, gzipped and then encrypted, and
// wrapped in a compressed container and then encrypted. The last file is plain and lies on a path
// outside the list, so it must be decoded without decryption.
TEST_F(BaseImageTest, AnEncryptedPictureOnAnEncryptedPathDecodesToItsPixels) {
    std::string png = bnetest::encodePng(kPicture);
    struct Case {
        const char* path;
        std::string bytes;
    } cases[] = {
        {"chara/thumbnail/plain.png", encrypted(png)},
        {"top/gzip.png", encrypted(bnetest::gzipBytes(png))},
        {"story_image/image/bg/container.png", encrypted(bnetest::compressedContainer(png))},
        {"common/not_encrypted.png", png},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        bnetest::writeFile(_package + c.path, c.bytes);
        bnetest::Pixels pixels;
        ASSERT_TRUE(load(c.path, &pixels));
        EXPECT_EQ(pixels.width, 5);
        EXPECT_EQ(pixels.rgba, kPicture.rgba);
    }
}

// The log text tells how far the loading got: "no data to decode" when decryption yields nothing,
// "unsupport image format!" when the bytes resemble no picture, and "PNG decoding failed" when the
// header was recognised but the rest was not usable.
TEST_F(BaseImageTest, WhatDoesNotDecryptToAPictureIsFalseWithALogLine) {
    std::string png = bnetest::encodePng(kPicture);
    std::string cipher = encrypted(png);
    std::string noise = bnetest::randomBytes(256);
    // AES works on blocks of 16 bytes. Cutting 5 bytes off leaves a broken block, while &
    // ~size_t(15) rounds down to whole ones: half of 200 is 100, cut to 96. In CBC the blocks
    // before a cut still decrypt correctly, which is why that case keeps its PNG header and fails
    // later. Padding adds 16 - size % 16 zero bytes, so 100 becomes 112.
    struct Case {
        const char* name;
        std::string bytes;
        const char* log;
    } cases[] = {
        {"wrong key", encrypted(png, bnetest::fromHex("00112233445566778899aabbccddeeff")), "unsupport image format!"},
        {"truncated inside a block", cipher.substr(0, cipher.size() - 5), "no data to decode"},
        {"truncated at a block", cipher.substr(0, (cipher.size() / 2) & ~size_t(15)), "PNG decoding failed"},
        {"random bytes", noise, "unsupport image format!"},
        {"a plain picture", png, "no data to decode"}, // not a whole number of blocks
        {"a plain picture padded to blocks", png + std::string(16 - png.size() % 16, '\0'), "unsupport image format!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bnetest::writeFile(_package + "chara/thumbnail/bad.png", c.bytes);
        engine::LogCapture capture({engine::LogSink::Engine});
        EXPECT_FALSE(load("chara/thumbnail/bad.png"));
        EXPECT_TRUE(capture.contains(c.log)) << (capture.lines().empty() ? "" : capture.lines()[0].message);
    }
    EXPECT_FALSE(load("chara/thumbnail/missing.png"));
    bnetest::writeFile(_package + "chara/thumbnail/empty.png", "");
    EXPECT_FALSE(load("chara/thumbnail/empty.png"));
}

// Bytes passed in directly come without a path, so they are not decrypted: a plain PNG is decoded
// as it stands. A length of 0 and a null pointer are both refused, even on an image that has
// already been loaded once.
TEST_F(BaseImageTest, BytesAreDecodedAsTheyAre) {
    std::string png = bnetest::encodePng(kPicture);
    auto* image = new BaseImage();
    EXPECT_TRUE(image->initWithImageData(reinterpret_cast<const unsigned char*>(png.data()), int(png.size())));
    EXPECT_EQ(pixelsOf(image).rgba, kPicture.rgba);
    EXPECT_FALSE(image->initWithImageData(reinterpret_cast<const unsigned char*>(png.data()), 0));
    EXPECT_FALSE(image->initWithImageData(nullptr, 10));
    image->release();
}

// The folders "plain" and the package root are not on BaseImage's list, yet their files are stored
// encrypted here and must load. This decoder does not consult the path.
TEST_F(BaseImageTest, TheKitsDecoderDecryptsEveryTexturePath) {
    std::string png = bnetest::encodePng(kPicture);
    for (const char* path : {"ssbp/cells/a.png", "plain/b.png", "chara/thumbnail/c.png", "d.png"})
        bnetest::writeFile(_package + path, encrypted(png));
    animkit::ResourceManager* kit = animkit::ResourceManager::getInstance();
    SSImageDecoder* decoder = SSImageDecoder::create();
    kit->setImageDecoder(decoder);
    EXPECT_EQ(kit->getImageDecoder(), decoder);
    struct Case {
        const char* directory;
        const char* file;
        const char* key;
    } cases[] = {
        {"ssbp/cells", "a.png", "ssbp/cells/a.png"},
        {"plain/", "b.png", "plain/b.png"},
        {"chara\\thumbnail/..", "", nullptr}, // nothing there
        {"chara/thumbnail", "c.png", "chara/thumbnail/c.png"},
        {"", "d.png", "d.png"},
    };
    engine::TextureCache* cache = engine::Director::getInstance()->getTextureCache();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.directory);
        engine::Texture2D* texture = kit->loadTexture(c.directory, c.file);
        if (!c.key) {
            EXPECT_EQ(texture, nullptr);
            continue;
        }
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(cache->getTextureForKey(c.key), texture);
        // The last column and row of the picture, where x is 4 and y is 2: 4 * 50, 2 * 100 and 4 +
        // 2.
        EXPECT_EQ(texture->getPixel(4, 2), engine::Color4B(200, 200, 6, 255));
    }
}

TEST_F(BaseImageTest, TheKitsDecoderGivesNoImageForWhatDoesNotDecrypt) {
    std::string png = bnetest::encodePng(kPicture);
    bnetest::writeFile(_package + "cells/plain.png", png);
    // Filling up to a whole number of blocks lets the file pass a length check, so this case
    // reaches decryption and fails on the result instead.
    bnetest::writeFile(_package + "cells/padded.png", png + std::string(16 - png.size() % 16, '\0'));
    bnetest::writeFile(_package + "cells/empty.png", "");
    auto* decoder = SSImageDecoder::create();
    for (const char* path : {"cells/plain.png", "cells/padded.png", "cells/empty.png", "cells/missing.png"}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(decoder->decryptImageFile(path), nullptr);
    }
    animkit::ResourceManager::getInstance()->setImageDecoder(decoder);
    engine::LogCapture capture({engine::LogSink::Engine});
    EXPECT_EQ(animkit::ResourceManager::getInstance()->loadTexture("cells", "plain.png"), nullptr);
    EXPECT_TRUE(capture.contains("animkit: cannot load the texture cells/plain.png"));
    // A failed load must leave no entry in the cache, or later requests for that key could find
    // it.
    EXPECT_EQ(engine::Director::getInstance()->getTextureCache()->getTextureCount(), 0u);
}
