// The animation effect node's voices with the Java voice players on the JVM and the voice
// server of the game-server double: the preload fills the voice map and downloads its voices,
// and the voice commands play the codes it fixed.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "ApiServerJvmTest.h"
#include "EffectFixtures.h"
#include "GameServerTest.h"
#include "UtilClasses/ProductionManager/SSEffect.h"
#include "UtilClasses/SoundManager.h"
#include "UtilClasses/YfSecurity.h"
#include "UtilClasses/ZVVoiceManager.h"
#include "VoiceFixtures.h"
#include "animkit/ResourceManager.h"
#include "engine/AudioEngine.h"
#include "engine/Director.h"
#include "engine/MainThread.h"
#include "engine/Scene.h"
#include "gameserver/ApiEnvelope.h"
#include "gameserver/SampleApi.h"

using bnetest::JavaCall;
using bnetest::StandIns;
using engine::test::runFrames;

namespace {

constexpr const char* kVoice = "PumoMp3VoiceWrapper.";

// The project "talk": one voice slot per frame, so the voices start in a known order. A later
// command of a slot overwrites what an earlier one named.
const std::vector<bnetest::EffectFrame> kTalk = {
    {0, R"({"voice": {"greet": "v_missing"}})"}, {1, R"({"voice": {"pair": ["v_short", "v_long"]}})"},
    {3, R"({"voice": {"greet": "v_{chara}"}})"}, {5, R"({"voice": {"pair": ["v_short", "v_long"]}})"},
    {7, R"({"voice": {"last": "v_short"}})"},
};

// Gives a test the project on disk, a running scene and an API double that knows two voice codes,
// "v_short" and "v_long". A test that needs other frames writes the project again before it
// creates its effect.
class SSEffectNetJvmTest : public bnetest::ApiServerJvmTest {
protected:
    void SetUp() override {
        ApiServerJvmTest::SetUp();
        // A failed ASSERT in the base SetUp returns from that function alone, so without this
        // check the lines below would go on with a server that may not be there.
        if (HasFatalFailure()) return;
        s_server->serveFile("/voice/v_short.mp3", bnetest::voiceFile(0.5));
        s_server->serveFile("/voice/v_long.mp3", bnetest::voiceFile(1.0));
        gameserver::ApiEnvelope::Options options;
        // The double gets the key that YfSecurity hands out, so both sides work with the same one.
        options.paramKey = YfSecurity::getParamEncryptKey();
        _api = std::make_unique<gameserver::ApiEnvelope>(
            *s_server, options,
            std::make_shared<gameserver::SampleApi>(std::map<std::string, std::string>{}, s_server->baseUrl(),
                                                    std::set<std::string>{"v_short", "v_long"}));
        ZVVoiceManager::clearCache();
        // A project stays registered under its name as long as the manager lives. Dropping the
        // manager first makes "talk" load from the file written below and not from an earlier
        // test.
        animkit::ResourceManager::destroyInstance();
        bnetest::writeEffectSounds(_writable);
        bnetest::writeEffectProject(_writable, "talk/talk.ssbp", "talk", 10, kTalk);
        scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene);
    }
    void TearDown() override {
        // Teardown goes from users to what they use: the voices and the worker's open requests are
        // finished while the Director still exists, and the base comes last.
        ZVVoiceManager::getInstance()->discardAll();
        bnetest::drainHttpWorker();
        engine::Director::destroyInstance();
        animkit::ResourceManager::destroyInstance();
        ApiServerJvmTest::TearDown();
    }

    // Loops once and allows skipping. The scene holds the effect, so the returned pointer is good
    // until the effect is removed from its parent.
    SSEffect* shown(const std::string& charaCode) {
        SSEffect* effect = SSEffect::create("talk/talk.ssbp", "talk", 1, true, charaCode);
        scene->addChild(effect);
        return effect;
    }
    // Preloads, waits for the result and tells whether it came off the main thread.
    bool preload(SSEffect* effect, bool& offMain) {
        // The callback runs on another thread and captures these locals by reference, so both
        // sides take the lock. A list instead of a plain bool tells "no answer yet" from "answered
        // false"; after a time-out the function returns false and the test has already failed.
        std::mutex mutex;
        std::vector<bool> results;
        effect->preloadAllVoice([&](bool ok) {
            std::lock_guard<std::mutex> lock(mutex);
            results.push_back(ok);
            offMain = !engine::isMainThread();
            bnetest::wakeMainLoop();
        });
        EXPECT_TRUE(bnetest::runUntilAnswered([&] {
            std::lock_guard<std::mutex> lock(mutex);
            return !results.empty();
        }));
        std::lock_guard<std::mutex> lock(mutex);
        return !results.empty() && results[0];
    }
    // First argument of each recorded call, in call order, which for "<init>" and "play" is the
    // voice code. A call without arguments shows up as an empty entry instead of being dropped.
    static std::vector<std::string> codesOf(const char* method) {
        std::vector<std::string> codes;
        for (const JavaCall& call : StandIns::calls(std::string(kVoice) + method))
            codes.push_back(call.args.empty() ? "" : std::get<std::string>(call.args[0]));
        return codes;
    }
    // Joins the code lists of all the download calls and sorts them, so neither the number of
    // calls nor the order inside them matters. Sorting keeps duplicates, which the first test
    // relies on.
    static std::vector<std::string> fetched() {
        std::vector<std::string> codes;
        for (const JavaCall& call : StandIns::calls(std::string(kVoice) + "fetchMultipleFiles")) {
            std::vector<std::string> some = std::get<std::vector<std::string>>(call.args.at(0));
            codes.insert(codes.end(), some.begin(), some.end());
        }
        std::sort(codes.begin(), codes.end());
        return codes;
    }

