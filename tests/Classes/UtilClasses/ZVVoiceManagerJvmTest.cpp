// The voice manager with the Java voice players on the JVM, without a server: the handles and
// their Java players, the voice setting, the volume, the music turned down and up around
// voices, discarding, and what the bridge makes of the Java player's status.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "JvmTest.h"
#include "SoundFixtures.h"
#include "UtilClasses/PlaySound.h"
#include "UtilClasses/SoundManager.h"
#include "UtilClasses/UserConfig.h"
#include "UtilClasses/ZVVoiceManager.h"
#include "VoiceFixtures.h"
#include "engine/AudioEngine.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"

using bnetest::JavaCall;
using bnetest::JavaValue;
using bnetest::StandIns;
using engine::test::runFrames;

namespace {

constexpr const char* kVoice = "PumoMp3VoiceWrapper.";

class ZVVoiceManagerJvmTest : public bnetest::JvmTest {
protected:
    void SetUp() override {
        JvmTest::SetUp();
        // The Java players here never load: their voices are not on any server.
        StandIns::fail(std::string(kVoice) + "prepare", "not loaded in this test");
        acceptJvmOutput();
    }
    static ZVVoiceManager* voices() { return ZVVoiceManager::getInstance(); }
    static std::vector<JavaCall> javaCalls(const char* method) { return StandIns::calls(std::string(kVoice) + method); }
    // The voice code each call of the Java method was made for.
    static std::vector<std::string> codesOf(const char* method) {
        std::vector<std::string> codes;
        for (const JavaCall& call : javaCalls(method))
            codes.push_back(call.args.empty() ? "" : std::get<std::string>(call.args[0]));
        return codes;
    }

    bnetest::RecordingVoiceDelegate _delegate;
};

} // namespace

TEST_F(ZVVoiceManagerJvmTest, EachHandleMakesOneJavaPlayerThatKnowsItByIds) {
    EXPECT_EQ(voices()->getVolume(), 100);
    ZVVoicePlayer* a = voices()->prepare("c01_title_01", "http://127.0.0.1:1/a.mp3", &_delegate);
    voices()->setVolume(40);
    ZVVoicePlayer* b = voices()->prepare("c02_title_01", "", nullptr);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(ZVVoiceManager::getListSize(), 2);

    std::vector<JavaCall> made = javaCalls("<init>");
    ASSERT_EQ(made.size(), 2u);
    EXPECT_EQ(made[0].args,
              (std::vector<JavaValue>{std::string("c01_title_01"), std::string("http://127.0.0.1:1/a.mp3"), 100,
                                      a->getHandle(), a->getDelegateHandle()}));
    // The volume reaches players made after it; no delegate is 0.
    EXPECT_EQ(made[1].args,
              (std::vector<JavaValue>{std::string("c02_title_01"), std::string(""), 40, b->getHandle(), int64_t{0}}));
    EXPECT_NE(a->getHandle(), 0);
    EXPECT_NE(a->getDelegateHandle(), 0);
    EXPECT_NE(a->getHandle(), b->getHandle());
    EXPECT_EQ(ZVVoicePlayer::getPlayerByHandle(a->getHandle()), a);
    EXPECT_EQ(codesOf("prepare"), (std::vector<std::string>{"c01_title_01", "c02_title_01"}));
    acceptJvmOutput();

    // A released handle is gone, also for the ids the Java side holds.
    const int64_t handle = a->getHandle();
    voices()->releaseHandle(a);
    EXPECT_EQ(ZVVoiceManager::getListSize(), 1);
    EXPECT_EQ(ZVVoicePlayer::getPlayerByHandle(handle), nullptr);
    voices()->releaseHandle(nullptr);
    EXPECT_EQ(ZVVoiceManager::getListSize(), 1);
}

