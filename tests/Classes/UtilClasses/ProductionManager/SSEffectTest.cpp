// The animation effect node over projects written by the tests: the commands its frames carry
// (heard through the audio engine), the tap rule, skip and stop, and what its end leaves.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "BaseClasses/Buttons/TNXButton.h"
#include "EffectFixtures.h"
#include "ModelTest.h"
#include "PackFixtures.h"
#include "TempDir.h"
#include "UtilClasses/ProductionManager/SSEffect.h"
#include "UtilClasses/SoundManager.h"
#include "animkit/Player.h"
#include "animkit/ResourceManager.h"
#include "engine/AudioEngine.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListener.h"
#include "engine/InputInjector.h"
#include "engine/Scene.h"

using animkit::ResourceManager;
using bnetest::EffectFrame;
using engine::Vec2;
using engine::test::runFrames;

namespace {

using Sounds = std::vector<std::pair<std::string, bool>>; // effect file, looping

// A running scene with a node below the effects that counts the touches reaching it, the
// sounds of the commands and the tap button's picture.
class SSEffectTest : public bnetest::ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        ResourceManager::destroyInstance();
        bnetest::writeEffectSounds(_writable);
        bnetest::writeArchiveFiles(_writable, "common", "common/button/");
        scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene);
        auto* below = engine::Node::create();
        scene->addChild(below);
        auto* listener = engine::EventListenerTouchOneByOne::create();
        listener->onTouchBegan = [this](engine::Touch*, engine::Event*) {
            ++touchesBelow;
            return true;
        };
        below->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, below);
    }
    void TearDown() override {
        engine::Director::destroyInstance();
        ResourceManager::destroyInstance();
        ModelTest::TearDown();
    }

    // An effect of a project "fx" of that many frames (a frame per engine frame) in the middle
    // of the screen.
    SSEffect* shown(int frames, const std::vector<EffectFrame>& data, int loops = 1, bool allowSkip = true) {
        bnetest::writeEffectProject(_writable, "fx/fx.ssbp", "fx", frames, data);
        SSEffect* effect = SSEffect::create("fx/fx.ssbp", "fx", loops, allowSkip, "");
        if (effect) {
            effect->setPosition(Vec2(375, 667));
            scene->addChild(effect);
        }
        return effect;
    }
    static Sounds effects() {
        Sounds playing;
        for (const auto& state : engine::AudioEngine::getInstance()->getEffectStates())
            playing.emplace_back(state.path, state.loop);
        return playing;
    }
    static std::string music() { return engine::AudioEngine::getInstance()->getMusicState().path; }
    static bool musicIs(const char* file) { return music().find(file) != std::string::npos; }
    static TNXButton* tapButton(SSEffect* effect) {
        for (engine::Node* child : effect->getChildren())
            if (auto* button = dynamic_cast<TNXButton*>(child)) return button;
        return nullptr;
    }
    static void silence() {
        SoundManager::getInstance()->stopBgm();
        engine::AudioEngine::getInstance()->stopAllEffects();
    }

    engine::Scene* scene = nullptr;
    int touchesBelow = 0;
};

const std::string kOk = "sound/se/se_ok.mp3";
const std::string kCancel = "sound/se/se_cancel.mp3";

} // namespace

