// The screen base inside the one scene: the opacity cascade, popups handed to the scene, the
// overlay as a transition, tap effects, the repeated background, the cache drops of the
// switch hooks and download progress reaching the overlay.

#include <gtest/gtest.h>

#include "Animations/TapEffect.h"
#include "BaseClasses/BaseLayerMain.h"
#include "BaseClasses/Popup.h"
#include "EngineTest.h"
#include "Layers/SceneMain.h"
#include "PackFixtures.h"
#include "UiFixtures.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/InputInjector.h"
#include "engine/Layer.h"
#include "engine/SpriteFrame.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"

using engine::Director;
using engine::test::runFrames;

namespace {

class BaseLayerMainTest : public bnetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // A web screen, empty without a web view: it starts nothing of its own.
        _scene = SceneMain::create(353, {});
        ASSERT_NE(_scene, nullptr);
        Director::getInstance()->runWithScene(_scene);
        runFrames(1);
        _screen = _scene->getCurrentMainLayer();
        ASSERT_NE(_screen, nullptr);
    }

    // A child of the given opacity on the screen, with a grandchild of the same.
    std::pair<engine::Node*, engine::Node*> family(uint8_t opacity) {
        // Both opacities are set before either node is attached, so each starts at exactly the
        // given value, whatever a parent does to its children.
        engine::Node* child = engine::Node::create();
        engine::Node* grandchild = engine::Node::create();
        child->setOpacity(opacity);
        grandchild->setOpacity(opacity);
        child->addChild(grandchild);
        _screen->addChild(child);
        return {child, grandchild};
    }

    SceneMain* _scene = nullptr;
    BaseLayerMain* _screen = nullptr;
};

} // namespace

TEST_F(BaseLayerMainTest, OpacityCascadesSoThatNoDescendantFadesToZero) {
    struct Case {
        int value;
        int child; // the descendants' opacity before
        int expected;
    };
    // The rule behind the table: a value of 0 or 1 puts every descendant at 1, even one that was
    // at 0. From 2 upwards a descendant at 0 stays at 0 and the others take the screen's value, so
    // 128 over 200 gives 128 and 128 over 0 gives 0.
    const Case cases[] = {
        {0, 0, 1},   {0, 200, 1}, {1, 0, 1},       {1, 200, 1}, {2, 0, 0},
        {2, 200, 2}, {128, 0, 0}, {128, 200, 128}, {255, 0, 0}, {255, 200, 255},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " over " << c.child);
        auto [child, grandchild] = family(static_cast<uint8_t>(c.child));
        _screen->setOpacity(static_cast<uint8_t>(c.value));
        EXPECT_EQ(_screen->getOpacity(), c.value);
        EXPECT_EQ(child->getOpacity(), c.expected);
        EXPECT_EQ(grandchild->getOpacity(), c.expected);
        // Faded in again, everything that was lifted to 1 comes back.
        _screen->setOpacity(255);
        // A node that began at 0 does not always return to 0. With the screen at 0 it was lifted
        // to 1, no longer counts as hidden and goes to 255; with the screen at 128 it stayed at 0
        // and remains there.
        EXPECT_EQ(grandchild->getOpacity(), c.value <= 1 || c.child ? 255 : 0);
        child->removeFromParent();
    }
}

TEST_F(BaseLayerMainTest, AFadeOutLeavesTheDescendantsAtOne) {
    auto [child, grandchild] = family(200);
    // The action changes the screen's opacity step by step, and each step has to pass through the
    // same cascade as a direct setOpacity. Ten frames are in the middle of the half second, forty
    // are past its end.
    _screen->runAction(engine::FadeOut::create(0.5f));
    runFrames(10);
    EXPECT_EQ(child->getOpacity(), _screen->getOpacity());
    runFrames(30);
    EXPECT_EQ(_screen->getOpacity(), 0);
    EXPECT_EQ(child->getOpacity(), 1);
    EXPECT_EQ(grandchild->getOpacity(), 1);
}

