// The header layer: the shared bare instance and free-standing headers with a title.

#include <gtest/gtest.h>

#include "BaseClasses/LayerTitleHeader.h"
#include "EngineTest.h"
#include "UiFixtures.h"
#include "UtilClasses/Print.h"
#include "engine/Label.h"
#include "engine/Sprite.h"

using engine::Size;
using engine::Vec2;

namespace {

// Each test starts with a fresh UI scene and the two header pictures written to the package,
// because a header with a title needs images to load.
class LayerTitleHeaderTest : public bnetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        bnetest::startUiScene(_package);
        bnetest::writePicture(_package, "common/header/header_template.png", 640, 160);
        bnetest::writePicture(_package, "common/header/title_bar.png", 400, 60);
    }
};

} // namespace

TEST_F(LayerTitleHeaderTest, TheSharedInstanceIsABareBaseLayer) {
    LayerTitleHeader* shared = LayerTitleHeader::getInstance();
    ASSERT_NE(shared, nullptr);
    // Asking again has to give the same pointer, since getInstance shares one object instead of
    // making a new layer for each caller.
    EXPECT_EQ(LayerTitleHeader::getInstance(), shared);
    EXPECT_EQ(shared->getContentSize(), Size(750, 1314));
    EXPECT_EQ(shared->getOpacity(), 255);
    EXPECT_EQ(shared->getColor(), engine::Color3B::BLACK);
    EXPECT_EQ(shared->getHeaderSprite(), nullptr);
    EXPECT_EQ(shared->getChildrenCount(), 0u);
    // It has no title label.
    Print::Capture capture;
    // Without a label, setTitle logs the text it was given and returns. The child count afterwards
    // shows that no label is created on demand.
    shared->setTitle("t");
    EXPECT_TRUE(capture.contains("タイトルのラベルがありません: t"));
    EXPECT_EQ(shared->getChildrenCount(), 0u);
}

TEST_F(LayerTitleHeaderTest, AHeaderWithATitleSitsAtTheTopOfTheUsableHeight) {
    LayerTitleHeader* header = LayerTitleHeader::createWithTitle("標題");
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->getContentSize(), Size(750, 1314));
    // Transparent: only the header shows over the screen.
    EXPECT_EQ(header->getOpacity(), 0);
    engine::Sprite* sprite = header->getHeaderSprite();
    ASSERT_NE(sprite, nullptr);
    // Y runs upwards, so 1314 - 95 = 1219 puts the sprite 95 below the top edge.
    EXPECT_EQ(sprite->getPosition(), Vec2(320, 1314 - 95));
    EXPECT_EQ(sprite->getLocalZOrder(), 50);
    engine::Label* title = header->getTitleLabel();
    ASSERT_NE(title, nullptr);
    // The bar is reached through the label's parent. It is a child of the header, not of the
    // sprite, so its position matches the sprite's and z-order 51 draws it above the sprite's 50.
    engine::Node* bar = title->getParent();
    EXPECT_EQ(bar->getParent(), header);
    EXPECT_EQ(bar->getPosition(), Vec2(320, 1314 - 95));
    EXPECT_EQ(bar->getLocalZOrder(), 51);
    EXPECT_EQ(title->getLocalZOrder(), 52);
    EXPECT_EQ(title->getPosition(), Vec2(0, 0));
    EXPECT_EQ(title->getTextColor(), engine::Color4B::WHITE);
    EXPECT_EQ(title->getString(), "標題");

    // The label is changed in place: the pointer taken before the call shows the new text.
    header->setTitle("新しい");
    EXPECT_EQ(title->getString(), "新しい");
    EXPECT_EQ(title->getPosition(), Vec2(0, 0));
}
