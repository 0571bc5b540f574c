// The Java side's start of the game (AppActivity.startGameMain, from a Java thread): the splash
// screen becomes the root of the running SceneMain, on the main thread.

#include <gtest/gtest.h>

#include "JvmTest.h"
#include "Layers/LayerTop.h"
#include "Layers/SceneMain.h"
#include "UtilClasses/AppActivityAndroid.h"
#include "engine/Director.h"
#include "engine/Scene.h"

using engine::Director;
using engine::test::runFrames;

namespace {

// Calls the game's start from a Java thread and checks that the screen change waits for the next
// frame on the main thread. Each test therefore looks at the scene after a call and then runs a
// frame. The helper waits for the Java call to end and expects no error from it.
class LayerTopJvmTest : public bnetest::JvmTest {
protected:
    static void startGameMain() {
        auto activity = AppActivityAndroid::getInstance();
        auto call = bnetest::JavaThreadCall::start("activity", AppActivityAndroid::CLASS_NAME, "startGameMain", {},
                                                   activity.get());
        call.wait();
        EXPECT_EQ(call.error(), "");
    }
};

} // namespace

TEST_F(LayerTopJvmTest, StartGameMainMakesTheSplashScreenTheRootOnTheMainThread) {
    constexpr int kTitle = 1;
    SceneMain* scene = SceneMain::create(kTitle, {});
    ASSERT_NE(scene, nullptr);
    Director::getInstance()->runWithScene(scene);
    runFrames(1);
    BaseLayerMain* title = scene->getCurrentMainLayer();

    startGameMain();
    // The call has already returned, so the change can only be waiting for the frame run next.
    EXPECT_EQ(scene->getCurrentMainLayer(), title) << "the Java thread touched the scene";
    runFrames(1);
    ASSERT_NE(scene->getCurrentMainLayer(), nullptr);
    EXPECT_EQ(scene->getCurrentLayerType(), LayerTop::SPLASH_LAYER_TYPE);
    EXPECT_EQ(scene->getCurrentMainLayer()->getLayerType(), 260);
    // The splash took the title's place instead of being pushed on top of it.
    EXPECT_EQ(scene->getLayerStackSize(), 1u);

    // Already there: nothing changes.
    BaseLayerMain* splash = scene->getCurrentMainLayer();
    startGameMain();
    runFrames(1);
    EXPECT_EQ(scene->getCurrentMainLayer(), splash);
}

TEST_F(LayerTopJvmTest, WithoutASceneMainNothingHappens) {
    // Three situations without a SceneMain: no scene at all, a plain scene, and moveToMain called
    // directly on that plain scene.
    startGameMain();
    runFrames(1);
    engine::Scene* plain = engine::Scene::create();
    Director::getInstance()->runWithScene(plain);
    startGameMain();
    runFrames(1);
    LayerTop::moveToMain();
    EXPECT_EQ(Director::getInstance()->getRunningScene(), plain);
    EXPECT_EQ(plain->getChildrenCount(), 0u);
}
