/*
 * Checks sprites, the sprite frame cache, the property-list reader and frame animations against a
 * tiny picture whose four pixels all differ, so that a wrong flip or turn shows up in a known
 * pixel. The fixture writes an atlas and its frame list into the package folder. Tests load the
 * list into the shared cache, fetch frames by name, give them to sprites and then check the
 * sprite's geometry or the pixels that drawNode returns. Others hand property-list text straight
 * to the reader, both sound and malformed.
 */
#include <gtest/gtest.h>

#include "EngineTest.h"
#include "ImageFixtures.h"
#include "engine/ActionInterval.h"
#include "engine/Animate.h"
#include "engine/Animation.h"
#include "engine/AutoreleasePool.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Plist.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"

using engine::Rect;
using engine::Size;
using engine::Sprite;
using engine::SpriteFrame;
using engine::SpriteFrameCache;
using engine::Vec2;

namespace {

// A 4 x 2 atlas: the upright picture "ab" (a red over blue column pair) at (0,0) 2 x 2, and the
// same picture stored turned a quarter clockwise at (2,0), taking 2 x 2 as well.
constexpr uint32_t R = 0xFF0000FF, G = 0x00FF00FF, B = 0x0000FFFF, W = 0xFFFFFFFF;
// Upright picture, 2 wide and 2 high: top row R G, bottom row B W.
const bnetest::Pixels kAtlas = bnetest::makePixels(4, 2, [](int x, int y) -> uint32_t {
    // Indexed by row first, then column, which is why the lookup below reads upright[y][x].
    static const uint32_t upright[2][2] = {{R, G}, {B, W}};
    if (x < 2) return upright[y][x];
    // Turned clockwise: the stored column x' holds the upright row (1 - x'), top to bottom.
    int sx = x - 2;
    // Stored column 2 gives sx = 0 and takes the bottom row, B then W downwards; column 3 takes
    // the top row, R then G. The turned half therefore reads B R over W G.
    return upright[1 - sx][y];
});

// The texture is named without a folder, and the tests find it under sheets/atlas.png, beside the
// list. The turned frame claims a 6 x 4 source around its 2 x 2 pixels, so trimming and offset can
// be checked along with the turn.
const char* kFrameList = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
    <key>frames</key>
    <dict>
        <key>upright.png</key>
        <dict>
            <key>frame</key><string>{{0,0},{2,2}}</string>
            <key>offset</key><string>{0,0}</string>
            <key>rotated</key><false/>
            <key>sourceColorRect</key><string>{{0,0},{2,2}}</string>
            <key>sourceSize</key><string>{2,2}</string>
        </dict>
        <key>turned.png</key>
        <dict>
            <key>frame</key><string>{{2,0},{2,2}}</string>
            <key>offset</key><string>{1,-1}</string>
            <key>rotated</key><true/>
            <key>sourceColorRect</key><string>{{1,1},{2,2}}</string>
            <key>sourceSize</key><string>{6,4}</string>
        </dict>
    </dict>
    <key>metadata</key>
    <dict>
        <key>format</key><integer>2</integer>
        <key>textureFileName</key><string>atlas.png</string>
        <key>size</key><string>{4,2}</string>
    </dict>
</dict>
</plist>
)";

class SpriteTest : public bnetest::EngineTest {
protected:
    // Only writes the files. A test that needs the frames has to load the list itself before
    // asking for one by name.
    void SetUp() override {
        EngineTest::SetUp();
        bnetest::writeFile(_package + "sheets/atlas.png", bnetest::encodePng(kAtlas));
        bnetest::writeFile(_package + "sheets/atlas.plist", kFrameList);
    }
};

} // namespace

