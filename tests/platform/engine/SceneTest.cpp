/*
 * Checks the size and placement of scenes and layers, the colour state of colour layers, and what
 * replacing the running scene does to both trees. The first two tests read nodes that are not part
 * of a running scene; the last one runs a scene and steps frames, counting the ticks of a
 * scheduled callback.
 */
#include <gtest/gtest.h>

#include "EngineTest.h"
#include "engine/Director.h"
#include "engine/Layer.h"
#include "engine/LayerColor.h"
#include "engine/LayerGradient.h"
#include "engine/Scene.h"

using engine::Color3B;
using engine::Color4B;
using engine::Director;
using engine::Size;
using engine::Vec2;
using engine::test::runFrames;

namespace {

class SceneTest : public bnetest::EngineTest {};

} // namespace

TEST_F(SceneTest, ScenesAndLayersCoverTheDesignScreenFromTheOrigin) {
    // The width sets the scale, 1080 / 750 = 1.44, and the visible height follows as 2340 / 1.44 =
    // 1625, replacing the 1334 asked for.
    Director::getInstance()->setFrameSize(1080, 2340); // a tall phone: 750 x 1625
    Director::getInstance()->setDesignResolutionSize(750, 1334, engine::ResolutionPolicy::FIXED_WIDTH);
    auto* scene = engine::Scene::create();
    auto* layer = engine::Layer::create();
    for (engine::Node* n : {static_cast<engine::Node*>(scene), static_cast<engine::Node*>(layer)}) {
        EXPECT_EQ(n->getContentSize(), Size(750, 1625));
        EXPECT_TRUE(n->isIgnoreAnchorPointForPosition());
        EXPECT_EQ(n->getAnchorPoint(), Vec2::ANCHOR_MIDDLE);
        // If the middle anchor counted for the position, the box would start at (-375, -812.5).
        EXPECT_EQ(n->getBoundingBox().origin, Vec2::ZERO);
    }
    layer->setPosition(10, 20);
    EXPECT_EQ(layer->convertToWorldSpace(Vec2::ZERO), Vec2(10, 20));
}

TEST_F(SceneTest, ColourLayersKeepColourOpacityAndSize) {
    auto* black = engine::LayerColor::create(Color4B(0, 0, 0, 255));
    EXPECT_EQ(black->getColor(), Color3B::BLACK);
    EXPECT_EQ(black->getOpacity(), 255);
    // Created without a size, a colour layer takes that of the window.
    EXPECT_EQ(black->getContentSize(), Director::getInstance()->getWinSize());

    auto* clear = engine::LayerColor::create();
    EXPECT_EQ(clear->getOpacity(), 0);

    auto* panel = engine::LayerColor::create(Color4B(10, 20, 30, 128), 300, 200);
    EXPECT_EQ(panel->getColor(), Color3B(10, 20, 30));
    EXPECT_EQ(panel->getOpacity(), 128);
    EXPECT_EQ(panel->getContentSize(), Size(300, 200));
    panel->changeWidthAndHeight(50, 60);
    EXPECT_EQ(panel->getContentSize(), Size(50, 60));

    auto* gradient = engine::LayerGradient::create(Color4B(255, 0, 0, 255), Color4B(0, 0, 255, 64), Vec2(1, 0));
    EXPECT_EQ(gradient->getStartColor(), Color3B(255, 0, 0));
    EXPECT_EQ(gradient->getEndColor(), Color3B(0, 0, 255));
    EXPECT_EQ(gradient->getStartOpacity(), 255);
    EXPECT_EQ(gradient->getEndOpacity(), 64);
    EXPECT_EQ(gradient->getVector(), Vec2(1, 0));
    EXPECT_EQ(engine::LayerGradient::create()->getVector(), Vec2(0, -1));
}

TEST_F(SceneTest, ReplacingTheSceneEndsTheOldTreeAndStartsTheNew) {
    auto* d = Director::getInstance();
    auto* first = engine::Scene::create();
    auto* oldChild = engine::Node::create();
    first->addChild(oldChild);
    int oldTicks = 0;
    // An interval of 0 fires once a frame, so the count equals the frames run.
    oldChild->schedule([&](float) { ++oldTicks; }, 0, "tick");
    d->runWithScene(first);
    EXPECT_TRUE(oldChild->isRunning());
    runFrames(2);
    EXPECT_EQ(oldTicks, 2);

    // The old scene's tree is let go when it is replaced. This reference keeps the child valid for
    // the checks below and is given back at the end of the test.
    oldChild->retain();
    auto* second = engine::Scene::create();
    auto* newChild = engine::Node::create();
    second->addChild(newChild);
    d->replaceScene(second);
    // The switch happens inside replaceScene(), so its effects are checked before another frame
    // runs.
    EXPECT_EQ(d->getRunningScene(), second);
    EXPECT_FALSE(oldChild->isRunning());
    EXPECT_FALSE(oldChild->isScheduled("tick")); // cleaned up with its scene
    EXPECT_TRUE(newChild->isRunning());
    runFrames(2);
    EXPECT_EQ(oldTicks, 2);
    oldChild->release();
}
