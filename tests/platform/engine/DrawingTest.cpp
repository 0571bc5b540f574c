/*
 * Draws small nodes into pixel buffers and compares single pixels, or reads the computed geometry
 * where pixels would say less. It covers render textures, nine-patch sprites and clipping nodes.
 * Pictures are generated in code and written to the package folder before a sprite loads them by
 * name. Two directions of y meet here: nodes and slice destinations count up from the bottom,
 * while picture sources and drawn pixel rows count down from the top.
 */
#include <gtest/gtest.h>

#include "EngineTest.h"
#include "ImageFixtures.h"
#include "engine/ClippingNode.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/RenderTexture.h"
#include "engine/Scale9Sprite.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/TextureCache.h"

using engine::Rect;
using engine::Size;
using engine::Vec2;

namespace {

// Pixels are packed as red, green, blue, alpha from the highest byte to the lowest, so 0 is fully
// transparent.
constexpr uint32_t R = 0xFF0000FF, B = 0x0000FFFF, CLEAR = 0;

class DrawingTest : public bnetest::EngineTest {
protected:
    // A solid w x h sprite anchored at its lower-left corner.
    static engine::Sprite* solid(float w, float h, const engine::Color3B& colour) {
        engine::Sprite* s = engine::Sprite::create();
        // The sprite has no picture, so this rectangle alone gives it its size.
        s->setTextureRect(Rect(0, 0, w, h));
        s->setColor(colour);
        s->setAnchorPoint(Vec2::ZERO);
        return s;
    }
};

} // namespace

TEST_F(DrawingTest, ARenderTextureStoresItsDrawingUpsideDown) {
    // The lower half is drawn red and looked at three ways: raw texture rows, where it comes
    // first; an upright copy, where it comes last; and the flipped sprite, which draws it at the
    // bottom again.
    auto* target = engine::RenderTexture::create(2, 2);
    target->beginWithClear(0, 0, 0, 0);
    solid(2, 1, engine::Color3B::RED)->visit(); // the lower half
    target->end();
    // Stored bottom row first: a sprite showing the texture as it is shows red at the top.
    engine::Texture2D* texture = target->getSprite()->getTexture();
    EXPECT_EQ(texture->getPixel(0, 0), engine::Color4B(255, 0, 0, 255));
    EXPECT_EQ(texture->getPixel(0, 1), engine::Color4B(0, 0, 0, 0));
    EXPECT_TRUE(target->getSprite()->isFlippedY());
    engine::Image* upright = target->newImage();
    // Two pixels of four bytes make a row, so byte 8 is the red value of the first pixel in the
    // second row.
    EXPECT_EQ(upright->getData()[2 * 4 * 1], 255); // row 1 (the bottom) is red
    EXPECT_EQ(upright->getData()[0], 0);
    // newImage hands the image to the caller, who has to release it.
    upright->release();

    // Its own (flipped) sprite draws it upright elsewhere.
    engine::Sprite* shown = target->getSprite();
    shown->setAnchorPoint(Vec2::ZERO);
    bnetest::Pixels p = bnetest::drawNode(shown, 2, 2);
    EXPECT_EQ(p.at(0, 1), R);
    EXPECT_EQ(p.at(0, 0), CLEAR);
    EXPECT_EQ(engine::RenderTexture::create(0, 5), nullptr);
}

