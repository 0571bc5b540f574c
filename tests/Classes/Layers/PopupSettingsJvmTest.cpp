// The settings popup's voice switch with the Java voice players on the JVM: either way it
// stores the setting and stops the voice that plays.

#include <gtest/gtest.h>

#include <string>

#include "BaseClasses/CustomControlSwitch.h"
#include "JvmTest.h"
#include "Layers/PopupSettings.h"
#include "PackFixtures.h"
#include "UiFixtures.h"
#include "UtilClasses/UserConfig.h"
#include "UtilClasses/ZVVoiceManager.h"

using bnetest::StandIns;

namespace {

// Prefix for the StandIns keys; "prepare", "getStatusInt" or "stop" is added to it.
constexpr const char* kVoice = "PumoMp3VoiceWrapper.";

class PopupSettingsJvmTest : public bnetest::JvmTest {
protected:
    void SetUp() override {
        JvmTest::SetUp();
        StandIns::fail(std::string(kVoice) + "prepare", "not loaded in this test");
        bnetest::startUiScene(_package);
        bnetest::writePackageFiles(_package, "popups/story/");
        acceptJvmOutput();
    }
};

} // namespace

TEST_F(PopupSettingsJvmTest, TheVoiceSwitchStopsThePlayingVoiceEitherWay) {
    UserConfig::getInstance()->setVoiceSound(true);
    // The switch needs a loaded voice to stop, so one is prepared before the popup is used. The
    // setting is turned on first.
    ZVVoiceManager::getInstance()->prepare("c01_st_0001", "", nullptr);
    StandIns::answer(std::string(kVoice) + "getStatusInt", 3);
    PopupSettings* popup = PopupSettings::createFromJsonFile(PopupSettings::LAYOUT_FILE, true, {}, false);
    ASSERT_NE(popup, nullptr);
    CustomControlSwitch* voice = popup->getVoiceSwitch();
    ASSERT_NE(voice, nullptr);
    // Recorded calls add up over both rounds, so each round is compared with the total before it.
    // Totals of 1 and 2 pass, while 1 and 1 would fail on the second.
    size_t stops = 0;
    // The setting starts as true, so going to false and then back to true makes both rounds a real
    // change.
    for (bool on : {false, true}) {
        voice->setOn(on, false);
        // The event is sent by hand after the state is set, so the handler runs without a tap and
        // finds the new state on the switch.
        voice->sendActionsForControlEvents(engine::Control::EventType::VALUE_CHANGED);
        EXPECT_EQ(UserConfig::getInstance()->getVoiceSound(), on);
        const size_t now = StandIns::calls(std::string(kVoice) + "stop").size();
        EXPECT_GT(now, stops) << on;
        stops = now;
    }
    acceptJvmOutput();
}
