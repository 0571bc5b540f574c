// The love-letter balloon's voice with the Java voice players: the Java side's reports come
// through the voice bridge from a Java thread, as on the phone. The players here never load a
// voice; their status is programmed.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BaseClasses/Buttons/NinePatchTouchableSprite.h"
#include "BaseClasses/Buttons/TNXButton.h"
#include "CalendarFixtures.h"
#include "JvmTest.h"
#include "Layers/NormalStoryPopup.h"
#include "Models/CalendarApiModel.h"
#include "Models/CalendarDateModel.h"
#include "Models/ModelManager.h"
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

// Every use appends a Java method name to this prefix, so "prepare" is programmed as
// "PumoMp3VoiceWrapper.prepare".
constexpr const char* kVoice = "PumoMp3VoiceWrapper.";
constexpr const char* kReports = "org/brivel/nativeengine/voice/ZvVoicePlayerDelegate";

// Readiness and the end of playback come only from reports the tests send themselves. The fixture
// holds one reference to the popup, so its state can still be read after it has left the scene.
class NormalStoryPopupJvmTest : public bnetest::JvmTest {
protected:
    void SetUp() override {
        JvmTest::SetUp();
        // The voice manager is a singleton whose list outlives a test. The list sizes checked
        // below need it to start empty.
        ZVVoiceManager::getInstance()->discardAll();
        StandIns::fail(std::string(kVoice) + "prepare", "not loaded in this test");
        // Every Java player says it is playing.
        StandIns::answer(std::string(kVoice) + "getStatusInt", 3);
        bnetest::startUiScene(_package);
        bnetest::writeStoryPopupPackage(_package);
        // The reload follows the writing of the package, so the voice master is read from this
        // test's files.
        ZVVoiceManager::getInstance()->reloadMaster();
    }
    void TearDown() override {
        // A test that has released the popup itself must set the pointer to null, otherwise this
        // would release it a second time.
        if (popup) popup->release();
        ZVVoiceManager::getInstance()->discardAll();
        acceptJvmOutput();
        JvmTest::TearDown();
    }
    // A love-letter day of c01 while its mission runs, shown.
    void open(int lovePoint3) {
        // One free and one held ticket just meet the price of two. The letter needs 30, so a
        // lovePoint3 of 30 is within reach and 29 is not.
        bnetest::saveHoldings({.ticketFree = 1, .ticket = 1, .missionId = 7, .lovePoint3 = lovePoint3});
        popup = NormalStoryPopup::createWithData(
            CalendarDateModel::createWithValueMap({{"story_num", Value(7)},
                                                   {"chara_cd", Value("c01")},
                                                   {"mission_type", Value("41")},
                                                   {"need_ticket", Value(2)},
                                                   {"need_param_for_mail", Value(30)}}));
        // An ASSERT macro only compiles in a function returning void, so the popup is handed over
        // through the member.
        ASSERT_NE(popup, nullptr);
        popup->retain();
        bnetest::showPopup(popup);
        ASSERT_NE(popup->getVoiceButton(), nullptr);
    }
    // The popup must already be shown, since the tap lands at the button's place on the screen.
    // The returned player is not retained for the caller.
    ZVVoicePlayer* pressVoice() {
        engine::InputInjector::tap(bnetest::screenCentreOf(popup->getVoiceButton()));
        return popup->getVoicePlayer();
    }

    NormalStoryPopup* popup = nullptr;
    bnetest::RecordingVoiceDelegate other;
};

} // namespace

TEST_F(NormalStoryPopupJvmTest, TheLineOfTheLettersReachIsPlayedStoppingOthersAndReleasedAtItsEnd) {
    const struct {
        int lovePoint3;
        const char* code;
    } cases[] = {{30, "c01_mail_01"}, {29, "c01_mail_02"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        // The reset empties the call records, so the second pass sees only its own voices. It also
        // drops the programmed answers, which is why both are set again.
        StandIns::reset();
        StandIns::fail(std::string(kVoice) + "prepare", "not loaded in this test");
        StandIns::answer(std::string(kVoice) + "getStatusInt", 3);
        ZVVoicePlayer* playing = ZVVoiceManager::getInstance()->prepare("c02_st_0001", "", &other);
        ASSERT_NE(playing, nullptr);
        open(c.lovePoint3);
        ZVVoicePlayer* voice = pressVoice();
        ASSERT_NE(voice, nullptr);
        EXPECT_EQ(bnetest::javaVoiceCodes("<init>"), (std::vector<std::string>{"c02_st_0001", c.code}));
        // The handle is kept as a number because the player may be gone after its end is reported;
        // looking it up never touches the old pointer.
        const int64_t handle = voice->getHandle();

        bnetest::reportFromJava("onReadyToPlayNative", voice, true);
        runFrames(1); // the popup's work
        // Both say they play: both are stopped, newest first, before the popup's voice plays.
        EXPECT_EQ(bnetest::javaVoiceCodes("stop"), (std::vector<std::string>{c.code, "c02_st_0001"}));
        EXPECT_EQ(bnetest::javaVoiceCodes("play"), std::vector<std::string>{c.code});

        bnetest::reportFromJava("onPlaybackFinishedNative", voice, false);
        runFrames(1);
        EXPECT_EQ(ZVVoicePlayer::getPlayerByHandle(handle), nullptr);
        // The one left is c02_st_0001: being stopped does not take a voice off the list.
        EXPECT_EQ(ZVVoiceManager::getListSize(), 1);
        EXPECT_EQ(other.count(), 0u) << "the other voice's delegate hears nothing of it";
        EXPECT_EQ(popup->getCallbackType(), 0);

        // The next pass needs a fresh popup and an empty list, so this one is taken down here and
        // the other voice discarded.
        popup->removeFromParent();
        popup->release();
        popup = nullptr;
        ZVVoiceManager::getInstance()->discardAll();
    }
}

TEST_F(NormalStoryPopupJvmTest, ClosingThePopupStopsAndReleasesItsVoiceWhoseLateReadyPlaysNothing) {
    open(30);
    ZVVoicePlayer* voice = pressVoice();
    ASSERT_NE(voice, nullptr);
    // Closing releases the popup's voice; this reference keeps the object alive until the end of
    // the test.
    voice->retain();
    const int64_t handle = voice->getHandle();
    // Read before the close, which unsets the delegate; the late report has to carry the handle
    // that was valid while the popup was open.
    const int64_t delegateHandle = voice->getDelegateHandle();
    bnetest::tapAndSettle(popup->getBottomCloseButton());
    EXPECT_EQ(popup->getCallbackType(), CalendarTransitionPopup::CLOSE);
    EXPECT_EQ(popup->getParent(), nullptr);
    EXPECT_EQ(bnetest::javaVoiceCodes("unsetDelegate"), std::vector<std::string>{"c01_mail_01"});
    EXPECT_EQ(bnetest::javaVoiceCodes("stop"), std::vector<std::string>{"c01_mail_01"});
    EXPECT_EQ(ZVVoicePlayer::getPlayerByHandle(handle), nullptr);
    EXPECT_EQ(ZVVoiceManager::getListSize(), 0);

    // The Java player's report after all: it names a voice that is gone.
    auto call =
        bnetest::JavaThreadCall::start("bne-voice", kReports, "onReadyToPlayNative", {handle, delegateHandle, true});
    // The report must have been delivered before the frames run, so that any work it queued would
    // show up within them.
    call.wait();
    runFrames(3);
    EXPECT_TRUE(bnetest::javaVoiceCodes("play").empty());
    voice->release();
}