TEST_F(SpriteTest, AFrameListIsReadIntoFramesOnItsTexture) {
    SpriteFrameCache* frames = SpriteFrameCache::getInstance();
    frames->addSpriteFramesWithFile("sheets/atlas.plist");
    EXPECT_TRUE(frames->isSpriteFramesWithFileLoaded("sheets/atlas.plist"));
    ASSERT_EQ(frames->getSpriteFrameCount(), 2u);
    SpriteFrame* turned = frames->getSpriteFrameByName("turned.png");
    ASSERT_NE(turned, nullptr);
    EXPECT_TRUE(turned->getRect().equals(Rect(2, 0, 2, 2)));
    EXPECT_TRUE(turned->isRotated());
    EXPECT_EQ(turned->getOffset(), Vec2(1, -1));
    EXPECT_EQ(turned->getOriginalSize(), Size(6, 4));
    // Compares pointers: the frame must share the texture held by the texture cache, not own a
    // second copy.
    EXPECT_EQ(turned->getTexture(),
              engine::Director::getInstance()->getTextureCache()->getTextureForKey("sheets/atlas.png"));
    EXPECT_FALSE(frames->getSpriteFrameByName("upright.png")->isRotated());
    EXPECT_EQ(frames->getSpriteFrameByName("missing.png"), nullptr);

    // Loaded once; removing the list's frames lets it load again.
    frames->addSpriteFramesWithFile("sheets/atlas.plist");
    EXPECT_EQ(frames->getSpriteFrameCount(), 2u);
    frames->removeSpriteFramesFromFile("sheets/atlas.plist");
    EXPECT_EQ(frames->getSpriteFrameCount(), 0u);
    EXPECT_FALSE(frames->isSpriteFramesWithFileLoaded("sheets/atlas.plist"));
}

TEST_F(SpriteTest, FrameListFormatsZeroAndThreeAndAliases) {
    // Format 0 gives each number its own key, where format 2 packs them into strings such as
    // {{0,0},{2,2}}.
    engine::ValueMap list = engine::Plist::parseDictionary(R"(<plist version="1.0"><dict>
        <key>frames</key><dict>
          <key>zero.png</key><dict><key>x</key><integer>1</integer><key>y</key><integer>0</integer>
            <key>width</key><integer>2</integer><key>height</key><integer>1</integer>
            <key>offsetX</key><real>0.5</real><key>offsetY</key><real>0</real>
            <key>originalWidth</key><integer>3</integer><key>originalHeight</key><integer>-1</integer></dict>
        </dict>
        <key>metadata</key><dict><key>format</key><integer>0</integer></dict></dict></plist>)");
    SpriteFrameCache* frames = SpriteFrameCache::getInstance();
    frames->addSpriteFramesWithDictionary(list, nullptr, "sheets/atlas.png");
    SpriteFrame* zero = frames->getSpriteFrameByName("zero.png");
    ASSERT_NE(zero, nullptr);
    EXPECT_TRUE(zero->getRect().equals(Rect(1, 0, 2, 1)));
    EXPECT_EQ(zero->getOffset(), Vec2(0.5f, 0));
    // The list says -1 for the original height; the sign is dropped, giving 1.
    EXPECT_EQ(zero->getOriginalSize(), Size(3, 1));
    EXPECT_NE(zero->getTexture(), nullptr); // loaded from the file on first use

    list = engine::Plist::parseDictionary(R"(<plist version="1.0"><dict>
        <key>frames</key><dict><key>three.png</key><dict>
          <key>aliases</key><array><string>alias.png</string></array>
          <key>spriteOffset</key><string>{0,0}</string><key>spriteSize</key><string>{2,2}</string>
          <key>spriteSourceSize</key><string>{2,2}</string><key>textureRect</key><string>{{2,0},{2,2}}</string>
          <key>textureRotated</key><true/></dict></dict>
        <key>metadata</key><dict><key>format</key><integer>3</integer></dict></dict></plist>)");
    frames->addSpriteFramesWithDictionary(list, nullptr, "sheets/atlas.png");
    ASSERT_NE(frames->getSpriteFrameByName("alias.png"), nullptr);
    EXPECT_TRUE(frames->getSpriteFrameByName("alias.png")->isRotated());
    // Removal by an alias reaches the frame it stands for, so the real name is gone as well.
    frames->removeSpriteFrameByName("alias.png");
    EXPECT_EQ(frames->getSpriteFrameByName("three.png"), nullptr);
}

TEST_F(SpriteTest, MalformedFrameListsAreRefusedWithALogLine) {
    struct Case {
        const char* name;
        const char* text;
    } cases[] = {
        {"no plist", "hello"},
        {"unclosed dict", "<plist><dict><key>frames</key><dict>"},
        {"key without value", "<plist><dict><key>frames</key></dict></plist>"},
        {"bad entity", "<plist><dict><key>a</key><string>&bogus;</string></dict></plist>"},
        {"top is an array", "<plist><array/></plist>"},
        {"too deep", nullptr},
    };
    // Serves the table row whose text is null. The choice between the two is made before the call,
    // so the null pointer is never turned into a string.
    std::string deep = "<plist>";
    for (int i = 0; i < 100; ++i) deep += "<array>";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared inside the loop so that every case starts with an empty message and has to fill
        // it itself.
        std::string error;
        EXPECT_TRUE(engine::Plist::parseDictionary(c.text ? c.text : deep, &error).empty());
        EXPECT_FALSE(error.empty());
    }
    bnetest::writeFile(_package + "broken.plist", "<plist><dict><key>frames</key>");
    // Two lines are expected for one bad file: the reader's own complaint, and the cache's when it
    // receives a dictionary without frames.
    engine::LogCapture capture({engine::LogSink::Engine});
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile("broken.plist");
    EXPECT_TRUE(capture.contains("Plist: "));
    EXPECT_TRUE(capture.contains("holds no frames"));
    EXPECT_EQ(SpriteFrameCache::getInstance()->getSpriteFrameCount(), 0u);
}

