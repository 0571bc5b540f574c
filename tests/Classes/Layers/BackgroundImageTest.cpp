/*
 * Runs BackgroundImage on a live engine and checks its child nodes, shader choice, placement, pan,
 * fades, update in place, equality and title labels. The fixture writes two pictures, the shaders
 * and a font before it starts a scene; the tests then build records with model(), put nodes on
 * that scene with shown(), and step time with runFrames(). Effects and pans do nothing until a
 * test calls runEffect() or runPanoramicEffect(), so each test first sets the state and then
 * starts them. Expected places come from a 750 by 1334 screen, whose centre is (375, 667), and
 * from the picture widths 750 and 1100.
 */
#include <gtest/gtest.h>

#include <string>
#include <typeinfo>

#include "Animations/ScrollColorSprite.h"
#include "Animations/ScrollGreyScaleSprite.h"
#include "Animations/ScrollSepiaSprite.h"
#include "EngineTest.h"
#include "Layers/BackgroundImage.h"
#include "Models/Story/BackgroundModel.h"
#include "Models/Story/StorySceneModel.h"
#include "PackFixtures.h"
#include "TempDir.h"
#include "UiFixtures.h"
#include "engine/Director.h"
#include "engine/GLProgram.h"
#include "engine/Label.h"
#include "engine/LayerColor.h"
#include "engine/Scene.h"
#include "engine/Texture2D.h"
#include "engine/Value.h"

using engine::Value;
using engine::ValueMap;
using engine::Vec2;
using engine::test::runFrames;

namespace {

// Story pictures 750 and 1100 wide (stored encrypted, as the chapter's are), the package's
// shaders and the game font, on a 750 wide screen.
class BackgroundImageTest : public bnetest::EngineTest {
protected:
    // The files are written before any node is created, because creating a node loads its picture
    // and shader by path. The single frame at the end lets the scene start running before a test
    // adds nodes to it.
    void SetUp() override {
        EngineTest::SetUp();
        bnetest::writePackageFiles(_package, "shader/");
        bnetest::writeGamePicture(_package, std::string(StorySceneModel::BG_PATH_PREFIX) + "narrow.png", 750, 40);
        bnetest::writeGamePicture(_package, std::string(StorySceneModel::BG_PATH_PREFIX) + "wide.png", 1100, 40);
        bnetest::writeFile(_package + "fonts/HMXG3.ttf", "font");
        scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene);
        runFrames(1);
    }
    void TearDown() override {
        // Gives back the one reference model() took for each record, while the engine is still up.
        for (BackgroundModel* m : models) m->release();
        EngineTest::TearDown();
    }
    // A record as a scene holds it, kept for the test's length (the node does not retain it).
    BackgroundModel* model(const std::string& hash, ValueMap extra = {}) {
        // The map is taken by value, so these two entries change a copy and override whatever the
        // caller passed under the same keys. With hash "wide" and the prefix set below, the record
        // names the wide.png written in SetUp.
        extra["img_hash"] = hash;
        extra["extension"] = "png";
        BackgroundModel* m = BackgroundModel::create(extra);
        m->setPathPrefix(StorySceneModel::BG_PATH_PREFIX);
        // One retain goes with one entry in the list; TearDown relies on that pairing, so neither
        // line may be dropped alone.
        m->retain();
        models.push_back(m);
        return m;
    }
    // Returns null when creation fails, which is why tests assert on the result before using it.
    // The scene holds the node from then on, so the pointer must not be used after
    // removeFromParent().
    BackgroundImage* shown(BackgroundModel* m, StoryAction::ShaderType filter = StoryAction::SHADER_TYPE_NONE) {
        BackgroundImage* node = BackgroundImage::create(m, filter);
        if (node) scene->addChild(node, 20);
        return node;
    }

    engine::Scene* scene = nullptr;
    std::vector<BackgroundModel*> models;
};

} // namespace

