// The card draw's voice fetch through the Java voice wrapper, which ends on a Java thread: the
// animation starts on the main thread once it has ended, and a screen replaced meanwhile hears
// nothing of it.

#include <gtest/gtest.h>

#include "EffectFixtures.h"
#include "GameServerTest.h"
#include "JvmTest.h"
#include "Layers/LayerGacha.h"
#include "Layers/SceneMain.h"
#include "UiFixtures.h"
#include "UtilClasses/ProductionManager/GachaSSEffect.h"
#include "animkit/Player.h"
#include "animkit/ResourceManager.h"
#include "engine/Director.h"

namespace {

constexpr int kGacha = 141;
constexpr const char* kFetch = "PumoMp3VoiceWrapper.fetchMultipleFiles";

class LayerGachaJvmTest : public bnetest::JvmTest {
protected:
    void SetUp() override {
        JvmTest::SetUp();
        animkit::ResourceManager::destroyInstance();
        bnetest::writeGachaProject(_writable, 20);
        bnetest::writePicture(_package, LayerGacha::SKIP_BUTTON_IMAGE, 120, 60);
        engine::ValueMap args;
        args[LayerGacha::KEY_RARITY] = engine::Value(engine::ValueVector{engine::Value(4)});
        _scene = SceneMain::create(kGacha, args);
        ASSERT_NE(_scene, nullptr);
        engine::Director::getInstance()->runWithScene(_scene);
        engine::test::runFrames(1);
    }
    void TearDown() override {
        engine::Director::destroyInstance();
        animkit::ResourceManager::destroyInstance();
        JvmTest::TearDown();
    }
    LayerGacha* current() const { return dynamic_cast<LayerGacha*>(_scene->getCurrentMainLayer()); }

    SceneMain* _scene = nullptr;
};

} // namespace

TEST_F(LayerGachaJvmTest, TheFirstAnimationStartsWhenTheJavaSideHasFetched) {
    LayerGacha* screen = current();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(bnetest::StandIns::calls(kFetch).size(), 1u);
    EXPECT_TRUE(bnetest::runUntilAnswered([&] { return screen->getAnimationStep() == 1; }));
    EXPECT_EQ(_scene->getLoadingLayer(), nullptr);
    EXPECT_EQ(screen->getEffect()->getPlayer()->getPlayAnimeName(), "gacha/gacha_1");
}

TEST_F(LayerGachaJvmTest, AScreenReplacedBeforeTheFetchEndsHearsNothing) {
    ASSERT_NE(current(), nullptr);
    engine::ValueMap web;
    web["url"] = engine::Value("#mypage");
    // Freed at once, while its fetch may still run on the Java thread.
    _scene->replaceLayerAsRootLayer(0, web, false, SceneMain::TRANSITION_NONE);
    engine::ValueMap args;
    args[LayerGacha::KEY_RARITY] = engine::Value(engine::ValueVector{engine::Value(5)});
    _scene->replaceLayerAsRootLayer(kGacha, args, false, SceneMain::TRANSITION_NONE);
    LayerGacha* again = current();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(bnetest::StandIns::calls(kFetch).size(), 2u);
    // The newer screen's fetch, started after the first one's, starts its animation once.
    EXPECT_TRUE(bnetest::runUntilAnswered([&] { return again->getAnimationStep() == 1; }));
    engine::test::runFrames(5);
    EXPECT_EQ(again->getAnimationStep(), 1);
    EXPECT_EQ(_scene->getCurrentMainLayer(), again);
}