TEST_F(SpriteTest, PlistTextsAndNumbersAreDecoded) {
    engine::ValueMap map = engine::Plist::parseDictionary(
        "<?xml version=\"1.0\"?><plist><dict><!-- c --><key>t</key><string>a &amp; b &#x3042;</string>"
        "<key>i</key><integer>-7</integer><key>r</key><real>2.5</real><key>y</key><true/>"
        "<key>e</key><string/><key>v</key><array><integer>1</integer><false/></array></dict></plist>");
    // The character reference U+3042 becomes the three UTF-8 bytes E3 81 82, and &amp; becomes a
    // plain ampersand.
    EXPECT_EQ(map.at("t").asString(), "a & b \xE3\x81\x82");
    EXPECT_EQ(map.at("i").getType(), engine::Value::Type::INTEGER);
    EXPECT_EQ(map.at("i").asInt(), -7);
    EXPECT_EQ(map.at("r").asDouble(), 2.5);
    EXPECT_TRUE(map.at("y").asBool());
    // A self-closed string element still makes an entry, holding empty text.
    EXPECT_EQ(map.at("e").asString(), "");
    EXPECT_EQ(map.at("v").asValueVector().size(), 2u);
}

TEST_F(SpriteTest, SpritesFromAFileATextureAFrameAndNothing) {
    Sprite* empty = Sprite::create();
    EXPECT_EQ(empty->getTexture(), nullptr);
    EXPECT_EQ(empty->getContentSize(), Size::ZERO);
    EXPECT_EQ(empty->getAnchorPoint(), Vec2(0.5f, 0.5f));

    Sprite* file = Sprite::create("sheets/atlas.png");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->getContentSize(), Size(4, 2));
    EXPECT_EQ(Sprite::create("sheets/missing.png"), nullptr);

    Sprite* part = Sprite::createWithTexture(file->getTexture(), Rect(2, 0, 2, 2), true);
    EXPECT_TRUE(part->isTextureRectRotated());
    EXPECT_EQ(part->getContentSize(), Size(2, 2));

    SpriteFrameCache::getInstance()->addSpriteFramesWithFile("sheets/atlas.plist");
    Sprite* framed = Sprite::createWithSpriteFrameName("turned.png");
    ASSERT_NE(framed, nullptr);
    // Untrimmed 6 x 4, the 2 x 2 quad at the offset (1, -1) from the centre.
    EXPECT_EQ(framed->getContentSize(), Size(6, 4));
    // The 2 x 2 quad centred in 6 x 4 would start at (2, 1); adding the offset (1, -1) gives (3,
    // 0). Its top edge is then at y = 0 + 2 = 2.
    EXPECT_EQ(framed->getOffsetPosition(), Vec2(3, 0));
    EXPECT_EQ(framed->getQuad().bl.vertices.x, 3);
    EXPECT_EQ(framed->getQuad().tr.vertices.y, 2);
    EXPECT_EQ(Sprite::createWithSpriteFrameName("missing.png"), nullptr);

    // The dump gives the texture's full path, package folder included, and leaves the entry out
    // for a sprite that has no texture.
    EXPECT_NE(framed->dumpTree().find("texture=\"" + _package + "sheets/atlas.png\""), std::string::npos)
        << framed->dumpTree();
    EXPECT_EQ(empty->dumpTree().find("texture="), std::string::npos);
}