// The insets rectangle marks the middle of the picture; what is left around it gives the borders.
// For (5, 8, 15, 12) in a 30 x 30 picture they are left 5, top 8, right 30 - 5 - 15 = 10 and
// bottom 30 - 8 - 12 = 10. At 50 x 40 the centre is then 50 - 15 = 35 wide and 40 - 18 = 22 high.
// A zero rectangle means thirds, 10 each here.
TEST_F(DrawingTest, NinePatchSlicesKeepTheCornersAtAnySize) {
    bnetest::writeFile(_package + "nine.png",
                       bnetest::encodePng(bnetest::makePixels(30, 30, [](int, int) { return 0xFFFFFFFFu; })));
    struct Case {
        const char* name;
        Rect insets;
        Size size;
        Rect topLeftDest, centreSource, centreDest, bottomRightDest;
    } cases[] = {
        {"thirds by default", Rect::ZERO, Size(100, 60), Rect(0, 50, 10, 10), Rect(10, 10, 10, 10),
         Rect(10, 10, 80, 40), Rect(90, 0, 10, 10)},
        {"uneven insets", Rect(5, 8, 15, 12), Size(50, 40), Rect(0, 32, 5, 8), Rect(5, 8, 15, 12), Rect(5, 10, 35, 22),
         Rect(40, 0, 10, 10)},
        {"smaller than the corners", Rect::ZERO, Size(10, 30), Rect(0, 20, 5, 10), Rect(10, 10, 10, 10),
         Rect(5, 10, 0, 10), Rect(5, 0, 5, 10)},
        {"the picture's own size", Rect::ZERO, Size(30, 30), Rect(0, 20, 10, 10), Rect(10, 10, 10, 10),
         Rect(10, 10, 10, 10), Rect(20, 0, 10, 10)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* nine = engine::Scale9Sprite::create("nine.png", Rect::ZERO, c.insets);
        ASSERT_NE(nine, nullptr);
        EXPECT_EQ(nine->getOriginalSize(), Size(30, 30));
        // When the size is less than two borders together they shrink in proportion, each axis on
        // its own. At 10 x 30 the 10 + 10 across becomes 5 + 5 with a centre 0 wide, while the
        // heights stay 10.
        nine->setContentSize(c.size);
        // Slices run row by row from the top left: 0 is the top-left corner, 4 the centre and 8
        // the bottom-right corner.
        const auto& slices = nine->getSlices();
        EXPECT_TRUE(slices[0].dest.equals(c.topLeftDest));
        // The centre's source begins where the left and top borders end, so its origin is also the
        // size of the corner's source.
        EXPECT_TRUE(slices[0].source.equals(Rect(0, 0, c.centreSource.origin.x, c.centreSource.origin.y)));
        EXPECT_TRUE(slices[4].source.equals(c.centreSource));
        EXPECT_TRUE(slices[4].dest.equals(c.centreDest));
        EXPECT_TRUE(slices[8].dest.equals(c.bottomRightDest));
    }
    EXPECT_EQ(engine::Scale9Sprite::create("missing.png"), nullptr);
}

TEST_F(DrawingTest, NinePatchDrawsItsCornersUnstretched) {
    // 3 x 3: red corners, blue elsewhere; drawn at 6 x 3, the corners stay one pixel wide.
    bnetest::writeFile(_package + "corners.png", bnetest::encodePng(bnetest::makePixels(
                                                     3, 3, [](int x, int y) { return (x != 1 && y != 1) ? R : B; })));
    auto* nine = engine::Scale9Sprite::create("corners.png");
    nine->setAnchorPoint(Vec2::ZERO);
    nine->setContentSize(Size(6, 3));
    bnetest::Pixels p = bnetest::drawNode(nine, 6, 3);
    // The middle column is stretched from one pixel to four, columns 1 to 4, and the red corners
    // keep columns 0 and 5.
    for (int x = 0; x < 6; ++x) EXPECT_EQ(p.at(x, 0), (x == 0 || x == 5) ? R : B) << x;
    EXPECT_EQ(p.at(3, 1), B);
}

// Loading another picture replaces the slices and the original size but leaves alone what the user
// of the sprite has set: the content size and the children. The count of 1 also shows that slices
// are not children.
TEST_F(DrawingTest, NinePatchInitialisedAgainKeepsItsChildrenAndSize) {
    bnetest::writeFile(_package + "a.png", bnetest::encodePng(bnetest::makePixels(30, 30, [](int, int) { return R; })));
    bnetest::writeFile(_package + "b.png", bnetest::encodePng(bnetest::makePixels(12, 9, [](int, int) { return B; })));
    auto* nine = engine::Scale9Sprite::create("a.png");
    nine->setContentSize(Size(200, 80));
    auto* label = engine::Label::create();
    label->setTag(100);
    nine->addChild(label);
    ASSERT_TRUE(nine->initWithFile("b.png"));
    EXPECT_EQ(nine->getChildrenCount(), 1u);
    EXPECT_EQ(nine->getChildByTag(100), label);
    EXPECT_EQ(nine->getContentSize(), Size(200, 80));
    EXPECT_EQ(nine->getOriginalSize(), Size(12, 9));
    // The closing quote is part of the search, so the name in the dump has to end there.
    EXPECT_NE(nine->dumpTree().find("b.png\""), std::string::npos) << nine->dumpTree();
    nine->setCapInsets(Rect(2, 2, 8, 5));
    // Measured against the new 12 x 9 picture: 12 - 2 - 8 = 2 on the right and 9 - 2 - 5 = 2 at
    // the bottom. The old 30 x 30 size would give 20 and 23.
    EXPECT_FLOAT_EQ(nine->getInsetRight(), 2);
    EXPECT_FLOAT_EQ(nine->getInsetBottom(), 2);
}

// A threshold of 1 lets even the faint column count as stencil. At 0.5 its alpha of 64 / 255,
// about 0.25, falls short and the column counts as outside.
TEST_F(DrawingTest, AClippingNodeDrawsInsideOrOutsideItsStencil) {
    struct Case {
        const char* name;
        bool inverted;
        float threshold;
        uint32_t inside, outside, faint;
    } cases[] = {
        {"plain", false, 1, R, CLEAR, R},
        {"inverted", true, 1, CLEAR, R, CLEAR},
        {"alpha threshold", false, 0.5f, R, CLEAR, CLEAR},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The stencil covers columns 0..1 solidly and column 2 faintly (alpha 0.25).
        auto* stencil = engine::Node::create();
        stencil->addChild(solid(2, 4, engine::Color3B::WHITE));
        engine::Sprite* faint = solid(1, 4, engine::Color3B::WHITE);
        faint->setPosition(2, 0);
        faint->setOpacity(64);
        stencil->addChild(faint);
        auto* clip = engine::ClippingNode::create(stencil);
        clip->setInverted(c.inverted);
        clip->setAlphaThreshold(c.threshold);
        clip->addChild(solid(4, 4, engine::Color3B::RED));
        bnetest::Pixels p = bnetest::drawNode(clip, 4, 4);
        EXPECT_EQ(p.at(0, 0), c.inside);
        EXPECT_EQ(p.at(3, 0), c.outside);
        EXPECT_EQ(p.at(2, 2), c.faint);
    }
    // Without a stencil nothing is clipped and the child is drawn whole.
    auto* unclipped = engine::ClippingNode::create();
    unclipped->addChild(solid(4, 4, engine::Color3B::RED));
    EXPECT_EQ(bnetest::drawNode(unclipped, 4, 4).at(3, 3), R);
}

// The stencil is not a child of the clipping node, so the node itself has to pass entering and
// leaving on to it, also when the stencil is exchanged while running.
TEST_F(DrawingTest, AStencilEntersAndExitsWithItsClippingNode) {
    auto* scene = engine::Scene::create();
    engine::Director::getInstance()->runWithScene(scene);
    auto* first = engine::Node::create();
    auto* clip = engine::ClippingNode::create(first);
    scene->addChild(clip);
    EXPECT_TRUE(first->isRunning());
    auto* second = engine::Node::create();
    clip->setStencil(second);
    // No frame has run since the first stencil was created, so its autoreleased reference still
    // keeps it alive to be asked.
    EXPECT_FALSE(first->isRunning());
    EXPECT_TRUE(second->isRunning());
    clip->removeFromParent();
    EXPECT_FALSE(second->isRunning());
}