TEST_F(BackgroundImageTest, APlateInTheBaseColourUnderTheScrollingPicture) {
    BackgroundImage* node = shown(model("wide", {{"base_color", Value("3366CC")}, {"scroll_x", Value(0.25)}}));
    ASSERT_NE(node, nullptr);
    ASSERT_EQ(node->getChildrenCount(), 2u);
    auto* plate = dynamic_cast<engine::LayerColor*>(node->getChildren()[0]);
    ASSERT_NE(plate, nullptr);
    EXPECT_EQ(plate->getLocalZOrder(), 0);
    // The colour string is read as three hex pairs in the order red, green, blue: 33, 66, CC.
    EXPECT_EQ(plate->getColor(), engine::Color3B(0x33, 0x66, 0xCC));
    EXPECT_EQ(plate->getOpacity(), 255);
    // The plate covers the whole screen, while the test picture is just 40 high, so its size must
    // not follow the picture.
    EXPECT_EQ(plate->getBoundingBox(), engine::Rect(0, 0, 750, 1334));

    ScrollSprite* picture = node->getImageSprite();
    // The plate has order 0 and the picture order 1, so the plate is drawn first and stays
    // beneath.
    ASSERT_EQ(node->getChildren()[1], picture);
    EXPECT_EQ(picture->getLocalZOrder(), 1);
    EXPECT_EQ(picture->getContentSize(), engine::Size(1100, 40)) << "decrypted and decoded";
    EXPECT_EQ(picture->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_TRUE(picture->isCascadeOpacityEnabled());
    // It scrolls by its speed while it is on screen.
    runFrames(30);
    // Thirty frames at sixty a second make 0.5 s, and 0.25 per second times 0.5 gives 0.125. The
    // tolerance of 0.01 leaves room for a frame more or less, which is about 0.004.
    EXPECT_NEAR(picture->getUvOffset().x, 0.125f, 0.01f);
    // Nothing runs until the screen asks.
    EXPECT_EQ(picture->getNumberOfRunningActions(), 0u);
}

TEST_F(BackgroundImageTest, TheFilterChoosesTheLook) {
    const struct {
        // Kept as a plain int so that the table can also hold 3 and -1, which have no look of
        // their own and fall back to the colour sprite.
        int filter;
        const std::type_info& look;
        const char* shader;
    } cases[] = {
        {0, typeid(ScrollColorSprite), "shader/texUvOffsetCol.fsh"},
        {1, typeid(ScrollGreyScaleSprite), "shader/texUvOffsetGreyScale.fsh"},
        {2, typeid(ScrollSepiaSprite), "shader/texUvOffsetSepia.fsh"},
        // A filter the scenes never use still shows the picture, in full colour.
        {3, typeid(ScrollColorSprite), "shader/texUvOffsetCol.fsh"},
        {-1, typeid(ScrollColorSprite), "shader/texUvOffsetCol.fsh"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.filter);
        BackgroundImage* node = shown(model("narrow"), StoryAction::ShaderType(c.filter));
        ASSERT_NE(node, nullptr);
        ScrollSprite* picture = node->getImageSprite();
        ASSERT_NE(picture, nullptr);
        // typeid on the object itself gives its exact class, whereas a dynamic_cast would also
        // accept a subclass. It needs a non-null pointer, hence the assertion above.
        EXPECT_EQ(typeid(*picture), c.look);
        EXPECT_EQ(picture->getFragmentShaderPath(), c.shader);
        ASSERT_NE(picture->getGLProgram(), nullptr);
        EXPECT_TRUE(picture->getGLProgram()->isLinked());
        // OpenGL reports -1 for a uniform the linked program does not have, so 0 or more proves
        // the shader really takes the offset.
        EXPECT_GE(picture->getUvOffsetLocation(), 0);
        EXPECT_EQ(picture->getContentSize(), engine::Size(750, 40));
        // The node reports the filter it was given, not the look it fell back to: for 3 it still
        // says 3.
        EXPECT_EQ(node->getShaderType(), c.filter);
        node->removeFromParent();
    }
}

TEST_F(BackgroundImageTest, AWidePictureStandsAtItsCentreOrAtAnEnd) {
    // The middle of the picture is what gets placed. Flush left, the wide picture's middle is at
    // 1100 / 2 = 550; flush right it is at 750 - 550 = 200. The narrow picture is exactly as wide
    // as the screen, so all three positions give 375.
    const struct {
        const char* picture;
        const char* position;
        float x;
    } cases[] = {
        {"narrow", "center", 375}, {"narrow", "left", 375}, {"narrow", "right", 375},
        {"wide", "center", 375},   {"wide", "left", 550},   {"wide", "right", 200},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.picture) + " " + c.position);
        BackgroundImage* node = shown(model(c.picture, {{"init_position", Value(c.position)}}));
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->getImageSprite()->getPosition(), Vec2(c.x, 667));
        node->removeFromParent();
    }
    // Without overhang the pan has nowhere to go.
    BackgroundImage* node =
        shown(model("narrow", {{"init_position", Value("left")}, {"move_direction", Value("right")}}));
    // Start and end are both x = 375 for the narrow picture, so even a record that asks for a move
    // from left to right leaves it still.
    node->runPanoramicEffect();
    runFrames(60);
    EXPECT_EQ(node->getImageSprite()->getPosition(), Vec2(375, 667));
}