// The sweep of unused frames keeps those a sprite shows, so that the sprite can be set to its
// frame again by name (a button's normal picture after its disabled one); a frame nothing
// shows any more goes.
TEST_F(SpriteTest, TheUnusedFrameSweepKeepsTheFramesSpritesShow) {
    SpriteFrameCache* frames = SpriteFrameCache::getInstance();
    frames->addSpriteFramesWithFile("sheets/atlas.plist");
    Sprite* shown = Sprite::createWithSpriteFrameName("upright.png");
    ASSERT_NE(shown, nullptr);
    shown->retain();
    // Drops the references the pool still holds, so that they do not make a frame look used. The
    // retain just above is what keeps the sprite alive through this.
    engine::AutoreleasePool::getInstance()->clear();
    frames->removeUnusedSpriteFrames();
    EXPECT_NE(frames->getSpriteFrameByName("upright.png"), nullptr) << "shown";
    EXPECT_EQ(frames->getSpriteFrameByName("turned.png"), nullptr) << "shown by nothing";

    engine::LogCapture log;
    shown->setSpriteFrame("upright.png");
    // An empty log shows that the lookup by name found the frame and had nothing to report.
    EXPECT_TRUE(log.lines().empty());
    EXPECT_EQ(shown->getContentSize(), Size(2, 2));

    shown->release();
    frames->removeUnusedSpriteFrames();
    EXPECT_EQ(frames->getSpriteFrameByName("upright.png"), nullptr) << "its sprite gone";
}

TEST_F(SpriteTest, AnUprightAndATurnedFrameDrawTheSamePicture) {
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile("sheets/atlas.plist");
    for (const char* name : {"upright.png", "turned.png"}) {
        SCOPED_TRACE(name);
        // Only the rectangle and the turn are taken from the frame, not its offset or 6 x 4
        // original size, so both names fill the same 2 x 2 area and can share one set of expected
        // pixels.
        Sprite* sprite = Sprite::createWithTexture(
            engine::Director::getInstance()->getTextureCache()->getTextureForKey("sheets/atlas.png"),
            SpriteFrameCache::getInstance()->getSpriteFrameByName(name)->getRect(),
            SpriteFrameCache::getInstance()->getSpriteFrameByName(name)->isRotated());
        sprite->setAnchorPoint(Vec2::ZERO);
        // Each picture pixel covers a 2 x 2 block of the 4 x 4 target, and the four points read
        // below fall in one block each.
        sprite->setScale(2);
        bnetest::Pixels p = bnetest::drawNode(sprite, 4, 4);
        EXPECT_EQ(p.at(0, 0), R); // top-left
        EXPECT_EQ(p.at(3, 1), G);
        EXPECT_EQ(p.at(1, 3), B);
        EXPECT_EQ(p.at(2, 2), W);
    }
}

TEST_F(SpriteTest, FlipsMirrorThePictureAndTheTextureCoordinates) {
    Sprite* sprite = Sprite::create("sheets/atlas.png", Rect(0, 0, 2, 2));
    sprite->setAnchorPoint(Vec2::ZERO);
    // The corners follow from R G over B W: a horizontal flip swaps the columns and gives G R over
    // W B, so the top left is G and the bottom right B. With both flips the corners trade places.
    struct Case {
        bool x, y;
        uint32_t topLeft, bottomRight;
    } cases[] = {{false, false, R, W}, {true, false, G, B}, {false, true, B, G}, {true, true, W, R}};
    for (const Case& c : cases) {
        // Both flags are set every round because the same sprite carries its state from one case
        // to the next.
        sprite->setFlippedX(c.x);
        sprite->setFlippedY(c.y);
        bnetest::Pixels p = bnetest::drawNode(sprite, 2, 2);
        EXPECT_EQ(p.at(0, 0), c.topLeft) << c.x << c.y;
        EXPECT_EQ(p.at(1, 1), c.bottomRight) << c.x << c.y;
    }
    sprite->setFlippedX(true);
    sprite->setFlippedY(false);
    // The picture covers 2 of the atlas's 4 columns, so u runs from 0 to 0.5. Flipped, the left
    // edge takes 0.5 and the right edge 0, while v is still 0 at the top.
    EXPECT_FLOAT_EQ(sprite->getQuad().bl.texCoords.u, 0.5f);
    EXPECT_FLOAT_EQ(sprite->getQuad().br.texCoords.u, 0.0f);
    EXPECT_FLOAT_EQ(sprite->getQuad().tl.texCoords.v, 0.0f);
}

