#include <gtest/gtest.h>

#include "BaseClasses/BaseSprite.h"
#include "EngineTest.h"
#include "EvpOracle.h"
#include "ImageFixtures.h"
#include "Models/BaseItemModel.h"
#include "UtilClasses/YfSecurity.h"
#include "engine/RenderTexture.h"

namespace {

constexpr uint32_t RED = 0xFF0000FF, BLUE = 0x0000FFFF, GREEN = 0x00FF00FF, WHITE = 0xFFFFFFFF;

class BaseItemModelTest : public bnetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The frame: 100 x 100 green with a white top-left corner; the item: 60 x 60, red above blue.
        bnetest::writeFile(_package + "item/frame.png",
                           bnetest::encodePng(bnetest::makePixels(
                               100, 100, [](int x, int y) { return x < 10 && y < 10 ? WHITE : GREEN; })));
        std::string item =
            bnetest::encodePng(bnetest::makePixels(60, 60, [](int, int y) { return y < 30 ? RED : BLUE; }));
        bnetest::writeFile(_package + "item/item.png", item);
        // Item pictures may come encrypted, as the thumbnails of characters do.
        bnetest::writeFile(
            _package + "chara/thumbnail/item.png",
            bnetest::evpCbc(true, YfSecurity::getResourceEncryptKey(), YfSecurity::getResourceEncryptIV(), item, true));
    }

    // What the sprite shows, drawn at its own size and read back upright.
    static bnetest::Pixels shown(BaseSprite* sprite) {
        engine::Size size = sprite->getContentSize();
        auto* target = engine::RenderTexture::create(int(size.width), int(size.height));
        sprite->setAnchorPoint(engine::Vec2::ZERO);
        target->beginWithClear(0, 0, 0, 0);
        sprite->visit();
        target->end();
        engine::Image* image = target->newImage();
        bnetest::Pixels p{image->getWidth(), image->getHeight(),
                          std::vector<uint8_t>(image->getData(), image->getData() + image->getDataLen())};
        image->release();
        return p;
    }
};

} // namespace

TEST_F(BaseItemModelTest, TheItemIsCentredOnTheFrameUpright) {
    for (const char* itemPath : {"item/item.png", "chara/thumbnail/item.png"}) {
        SCOPED_TRACE(itemPath);
        BaseSprite* thumbnail = BaseItemModel::createThumbnailImage(itemPath, "item/frame.png");
        ASSERT_NE(thumbnail, nullptr);
        EXPECT_EQ(thumbnail->getContentSize(), engine::Size(100, 100));
        bnetest::Pixels p = shown(thumbnail);
        EXPECT_EQ(p.at(2, 2), WHITE);   // the frame's corner, still top-left
        EXPECT_EQ(p.at(97, 97), GREEN); // the frame around the item
        EXPECT_EQ(p.at(15, 50), GREEN);
        EXPECT_EQ(p.at(50, 25), RED);  // the item's top half, from 20 to 50
        EXPECT_EQ(p.at(50, 75), BLUE); // its bottom half, from 50 to 80
        EXPECT_EQ(p.at(20, 20), RED);
        EXPECT_EQ(p.at(79, 79), BLUE);
        EXPECT_EQ(p.at(80, 80), GREEN);
    }
}

TEST_F(BaseItemModelTest, WithoutAFrameTheItemAloneAtItsOwnSize) {
    BaseSprite* thumbnail = BaseItemModel::createThumbnailImage("item/item.png", "");
    ASSERT_NE(thumbnail, nullptr);
    EXPECT_EQ(thumbnail->getContentSize(), engine::Size(60, 60));
    bnetest::Pixels p = shown(thumbnail);
    EXPECT_EQ(p.at(0, 0), RED);
    EXPECT_EQ(p.at(59, 59), BLUE);
}

TEST_F(BaseItemModelTest, MissingPicturesGiveEmptyOrFrameOnlyThumbnails) {
    BaseSprite* none = BaseItemModel::createThumbnailImage("", "");
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->getContentSize(), engine::Size::ZERO);
    EXPECT_EQ(none->getTexture(), nullptr);

    BaseSprite* frameOnly = BaseItemModel::createThumbnailImage("", "item/frame.png");
    ASSERT_NE(frameOnly, nullptr);
    EXPECT_EQ(shown(frameOnly).at(50, 50), GREEN);
    EXPECT_EQ(BaseItemModel::createThumbnailImage("item/missing.png", "item/frame.png")->getContentSize(),
              engine::Size(100, 100));

    // An item or frame picture that does not load has no size: the thumbnail is empty.
    EXPECT_EQ(BaseItemModel::createThumbnailImage("item/missing.png", "")->getContentSize(), engine::Size::ZERO);
    EXPECT_EQ(BaseItemModel::createThumbnailImage("item/item.png", "item/missing.png")->getContentSize(),
              engine::Size::ZERO);

    BaseItemModel* model = BaseItemModel::create();
    EXPECT_EQ(model->getThumbnailImage()->getContentSize(), engine::Size::ZERO);
}