TEST_F(ZVVoiceManagerJvmTest, WithVoiceOffTheDelegateHearsAtOnceAndNoJavaPlayerWorks) {
    UserConfig::getInstance()->setVoiceSound(false);
    ZVVoicePlayer* player = voices()->prepare("c01_title_01", "", &_delegate);
    // Heard before prepare returned, on the caller's thread.
    ASSERT_EQ(_delegate.kinds(), std::vector<std::string>{"not ready"});
    EXPECT_EQ(_delegate.reports()[0].player, player);
    EXPECT_EQ(ZVVoiceManager::getListSize(), 1);
    EXPECT_TRUE(javaCalls("prepare").empty());

    voices()->play(player, true);
    voices()->playWithOutBgmTurnDown(player, true);
    EXPECT_EQ(_delegate.kinds(), (std::vector<std::string>{"not ready", "finish", "finish"}));
    EXPECT_TRUE(javaCalls("play").empty());
    EXPECT_TRUE(javaCalls("getStatusInt").empty()) << "voice off decides before the status";

    // A null handle.
    voices()->play(nullptr, true);
    voices()->stop(nullptr);
    voices()->unsetDelegate(nullptr);
    EXPECT_EQ(voices()->getStatus(nullptr), -1);
    EXPECT_EQ(_delegate.count(), 3u);
}

TEST_F(ZVVoiceManagerJvmTest, AJavaPlayerThatCannotBeMadeIsNotReadyAndFinishesAtOnce) {
    StandIns::fail(std::string(kVoice) + "<init>", "no player");
    ZVVoicePlayer* player = voices()->prepare("c01_title_01", "", &_delegate);
    EXPECT_EQ(_delegate.kinds(), std::vector<std::string>{"not ready"});
    EXPECT_EQ(ZVVoiceManager::getListSize(), 1) << "listed until released";
    EXPECT_EQ(voices()->getStatus(player), -1);
    voices()->play(player, false);
    EXPECT_EQ(_delegate.kinds(), (std::vector<std::string>{"not ready", "finish"}));
    // Nothing reaches Java: stop, detach and play call nothing.
    voices()->stop(player);
    voices()->unsetDelegate(player);
    voices()->playWithOutBgmTurnDown(player, false);
    for (const char* method : {"prepare", "play", "stop", "unsetDelegate", "getStatusInt"})
        EXPECT_TRUE(javaCalls(method).empty()) << method;
    acceptJvmOutput();
}

TEST_F(ZVVoiceManagerJvmTest, TheJavaStatusIsTakenOverFromZeroToFive) {
    UserConfig::getInstance()->setVoiceSound(false); // no prepare: only the status is asked for
    ZVVoicePlayer* player = voices()->prepare("c01_title_01", "", nullptr);
    EXPECT_EQ(voices()->getStatus(player), 0) << "a Java player that was not prepared";
    const struct {
        int java;
        int status;
    } cases[] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, -1}, {-1, -1}, {-2, -1}, {2147483647, -1}};
    for (const auto& c : cases) {
        StandIns::answer(std::string(kVoice) + "getStatusInt", c.java);
        EXPECT_EQ(voices()->getStatus(player), c.status) << c.java;
    }
}