TEST_F(SSEffectTest, EachCommandOfAFrame) {
    const struct {
        const char* command;
        int music; // the music id asked for, -1 none
        Sounds sounds;
    } cases[] = {
        {R"({"bgm": "1011"})", 1011, {}},
        {R"({"bgm": [1011]})", 1011, {}},
        {R"({"bgm": ["1011", 1001]})", 1011, {}},
        {R"({"bgm": {"code": 1011, "fade_out": 1, "fade_in": 2}})", 1011, {}},
        {R"({"bgm": {"code": "1011", "fade_out": 0, "fade_in": 0}})", 1011, {}},
        {R"({"bgm": {"code": 1011}})", 1011, {}}, // the spans read 0: no fade
        {R"({"bgm": "0"})", -1, {}},
        {R"({"bgm": {"fade_in": 1}})", -1, {}}, // no code
        {R"({"bgm": 1011})", -1, {}},           // a bare number changes nothing
        {R"({"bgm": []})", -1, {}},
        {R"({"se": 2001})", -1, {{kOk, false}}},
        {R"({"se": "2001"})", -1, {{kOk, false}}},
        {R"({"se": [2001, "2002"]})", -1, {{kOk, false}, {kCancel, false}}},
        {R"({"se": 20.01e2})", -1, {{kOk, false}}},
        {R"({"se": true})", -1, {}},
        {R"({"se": [[2001], {"id": 2002}]})", -1, {}},
        {R"({"se_loop": 2001})", -1, {{kOk, true}}},
        {R"({"se_loop": ["2001", 2002]})", -1, {{kOk, true}, {kCancel, true}}},
        // The stop runs after the plays of its command.
        {R"({"se_loop_stop": 2001, "se_loop": 2001, "se": 2002})", -1, {{kCancel, false}}},
        {R"({"se_loop_stop": [2001, 2002], "se": [2001, 2002]})", -1, {}},
        {"\u3000 \t\v{\"se\": 2001}\r\n\u3000", -1, {{kOk, false}}},
        {R"({"se": 2001)", -1, {}},    // not JSON
        {R"([{"se": 2001}])", -1, {}}, // not an object
        {R"({"SE": 2001, "sound": 1})", -1, {}},
        {R"({"se": 9999, "bgm": "9999"})", -1, {}}, // ids the master lacks
        {R"({"se": 2002, "bgm": "1001"})", 1001, {{kCancel, false}}},
    };
    for (const auto& c : cases) {
        silence();
        SSEffect* effect = shown(3, {{0, c.command}});
        effect->play("");
        runFrames(1);
        EXPECT_EQ(effects(), c.sounds) << c.command;
        runFrames(2);
        EXPECT_EQ(SoundManager::getInstance()->getPlayingBgmSoundId(), c.music) << c.command;
        effect->removeFromParent();
    }
}

TEST_F(SSEffectTest, AFadingCommandSetsTheSpansAndAPlainOneResetsThem) {
    SoundManager::getInstance()->playBgm(1001, 0);
    runFrames(45);
    ASSERT_TRUE(musicIs("YF_MAIN_THEME"));
    // Out over 1 s, in over 2 s.
    SSEffect* effect = shown(120, {{0, R"({"bgm": {"code": 1011, "fade_out": 1.0, "fade_in": 2.0}})"},
                                   {90, R"({"bgm": {"code": 1001, "fade_out": 0, "fade_in": 0}})"}});
    effect->play("");
    runFrames(50);
    EXPECT_TRUE(musicIs("YF_MAIN_THEME")) << "still fading out";
    runFrames(25);
    ASSERT_TRUE(musicIs("yf_BGM1011"));
    EXPECT_LT(engine::AudioEngine::getInstance()->getBackgroundMusicVolume(), 0.5f) << "fading in";
    // At frame 90 the plain switch: half a second out (not the second set before), then in at
    // once.
    runFrames(15 + 45);
    EXPECT_TRUE(musicIs("YF_MAIN_THEME"));
    EXPECT_FLOAT_EQ(engine::AudioEngine::getInstance()->getBackgroundMusicVolume(), 1.0f);
}

TEST_F(SSEffectTest, AnEffectThatGoesResetsTheSpansAndDropsItsProject) {
    SoundManager::getInstance()->playBgm(1001, 0);
    runFrames(45);
    SSEffect* effect = shown(3, {{0, R"({"bgm": {"code": 1011, "fade_out": 3, "fade_in": 3}})"}});
    effect->play("");
    runFrames(2);
    effect->removeFromParent();
    runFrames(1);
    EXPECT_EQ(ResourceManager::getInstance()->getProject("fx"), nullptr);
    // The next switch fades out in half a second again, not in three.
    runFrames(200);
    ASSERT_TRUE(musicIs("yf_BGM1011"));
    SoundManager::getInstance()->playBgm(1001, 0);
    runFrames(45);
    EXPECT_TRUE(musicIs("YF_MAIN_THEME"));

    SSEffect* kept = shown(3, {});
    kept->setShouldReleaseOnDestroy(false);
    EXPECT_FALSE(kept->getShouldReleaseOnDestroy());
    kept->removeFromParent();
    runFrames(1);
    EXPECT_NE(ResourceManager::getInstance()->getProject("fx"), nullptr);
}

