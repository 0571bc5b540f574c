// The animation interstitial over the sample pack's effect master and project (24 frames at
// 30 fps): when it goes on to the callback screen, by allow skip and the tap button, and with
// what arguments.

#include <gtest/gtest.h>

#include <string>

#include "BaseClasses/BaseLayerWebView.h"
#include "BaseClasses/EventControl.h"
#include "EngineTest.h"
#include "Layers/LayerSpriteStudio.h"
#include "Layers/SceneMain.h"
#include "Layers/SceneManager.h"
#include "PackFixtures.h"
#include "UtilClasses/PlaySound.h"
#include "UtilClasses/ProductionManager/SSEffect.h"
#include "UtilClasses/SSImageDecoder.h"
#include "UtilClasses/SoundManager.h"
#include "animkit/Player.h"
#include "animkit/ResourceManager.h"
#include "engine/Director.h"
#include "engine/InputInjector.h"

using animkit::ResourceManager;
using engine::Vec2;
using engine::test::runFrames;

namespace {

constexpr int kInterstitial = 333;
constexpr int kEffectFrames = 48; // engine frames of the pack's animation

class LayerSpriteStudioTest : public bnetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ResourceManager::destroyInstance();
        ResourceManager::getInstance()->setImageDecoder(SSImageDecoder::create());
        bnetest::writeArchiveFiles(_writable, "spritestudio");
        bnetest::writeArchiveFiles(_writable, "common");
    }
    void TearDown() override {
        engine::Director::destroyInstance();
        ResourceManager::destroyInstance();
        EngineTest::TearDown();
    }

    // A fresh engine for the next case: the sound singletons hold the old one's audio engine,
    // and the switch closed the touch gate.
    static void restart() {
        engine::Director::destroyInstance();
        SoundManager::destroyInstance();
        PlaySound::destroyInstance();
        ResourceManager::destroyInstance();
        ResourceManager::getInstance()->setImageDecoder(SSImageDecoder::create());
        EventControl::touchEnabled = true;
        EventControl::isTouching = false;
    }
    // The web bridge's "playSS" arguments, to the route.
    static engine::ValueMap playSS(const std::string& code, const char* route) {
        engine::ValueMap args;
        args["sprite_studio_code"] = engine::Value(code);
        if (route) {
            engine::ValueMap callback;
            callback["url"] = engine::Value(route);
            args["callback_args"] = engine::Value(std::move(callback));
        }
        args["callback_layer_type"] = engine::Value(0);
        return args;
    }
    // The interstitial as the running scene's screen, entered.
    static LayerSpriteStudio* open(const engine::ValueMap& args) {
        SceneManager::goToMain(kInterstitial, args);
        runFrames(1);
        SceneMain* scene = SceneMain::getRunningSceneMain();
        return scene ? dynamic_cast<LayerSpriteStudio*>(scene->getCurrentMainLayer()) : nullptr;
    }
    static void tap() {
        engine::InputInjector::touchBegan(1, Vec2(375, 667));
        engine::InputInjector::touchEnded(1, Vec2(375, 667));
    }
    // The URL of the web-view screen now running, "" when another screen runs.
    static std::string runningWebUrl() {
        SceneMain* scene = SceneMain::getRunningSceneMain();
        auto* web = scene ? dynamic_cast<BaseLayerWebView*>(scene->getCurrentMainLayer()) : nullptr;
        return web && scene->getCurrentLayerType() == 0 ? web->getURL() : "";
    }
    static bool stillShown() { return SceneMain::getCurrentLayerTypeOfRunningScene() == kInterstitial; }
};

} // namespace

TEST_F(LayerSpriteStudioTest, WhatEndsTheScreenByAllowSkipAndTheTapButton) {
    const struct {
        bool allowSkip, showTapButton;
    } cases[] = {{true, false}, {false, false}, {true, true}, {false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "allow skip " << c.allowSkip << ", tap button " << c.showTapButton);
        engine::ValueMap args = playSS("storyeffect", "#gacha/top");
        args["is_allow_skip"] = engine::Value(c.allowSkip);
        args["show_tap_button"] = engine::Value(c.showTapButton);
        LayerSpriteStudio* screen = open(args);
        ASSERT_NE(screen, nullptr);
        SSEffect* effect = screen->getEffect();
        ASSERT_NE(effect, nullptr);
        EXPECT_EQ(effect->getIsAllowSkip(), c.allowSkip);
        EXPECT_TRUE(effect->getPlayer()->isPlaying()) << "it plays from the moment the screen entered";
        const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
        EXPECT_EQ(effect->getPosition(), Vec2(visible.width / 2, visible.height / 2));

        runFrames(5);
        tap();
        EXPECT_EQ(effect->isPlayEnd(), c.allowSkip) << "a tap skips to the end only with allow skip";
        // Without the tap button the screen goes at the end; the effect goes with it.
        if (!c.allowSkip) runFrames(kEffectFrames);
        runFrames(1);
        if (!c.showTapButton) {
            EXPECT_NE(runningWebUrl().find("/#gacha/top"), std::string::npos) << "on at once";
        } else {
            EXPECT_TRUE(stillShown()) << "the tap button waits";
            EXPECT_TRUE(effect->isPlayEnd());
            if (!c.allowSkip) {
                tap(); // within its first 0.5 s
                runFrames(1);
                EXPECT_TRUE(stillShown());
                runFrames(30);
            }
            tap();
            runFrames(1);
            EXPECT_NE(runningWebUrl().find("/#gacha/top"), std::string::npos);
        }
        restart();
    }
}

TEST_F(LayerSpriteStudioTest, ThePlaySSArgumentsLeadToTheirRoute) {
    engine::ValueMap args = playSS("storyeffect", "#mypage");
    LayerSpriteStudio* screen = open(args);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->getSpriteStudioCode(), "storyeffect");
    EXPECT_EQ(screen->getCallbackLayerType(), 0);
    EXPECT_EQ(screen->getCallbackArgs().at("url").asString(), "#mypage");
    EXPECT_TRUE(screen->getEffect()->getIsAllowSkip()) << "allow skip is the default";
    tap();
    runFrames(1);
    EXPECT_NE(runningWebUrl().find("/#mypage"), std::string::npos);
}

TEST_F(LayerSpriteStudioTest, MissingArgumentsAndUnknownCodes) {
    // No callback URL: the web view on the web base with empty arguments.
    LayerSpriteStudio* screen = open(playSS("storyeffect", nullptr));
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->getCallbackArgs().empty());
    tap();
    runFrames(1);
    const std::string url = runningWebUrl();
    EXPECT_TRUE(!url.empty() && url.back() == '/') << url;

    // A code the master lacks, or none at all, goes on at the first frame; no callback type
    // reads 0, the web view.
    for (const char* code : {"no_such_effect", ""}) {
        SCOPED_TRACE(code);
        engine::ValueMap args = playSS(code, "#mypage");
        if (!*code) {
            args.erase("sprite_studio_code");
            args.erase("callback_layer_type");
        }
        SceneManager::goToMain(kInterstitial, args);
        runFrames(3);
        EXPECT_NE(runningWebUrl().find("/#mypage"), std::string::npos);
    }
}