TEST_F(SpriteTest, ColourOpacityAndBlendFunctionTintTheDrawing) {
    Sprite* sprite = Sprite::create("sheets/atlas.png", Rect(0, 0, 2, 2));
    sprite->setAnchorPoint(Vec2::ZERO);
    sprite->setColor(engine::Color3B(255, 0, 0));
    sprite->setOpacity(255);
    EXPECT_EQ(bnetest::drawNode(sprite, 2, 2).at(1, 1), 0xFF0000FFu); // white tinted red
    EXPECT_EQ(sprite->getQuad().tl.colors, engine::Color4B(255, 0, 0, 255));

    // Half opacity over a cleared (transparent) target with source-alpha blending.
    sprite->setColor(engine::Color3B::WHITE);
    sprite->setOpacity(128);
    uint32_t half = bnetest::drawNode(sprite, 2, 2).at(0, 0);
    // Pixels are packed as red, green, blue, alpha from the top byte down, so the shift leaves
    // red: 255 at an opacity of 128 over nothing gives 128.
    EXPECT_EQ(half >> 24, 128u);
    sprite->setBlendFunc(engine::BlendFunc::DISABLE);
    // With blending off the source replaces the target, so red stays at 255 and the opacity
    // appears only in the alpha byte, 0x80.
    EXPECT_EQ(bnetest::drawNode(sprite, 2, 2).at(0, 0), 0xFF000080u);

    // A sprite without texture draws its rectangle in its colour.
    Sprite* strip = Sprite::create();
    strip->setTextureRect(Rect(0, 0, 2, 1));
    strip->setAnchorPoint(Vec2::ZERO);
    strip->setColor(engine::Color3B::BLACK);
    bnetest::Pixels p = bnetest::drawNode(strip, 2, 2);
    // Pixel rows count from the top while the sprite stands at the bottom, so the one-point strip
    // fills row 1 and row 0 stays clear.
    EXPECT_EQ(p.at(0, 1), 0x000000FFu);
    EXPECT_EQ(p.at(0, 0), 0u);
}

TEST_F(SpriteTest, AFrameAnimationStepsThroughItsFramesAndRestoresTheOriginal) {
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile("sheets/atlas.plist");
    engine::RefVector<SpriteFrame*> frames;
    frames.pushBack(SpriteFrameCache::getInstance()->getSpriteFrameByName("upright.png"));
    frames.pushBack(SpriteFrameCache::getInstance()->getSpriteFrameByName("turned.png"));
    engine::Animation* animation = engine::Animation::createWithSpriteFrames(frames, 0.1f, 2);
    animation->setRestoreOriginalFrame(true);
    animation->retain(); // for the three runs below, across frames
    // The animation's own duration covers one pass, 2 x 0.1 s; the action made from it below
    // covers both loops, 0.4 s.
    EXPECT_FLOAT_EQ(animation->getDuration(), 0.2f);

    auto* scene = engine::Scene::create();
    engine::Director::getInstance()->runWithScene(scene);
    Sprite* sprite = Sprite::create();
    scene->addChild(sprite);
    auto* animate = engine::Animate::create(animation);
    EXPECT_FLOAT_EQ(animate->getDuration(), 0.4f);
    sprite->runAction(animate);
    std::vector<int> shown;
    for (int frame = 0; frame < 30; ++frame) {
        engine::test::runFrames(1);
        // Records 2 for the turned frame, 1 for the upright one and 0 for no texture. The turn is
        // tested first because the turned frame has a texture too.
        shown.push_back(sprite->isTextureRectRotated() ? 2 : sprite->getTexture() ? 1 : 0);
    }
    // Six frames of 1/60 s a picture, two loops, then the original (empty) frame again.
    std::vector<int> expected = {1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2};
    // The 24 entries fill the 0.4 s; the six zeros added here are the frames after the end, when
    // the sprite is empty again.
    expected.resize(30, 0);
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(sprite->getContentSize(), Size::ZERO);

    // Stopped early, it restores too; without the flag the last frame stays.
    sprite->runAction(engine::RepeatForever::create(engine::Animate::create(animation)));
    // Ten frames are about 0.17 s, inside the second picture's span of 0.1 to 0.2 s, so the action
    // is stopped while the turned frame shows.
    engine::test::runFrames(10);
    EXPECT_TRUE(sprite->isTextureRectRotated());
    sprite->stopAllActions();
    EXPECT_EQ(sprite->getTexture(), nullptr);
    animation->setRestoreOriginalFrame(false);
    sprite->runAction(engine::Animate::create(animation));
    // Forty frames are about 0.67 s, well past the 0.4 s the action lasts, so what is checked next
    // is the state it left behind.
    engine::test::runFrames(40);
    EXPECT_TRUE(sprite->isTextureRectRotated());
    animation->release();
}