TEST_F(BackgroundImageTest, PansFromTheLeftEndToTheRightEnd) {
    BackgroundImage* node = shown(model(
        "wide", {{"init_position", Value("left")}, {"move_direction", Value("right")}, {"move_duration", Value(3)}}));
    ScrollSprite* picture = node->getImageSprite();
    node->runPanoramicEffect();
    // The first frame only starts the action, with no time elapsed, so the picture is still at its
    // left end. The frames counted below come on top of this one.
    runFrames(1);
    EXPECT_EQ(picture->getPosition(), Vec2(550, 667));
    runFrames(90);
    // Ninety frames are half of the three seconds, and the pan is even, so x is midway between 550
    // and 200, which is 375.
    EXPECT_NEAR(picture->getPositionX(), 375, 1e-2);
    runFrames(90);
    EXPECT_NEAR(picture->getPositionX(), 200, 1e-3);
    // Once the end is reached the action is gone; the pan neither repeats nor turns back.
    EXPECT_EQ(picture->getNumberOfRunningActions(), 0u);
}

TEST_F(BackgroundImageTest, TheEffectTypesShowHideAndFade) {
    // Effects 0 and 5 leave the picture as it was, 1 shows it at once, 2 hides it at once, 3 fades
    // in and 4 fades out. After the fade out the picture is still marked visible, at opacity 0.
    // Halfway is 127 both ways because 127.5 is cut down.
    const struct {
        int effect;
        bool visibleAtEnd;
        int opacityAtStart, opacityHalfway, opacityAtEnd;
    } cases[] = {
        {0, true, 100, 100, 100}, {1, true, 255, 255, 255}, {2, false, 0, 0, 0},
        {3, true, 0, 127, 255},   {4, true, 255, 127, 0},   {5, true, 100, 100, 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.effect);
        BackgroundImage* node = shown(model("narrow", {{"effect", Value(c.effect)}}));
        ScrollSprite* picture = node->getImageSprite();
        // Where an earlier scene may have left it.
        picture->setOpacity(100);
        // Effect 1 starts from a hidden picture, to prove that it makes it visible; the others
        // start visible, so that effect 2 has something to hide.
        picture->setVisible(c.effect != 1);
        node->runEffect();
        runFrames(1);
        EXPECT_EQ(picture->getOpacity(), c.opacityAtStart);
        // A fade lasts 24 frames after the starting one, so 12 frames reach its middle and 12 more
        // its end.
        runFrames(12);
        EXPECT_EQ(picture->getOpacity(), c.opacityHalfway);
        runFrames(12);
        EXPECT_EQ(picture->getOpacity(), c.opacityAtEnd);
        EXPECT_EQ(picture->isVisible(), c.visibleAtEnd);
        node->removeFromParent();
    }
}

