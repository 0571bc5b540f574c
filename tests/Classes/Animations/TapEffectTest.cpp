/*
 * Steps a tap animation frame by frame at 60 frames a second and checks what is shown, its angle
 * and when it leaves its layer. The fixture supplies the atlas files and a layer in a running
 * scene; tap() creates an effect and hands it to the layer, which owns it from then on. An effect
 * removes itself when its animation ends, so a test that looks at one later must retain it. The
 * remaining tests cover the per-type texture table and a missing frame list.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "Animations/TapEffect.h"
#include "EngineTest.h"
#include "PackFixtures.h"
#include "engine/Director.h"
#include "engine/Layer.h"
#include "engine/Scene.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"

using engine::test::runFrames;

namespace {

// The sample pack's tap atlas where the "common" download leaves it, and a layer in a running
// scene to tap on.
class TapEffectTest : public bnetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        bnetest::writeArchiveFiles(_writable, "common", "common/tap/");
        auto* scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene);
        layer = engine::Layer::create();
        scene->addChild(layer);
    }
    // Passes on the null from a failed create without touching the layer. The pointer returned is
    // good only until the effect ends, unless the test retains it.
    TapEffect* tap(TapEffect::TapEffectType type = TapEffect::COMMON) {
        TapEffect* effect = TapEffect::create(type);
        if (effect) layer->addChild(effect);
        return effect;
    }
    // Pads to two digits, so 1 becomes "tap_ef_01.png". The fixture only writes the atlas files,
    // so call this once an effect has been created.
    static engine::SpriteFrame* frame(int number) {
        char name[32];
        std::snprintf(name, sizeof name, "tap_ef_%02d.png", number);
        return engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    }
    engine::Layer* layer = nullptr;
};

} // namespace

TEST_F(TapEffectTest, PlaysTheFourteenFramesAndIsGoneAfterPoint28Seconds) {
    TapEffect* effect = tap();
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->getParent(), layer);
    EXPECT_TRUE(effect->isFrameDisplayed(frame(1)));
    EXPECT_EQ(effect->getContentSize(), engine::Size(64, 64));
    // The first frame of an action counts no time; then a frame of the atlas every 0.02 s.
    runFrames(1);
    EXPECT_TRUE(effect->isFrameDisplayed(frame(1)));
    // Nine counted steps of 1/60 s make 0.15 s; divided by 0.02 that is 7.5, so seven frames are
    // over and the eighth is showing.
    runFrames(9); // 0.15 s: the eighth frame
    EXPECT_TRUE(effect->isFrameDisplayed(frame(8)));
    runFrames(7); // 0.2667 s: the last frame, still there
    EXPECT_TRUE(effect->isFrameDisplayed(frame(14)));
    ASSERT_EQ(layer->getChildrenCount(), 1u);
    runFrames(1); // 0.2833 s: removed by its parent
    EXPECT_EQ(layer->getChildrenCount(), 0u);
    // Runs on after the removal, to show that nothing still reaches for the effect that has gone.
    runFrames(5);
}

TEST_F(TapEffectTest, TwoTapsOverlapWithTheirOwnAnglesAndEnds) {
    // Seeding twice replays the same sequence: the test draws both angles in advance, then the
    // effects draw them again. This holds only while each create takes one number and nothing else
    // calls rand in between.
    std::srand(33);
    int first = std::rand() % 360, second = std::rand() % 360;
    std::srand(33);
    TapEffect* a = tap();
    runFrames(5);
    TapEffect* b = tap();
    EXPECT_EQ(a->getRotation(), float(first));
    EXPECT_EQ(b->getRotation(), float(second));
    // The first effect has now had 18 frames, one uncounted, so 17/60 = 0.283 s and it is over.
    // The second has had 13 and needs the five that follow.
    runFrames(13);
    ASSERT_EQ(layer->getChildrenCount(), 1u);
    EXPECT_EQ(layer->getChildren()[0], b);
    runFrames(5);
    EXPECT_EQ(layer->getChildrenCount(), 0u);
}

TEST_F(TapEffectTest, AnglesAreWholeDegreesBelow360) {
    for (int i = 0; i < 200; ++i) {
        TapEffect* effect = TapEffect::create(TapEffect::COMMON);
        ASSERT_NE(effect, nullptr);
        float angle = effect->getRotation();
        EXPECT_EQ(angle, std::floor(angle));
        EXPECT_GE(angle, 0);
        EXPECT_LT(angle, 360);
    }
}

TEST_F(TapEffectTest, OneTextureTableEntryPerTypeOverTheCachedAtlas) {
    // Null at first, because the entry for a type is made by creating an effect of that type.
    EXPECT_EQ(TapEffect::textureForType(TapEffect::COMMON), nullptr);
    tap(TapEffect::COMMON);
    tap(TapEffect::COMMON);
    engine::Texture2D* atlas =
        engine::Director::getInstance()->getTextureCache()->getTextureForKey(TapEffect::ATLAS_IMAGE);
    ASSERT_NE(atlas, nullptr);
    EXPECT_EQ(TapEffect::textureForType(TapEffect::COMMON), atlas);
    EXPECT_EQ(TapEffect::textureForType(TapEffect::LOADING_CHARACTER), nullptr);
    // The loading layer's type reuses the cached atlas under its own entry.
    TapEffect* loading = tap(TapEffect::LOADING_CHARACTER);
    ASSERT_NE(loading, nullptr);
    EXPECT_EQ(TapEffect::textureForType(TapEffect::LOADING_CHARACTER), atlas);
    EXPECT_EQ(loading->getTexture(), atlas);
}

TEST_F(TapEffectTest, AnEffectWhoseLayerGoesFirstGoesWithIt) {
    TapEffect* effect = tap();
    // Keeps the effect readable after its layer, and with it the layer's reference, has gone.
    effect->retain();
    runFrames(5);
    layer->removeFromParent();
    runFrames(30);
    // Its actions ended with the layer: it never removed itself.
    EXPECT_EQ(effect->getNumberOfRunningActions(), 0u);
    effect->release();
}

TEST_F(TapEffectTest, NoFrameListNoEffect) {
    // Deleted before the first create of this test, so the frames cannot come from an earlier
    // load.
    std::remove((_writable + TapEffect::ATLAS_PLIST).c_str());
    EXPECT_EQ(TapEffect::create(TapEffect::COMMON), nullptr);
    EXPECT_EQ(layer->getChildrenCount(), 0u);
}
