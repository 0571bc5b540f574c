/*
 * Creates an emotion icon from a name and a point, and checks that its animation project gets
 * loaded and that the player inside it keeps playing. The fixture sets up the shared resource
 * manager, the unpacked pack files and a running scene before the icon is made.
 */
#include <gtest/gtest.h>

#include "EngineTest.h"
#include "Layers/StoryEmotinalIcon.h"
#include "PackFixtures.h"
#include "UtilClasses/SSImageDecoder.h"
#include "animkit/Player.h"
#include "animkit/ResourceManager.h"
#include "engine/Director.h"
#include "engine/Scene.h"

using engine::test::runFrames;

namespace {

// The sample pack's animation project where the "spritestudio" download leaves it.
class StoryEmotinalIconTest : public bnetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The manager is shared, so a project loaded by an earlier test has to go before this one
        // checks that the icon loads it.
        animkit::ResourceManager::destroyInstance();
        animkit::ResourceManager::getInstance()->setImageDecoder(SSImageDecoder::create());
        bnetest::writeArchiveFiles(_writable, "spritestudio");
        scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene);
    }
    void TearDown() override {
        // The director goes first, with the running scene, and the animation data after it.
        engine::Director::destroyInstance();
        animkit::ResourceManager::destroyInstance();
        EngineTest::TearDown();
    }
    engine::Scene* scene = nullptr;
};

} // namespace

TEST_F(StoryEmotinalIconTest, PlaysTheRadiationEffectEndlesslyAtItsPoint) {
    StoryEmotinalIcon* icon = StoryEmotinalIcon::createWithIconInfo("heart", 120, 340, true);
    ASSERT_NE(icon, nullptr);
    scene->addChild(icon);
    EXPECT_NE(animkit::ResourceManager::getInstance()->getProject(StoryEmotinalIcon::PROJECT_NAME), nullptr);
    animkit::Player* player = icon->getPlayer();
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->getParent(), icon);
    EXPECT_EQ(player->getPosition(), engine::Vec2(120, 340));
    EXPECT_TRUE(player->isPlaying());
    // Loop count 0: it never ends.
    runFrames(60 * 5);
    EXPECT_TRUE(player->isPlaying());
    EXPECT_EQ(icon->getIconName(), "heart");
}
