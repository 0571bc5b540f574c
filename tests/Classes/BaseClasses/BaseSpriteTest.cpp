/*
 * Checks where a BaseSprite takes its picture from and how it remembers whether that was a named
 * sprite frame or a picture file. The fixture writes plain pictures and an encrypted one, then
 * cuts two frames from a loaded sheet. All sizes differ, so a content size shows which source was
 * used. The tests create sprites, swap their pictures and call the setters, reading the recorded
 * source back through isInSpriteSheet and comparing textures with the cache.
 */
#include <gtest/gtest.h>

#include "BaseClasses/BaseSprite.h"
#include "EngineTest.h"
#include "ImageFixtures.h"
#include "UiFixtures.h"
#include "contentpack/Manifest.h"
#include "engine/Director.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"

namespace {

class BaseSpriteTest : public bnetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The name a.png exists both as this 40 x 20 file and as a 16 x 8 frame, so a lookup in
        // the wrong source gives a wrong size.
        bnetest::writePicture(_package, "ui/a.png", 40, 20);
        bnetest::writePicture(_package, "ui/b.png", 30, 10);
        bnetest::writePicture(_package, "ui/sheet.png", 64, 64);
        // An encrypted picture: it decodes only through BaseImage.
        bnetest::writeFile(_package + "top/secret.png",
                           contentpack::encryptResource(
                               bnetest::encodePng(bnetest::makePixels(12, 6, [](int, int) { return 0xFF0000FFu; }))));
        // The frames need a loaded texture to be cut from. A fatal failure here in SetUp keeps the
        // test body from running on missing frames.
        engine::Texture2D* sheet = texture("ui/sheet.png");
        ASSERT_NE(sheet, nullptr);
        auto* frames = engine::SpriteFrameCache::getInstance();
        frames->addSpriteFrame(engine::SpriteFrame::createWithTexture(sheet, {0, 0, 16, 8}), "a.png");
        frames->addSpriteFrame(engine::SpriteFrame::createWithTexture(sheet, {16, 0, 8, 24}), "frame_b.png");
    }
    static engine::Texture2D* texture(const std::string& path) {
        return BaseSprite::getTextureFromFile(path, BaseSprite::PixelFormat::AUTO);
    }
    // Comparing a sprite's texture with this pointer shows that both share one texture, which
    // equal sizes alone would not prove.
    static engine::Texture2D* cached(const std::string& key) {
        return engine::Director::getInstance()->getTextureCache()->getTextureForKey(key);
    }
};

} // namespace

TEST_F(BaseSpriteTest, PicturesComeFromTheSheetByFileNameOrFromTheFileThroughBaseImage) {
    // The fixture writes no such directory: a frame is looked up by the last part of the path.
    BaseSprite* fromSheet = BaseSprite::create("somewhere/else/a.png", true);
    EXPECT_TRUE(fromSheet->isInSpriteSheet());
    EXPECT_EQ(fromSheet->getContentSize(), engine::Size(16, 8));

    BaseSprite* fromFile = BaseSprite::create("ui/a.png", false);
    EXPECT_FALSE(fromFile->isInSpriteSheet());
    EXPECT_EQ(fromFile->getContentSize(), engine::Size(40, 20));
    EXPECT_EQ(fromFile->getTexture(), cached("ui/a.png"));

    // Not in the sheet: the file.
    BaseSprite* fallback = BaseSprite::create("ui/b.png", true);
    EXPECT_FALSE(fallback->isInSpriteSheet());
    EXPECT_EQ(fallback->getContentSize(), engine::Size(30, 10));

    BaseSprite* secret = BaseSprite::create("top/secret.png", false);
    EXPECT_EQ(secret->getContentSize(), engine::Size(12, 6));

    BaseSprite* missing = BaseSprite::create("ui/missing.png", false);
    // A failed load gives a sprite of size 0 x 0 and not null, so a null check does not detect a
    // missing picture.
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(missing->getContentSize(), engine::Size(0, 0));
    EXPECT_FALSE(BaseSprite::create("", true)->isInSpriteSheet());
}

TEST_F(BaseSpriteTest, ChangeToGoesTheWayTheCurrentPictureCame) {
    BaseSprite* file = BaseSprite::create("ui/a.png", false);
    file->changeTo("ui/b.png");
    EXPECT_EQ(file->getTexture(), cached("ui/b.png"));
    EXPECT_EQ(file->getContentSize(), engine::Size(30, 10));
    // The texture rect has to follow the new picture, or the sprite would keep drawing with the 40
    // x 20 area of a.png.
    EXPECT_EQ(file->getTextureRect(), engine::Rect(0, 0, 30, 10));
    // A picture that does not decode leaves the shown one.
    file->changeTo("ui/missing.png");
    EXPECT_EQ(file->getTexture(), cached("ui/b.png"));

    BaseSprite* sheet = BaseSprite::create("a.png", true);
    // changeTo takes no source flag. This sprite came from a frame, so the directory is dropped
    // and frame_b.png is found at x 16 of the sheet.
    sheet->changeTo("any/dir/frame_b.png");
    EXPECT_TRUE(sheet->isInSpriteSheet());
    EXPECT_EQ(sheet->getContentSize(), engine::Size(8, 24));
    EXPECT_EQ(sheet->getTextureRect(), engine::Rect(16, 0, 8, 24));

    // A sprite made from a texture keeps the default: the next name is a sprite frame.
    BaseSprite* fromTexture = BaseSprite::createWithTexture(texture("ui/b.png"));
    EXPECT_TRUE(fromTexture->isInSpriteSheet());
    fromTexture->changeTo("frame_b.png");
    EXPECT_EQ(fromTexture->getContentSize(), engine::Size(8, 24));
}

TEST_F(BaseSpriteTest, SettingATextureOrAFrameRecordsWhereThePictureCameFrom) {
    BaseSprite* sprite = BaseSprite::create("a.png", true);
    sprite->setTexture("ui/b.png");
    EXPECT_FALSE(sprite->isInSpriteSheet());
    sprite->setSpriteFrame("frame_b.png");
    EXPECT_TRUE(sprite->isInSpriteSheet());
    sprite->setTexture(texture("ui/a.png"));
    EXPECT_FALSE(sprite->isInSpriteSheet());
    EXPECT_EQ(sprite->getTexture(), cached("ui/a.png"));
    // The flag is already false from setTexture, so this shows that init does not turn it back to
    // true, and that the size follows the new texture.
    EXPECT_TRUE(sprite->init(texture("ui/b.png")));
    EXPECT_FALSE(sprite->isInSpriteSheet());
    EXPECT_EQ(sprite->getContentSize(), engine::Size(30, 10));
}