TEST_F(SSEffectTest, TheTapRule) {
    const struct {
        bool allowSkip;
        bool tapEnable;
        bool ended;       // the tap comes after the end of play (else at frame 5 of 30)
        bool playEndSet;  // a play-end callback is set
        bool taken;       // the touch does not reach the node below
        bool atLastFrame; // the player stands stopped at its last frame
        int stops, playEnds, buttonTaps;
        bool button;
    } cases[] = {
        {true, false, false, false, true, true, 1, 0, 0, true},
        {true, false, false, true, true, true, 1, 1, 0, false},
        {true, true, false, true, true, true, 1, 1, 0, false},
        {false, false, false, true, false, false, 0, 0, 0, false},
        {false, true, false, true, true, false, 0, 0, 1, false},
        {true, false, true, true, true, true, 0, 1, 1, false},
        {true, true, true, true, true, true, 0, 1, 1, false},
        {false, false, true, true, false, true, 0, 1, 0, false},
        {false, true, true, true, true, true, 0, 1, 1, false},
    };
    for (const auto& c : cases) {
        const std::string row = std::string("skip ") + (c.allowSkip ? "1" : "0") + " tap " + (c.tapEnable ? "1" : "0") +
                                (c.ended ? " ended" : " running") + (c.playEndSet ? " with play end" : "");
        SSEffect* effect = shown(30, {}, 1, c.allowSkip);
        int stops = 0, playEnds = 0, buttonTaps = 0;
        effect->setStopCallback([&] { ++stops; });
        if (c.playEndSet) effect->setPlayEndCallback([&] { ++playEnds; });
        effect->setButtonTouchEndCallback([&] { ++buttonTaps; });
        effect->setTapEnable(c.tapEnable);
        effect->play("");
        if (c.ended)
            ASSERT_TRUE(engine::test::runUntil([&] { return effect->isPlayEnd(); }, 2)) << row;
        else
            runFrames(5);
        touchesBelow = 0;
        engine::InputInjector::tap(Vec2(10, 10));
        EXPECT_EQ(touchesBelow == 0, c.taken) << row;
        animkit::Player* player = effect->getPlayer();
        EXPECT_EQ(!player->isPlaying() && player->getFrameNo() == 29, c.atLastFrame) << row;
        EXPECT_EQ(effect->isPlayEnd(), c.atLastFrame) << row;
        EXPECT_EQ(stops, c.stops) << row;
        EXPECT_EQ(playEnds, c.playEnds) << row;
        EXPECT_EQ(buttonTaps, c.buttonTaps) << row;
        TNXButton* button = tapButton(effect);
        ASSERT_EQ(button != nullptr, c.button) << row;
        if (button) {
            const engine::Size& b = button->getContentSize();
            EXPECT_EQ(button->getPosition(), Vec2(375 - b.width / 2 - 30, -667 + b.height / 2 + 150)) << row;
            EXPECT_FALSE(button->isTouchEnable()) << row;
            // After the skip the taps are the button's at once, 0.5 s before tap is enabled.
            engine::InputInjector::tap(Vec2(10, 10));
            EXPECT_EQ(buttonTaps, 1) << row;
            EXPECT_EQ(stops, 1) << row;
            EXPECT_FALSE(effect->getTapEnable());
            runFrames(31);
            EXPECT_TRUE(effect->getTapEnable());
        }
        effect->removeFromParent();
        runFrames(1);
    }
}

TEST_F(SSEffectTest, SkipJumpsToTheLastFrameAndGoesOnFromThere) {
    const std::vector<EffectFrame> lastFrameSound = {{9, R"({"se": 2001})"}};
    auto oks = [] {
        int n = 0;
        for (const auto& [file, loop] : effects()) n += file == kOk;
        return n;
    };
    // Two loops: a skip in the first wraps to frame 0, one in the last ends the play.
    SSEffect* effect = shown(10, lastFrameSound, 2);
    int ends = 0;
    effect->setPlayEndCallback([&] { ++ends; });
    effect->play("");
    runFrames(3);
    effect->skip();
    runFrames(1);
    EXPECT_EQ(oks(), 1) << "the last frame's command ran";
    EXPECT_TRUE(effect->getPlayer()->isPlaying());
    EXPECT_EQ(effect->getPlayer()->getFrameNo(), 0);
    EXPECT_FALSE(effect->isPlayEnd());
    runFrames(3);
    effect->skip();
    runFrames(1);
    EXPECT_EQ(oks(), 2);
    EXPECT_TRUE(effect->isPlayEnd());
    EXPECT_EQ(ends, 1);
    // After the end it changes nothing.
    effect->skip();
    runFrames(2);
    EXPECT_EQ(oks(), 2);
    EXPECT_FALSE(effect->getPlayer()->isPlaying());
    EXPECT_EQ(ends, 1);
    effect->removeFromParent();

    // Endless: it wraps every time.
    silence();
    SSEffect* endless = shown(10, lastFrameSound, 0);
    endless->setPlayEndCallback([&] { ++ends; });
    endless->play("");
    runFrames(2);
    endless->skip();
    runFrames(1);
    EXPECT_EQ(endless->getPlayer()->getFrameNo(), 0);
    runFrames(60);
    EXPECT_TRUE(endless->getPlayer()->isPlaying());
    EXPECT_FALSE(endless->isPlayEnd());
    EXPECT_EQ(ends, 1);
    endless->removeFromParent();

    // At the last frame already: no jump, so its command does not run again.
    silence();
    SSEffect* atLast = shown(10, lastFrameSound, 1);
    atLast->play("");
    runFrames(10);
    ASSERT_EQ(atLast->getPlayer()->getFrameNo(), 9);
    ASSERT_EQ(oks(), 1);
    atLast->skip();
    runFrames(1);
    EXPECT_EQ(oks(), 1);
    EXPECT_TRUE(atLast->isPlayEnd());
}

