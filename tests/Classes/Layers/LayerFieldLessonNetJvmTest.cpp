// The field lesson's voice fetch through the Java voice wrapper, which ends on a Java thread:
// once the avatar has come from the game-server double, the first animation starts on the main
// thread when the Java side has fetched.

#include <gtest/gtest.h>

#include <memory>

#include "EffectFixtures.h"
#include "GameServerTest.h"
#include "ImageFixtures.h"
#include "JvmTest.h"
#include "Layers/LayerFieldLesson.h"
#include "Layers/SceneMain.h"
#include "Models/ModelManager.h"
#include "UiFixtures.h"
#include "UtilClasses/ProductionManager/FieldLessonSSEffect.h"
#include "animkit/Player.h"
#include "animkit/ResourceManager.h"
#include "engine/Director.h"
#include "gameserver/GameServer.h"

namespace {

constexpr const char* kFetch = "PumoMp3VoiceWrapper.fetchMultipleFiles";

class LayerFieldLessonNetJvmTest : public bnetest::JvmTest {
protected:
    static void SetUpTestSuite() {
        if (!s_server) s_server = std::make_unique<gameserver::GameServer>();
    }
    static inline std::unique_ptr<gameserver::GameServer> s_server;

    void SetUp() override {
        JvmTest::SetUp();
        ModelManager::destroyInstance();
        animkit::ResourceManager::destroyInstance();
        bnetest::writeFieldLessonProject(_writable, 20, {{"fieldLesson_1", {{0, R"({"voice": {"a": "{cutin1}"}})"}}}});
        bnetest::writeLessonMasters(_writable);
        bnetest::writePicture(_package, LayerFieldLesson::SKIP_BUTTON_IMAGE, 120, 60);
        s_server->serveFile("/avatar.png",
                            bnetest::encodePng(bnetest::makePixels(9, 9, [](int, int) { return 0xFF0000FFu; })));
    }
    void TearDown() override {
        engine::Director::destroyInstance();
        animkit::ResourceManager::destroyInstance();
        ModelManager::destroyInstance();
        JvmTest::TearDown();
    }
};

} // namespace

TEST_F(LayerFieldLessonNetJvmTest, TheFirstAnimationStartsWhenTheJavaSideHasFetched) {
    engine::ValueMap args;
    args[LayerFieldLesson::KEY_MY_MAIN] = engine::Value("card_a");
    args[LayerFieldLesson::KEY_ANIME_ID] = engine::Value("701");
    args[LayerFieldLesson::KEY_MY_AVATER_URL] = engine::Value(s_server->url("/avatar.png"));
    SceneMain* scene = SceneMain::create(335, args);
    ASSERT_NE(scene, nullptr);
    engine::Director::getInstance()->runWithScene(scene);
    auto* screen = dynamic_cast<LayerFieldLesson*>(scene->getCurrentMainLayer());
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(bnetest::runUntilAnswered([&] { return screen->getAnimationStep() == 1; }));
    EXPECT_EQ(bnetest::StandIns::calls(kFetch).size(), 1u);
    EXPECT_EQ(scene->getLoadingLayer(), nullptr);
    EXPECT_EQ(screen->getEffect()->getVoiceMap().at("a"), "v_start");
    EXPECT_EQ(screen->getEffect()->getPlayer()->getPlayAnimeName(), "fieldLesson/fieldLesson_1");
}
