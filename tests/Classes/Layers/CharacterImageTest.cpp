/*
 * Runs a story character's picture through its scenes on a small made-up sheet, checking
 * positions, opacities and pixels at counted frames. Each test builds a record, places a node for
 * it in the running scene, calls setupAnimationEffect to put the node in its starting state and
 * runEffect to start the action, and then advances the clock. Skips and updates with a new record
 * are tried in the middle of that cycle, since they must leave the same node fit for the next
 * scene. The node does not hold its record, so the fixture keeps each record until TearDown. Times
 * are written as frames at 60 a second, and an action's first frame counts no time.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <set>
#include <string>
#include <typeinfo>
#include <vector>

#include "Animations/GreyScaleSprite.h"
#include "Animations/SepiaSprite.h"
#include "BaseClasses/BaseSprite.h"
#include "EngineTest.h"
#include "Layers/CharacterImage.h"
#include "Models/Story/StoryCharacterModel.h"
#include "Models/Story/StorySceneModel.h"
#include "PackFixtures.h"
#include "StoryFixtures.h"
#include "UtilClasses/Print.h"
#include "engine/Director.h"
#include "engine/Scene.h"
#include "engine/Texture2D.h"
#include "engine/Value.h"

using engine::Value;
using engine::ValueMap;
using engine::Vec2;
using engine::test::runFrames;

namespace {

// Packed as red, green, blue and alpha from the highest byte down, so RED is 255, 0, 0 and a full
// alpha of 255.
constexpr uint32_t RED = 0xFF0000FF, GREEN = 0x00FF00FF, YELLOW = 0xFFFF00FF, BLUE = 0x0000FFFF;
const std::string kSheet = "c01_face_01_00";
// frame("01") gives "c01_face_01_00_01.png", the name both the sheet and the records use.
std::string frame(const std::string& suffix) { return kSheet + "_" + suffix + ".png"; }
// Takes the packed bytes apart from the top: YELLOW gives 255, 255, 0, 255. This lets the sheet's
// colours be compared with pixels read back.
engine::Color4B rgba(uint32_t c) { return engine::Color4B(c >> 24, (c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF); }

// One character sheet in the sprite-frame cache: a 40 x 80 red body, 20 x 20 faces (green
// "_01", yellow "_02", "_gla" and "_msk") and a blue blink picture, on a 750 x 1334 screen.
class CharacterImageTest : public bnetest::EngineTest {
protected:
    // The shader files are written before any picture is made, as the grey and sepia ones are
    // drawn with shaders. In the sheet, each row gives a frame's name, left, top, width, height
    // and colour.
    void SetUp() override {
        EngineTest::SetUp();
        bnetest::story::dropStorySingletons();
        bnetest::writePackageFiles(_package, "shader/");
        bnetest::story::loadSheet(_writable, kSheet, 80, 80,
                                  {{frame("00"), 0, 0, 40, 80, RED},
                                   {frame("01"), 40, 0, 20, 20, GREEN},
                                   {frame("02"), 60, 0, 20, 20, YELLOW},
                                   {frame("03"), 40, 20, 20, 20, BLUE},
                                   {frame("gla"), 60, 20, 20, 20, GREEN},
                                   {frame("msk"), 40, 40, 20, 20, GREEN}});
        scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene);
        // One frame makes the scene the running one, so that nodes added later get their updates.
        runFrames(1);
    }
    // The director goes with its scene and nodes before the story singletons are dropped. The
    // records are released here to match the retain in model().
    void TearDown() override {
        for (StoryCharacterModel* m : models) m->release();
        engine::Director::destroyInstance();
        bnetest::story::dropStorySingletons();
        EngineTest::TearDown();
    }
    // A record of the character (the body, face "_01", blink "_03", at the centre), kept for
    // the test's length: the node does not retain it.
    StoryCharacterModel* model(const ValueMap& extra = {}) {
        ValueMap map{{"chara_cd", Value("c01")},
                     {"main_chara_img", Value(frame("00"))},
                     {"changed_face_img", Value(frame("01"))},
                     {"face_blink_img", Value(frame("03"))},
                     {"position_type", Value(1)},
                     {"z_order", Value(1)},
                     {"path_prefix", Value(StorySceneModel::CHARA_PATH_PREFIX)}};
        // An entry in extra replaces the default under the same key, so a test names only what
        // differs from the plain character.
        for (const auto& [key, value] : extra) map[key] = value;
        StoryCharacterModel* m = StoryCharacterModel::createWithValueMap(map);
        m->retain();
        models.push_back(m);
        return m;
    }
    // The scene holds the node after this, so a test that removes it must not use the pointer
    // again without a hold of its own.
    CharacterImage* placed(StoryCharacterModel* m, Vec2 at = Vec2(200, 500),
                           StoryAction::ShaderType filter = StoryAction::SHADER_TYPE_NONE) {
        CharacterImage* image = CharacterImage::createWithModel(m, filter);
        image->setPosition(at);
        scene->addChild(image);
        return image;
    }
    // Frames for that much action time after an action is run (its first step counts none).
    static void runFor(double seconds) { runFrames(int(std::lround(seconds * 60)) + 1); }

    engine::Scene* scene = nullptr;
    std::vector<StoryCharacterModel*> models;
};

} // namespace

TEST_F(CharacterImageTest, TheBodyCarriesTheFaceAndTheBlinkAtItsTopMiddle) {
    CharacterImage* image = placed(model());
    EXPECT_EQ(image->getAnchorPoint(), Vec2::ZERO);
    EXPECT_TRUE(image->isCascadeOpacityEnabled());
    BaseSprite* body = image->getBodySprite();
    ASSERT_EQ(body->getParent(), image);
    EXPECT_TRUE(body->isInSpriteSheet());
    EXPECT_EQ(body->getContentSize(), engine::Size(40, 80));
    EXPECT_TRUE(body->isCascadeOpacityEnabled());
    EXPECT_TRUE(body->isCascadeColorEnabled());
    // The body is 40 x 80, so an overlay hung by its top middle at (20, 80) touches the body's top
    // edge. The blink lies over the face, and order 1 stays free for the previous face. Both start
    // visible but at opacity 0.
    const struct {
        BaseSprite* overlay;
        int z;
    } overlays[] = {{image->getFaceSprite(), 2}, {image->getBlinkSprite(), 3}};
    for (const auto& o : overlays) {
        ASSERT_EQ(o.overlay->getParent(), body);
        EXPECT_EQ(o.overlay->getLocalZOrder(), o.z);
        EXPECT_EQ(o.overlay->getAnchorPoint(), Vec2(0.5f, 1));
        EXPECT_EQ(o.overlay->getPosition(), Vec2(20, 80));
        EXPECT_EQ(o.overlay->getOpacity(), 0);
        EXPECT_TRUE(o.overlay->isVisible());
    }
    EXPECT_EQ(image->getPreviousFaceSprite(), nullptr);

    // Darkened, the overlays darken with the body.
    image->setDark(true);
    EXPECT_EQ(body->getColor(), engine::Color3B(128, 128, 128));
    // The face's own colour is not changed; it takes the body's half brightness, 128 of 255,
    // through the colour cascade.
    EXPECT_EQ(image->getFaceSprite()->getDisplayedColor(), engine::Color3B(128, 128, 128));
    image->setDark(false);
    EXPECT_EQ(image->getFaceSprite()->getDisplayedColor(), engine::Color3B::WHITE);
    EXPECT_EQ(placed(model({{"dark_flg", Value(true)}}))->getBodySprite()->getColor(), engine::Color3B(128, 128, 128));
}

TEST_F(CharacterImageTest, PicturesByFilterAndNamesWithoutAPicture) {
    const struct {
        int filter;
        // The exact type is compared, because a grey or sepia sprite that derives from BaseSprite
        // would also pass as one in a cast. Filter 5 stands for a value with no look of its own
        // and gets the plain picture.
        const std::type_info& look;
    } looks[] = {
        {0, typeid(BaseSprite)}, {1, typeid(GreyScaleSprite)}, {2, typeid(SepiaSprite)}, {5, typeid(BaseSprite)}};
    for (const auto& l : looks) {
        CharacterImage* image = placed(model(), Vec2(200, 500), StoryAction::ShaderType(l.filter));
        for (BaseSprite* sprite : {image->getBodySprite(), image->getFaceSprite(), image->getBlinkSprite()}) {
            EXPECT_EQ(typeid(*sprite), l.look) << l.filter;
            EXPECT_TRUE(sprite->isInSpriteSheet()) << l.filter;
            EXPECT_NE(sprite->getTexture(), nullptr) << l.filter;
        }
        EXPECT_EQ(image->getBodySprite()->getContentSize(), engine::Size(40, 80)) << l.filter;
    }

    Print::Capture logs;
    // An empty name and a name that no sheet has both hide their sprite and leave the body alone.
    // The missing picture's name is logged.
    CharacterImage* image =
        placed(model({{"changed_face_img", Value("")}, {"face_blink_img", Value("c01_face_01_00_99.png")}}));
    EXPECT_FALSE(image->getFaceSprite()->isVisible()) << "no expression named";
    EXPECT_FALSE(image->getBlinkSprite()->isVisible()) << "a picture that is nowhere";
    EXPECT_TRUE(logs.contains("c01_face_01_00_99.png"));
    EXPECT_TRUE(image->getBodySprite()->isVisible());
}

TEST_F(CharacterImageTest, EffectsOnTheClockAndAfterASkip) {
    // The character stands at (200, 500); its body is 40 x 80; the screen 750 x 1334.
    const Vec2 start(200, 500);
    // What a viewer would see of the node at one moment; the body's own state is checked apart
    // from it.
    struct State {
        Vec2 at;
        float scale;
        int opacity;
        bool visible;
    };
    // The columns are the state after setup, the length in seconds, and the states halfway, at the
    // end and after a skip. Off screen means just past the edge by half the body: 750 + 20 = 770,
    // -20, 1334 + 40 = 1374 and -40. Halfway is the mean, as in (770 + 200) / 2 = 485. The zoom of
    // 13 grows to 1.7 and sinks by 80 / 5 = 16, from 500 to 484. Effect 16 ends at the screen's
    // centre, while 17 and 18 mirror each other: 164.0625 + 585.9375 = 750.
    const struct {
        int effect;
        State prepared;
        float duration; // 0: no action
        State halfway, end, skipped;
    } cases[] = {
        {1, {start, 1, 255, true}, 0, {}, {start, 1, 255, true}, {start, 1, 255, true}},
        {2, {start, 1, 255, false}, 0, {}, {start, 1, 255, false}, {start, 1, 255, false}},
        {3, {start, 1, 0, true}, 0.4f, {start, 1, 127, true}, {start, 1, 255, true}, {start, 1, 255, true}},
        {4, {start, 1, 255, true}, 0.4f, {start, 1, 127, true}, {start, 1, 0, true}, {start, 1, 0, true}},
        {5,
         {Vec2(770, 500), 1, 255, true},
         1,
         {Vec2(485, 500), 1, 255, true},
         {start, 1, 255, true},
         {start, 1, 255, true}},
        {6,
         {Vec2(-20, 500), 1, 255, true},
         1,
         {Vec2(90, 500), 1, 255, true},
         {start, 1, 255, true},
         {start, 1, 255, true}},
        {7,
         {Vec2(200, 1374), 1, 255, true},
         1,
         {Vec2(200, 937), 1, 255, true},
         {start, 1, 255, true},
         {start, 1, 255, true}},
        {8,
         {Vec2(200, -40), 1, 255, true},
         1,
         {Vec2(200, 230), 1, 255, true},
         {start, 1, 255, true},
         {start, 1, 255, true}},
        {9,
         {start, 1, 255, true},
         1,
         {Vec2(485, 500), 1, 255, true},
         {Vec2(770, 500), 1, 255, true},
         {Vec2(770, 500), 1, 255, true}},
        {10,
         {start, 1, 255, true},
         1,
         {Vec2(90, 500), 1, 255, true},
         {Vec2(-20, 500), 1, 255, true},
         {Vec2(-20, 500), 1, 255, true}},
        {11,
         {start, 1, 255, true},
         1,
         {Vec2(200, 937), 1, 255, true},
         {Vec2(200, 1374), 1, 255, true},
         {Vec2(200, 1374), 1, 255, true}},
        {12,
         {start, 1, 255, true},
         1,
         {Vec2(200, 230), 1, 255, true},
         {Vec2(200, -40), 1, 255, true},
         {Vec2(200, -40), 1, 255, true}},
        {13,
         {start, 1, 255, true},
         2.5f,
         {Vec2(200, 492), 1.35f, 255, true},
         {Vec2(200, 484), 1.7f, 255, true},
         {Vec2(200, 484), 1.7f, 255, true}},
        {14, {start, 1, 255, true}, 2.5f, {start, 1, 255, true}, {start, 1, 255, true}, {start, 1, 255, true}},
        // The hop's top: a tenth of the body's height.
        {15, {start, 1, 255, true}, 0.4f, {Vec2(200, 508), 1, 255, true}, {start, 1, 255, true}, {start, 1, 255, true}},
        // The moves to a stage position are put back by a skip.
        {16,
         {start, 1, 255, true},
         1,
         {Vec2(287.5f, 583.5f), 1, 255, true},
         {Vec2(375, 667), 1, 255, true},
         {start, 1, 255, true}},
        {17,
         {start, 1, 255, true},
         1,
         {Vec2(182.03125f, 583.5f), 1, 255, true},
         {Vec2(164.0625f, 667), 1, 255, true},
         {start, 1, 255, true}},
        {18,
         {start, 1, 255, true},
         1,
         {Vec2(392.96875f, 583.5f), 1, 255, true},
         {Vec2(585.9375f, 667), 1, 255, true},
         {start, 1, 255, true}},
        {19, {start, 1, 255, true}, 0, {}, {start, 1, 255, true}, {start, 1, 255, true}},
        {0, {start, 1, 255, true}, 0, {}, {start, 1, 255, true}, {start, 1, 255, true}},
    };
    // An opacity may be off by one because half of 255 is no whole number; positions and scales
    // get only a rounding margin.
    auto expectState = [](CharacterImage* image, const State& s, const char* when) {
        EXPECT_NEAR(image->getPositionX(), s.at.x, 1e-2) << when;
        EXPECT_NEAR(image->getPositionY(), s.at.y, 1e-2) << when;
        EXPECT_NEAR(image->getScale(), s.scale, 1e-4) << when;
        EXPECT_NEAR(image->getOpacity(), s.opacity, 1) << when;
        EXPECT_EQ(image->isVisible(), s.visible) << when;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.effect);
        // The model reads an effect below 1 as 1; 19 is out of range.
        Print::Capture logs;
        StoryCharacterModel* m = model({{"chara_effect", Value(c.effect)}});
        CharacterImage* image = placed(m, start);
        image->setupAnimationEffect();
        // Only 19 is reported. The 0 is read as 1 without a message.
        EXPECT_EQ(logs.contains("キャラクターモデルのエフェクトタイプの値が不正です。: 19"), c.effect == 19);
        expectState(image, c.prepared, "prepared");
        // Effects without a length have nothing to run, so no action is made for them and the node
        // is in its final state after setup.
        EXPECT_EQ(image->getEffect() != nullptr, c.duration > 0);
        image->runEffect();
        if (c.duration > 0) {
            runFor(c.duration / 2);
            expectState(image, c.halfway, "halfway");
            // Only the two fades swap the body for one flat picture while they run; the others
            // move or scale the node with the body in place.
            const bool fade = c.effect == 3 || c.effect == 4;
            EXPECT_EQ(image->getChildByTag(CharacterImage::TAG_SNAPSHOT) != nullptr, fade);
            EXPECT_EQ(image->getBodySprite()->getParent() == nullptr, fade);
            // No extra frame here, since the action took its first step in the half before. A fade
            // of 0.4 s runs 13 frames and then 12.
            runFrames(int(std::lround(c.duration / 2 * 60)));
        } else {
            runFrames(2);
        }
        expectState(image, c.end, "at the end");
        EXPECT_EQ(image->getEffect(), nullptr) << "released once run";
        EXPECT_EQ(image->getBodySprite()->getParent(), image);
        EXPECT_EQ(image->getChildByTag(CharacterImage::TAG_SNAPSHOT), nullptr);
        // The skip is tried on a fresh node, so nothing of the finished run can help it.
        image->removeFromParent();

        // The same scene skipped a tenth of a second in.
        image = placed(m, start);
        image->setupAnimationEffect();
        image->runEffect();
        runFor(0.1);
        // At 0.1 s each effect with a length is still running, so the skip has to finish the work
        // itself: stop the actions, set the final values, bring the body back and drop the
        // snapshot.
        image->skipAllEffect();
        expectState(image, c.skipped, "skipped");
        EXPECT_EQ(image->getNumberOfRunningActions(), 0u);
        EXPECT_EQ(image->getEffect(), nullptr);
        EXPECT_EQ(image->getBodySprite()->getParent(), image) << "the body is back";
        EXPECT_EQ(image->getChildByTag(CharacterImage::TAG_SNAPSHOT), nullptr) << "no snapshot left";
        image->removeFromParent();
    }
}

TEST_F(CharacterImageTest, ZoomedOutOfTheZoomPosition) {
    // The zoom flag starts the node enlarged, which gives effect 14 something to undo. In the
    // table above, without the flag, the same effect changes nothing.
    CharacterImage* image = placed(model({{"chara_effect", Value(14)}, {"zoom_flg", Value(true)}}), Vec2(200, 500));
    image->setupAnimationEffect();
    // 1.7 times larger, a fifth of the body's height lower.
    EXPECT_FLOAT_EQ(image->getScale(), 1.7f);
    // 500 - 80 / 5 = 484.
    EXPECT_EQ(image->getPosition(), Vec2(200, 484));
    image->runEffect();
    // Half of the 2.5 s: the scale is (1.7 + 1) / 2 = 1.35 and the height (484 + 500) / 2 = 492.
    runFor(1.25);
    EXPECT_NEAR(image->getScale(), 1.35f, 1e-4);
    EXPECT_NEAR(image->getPositionY(), 492, 1e-3);
    runFrames(75);
    EXPECT_FLOAT_EQ(image->getScale(), 1);
    EXPECT_EQ(image->getPosition(), Vec2(200, 500));
    EXPECT_EQ(image->getEffect(), nullptr);
}

TEST_F(CharacterImageTest, ADelayHoldsTheEffectUnlessItIsSkipped) {
    // A delay of 1.5 s is 90 frames, after which the entrance from the right takes its usual
    // second.
    StoryCharacterModel* m = model({{"chara_effect", Value(5)}, {"position_delay", Value(1.5)}});
    CharacterImage* image = placed(m, Vec2(200, 500));
    image->setupAnimationEffect();
    image->runEffect();
    // Runs just the one frame that counts no time, so the frames below measure the delay exactly:
    // 88 / 60 is 1.47 s, and two more make 90.
    runFor(0);
    EXPECT_TRUE(image->getIsInDelay());
    runFrames(88);
    EXPECT_TRUE(image->getIsInDelay()) << "1.47 s";
    // Setup has already moved the node out, so the character is not seen standing in place before
    // its entrance.
    EXPECT_EQ(image->getPosition(), Vec2(770, 500)) << "waiting off screen";
    runFrames(2);
    EXPECT_FALSE(image->getIsInDelay()) << "1.5 s";
    runFrames(60);
    EXPECT_EQ(image->getPosition(), Vec2(200, 500));
    EXPECT_EQ(image->getEffect(), nullptr);
    image->removeFromParent();

    // Skipped half a second in, the entrance starts at once.
    image = placed(m, Vec2(200, 500));
    image->setupAnimationEffect();
    image->runEffect();
    runFor(0.5);
    ASSERT_TRUE(image->getIsInDelay());
    image->skipEffectDelay();
    EXPECT_FALSE(image->getIsInDelay());
    // The entrance begins anew at the skip, so its first frame counts no time again. Half a second
    // later it is halfway, at (770 + 200) / 2 = 485.
    runFor(0.5);
    EXPECT_NEAR(image->getPositionX(), 485, 1e-2);
    runFrames(30);
    EXPECT_EQ(image->getPosition(), Vec2(200, 500));
    EXPECT_EQ(image->getNumberOfRunningActions(), 0u);
    // Outside a delay it does nothing.
    image->skipEffectDelay();
    // The entrance is over, so a call now must not start it again.
    EXPECT_EQ(image->getNumberOfRunningActions(), 0u);
}

TEST_F(CharacterImageTest, GlassesAndMasksShowAtOnceOnlyOnTheFirstScene) {
    // An ordinary face fades in on the first scene. Glasses and a mask belong to the character's
    // look, so a fade would show the character without them for a moment.
    const struct {
        const char* face;
        bool atOnce;
    } cases[] = {{"01", false}, {"gla", true}, {"msk", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.face);
        CharacterImage* image = placed(model({{"changed_face_img", Value(frame(c.face))}}));
        EXPECT_EQ(image->isMeganeFace(), std::string(c.face) == "gla");
        EXPECT_EQ(image->isMaskFace(), std::string(c.face) == "msk");
        image->setupAnimationEffect();
        image->runEffect();
        // Read before a frame has run, so the 255 comes from the calls themselves and not from a
        // fade.
        EXPECT_EQ(image->getFaceSprite()->getOpacity(), c.atOnce ? 255 : 0);
        // The cross-fade is started by a call run with the effect: one frame later.
        runFor(0.2);
        // The cross-fade takes 0.4 s, or 24 frames. The extra frame covers its later start, so
        // this is its middle, 127 of 255, and the 12 frames below bring it to the end.
        runFrames(1);
        EXPECT_NEAR(image->getFaceSprite()->getOpacity(), c.atOnce ? 255 : 127, 1);
        runFrames(12);
        EXPECT_EQ(image->getFaceSprite()->getOpacity(), 255);
        image->removeFromParent();
    }

    // The next scene puts on glasses: the update cross-fades them over the old face.
    CharacterImage* image = placed(model());
    image->setupAnimationEffect();
    image->runEffect();
    // Longer than the 0.4 s cross-fade, so the first face is whole before the scene changes.
    runFor(0.5);
    BaseSprite* before = image->getFaceSprite();
    // The node lets this face go at the update after next, and its parent is read after that.
    before->retain();
    image->updateStateWithModel(model({{"changed_face_img", Value(frame("gla"))}}));
    ASSERT_EQ(image->getPreviousFaceSprite(), before);
    EXPECT_EQ(before->getLocalZOrder(), 1);
    // The new face lies above the old one, which has moved down from 2 to 1.
    EXPECT_EQ(image->getFaceSprite()->getLocalZOrder(), 2);
    image->setupAnimationEffect();
    image->runEffect();
    // Showing glasses at once holds for the first scene only; here they start at 0 like any face.
    EXPECT_EQ(image->getFaceSprite()->getOpacity(), 0);
    runFor(0.2);
    runFrames(1);
    EXPECT_NEAR(image->getFaceSprite()->getOpacity(), 127, 1);
    // The old face stays whole underneath until the new one covers it. If both faded, the bare
    // body would show through in the middle.
    EXPECT_EQ(before->getOpacity(), 255);
    EXPECT_TRUE(before->isVisible());
    EXPECT_FALSE(image->isBlinking()) << "no blink while the face changes";
    runFrames(12);
    EXPECT_EQ(image->getFaceSprite()->getOpacity(), 255);
    EXPECT_FALSE(before->isVisible());
    // Blinking comes back by itself when the cross-fade ends.
    EXPECT_TRUE(image->isBlinking());

    // A scene without an expression fades the last one out; a skip ends it at once.
    BaseSprite* glasses = image->getFaceSprite();
    // The empty name still makes a new face step, so the glasses become the previous face and the
    // one before them leaves the body.
    image->updateStateWithModel(model({{"changed_face_img", Value("")}}));
    EXPECT_EQ(image->getPreviousFaceSprite(), glasses);
    EXPECT_EQ(before->getParent(), nullptr) << "the face before last is gone";
    before->release();
    image->setupAnimationEffect();
    image->runEffect();
    runFor(0.2);
    // No extra frame is needed here: the fade out of the last face begins with the effect.
    EXPECT_NEAR(glasses->getOpacity(), 127, 1);
    image->skipAllEffect();
    EXPECT_FALSE(glasses->isVisible());
    EXPECT_EQ(glasses->getNumberOfRunningActions(), 0u);

    // A skip in the middle of a cross-fade shows the new face whole.
    image->updateStateWithModel(model({{"changed_face_img", Value(frame("02"))}}));
    image->setupAnimationEffect();
    image->runEffect();
    runFor(0.1);
    image->skipAllEffect();
    EXPECT_EQ(image->getFaceSprite()->getOpacity(), 255);
    EXPECT_FALSE(image->getPreviousFaceSprite()->isVisible());
}

TEST_F(CharacterImageTest, AFadeDrawsTheCharacterIntoOnePicture) {
    // The second row shows that the darkening is drawn into the picture: 255 becomes 128 in the
    // body's red and in the face's green.
    const struct {
        bool dark;
        engine::Color4B body, face;
    } cases[] = {
        {false, rgba(RED), rgba(GREEN)},
        {true, engine::Color4B(128, 0, 0, 255), engine::Color4B(0, 128, 0, 255)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dark);
        CharacterImage* image = placed(model({{"chara_effect", Value(3)}, {"dark_flg", Value(c.dark)}}));
        image->setupAnimationEffect();
        image->runEffect();
        runFor(0.1);
        auto* snapshot = dynamic_cast<BaseSprite*>(image->getChildByTag(CharacterImage::TAG_SNAPSHOT));
        ASSERT_NE(snapshot, nullptr);
        // The picture's rows are stored from the bottom up, so the sprite is turned over to stand
        // upright.
        EXPECT_TRUE(snapshot->isFlippedY());
        EXPECT_EQ(snapshot->getContentSize(), engine::Size(40, 80));
        EXPECT_EQ(snapshot->getPosition(), image->getBodySprite()->getPosition());
        // Stored bottom row first: the face is in the top 20 rows, 10 to 29 across.
        engine::Texture2D* picture = snapshot->getTexture();
        // The 20 wide face is centred on the 40 wide body, so it covers 40 / 2 - 10 = 10 to 29
        // across and rows 60 to 79. The points at (9, 79) and (20, 59) lie just outside it and
        // must show the body.
        EXPECT_EQ(picture->getPixel(20, 79), c.face);
        EXPECT_EQ(picture->getPixel(10, 60), c.face);
        EXPECT_EQ(picture->getPixel(9, 79), c.body);
        EXPECT_EQ(picture->getPixel(20, 59), c.body);
        EXPECT_EQ(picture->getPixel(0, 0), c.body);
        // The blink stays closed in the picture.
        EXPECT_EQ(image->getBlinkSprite()->getOpacity(), 0);
        // Its body's state is put back while it waits outside the node.
        EXPECT_EQ(image->getBodySprite()->getAnchorPoint(), Vec2(0.5f, 0.5f));
        // It fades with the node.
        EXPECT_NEAR(snapshot->getDisplayedOpacity(), image->getOpacity(), 1);
        // About 18 of the fade's 24 frames are left, so 30 go past its end and the body is put
        // back.
        runFrames(30);
        EXPECT_EQ(image->getChildByTag(CharacterImage::TAG_SNAPSHOT), nullptr);
        EXPECT_EQ(image->getBodySprite()->getParent(), image);
        image->removeFromParent();
    }
    // A node removed in the middle of a fade lets its body go (the leak check sees it).
    CharacterImage* image = placed(model({{"chara_effect", Value(4)}}));
    image->setupAnimationEffect();
    image->runEffect();
    runFor(0.1);
    // Outside the tree only the node's own hold keeps the body alive, so the node has to release
    // it when it goes.
    ASSERT_EQ(image->getBodySprite()->getParent(), nullptr);
    image->removeFromParent();
    runFrames(1);
}

TEST_F(CharacterImageTest, BlinksFourTimesInEachCycleOfThePattern) {
    // Two seeds give different starting points in the pattern, and the set of blinks must be the
    // same from either.
    for (long seed : {3L, 11L}) {
        SCOPED_TRACE(seed);
        CharacterImage* image = placed(model());
        // The start is drawn at random from 0 to 31. The test draws the same number first and then
        // seeds again, so that startBlink gets it too.
        srand48(seed);
        const int first = int(lrand48() % 32);
        srand48(seed);
        image->startBlink();
        ASSERT_TRUE(image->isBlinking());
        EXPECT_EQ(image->getBlinkIndex(), first);

        // One whole cycle: 32 steps of 0.5 s.
        BaseSprite* blink = image->getBlinkSprite();
        // A multiset, so a second blink at the same index would be seen and not merged.
        std::multiset<int> blinkedAt;
        int steps = 0, index = first;
        while (steps < 32) {
            // Looked at before and after each frame, because only the change from no action to an
            // action marks a blink's start. Counting each frame with an action would count one
            // blink many times.
            const bool running = blink->getActionByTag(CharacterImage::TAG_BLINK);
            runFrames(1);
            if (image->getBlinkIndex() != index) ++steps, index = image->getBlinkIndex();
            if (!running && blink->getActionByTag(CharacterImage::TAG_BLINK)) blinkedAt.insert(image->getBlinkIndex());
        }
        // The gaps are 8, 6, 8 and, round the end from 27 to 5, 10 steps: 32 together. With steps
        // of 0.5 s the blinks come 4, 3, 4 and 5 s apart.
        EXPECT_EQ(blinkedAt, (std::multiset<int>{5, 13, 19, 27}));
        image->removeFromParent();
    }

    // A blink closes and opens the eyes in half a second.
    CharacterImage* image = placed(model());
    image->startBlink();
    BaseSprite* blink = image->getBlinkSprite();
    // One cycle lasts 32 x 0.5 = 16 s, so a blink must come within it wherever the random start
    // falls.
    ASSERT_TRUE(engine::test::runUntil([&] { return blink->getActionByTag(CharacterImage::TAG_BLINK); }, 16));
    EXPECT_EQ(blink->getOpacity(), 0);
    // The first of these frames counts no time, and the other 15 are 0.25 s, the middle of the
    // blink, when the closed eyes are fully shown.
    runFrames(16); // run in the frame's update: it first steps in the next
    EXPECT_NEAR(blink->getOpacity(), 255, 1);
    runFrames(15);
    EXPECT_EQ(blink->getOpacity(), 0);

    // A stop closes the blink picture and the steps.
    image->stopBlink();
    EXPECT_FALSE(image->isBlinking());
    const int index = image->getBlinkIndex();
    // Two seconds would be four steps, so an index that has not moved means the stepping has
    // ended.
    runFrames(120);
    EXPECT_EQ(image->getBlinkIndex(), index);
}

TEST_F(CharacterImageTest, WithoutABlinkPictureItNeverBlinks) {
    CharacterImage* image = placed(model({{"face_blink_img", Value("")}}));
    EXPECT_FALSE(image->getBlinkSprite()->isVisible());
    image->setupAnimationEffect();
    image->runEffect();
    EXPECT_FALSE(image->isBlinking());
    // 17 s is longer than the 16 s cycle, so a blink would have come at some point of it.
    runFrames(60 * 17);
    EXPECT_FALSE(image->isBlinking());
    EXPECT_EQ(image->getBlinkSprite()->getNumberOfRunningActions(), 0u);
}

TEST_F(CharacterImageTest, HiddenByItsEntranceItStaysHiddenWhenUpdated) {
    CharacterImage* image = placed(model({{"chara_effect", Value(2)}}));
    image->setupAnimationEffect();
    image->runEffect();
    runFrames(30);
    // A plain entrance, a move, a fade in and a zoom each follow the hiding one. None of them may
    // bring the character back, though on a node of its own each shows it.
    for (int effect : {1, 5, 3, 14}) {
        // The effect before is ended first, so that the update starts from a node with no action
        // running.
        image->skipAllEffect();
        image->updateStateWithModel(model({{"chara_effect", Value(effect)}}));
        image->setupAnimationEffect();
        image->runEffect();
        // 90 frames are 1.5 s, longer than the one-second move and the 0.4 s fade.
        runFrames(90);
        EXPECT_FALSE(image->isVisible()) << effect;
    }
}

TEST_F(CharacterImageTest, TheSameCharacterIsItsCodeBodyAndPosition) {
    CharacterImage* image = placed(model());
    // Each row changes the default record in one respect, except the first, which changes the
    // expression and the effect together because neither counts. A match means the node can be
    // kept and updated for the next scene.
    const struct {
        const char* name;
        ValueMap changes;
        bool same;
    } cases[] = {
        {"another expression and effect", {{"changed_face_img", Value(frame("02"))}, {"chara_effect", Value(9)}}, true},
        {"another code", {{"chara_cd", Value("c02")}}, false},
        {"another body", {{"main_chara_img", Value(frame("01"))}}, false},
        {"another position", {{"position_type", Value(2)}}, false},
    };
    for (const auto& c : cases) EXPECT_EQ(image->isEqualCharacterByModel(model(c.changes)), c.same) << c.name;
    // No record matches no character; the call has to answer false and not read through the null.
    EXPECT_FALSE(image->isEqualCharacterByModel(nullptr));
}