TEST_F(BaseLayerMainTest, APopupAddedToAScreenOutlivesIt) {
    bnetest::writeUiPackage(_package);
    Popup* popup = Popup::createPrompt("message");
    ASSERT_NE(popup, nullptr);
    // The screen passes the popup on to its scene and replaces the requested order 5 with
    // POPUP_Z_ORDER. Because the scene is the parent, removing the screen does not take the popup
    // with it.
    _screen->addChild(popup, 5);
    EXPECT_EQ(popup->getParent(), _scene);
    EXPECT_EQ(popup->getLocalZOrder(), BaseLayerMain::POPUP_Z_ORDER);
    _screen->removeFromParent();
    runFrames(2);
    EXPECT_EQ(popup->getParent(), _scene);
}

TEST_F(BaseLayerMainTest, LoadingLayerAsTransitionStaysForOneAndAHalfSecondsUnlessARequestRuns) {
    // At 60 frames a second, one and a half seconds are 90 frames: the overlay is still up after 1
    // + 89 and gone after one more.
    _screen->showLoadingLayerAsTransition(false);
    runFrames(1);
    LayerLoading* overlay = _scene->getLoadingLayer();
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->getLoadingType(), LayerLoading::LOADING_TYPE_NORMAL);
    runFrames(89);
    EXPECT_EQ(_scene->getLoadingLayer(), overlay);
    runFrames(1);
    EXPECT_EQ(_scene->getLoadingLayer(), nullptr);

    // A request in flight: shown at once, and left to the request's end.
    _screen->connectionWillSendRequest();
    _screen->showLoadingLayerAsTransition(true);
    overlay = _scene->getLoadingLayer();
    ASSERT_NE(overlay, nullptr);
    // The fade-in starts from 1, and no frame has run yet to raise it.
    EXPECT_EQ(overlay->getOpacity(), 1) << "faded in";
    runFrames(120);
    EXPECT_EQ(_scene->getLoadingLayer(), overlay);
    // The end of the request takes the overlay down within the call, without waiting for a frame.
    _screen->connectionDidSendRequest();
    EXPECT_EQ(_scene->getLoadingLayer(), nullptr);
}

TEST_F(BaseLayerMainTest, TapEffectsAppearWhereTouchesBeginAndTheTouchGoesOn) {
    bnetest::writeArchiveFiles(_writable, "common", "common/tap/");
    _screen->setTapEffectEventListener();
    engine::Node* layer = nullptr;
    // The tap layer is recognised by its z-order alone, so another child of the screen with the
    // same order would be mistaken for it.
    for (engine::Node* child : _screen->getChildren())
        if (child->getLocalZOrder() == BaseLayerMain::TAP_EFFECT_Z_ORDER) layer = child;
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getChildrenCount(), 0u);
    int below = 0;
    // Counts the touches that get past everything above, which shows whether the tap layer let the
    // touch through.
    bnetest::countTouchesBelow(below);

    engine::InputInjector::tap({120, 300});
    ASSERT_EQ(layer->getChildrenCount(), 1u);
    EXPECT_NE(dynamic_cast<TapEffect*>(layer->getChildren()[0]), nullptr);
    EXPECT_EQ(layer->getChildren()[0]->getPosition(), engine::Vec2(120, 300));
    EXPECT_EQ(below, 1) << "the tap layer claims no touch";
    runFrames(30);
    EXPECT_EQ(layer->getChildrenCount(), 0u) << "each effect removes itself";
    // The textures are released through the class, not through an effect, so this can wait until
    // the last effect has removed itself.
    TapEffect::releaseTextures();
}

