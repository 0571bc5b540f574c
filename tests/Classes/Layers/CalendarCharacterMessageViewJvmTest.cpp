// The message view's voices with the Java voice players: the Java side's reports come through
// the voice bridge from a Java thread, as on the phone. The players here never load a voice;
// their status is programmed.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "JvmTest.h"
#include "Layers/CalendarCharacterMessageView.h"
#include "Models/CalendarDateModel.h"
#include "SheetFixtures.h"
#include "UiFixtures.h"
#include "UtilClasses/ZVVoiceManager.h"
#include "UtilClasses/ZVVoicePlayer.h"
#include "VoiceFixtures.h"
#include "engine/InputInjector.h"
#include "engine/Scene.h"

using bnetest::StandIns;
using engine::Value;
using engine::test::runFrames;

namespace {

constexpr const char* kVoice = "PumoMp3VoiceWrapper.";
constexpr const char* kReports = "org/brivel/nativeengine/voice/ZvVoicePlayerDelegate";
const bnetest::SheetFrames kSheet{
    CalendarCharacterMessageView::SPRITE_SHEET,
    {{"line.png", 750, 10}, {"bg_ribon_chara.png", 110, 62}, {"icon_voice.png", 40, 40}, {"icon_clear.png", 50, 30}}};

class CalendarCharacterMessageViewJvmTest : public bnetest::JvmTest {
protected:
    void SetUp() override {
        JvmTest::SetUp();
        ZVVoiceManager::getInstance()->discardAll();
        StandIns::fail(std::string(kVoice) + "prepare", "not loaded in this test");
        // Every Java player says it is playing.
        StandIns::answer(std::string(kVoice) + "getStatusInt", 3);
        scene = bnetest::startUiScene(_package);
        bnetest::writeSpriteSheet(_package, kSheet);
        bnetest::writePicture(_package, "calendar/calendar/charaView/thumb_c01.png", 200, 220);
        view = CalendarCharacterMessageView::createWithCharaCode("c01", false);
        view->setPosition(375, 800);
        scene->addChild(view);
        view->updateView(CalendarDateModel::createWithValueMap(
            {{"story_num", Value(5)}, {"chara_cd", Value("c01")}, {"voice_cd", Value("c01_st_0005")}}));
        runFrames(1);
    }
    void TearDown() override {
        ZVVoiceManager::getInstance()->discardAll();
        acceptJvmOutput();
        JvmTest::TearDown();
    }

    engine::Scene* scene = nullptr;
    CalendarCharacterMessageView* view = nullptr;
    bnetest::RecordingVoiceDelegate other;
};

} // namespace

TEST_F(CalendarCharacterMessageViewJvmTest, ReadyPlaysStoppingOthersAndTheEndReleasesTheVoice) {
    ZVVoicePlayer* playing = ZVVoiceManager::getInstance()->prepare("c02_st_0001", "", &other);
    ASSERT_NE(playing, nullptr);
    engine::InputInjector::tap(engine::Vec2(160, 830));
    ZVVoicePlayer* voice = view->getVoicePlayer();
    ASSERT_NE(voice, nullptr);
    EXPECT_EQ(bnetest::javaVoiceCodes("<init>"), (std::vector<std::string>{"c02_st_0001", "c01_st_0005"}));
    EXPECT_EQ(ZVVoiceManager::getListSize(), 2);
    const int64_t handle = voice->getHandle();

    bnetest::reportFromJava("onReadyToPlayNative", voice, true);
    runFrames(1); // the view's work
    // Both say they play: both are stopped, newest first, before the view's voice plays.
    EXPECT_EQ(bnetest::javaVoiceCodes("stop"), (std::vector<std::string>{"c01_st_0005", "c02_st_0001"}));
    EXPECT_EQ(bnetest::javaVoiceCodes("play"), std::vector<std::string>{"c01_st_0005"});

    bnetest::reportFromJava("onPlaybackFinishedNative", voice, false);
    runFrames(1);
    EXPECT_EQ(ZVVoicePlayer::getPlayerByHandle(handle), nullptr);
    EXPECT_EQ(ZVVoiceManager::getListSize(), 1);
    EXPECT_EQ(other.count(), 0u) << "the other voice's delegate hears nothing of it";
}

TEST_F(CalendarCharacterMessageViewJvmTest, AViewThatWentLeavesItsPendingReadyUnplayed) {
    engine::InputInjector::tap(engine::Vec2(160, 830));
    ZVVoicePlayer* voice = view->getVoicePlayer();
    ASSERT_NE(voice, nullptr);
    voice->retain();
    // The ready report reaches the view; its work is still queued when the view goes.
    auto call = bnetest::JavaThreadCall::start("bne-voice", kReports, "onReadyToPlayNative",
                                               {voice->getHandle(), voice->getDelegateHandle(), true});
    call.wait();
    runFrames(1); // the bridge hands the report to the view, whose work waits for the next frame
    view->removeFromParent();
    view = nullptr;
    EXPECT_EQ(bnetest::javaVoiceCodes("unsetDelegate"), std::vector<std::string>{"c01_st_0005"});
    runFrames(3);
    EXPECT_TRUE(bnetest::javaVoiceCodes("play").empty());
    EXPECT_EQ(ZVVoiceManager::getListSize(), 1) << "kept until the screen change discards it";
    voice->release();
}