TEST_F(BackgroundImageTest, AnUpdateInPlaceKeepsThePictureAndTakesTheNewRecord) {
    BackgroundImage* node = shown(model(
        "wide", {{"init_position", Value("left")}, {"move_direction", Value("right")}, {"scroll_x", Value(0.1)}}));
    ScrollSprite* picture = node->getImageSprite();
    engine::Texture2D* texture = picture->getTexture();
    node->runEffect();
    node->runPanoramicEffect();
    runFrames(10);
    // Leaves the picture dim, hidden and in the middle of a pan, so that the checks after the
    // update can tell a real reset from values that were right already.
    picture->setOpacity(30);
    picture->setVisible(false);

    // The next scene: the same picture comes back at its right end, fading in, scrolling
    // another way.
    BackgroundModel* next = model("wide", {{"init_position", Value("right")},
                                           {"move_direction", Value("center")},
                                           {"move_duration", Value(1)},
                                           {"effect", Value(3)},
                                           {"scroll_y", Value(-0.5)}});
    // The update keeps the sprite and its texture, so it suits only a record that this comparison
    // accepts; with another file the old picture would stay.
    ASSERT_TRUE(node->isEqualBackgroundByModel(next, StoryAction::SHADER_TYPE_NONE));
    node->updateStateWithModel(next);
    EXPECT_EQ(node->getImageSprite(), picture);
    EXPECT_EQ(picture->getTexture(), texture);
    EXPECT_EQ(node->getModel(), next);
    // The new record has no scroll_x, and the old 0.1 must not linger: a missing speed counts as
    // 0.
    EXPECT_EQ(picture->getScrollSpeed(), Vec2(0, -0.5f));
    // The update itself puts the picture at the new start, the right end at x = 200, before any
    // effect or pan is run.
    EXPECT_EQ(picture->getPosition(), Vec2(200, 667));
    EXPECT_EQ(picture->getNumberOfRunningActions(), 0u) << "the old pan is stopped";
    EXPECT_TRUE(picture->isVisible());
    EXPECT_EQ(picture->getOpacity(), 255);

    // The fade starts from nothing although the update has just made it opaque.
    node->runEffect();
    node->runPanoramicEffect();
    runFrames(1);
    EXPECT_EQ(picture->getOpacity(), 0);
    // Sixty frames after the starting one cover both the 24 frame fade and the one second pan from
    // 200 to the centre at 375.
    runFrames(60);
    EXPECT_EQ(picture->getOpacity(), 255);
    EXPECT_NEAR(picture->getPositionX(), 375, 1e-3);
}