TEST_F(BaseLayerMainTest, BackgroundsWithPowerOfTwoSidesRepeatOverTheDesignSize) {
    struct Case {
        int width, height;
        bool repeated;
    };
    // Both sides have to be powers of two: 512 x 1334 has only one that is and does not repeat.
    // OpenGL ES 2 allows GL_REPEAT only for textures with power-of-two sides.
    const Case cases[] = {{512, 1024, true}, {750, 1334, false}, {512, 1334, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        // Each size gets a file name of its own, so a texture cached under one path cannot stand
        // in for the next case.
        const std::string path = "bg/back_" + std::to_string(c.width) + "x" + std::to_string(c.height) + ".png";
        bnetest::writePicture(_package, path, c.width, c.height);
        const size_t before = _screen->getChildrenCount();
        _screen->setBackground(path, engine::Vec2(10, -4));
        ASSERT_EQ(_screen->getChildrenCount(), before + 1);
        // The background is expected first in the child list. Removing it at the end of each round
        // keeps that true for the next one.
        auto* sprite = dynamic_cast<engine::Sprite*>(_screen->getChildren().front());
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(sprite->getLocalZOrder(), 0);
        const engine::Size& size = _screen->getAdjustedSize();
        // The offset counts from the middle of the adjusted size, not from a corner.
        EXPECT_EQ(sprite->getPosition(), engine::Vec2(size.width / 2 + 10, size.height / 2 - 4));
        ASSERT_NE(sprite->getTexture(), nullptr);
        const auto& params = sprite->getTexture()->getTexParameters();
        EXPECT_EQ(params.wrapS == GL_REPEAT && params.wrapT == GL_REPEAT, c.repeated);
        EXPECT_EQ(params.minFilter, GL_LINEAR);
        EXPECT_EQ(sprite->isTextureRectRotated(), c.repeated);
        // A repeated picture gets a texture rectangle larger than itself: 750 x 1334 over 512 x
        // 1024 runs past the edge, and the wrap mode fills the rest. Otherwise the rectangle is
        // just the picture, which is not stretched to the design size.
        EXPECT_EQ(sprite->getTextureRect(),
                  c.repeated ? engine::Rect(0, 0, 750, 1334) : engine::Rect(0, 0, c.width, c.height));
        sprite->removeFromParent();
    }
}

TEST_F(BaseLayerMainTest, ArrivingDropsWhatNothingUses) {
    bnetest::writePicture(_package, "unused.png", 8, 8);
    engine::TextureCache* textures = Director::getInstance()->getTextureCache();
    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
    // Puts one frame and its texture into the caches. A failed ASSERT in here leaves only the
    // lambda, not the test, so the checks after the call still run.
    auto fill = [&] {
        engine::Texture2D* texture = textures->addImage("unused.png");
        ASSERT_NE(texture, nullptr);
        frames->addSpriteFrame(engine::SpriteFrame::createWithTexture(texture, engine::Rect(0, 0, 8, 8)), "unused");
        runFrames(1); // only the caches hold them now
    };
    fill();
    // Taken after fill, so the count includes the unused texture and a later drop shows as one
    // less.
    const size_t textureCount = textures->getTextureCount();
    // Leaving, and the end of an animation, keep everything.
    _screen->transitionLayerAnimationWillStart(false);
    _screen->didFinishTransitionLayerAnimation(true);
    _screen->didFinishTransitionLayer(false);
    EXPECT_NE(frames->getSpriteFrameByName("unused"), nullptr);
    EXPECT_EQ(textures->getTextureCount(), textureCount);

    // A plain switch drops the frames only.
    _screen->didFinishTransitionLayer(true);
    EXPECT_EQ(frames->getSpriteFrameByName("unused"), nullptr);
    EXPECT_EQ(textures->getTextureCount(), textureCount);
    // An animated one drops the textures too.
    fill();
    _screen->transitionLayerAnimationWillStart(true);
    // The frame was made from the texture and keeps it in use, so the frames have to go before the
    // texture can count as unused.
    EXPECT_EQ(frames->getSpriteFrameByName("unused"), nullptr);
    EXPECT_EQ(textures->getTextureCount(), textureCount - 1);
}

TEST_F(BaseLayerMainTest, DownloadProgressMovesTheOverlaysBar) {
    _screen->didDownloadProgress(1, 2); // no overlay: dropped
    _screen->showLoadingLayer(false, LayerLoading::LOADING_TYPE_CHARACTER_INTRODUCTION, nullptr);
    LayerLoading* overlay = _scene->getLoadingLayer();
    ASSERT_NE(overlay, nullptr);
    // The 1 of 2 reported before the overlay existed is not kept for it: the bar starts at 0 of 1.
    EXPECT_EQ(overlay->getProgress(), std::make_pair(0.0, 1.0)) << "nothing counted yet, of one";
    _screen->showProgress(true);
    EXPECT_TRUE(overlay->isProgressShown());
    _screen->didDownloadProgress(3, 7);
    // The overlay keeps the two counts as they came, not a fraction.
    EXPECT_EQ(overlay->getProgress(), std::make_pair(3.0, 7.0));
    _screen->hideProgress();
    EXPECT_FALSE(overlay->isProgressShown());
    // Hiding the bar also marks the progress as finished, while the overlay itself stays.
    EXPECT_TRUE(overlay->isProgressFinished());
}