TEST_F(SSEffectTest, StopHaltsThePlayerWithoutEndingIt) {
    SSEffect* effect = shown(30, {{20, R"({"se": 2001})"}});
    int stops = 0, ends = 0;
    effect->setStopCallback([&] { ++stops; });
    effect->setPlayEndCallback([&] { ++ends; });
    effect->play("");
    runFrames(5);
    effect->stop();
    EXPECT_EQ(stops, 1);
    EXPECT_FALSE(effect->getPlayer()->isPlaying());
    EXPECT_EQ(effect->getPlayer()->getFrameNo(), 4);
    runFrames(40);
    EXPECT_FALSE(effect->isPlayEnd());
    EXPECT_EQ(ends, 0);
    EXPECT_TRUE(effects().empty()) << "a stopped player runs no command";
    // A new play starts it again from frame 0.
    effect->play("");
    runFrames(40);
    EXPECT_TRUE(effect->isPlayEnd());
    EXPECT_EQ(ends, 1);
    // The callback replaced: only the new one runs.
    int later = 0;
    effect->setStopCallback([&] { ++later; });
    effect->stop();
    EXPECT_EQ(stops, 1);
    EXPECT_EQ(later, 1);
}

TEST_F(SSEffectTest, AnEffectWithoutAPlayerOnlyReports) {
    auto* bare = new SSEffect();
    int stops = 0;
    bare->setStopCallback([&] { ++stops; });
    bare->play("");
    bare->skip();
    bare->stop();
    EXPECT_EQ(stops, 0);
    EXPECT_FALSE(bare->isPlayEnd());
    EXPECT_EQ(bare->getPlayer(), nullptr);
    bare->release();
}

TEST_F(SSEffectTest, TheFiveArgumentFormPlaysAnime1) {
    bnetest::writeEffectProject(_writable, "fx/fx.ssbp", "fx", 3, {});
    SSEffect* effect = SSEffect::create("fx/fx.ssbp", "fx", 1, false, "c01");
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->getAnimationName(), "");
    EXPECT_FALSE(effect->getIsAllowSkip());
    scene->addChild(effect);
    effect->play("");
    EXPECT_EQ(effect->getPlayer()->getPlayAnimeName(), "p/anime_1");
}

TEST_F(SSEffectTest, TheVoiceCodesOfAFile) {
    // Read without registering the project; a later command overwrites a slot, "{chara}" is
    // put in once, and a slot of anything but codes has none.
    bnetest::writeEffectProject(_writable, "fx/voices.ssbp", "voices", 10,
                                {{0, R"({"voice": {"a": "a_{chara}", "b": ["b_{chara}_{chara}"], "c": "c1"}})"},
                                 {1, "voice_c01_0002"},
                                 {2, R"({"voice": {"c": "c2", "d": 5, "e": [], "f": [7]}, "se": 2001})"},
                                 {3, "voice_c01_0001"},
                                 {4, "  {\"voice\": {\"g\": \"g\"}}  "},
                                 {5, "voice_c01_0002"},
                                 {6, "\u3000{\"voice\": {\"h\": \"h\"}}"},
                                 {7, R"({"voice": ["x"]})"}});
    SSEffect::VoiceMap voices = SSEffect::getVoiceCodes("spritestudio/fx/voices.ssbp", "c07");
    EXPECT_EQ(voices,
              (SSEffect::VoiceMap{
                  {"a", "a_c07"}, {"b", "b_c07_{chara}"}, {"c", "c2"}, {"d", ""}, {"e", ""}, {"f", "7"}, {"g", "g"}}));
    EXPECT_EQ(ResourceManager::getInstance()->getProject("voices"), nullptr);
    EXPECT_EQ(SSEffect::readVoiceCodes("spritestudio/fx/voices.ssbp"),
              (std::vector<std::string>{"c01_0001", "c01_0002"}));
    EXPECT_TRUE(SSEffect::getVoiceCodes("spritestudio/fx/none.ssbp", "c07").empty());
    EXPECT_TRUE(SSEffect::readVoiceCodes("spritestudio/fx/none.ssbp").empty());
}