TEST_F(ZVVoiceManagerJvmTest, TheMusicStaysDownUntilTheLastVoiceIsReleased) {
    bnetest::writePackSounds(_package);
    SoundManager* sound = SoundManager::getInstance();
    engine::AudioEngine* audio = engine::AudioEngine::getInstance();
    sound->setMasterBgmVolume(1);
    sound->playBgmWithFilePath("sound/bgm/YF_MAIN_THEME.mp3", 0, 1.0f);
    runFrames(40);
    ASSERT_TRUE(audio->getMusicState().playing);
    ASSERT_NEAR(audio->getBackgroundMusicVolume(), 1.0f, 1e-6);

    // The ramps step by PlaySound::RAMP_STEP to the first value at or past their target (a
    // value within rounding of it counts as reached).
    auto rampedTo = [](float from, float target) {
        while (from > target + 1e-4f) from -= PlaySound::RAMP_STEP;
        while (from < target - 1e-4f) from += PlaySound::RAMP_STEP;
        return from;
    };
    const float down = rampedTo(1.0f, ZVVoiceManager::BGM_TURN_DOWN_VOLUME);

    ZVVoicePlayer* first = voices()->prepare("c01_st_0001", "", nullptr);
    ZVVoicePlayer* second = voices()->prepare("c01_st_0002", "", nullptr);
    voices()->play(first, false);
    runFrames(6); // 0.1 s: two steps
    EXPECT_NEAR(audio->getBackgroundMusicVolume(), 0.9f, 1e-4);
    runFrames(120);
    EXPECT_NEAR(audio->getBackgroundMusicVolume(), down, 1e-4);
    EXPECT_LE(audio->getBackgroundMusicVolume(), 0.05f + 1e-6f);
    // A second voice turns it down to where it is: it stays there, not a step up or down.
    voices()->play(second, false);
    runFrames(30);
    EXPECT_NEAR(audio->getBackgroundMusicVolume(), down, 1e-6);
    EXPECT_EQ(codesOf("play"), (std::vector<std::string>{"c01_st_0001", "c01_st_0002"}));

    // The first voice released: the second still holds the music down.
    voices()->releaseHandle(first);
    voices()->turnUpPlayingBgmVolume(0.5f);
    runFrames(60);
    EXPECT_NEAR(audio->getBackgroundMusicVolume(), down, 1e-4);
    // The last one released: up to half.
    voices()->releaseHandle(second);
    voices()->turnUpPlayingBgmVolume(0.5f);
    runFrames(120);
    EXPECT_NEAR(audio->getBackgroundMusicVolume(), 0.5f, 1e-4);

    // Negative volumes change nothing; with nothing listed the turn-down still ramps.
    const float now = audio->getBackgroundMusicVolume();
    voices()->turnDownPlayingBgmVolume(-1);
    voices()->turnUpPlayingBgmVolume(-1);
    runFrames(60);
    EXPECT_NEAR(audio->getBackgroundMusicVolume(), now, 1e-6);
    voices()->turnDownPlayingBgmVolume(0.3f);
    runFrames(120);
    EXPECT_NEAR(audio->getBackgroundMusicVolume(), rampedTo(now, 0.3f), 1e-4);

    // Without the turn-down the music stays where it is.
    const float before = audio->getBackgroundMusicVolume();
    ZVVoicePlayer* quiet = voices()->prepare("c01_st_0001", "", nullptr);
    voices()->playWithOutBgmTurnDown(quiet, false);
    runFrames(60);
    EXPECT_NEAR(audio->getBackgroundMusicVolume(), before, 1e-6);
    acceptJvmOutput();
}

TEST_F(ZVVoiceManagerJvmTest, DiscardAllDetachesStopsAndDropsEveryVoiceAndSaysSo) {
    int events = 0;
    auto* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    auto* listener = dispatcher->addCustomEventListener(ZVVoiceManager::EVENT_ALL_VOICES_DISCARDED,
                                                        [&events](engine::EventCustom*) { ++events; });
    // Nothing listed: the event all the same.
    voices()->discardAll();
    EXPECT_EQ(events, 1);

    ZVVoicePlayer* a = voices()->prepare("a", "", &_delegate);
    ZVVoicePlayer* b = voices()->prepare("b", "", &_delegate);
    const int64_t ids[] = {a->getHandle(), a->getDelegateHandle(), b->getHandle(), b->getDelegateHandle()};
    voices()->discardAll();
    EXPECT_EQ(events, 2);
    EXPECT_EQ(ZVVoiceManager::getListSize(), 0);
    EXPECT_EQ(codesOf("unsetDelegate"), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(codesOf("stop"), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(ZVVoicePlayer::getPlayerByHandle(ids[0]), nullptr);
    EXPECT_EQ(ZVVoicePlayer::getPlayerByHandle(ids[2]), nullptr);
    dispatcher->removeEventListener(listener);
    acceptJvmOutput();
}

TEST_F(ZVVoiceManagerJvmTest, UnsetDelegateKeepsTheHandleListed) {
    ZVVoicePlayer* player = voices()->prepare("a", "", &_delegate);
    const int64_t delegateId = player->getDelegateHandle();
    voices()->unsetDelegate(player);
    EXPECT_EQ(player->getDelegateHandle(), 0);
    EXPECT_EQ(player->getDelegate(), nullptr);
    EXPECT_EQ(ZVVoiceManager::getListSize(), 1);
    EXPECT_EQ(codesOf("unsetDelegate"), std::vector<std::string>{"a"});
    // The delegate no longer hears the native side's own reports either.
    UserConfig::getInstance()->setVoiceSound(false);
    voices()->play(player, false);
    EXPECT_EQ(_delegate.count(), 0u);
    EXPECT_NE(delegateId, 0);
    acceptJvmOutput();
}
