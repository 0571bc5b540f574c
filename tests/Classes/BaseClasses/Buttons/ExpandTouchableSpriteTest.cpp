/*
 * Checks a sprite button that shrinks while pressed and bounces past its resting size when
 * released. The fixture puts a 100 x 100 picture into a running scene, and the tests inject
 * touches and step frames to read scale, colour, anchor and position at chosen moments. A running
 * action on the sprite makes it refuse touches, so the tests wait out the bounce before they tap
 * again. Other tests cover the sound of each release, the layout values that replace the timing,
 * and the ways to create the sprite.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BaseClasses/Buttons/ExpandTouchableSprite.h"
#include "BaseClasses/EventControl.h"
#include "EngineTest.h"
#include "SoundFixtures.h"
#include "UiFixtures.h"
#include "UtilClasses/SoundManager.h"
#include "engine/ActionInterval.h"
#include "engine/AudioEngine.h"
#include "engine/Director.h"
#include "engine/InputInjector.h"
#include "engine/Scene.h"
#include "engine/Texture2D.h"
#include "engine/TextureCache.h"

using engine::InputInjector;
using engine::Vec2;
using engine::test::runFrames;

namespace {

class ExpandTouchableSpriteTest : public bnetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        bnetest::writePackSounds(_package);
        bnetest::writePicture(_package, "avatar.png", 100, 100);
        scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene);
        SoundManager::getInstance()->setMasterEffectVolume(1);
    }
    // 100 x 100 at (375, 600), anchor (0, 0): it covers (375, 600) to (475, 700).
    ExpandTouchableSprite* addSprite(SEButtonTypeManager::SEButtonType kind = SEButtonTypeManager::OK) {
        // The test pictures are square and the anchor is a corner, so the move to a middle anchor
        // during a press shows up in the position.
        ExpandTouchableSprite* sprite = ExpandTouchableSprite::create("avatar.png", true, "", 0, kind);
        sprite->setAnchorPoint(Vec2(0, 0));
        sprite->setPosition(375, 600);
        scene->addChild(sprite);
        sprite->setTouchEndCallback([this](engine::Ref*) { ++ends; });
        return sprite;
    }
    // Lists the effects the engine currently holds, not just new ones, so a test that checks a
    // second sound calls stopAllEffects first. Each path is cut to start at common/sound/; a path
    // without that part would make substr throw.
    std::vector<std::string> sounds() {
        std::vector<std::string> paths;
        for (const auto& effect : engine::AudioEngine::getInstance()->getEffectStates()) {
            paths.push_back(effect.path.substr(effect.path.find("common/sound/")));
        }
        return paths;
    }

    engine::Scene* scene = nullptr;
    int ends = 0;
};

} // namespace

TEST_F(ExpandTouchableSpriteTest, ATapShrinksThenBouncesPastItsSizeAndBack) {
    ExpandTouchableSprite* sprite = addSprite();
    EXPECT_FLOAT_EQ(sprite->getExpandDuration(), 0.05f);
    EXPECT_FLOAT_EQ(sprite->getExpandScale(), 1.08f);
    EXPECT_FLOAT_EQ(sprite->getShrinkDuration(), 0.1f);

    // The press multiplies the resting scale by 0.92 and the point lies well inside the sprite.
    InputInjector::touchBegan(0, {400, 620});
    EXPECT_FLOAT_EQ(sprite->getScaleX(), 0.92f);
    EXPECT_EQ(sprite->getColor(), engine::Color3B::GRAY);
    // Re-anchored at its middle without moving.
    EXPECT_EQ(sprite->getAnchorPoint(), Vec2::ANCHOR_MIDDLE);
    // Half of 100 x 100 is added to (375, 600), which makes up for the new anchor. Without this
    // shift the sprite would jump towards its lower left.
    EXPECT_EQ(sprite->getPosition(), Vec2(425, 650));

    InputInjector::touchEnded(0, {400, 620});
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(sounds(), std::vector<std::string>{SEButtonTypeManager::PLUS_SOUND});
    // 0 s: back at its size and white at once.
    EXPECT_FLOAT_EQ(sprite->getScaleX(), 1.0f);
    EXPECT_EQ(sprite->getColor(), engine::Color3B::WHITE);
    runFrames(1); // the bounce's first step counts no time
    // Three frames make the 0.05 s of the expand step, so one frame is 1/60 s.
    runFrames(3);
    // 0.05 s: the peak.
    EXPECT_NEAR(sprite->getScaleX(), 1.08f, 1e-4);
    EXPECT_NEAR(sprite->getScaleY(), 1.08f, 1e-4);
    // Another 0.05 s is half of the 0.1 s shrink step: halfway from 1.08 to 1.0 is 1.04.
    runFrames(3);
    EXPECT_NEAR(sprite->getScaleX(), 1.04f, 1e-4);
    runFrames(3);
    // 0.15 s: settled, and where it was.
    EXPECT_NEAR(sprite->getScaleX(), 1.0f, 1e-4);
    EXPECT_EQ(sprite->getAnchorPoint(), Vec2(0, 0));
    EXPECT_EQ(sprite->getPosition(), Vec2(375, 600));
    // A leftover action would make the sprite refuse later touches, so the bounce has to end
    // completely.
    EXPECT_EQ(sprite->getNumberOfRunningActions(), 0u);
}

TEST_F(ExpandTouchableSpriteTest, TouchesDuringTheBounceOrAnyActionFallThrough) {
    ExpandTouchableSprite* sprite = addSprite();
    InputInjector::tap({400, 620});
    // The first frame counts no time, so about 0.033 s of the 0.15 s bounce have passed and the
    // second tap meets a running action.
    runFrames(3);
    InputInjector::tap({400, 620});
    EXPECT_EQ(ends, 1);
    // A refused touch must not hold the shared flag, or other buttons would stay blocked.
    EXPECT_FALSE(EventControl::isTouching);
    runFrames(12); // 0.2 s after the release
    InputInjector::tap({400, 620});
    EXPECT_EQ(ends, 2);

    // The bounce of the last tap needs about 10 frames. After 15 it is over, so the fade alone
    // causes the next refusal.
    runFrames(15);
    sprite->runAction(engine::FadeTo::create(1.0f, 100));
    runFrames(30);
    InputInjector::tap({400, 620});
    EXPECT_EQ(ends, 2);
    // With the 30 frames before, 70 have run, which is past the 60 frames of the one second fade.
    runFrames(40);
    InputInjector::tap({400, 620});
    EXPECT_EQ(ends, 3);
}

TEST_F(ExpandTouchableSpriteTest, BothAxesSettleAtTheRestingValueOfX) {
    ExpandTouchableSprite* sprite = addSprite();
    sprite->setScale(2, 1);
    InputInjector::touchBegan(0, {400, 620});
    // Each axis is multiplied by 0.92 on its own: 2 gives 1.84 and 1 gives 0.92. The proportions
    // therefore hold during the press, before the bounce sets one value for both.
    EXPECT_FLOAT_EQ(sprite->getScaleX(), 1.84f);
    EXPECT_FLOAT_EQ(sprite->getScaleY(), 0.92f);
    InputInjector::touchEnded(0, {400, 620});
    runFrames(20);
    EXPECT_FLOAT_EQ(sprite->getScaleX(), 2);
    EXPECT_FLOAT_EQ(sprite->getScaleY(), 2);
}

TEST_F(ExpandTouchableSpriteTest, AnOutsideEndBouncesWithTheSoundOfTheKind) {
    ExpandTouchableSprite* sprite = addSprite(SEButtonTypeManager::Cancel);
    int cancels = 0;
    sprite->setTouchCancelCallback([&](engine::Ref*) { ++cancels; });
    InputInjector::touchBegan(0, {400, 620});
    // The point (100, 100) lies off the sprite, so the release reports cancel and not end.
    InputInjector::touchEnded(0, {100, 100});
    EXPECT_EQ(ends, 0);
    EXPECT_EQ(cancels, 1);
    EXPECT_EQ(sounds(), std::vector<std::string>{SEButtonTypeManager::MINUS_SOUND});
    // The one action is the bounce, which also runs after a release outside.
    EXPECT_EQ(sprite->getNumberOfRunningActions(), 1u);
    // Silent is no kind of this class: the plus sound.
    engine::AudioEngine::getInstance()->stopAllEffects();
    // 20 frames outlast the bounce of the first release; a tap during it would be refused and play
    // nothing.
    runFrames(20);
    sprite->setSEButtonType(SEButtonTypeManager::Silent);
    InputInjector::tap({400, 620});
    EXPECT_EQ(sounds(), std::vector<std::string>{SEButtonTypeManager::PLUS_SOUND});
}

TEST_F(ExpandTouchableSpriteTest, TheLayoutMapReplacesTheThreeValues) {
    ExpandTouchableSprite* sprite = addSprite();
    engine::ValueMap layout;
    layout["key2"] = 1.2;
    sprite->updateLayoutInfo(layout);
    // Keys missing from the map become 0. They do not keep the earlier 0.05 and 0.1, so a layout
    // has to carry all three keys to set all three values.
    EXPECT_FLOAT_EQ(sprite->getExpandDuration(), 0);
    EXPECT_FLOAT_EQ(sprite->getExpandScale(), 1.2f);
    EXPECT_FLOAT_EQ(sprite->getShrinkDuration(), 0);
    InputInjector::tap({400, 620});
    // With both durations at 0 the whole bounce is over within two frames, whatever the peak
    // scale.
    runFrames(2);
    EXPECT_FLOAT_EQ(sprite->getScaleX(), 1.0f);
    EXPECT_EQ(sprite->getNumberOfRunningActions(), 0u);

    // A number written as a string is converted, so "0.2" works as well as a float.
    layout["key1"] = "0.2";
    layout["key3"] = 0.3f;
    sprite->updateLayoutInfo(layout);
    EXPECT_FLOAT_EQ(sprite->getExpandDuration(), 0.2f);
    EXPECT_FLOAT_EQ(sprite->getShrinkDuration(), 0.3f);
}

TEST_F(ExpandTouchableSpriteTest, MadeFromATextureOrAMissingPicture) {
    bnetest::writePicture(_package, "tex.png", 30, 20);
    engine::Texture2D* texture = engine::Director::getInstance()->getTextureCache()->addImage("tex.png");
    ASSERT_NE(texture, nullptr);
    ExpandTouchableSprite* sprite = ExpandTouchableSprite::createWithTexture(texture, SEButtonTypeManager::Cancel);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getContentSize(), engine::Size(30, 20));
    EXPECT_EQ(sprite->getSEButtonType(), SEButtonTypeManager::Cancel);
    // The bounce defaults do not depend on how the sprite was created: this one comes from a
    // texture, and the next from a URL gets its 0.1 s shrink as well.
    EXPECT_FLOAT_EQ(sprite->getExpandScale(), 1.08f);
    EXPECT_EQ(sprite->getNormalImagePath(), "");
    // From a URL: the spinner of the requested size until the picture arrives.
    ExpandTouchableSprite* fromUrl = ExpandTouchableSprite::createWithUrl(
        "http://127.0.0.1:9/a.png", engine::Size(64, 48), false, SEButtonTypeManager::Tab);
    ASSERT_NE(fromUrl, nullptr);
    EXPECT_EQ(fromUrl->getImageUrl(), "http://127.0.0.1:9/a.png");
    EXPECT_EQ(fromUrl->getSEButtonType(), SEButtonTypeManager::Tab);
    EXPECT_FLOAT_EQ(fromUrl->getShrinkDuration(), 0.1f);
    // A picture that cannot be loaded still makes an (empty) sprite.
    ExpandTouchableSprite* empty = ExpandTouchableSprite::create("none.png", true, "", 0, SEButtonTypeManager::OK);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->getContentSize(), engine::Size(0, 0));
}
