// The Java side's request to hide the loading layer (AppActivity.hideLoadingLayer, from a Java
// thread): the layer fades out on the main thread.

#include <gtest/gtest.h>

#include "JvmTest.h"
#include "Layers/SceneMain.h"
#include "engine/Director.h"
#include "engine/Scene.h"

using engine::Director;
using engine::test::runFrames;

namespace {

class SceneMainJvmTest : public bnetest::JvmTest {
protected:
    static void hideLoadingLayer() {
        auto call =
            bnetest::JavaThreadCall::start("activity", "org/brivel/nativeengine/AppActivity", "hideLoadingLayer");
        call.wait();
        EXPECT_EQ(call.error(), "");
    }
};

} // namespace

TEST_F(SceneMainJvmTest, TheJavaSideFadesTheLoadingLayerOutOnTheMainThread) {
    // A web screen, empty without a web view: it starts nothing of its own.
    SceneMain* scene = SceneMain::create(353, {});
    ASSERT_NE(scene, nullptr);
    Director::getInstance()->runWithScene(scene);
    scene->showLoadingLayer(false, LayerLoading::LOADING_TYPE_SIMPLE, nullptr);
    LayerLoading* loading = scene->getLoadingLayer();
    ASSERT_NE(loading, nullptr);
    runFrames(1);

    loading->retain();
    hideLoadingLayer();
    EXPECT_EQ(scene->getLoadingLayer(), loading) << "nothing of the scene is touched on the Java thread";
    runFrames(1);
    EXPECT_EQ(scene->getLoadingLayer(), nullptr);
    EXPECT_EQ(loading->getNumberOfRunningActions(), 1u) << "the fade runs on the main thread's clock";
    runFrames(15);
    ASSERT_EQ(loading->getParent(), scene);
    EXPECT_LT(loading->getOpacity(), 255);
    EXPECT_TRUE(engine::test::runUntil([&] { return loading->getParent() == nullptr; }, 0.5));
    loading->release();

    // Nothing shown: nothing changes.
    const size_t children = scene->getChildrenCount();
    hideLoadingLayer();
    runFrames(2);
    EXPECT_EQ(scene->getChildrenCount(), children);

    // Another scene runs: nothing happens either.
    Director::getInstance()->replaceScene(engine::Scene::create());
    hideLoadingLayer();
    runFrames(1);
}