    engine::Scene* scene = nullptr;
};

} // namespace

// For pick 1 the draws give "v_short" for frame 1 and "v_long" for frame 5. The later one stays in
// the map, so both frames play "v_long". Likewise "greet" ends as "v_short" from frame 3, and
// frame 0 plays that instead of its own "v_missing".
TEST_F(SSEffectNetJvmTest, ThePreloadFixesOneCodePerSlotThatEveryCommandOfTheSlotPlays) {
    // Seeds whose two draws (frames 1 and 5) differ, the second picking each code of "pair".
    long seeds[2] = {-1, -1};
    for (long seed = 1; seeds[0] < 0 || seeds[1] < 0; ++seed) {
        srand48(seed);
        const long first = lrand48() % 2;
        const long second = lrand48() % 2;
        // Equal draws would prove nothing, because a map that kept the first draw would then look
        // the same. The seed is filed under its second draw, the one that has to win.
        if (first != second && seeds[second] < 0) seeds[second] = seed;
    }
    const char* pairCodes[2] = {"v_short", "v_long"};
    for (int pick : {0, 1}) {
        // Calls recorded in the first pass would otherwise be counted again in the second. The
        // device answers are set anew after the reset.
        StandIns::reset();
        bnetest::ApiServerJvmTest::answerDeviceFacts();
        SSEffect* effect = shown("short");
        // Seeded right before the preload, so that creating the effect cannot use up one of the
        // two draws.
        srand48(seeds[pick]);
        bool offMain = false;
        EXPECT_TRUE(preload(effect, offMain)) << pick;
        EXPECT_TRUE(offMain);
        const std::string picked = pairCodes[pick];
        EXPECT_EQ(effect->getVoiceMap(),
                  (SSEffect::VoiceMap{{"greet", "v_short"}, {"pair", picked}, {"last", "v_short"}}));
        // Three slots give three entries: "greet" and "last" both ask for "v_short".
        std::vector<std::string> expected = {"v_short", "v_short", picked};
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(fetched(), expected) << "each slot's code, duplicates kept";

        effect->play("");
        runFrames(10);
        EXPECT_EQ(codesOf("<init>"), (std::vector<std::string>{"v_short", picked, "v_short", picked, "v_short"}));
        EXPECT_EQ(codesOf("play"), codesOf("<init>"));
        effect->removeFromParent();
        ZVVoiceManager::getInstance()->discardAll();
        runFrames(1);
    }
    acceptJvmOutput();
}

// "v_unknown" is not among the codes the API double knows, so the preload reports false. The map
// still holds the code, and playing the effect still creates a voice player for it.
TEST_F(SSEffectNetJvmTest, AFailedDownloadIsOnlyPassedOn) {
    bnetest::writeEffectProject(_writable, "talk/talk.ssbp", "talk", 4, {{1, R"({"voice": {"who": "v_{chara}"}})"}});
    SSEffect* effect = shown("unknown");
    bool offMain = false;
    EXPECT_FALSE(preload(effect, offMain));
    EXPECT_EQ(fetched(), std::vector<std::string>{"v_unknown"});
    effect->play("");
    runFrames(4);
    EXPECT_EQ(codesOf("<init>"), std::vector<std::string>{"v_unknown"});
    acceptJvmOutput();
}

// The code played comes from the voice map, not from the command: "greet" plays "v_long" once the
// map names it, and "nobody", which the map lacks, stays silent both times.
TEST_F(SSEffectNetJvmTest, OneCommandStartsItsVoiceMusicAndSound) {
    bnetest::writeEffectProject(_writable, "talk/talk.ssbp", "talk", 4,
                                {{0, R"({"se": 2001, "bgm": "1011", "voice": {"greet": "", "nobody": ""}})"}});
    // No preload: the voice map is empty and the command's voices play nothing.
    SSEffect* silent = shown("");
    silent->play("");
    runFrames(3);
    EXPECT_TRUE(codesOf("<init>").empty());
    EXPECT_EQ(SoundManager::getInstance()->getPlayingBgmSoundId(), 1011);
    // Music and sounds of the first half have to be gone, or the count of one sound and the music
    // check below could pass on leftovers.
    silent->removeFromParent();
    SoundManager::getInstance()->stopBgm();
    engine::AudioEngine::getInstance()->stopAllEffects();

    SSEffect* effect = shown("");
    effect->setVoiceMap({{"greet", "v_long"}});
    effect->play("");
    runFrames(1);
    EXPECT_EQ(codesOf("play"), std::vector<std::string>{"v_long"});
    std::vector<engine::AudioEngine::EffectState> sounds = engine::AudioEngine::getInstance()->getEffectStates();
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_EQ(sounds[0].path, "sound/se/se_ok.mp3");
    runFrames(2);
    EXPECT_EQ(SoundManager::getInstance()->getPlayingBgmSoundId(), 1011);
    acceptJvmOutput();
}