TEST_F(BackgroundImageTest, EqualityIsFileColourAndFilter) {
    // The sepia filter is the value 2 used in the table below, so rows with 2 match the node's
    // filter.
    BackgroundImage* node = shown(model("wide", {{"base_color", Value("102030")}}), StoryAction::SHADER_TYPE_SEPIA);
    BackgroundModel* elsewhere = model("wide", {{"base_color", Value("102030")}});
    // Changes the folder alone; hash and colour stay equal, so the record still counts as the same
    // background.
    elsewhere->setPathPrefix("story_image/image/other/");
    // All but the last two kinds of row differ from the node in one thing at a time. A different
    // effect does not matter, a colour off by one in its last digit does, and a null record
    // compares as unequal instead of being read.
    const struct {
        const char* name;
        BackgroundModel* other;
        int filter;
        bool equal;
    } cases[] = {
        {"same", model("wide", {{"base_color", Value("102030")}, {"effect", Value(4)}}), 2, true},
        {"another folder", elsewhere, 2, true},
        {"another file", model("narrow", {{"base_color", Value("102030")}}), 2, false},
        {"another colour", model("wide", {{"base_color", Value("102031")}}), 2, false},
        {"another filter", model("wide", {{"base_color", Value("102030")}}), 1, false},
        {"no record", nullptr, 2, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(node->isEqualBackgroundByModel(c.other, StoryAction::ShaderType(c.filter)), c.equal) << c.name;
}

TEST_F(BackgroundImageTest, TheFrontispieceTitleIsReplacedNotPiledUp) {
    BackgroundImage* node = shown(model("narrow"));
    ScrollSprite* picture = node->getImageSprite();
    // Gives null both when no child has the tag and when the child is not a label, so one check
    // covers either case.
    auto label = [&](int tag) { return dynamic_cast<engine::Label*>(picture->getChildByTag(tag)); };
    // Looking up a tag yields a single child, which would hide a second label with the same tag;
    // counting them all shows whether titles pile up.
    auto count = [&](int tag) {
        int n = 0;
        for (engine::Node* child : picture->getChildren()) n += child->getTag() == tag;
        return n;
    };

    node->setFrontispieceTitle("第一話", "");
    ASSERT_NE(label(BackgroundImage::TAG_TITLE), nullptr);
    EXPECT_EQ(label(BackgroundImage::TAG_TITLE)->getString(), "第一話");
    EXPECT_EQ(label(BackgroundImage::TAG_TITLE)->getTTFConfig().fontSize, 36);
    // The label is a child of the picture, so its place is in the picture's own space: 375 is the
    // middle of a 750 wide picture.
    EXPECT_EQ(label(BackgroundImage::TAG_TITLE)->getPosition(), Vec2(375, 885));
    EXPECT_EQ(label(BackgroundImage::TAG_SUBTITLE), nullptr) << "an empty subtitle adds nothing";

    node->setFrontispieceTitle("第一話", "出会い");
    // The same title set twice still leaves one label, since the earlier one is replaced.
    EXPECT_EQ(count(BackgroundImage::TAG_TITLE), 1);
    ASSERT_NE(label(BackgroundImage::TAG_SUBTITLE), nullptr);
    EXPECT_EQ(label(BackgroundImage::TAG_SUBTITLE)->getString(), "出会い");
    EXPECT_EQ(label(BackgroundImage::TAG_SUBTITLE)->getTTFConfig().fontSize, 24);
    EXPECT_EQ(label(BackgroundImage::TAG_SUBTITLE)->getPosition(), Vec2(375, 840));

    // Later scenes on the same background pass empty titles: the title stays, alone.
    for (int later = 0; later < 3; ++later) {
        // The update must leave the labels on the sprite, and empty strings must neither add nor
        // remove any.
        node->updateStateWithModel(model("narrow"));
        node->setFrontispieceTitle("", "");
    }
    EXPECT_EQ(picture->getChildrenCount(), 2u);
    EXPECT_EQ(label(BackgroundImage::TAG_TITLE)->getString(), "第一話");

    // Each string is handled by itself: the new title replaces the old one, while the empty
    // subtitle leaves the earlier subtitle standing.
    node->setFrontispieceTitle("第二話", "");
    EXPECT_EQ(count(BackgroundImage::TAG_TITLE), 1);
    EXPECT_EQ(label(BackgroundImage::TAG_TITLE)->getString(), "第二話");
    EXPECT_EQ(label(BackgroundImage::TAG_SUBTITLE)->getString(), "出会い");

    // The labels fade with the picture.
    picture->setOpacity(0);
    // The displayed opacity includes the parent's, and reaches 0 here because the picture passes
    // its opacity on to its children. The label's own opacity is not touched.
    EXPECT_EQ(label(BackgroundImage::TAG_TITLE)->getDisplayedOpacity(), 0);
}
