// The history popup's replay button with the Java voice players on the JVM: it plays its own
// voice line and stops the voice that plays.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "BaseClasses/Buttons/TNXButton.h"
#include "JvmTest.h"
#include "Layers/PopupHistory.h"
#include "PackFixtures.h"
#include "UiFixtures.h"
#include "UtilClasses/UserConfig.h"
#include "UtilClasses/ZVVoiceManager.h"
#include "engine/InputInjector.h"
#include "engine/ScrollView.h"

using bnetest::StandIns;
using engine::Vec2;

namespace {

// Joined with a method name, as in "PumoMp3VoiceWrapper.stop", this gives the key under which
// StandIns fails, answers and lists calls, so the closing dot has to stay.
constexpr const char* kVoice = "PumoMp3VoiceWrapper.";

// Returns the first argument of the recorded calls to one method, in the order StandIns lists
// them. A call without arguments adds an empty string, so the size still equals the number of
// calls. A first argument of another type makes std::get throw.
std::vector<std::string> codesOf(const char* method) {
    std::vector<std::string> codes;
    for (const bnetest::JavaCall& call : StandIns::calls(std::string(kVoice) + method))
        codes.push_back(call.args.empty() ? "" : std::get<std::string>(call.args[0]));
    return codes;
}

class PopupHistoryJvmTest : public bnetest::JvmTest {
protected:
    void SetUp() override {
        JvmTest::SetUp();
        StandIns::fail(std::string(kVoice) + "prepare", "not loaded in this test");
        bnetest::startUiScene(_package);
        bnetest::writePackageFiles(_package, "popups/story/");
        bnetest::writePicture(_package,
                              "common/nine_patch/nine_patch_background/history/nine_patch_background_history_layer.png",
                              64, 64);
        bnetest::writePicture(_package, "story/main/story_voice_icon_3.png", 50, 50);
        acceptJvmOutput();
    }
};

} // namespace

TEST_F(PopupHistoryJvmTest, ReplayStopsTheVoiceThatPlaysAndPlaysItsOwn) {
    ZVVoiceManager* voices = ZVVoiceManager::getInstance();
    // A second voice has to be loaded already, or the replay would have nothing to stop. Preparing
    // it ahead of the reset keeps its construction out of the "<init>" list compared below.
    voices->prepare("c02_st_0001", "", nullptr);
    // Only what the replay does is recorded from here; every voice reports playing.
    StandIns::reset();
    // Set again after the reset, so the failure from SetUp holds for the replay whatever the reset
    // clears.
    StandIns::fail(std::string(kVoice) + "prepare", "not loaded in this test");
    StandIns::answer(std::string(kVoice) + "getStatusInt", 3);

    // The popup reads the stored history while it is built, so the text goes in first. Its code
    // c01_st_0001 differs from the prepared c02_st_0001, which lets the checks tell the two voices
    // apart.
    UserConfig::getInstance()->setHistoryScript("葵:c01_st_0001:早安<>");
    PopupHistory* popup = PopupHistory::createFromJsonFile(PopupHistory::LAYOUT_FILE, true, {}, false);
    ASSERT_NE(popup, nullptr);
    popup->show();
    engine::test::runFrames(30);
    TNXButton* replay = nullptr;
    // Keeps the last button found among the container's direct children. The single voiced entry
    // yields one, so last and first are the same here.
    for (engine::Node* child : popup->getScrollView()->getContainer()->getChildren())
        if (auto* button = dynamic_cast<TNXButton*>(child)) replay = button;
    ASSERT_NE(replay, nullptr);
    const engine::Size size = replay->getContentSize();
    // The button's middle is turned into world coordinates, so the press goes through the input
    // path and not straight to the handler.
    engine::InputInjector::tap(replay->convertToWorldSpace(Vec2(size.width / 2, size.height / 2)));

    EXPECT_EQ(codesOf("<init>"), std::vector<std::string>{"c01_st_0001"});
    const std::vector<std::string> stopped = codesOf("stop");
    // Other stops may be recorded too, so this looks for the old voice in the list, while "<init>"
    // and "play" must hold exactly one call for the new one.
    EXPECT_NE(std::find(stopped.begin(), stopped.end(), "c02_st_0001"), stopped.end());
    EXPECT_EQ(codesOf("play"), std::vector<std::string>{"c01_st_0001"});
    acceptJvmOutput();
}
