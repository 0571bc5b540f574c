// The launch as the device runs it, with the Java side on the JVM and the game-server double:
// from the caution notice on to the title screen's agreement; the voices stopped for good when
// the player leaves.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FirstUseFixtures.h"
#include "GameApplication.h"
#include "Layers/LayerTop.h"
#include "Layers/SceneMain.h"
#include "PackFixtures.h"
#include "UiFixtures.h"
#include "UtilClasses/WebView.h"
#include "UtilClasses/ZVVoiceManager.h"
#include "engine/Director.h"

using bnetest::StandIns;
using engine::Director;
using engine::test::runFrames;

namespace {

constexpr const char* kVoice = "PumoMp3VoiceWrapper.";

// Prepares everything the launch will ask for before applicationDidFinishLaunching is called:
// interface files, pictures and the server's answer.
class GameApplicationNetJvmTest : public bnetest::FirstUseServerTest {
protected:
    void SetUp() override {
        FirstUseServerTest::SetUp();
        // A failed ASSERT in the base SetUp returns from that function alone. Without this check
        // the lines below would go on with a script that may not exist.
        if (HasFatalFailure()) return;
        bnetest::writeUiPackage(_package);
        for (const char* prefix : {"notice/", "top/", "loading/"}) bnetest::writePackageFiles(_package, prefix);
        StandIns::fail(std::string(kVoice) + "prepare", "not loaded in this test");
        // The answer is queued ahead of the launch, with an empty list of names.
        _script->enqueue("getFirstUse", gameserver::ActionAnswer::withData(R"({"key_name_list": []})"));
    }
    void TearDown() override {
        // Voices and web view go first, while what the base class set up is still there; its own
        // TearDown comes last.
        ZVVoiceManager::getInstance()->discardAll();
        delete WebView::getWebView();
        WebView::setWebView(nullptr);
        // These are static and outlive the test, so they are put back for the next launch.
        GameApplication::_resource = smallResource;
        GameApplication::_appVisibleSize = engine::Size();
        acceptJvmOutput();
        FirstUseServerTest::TearDown();
    }
    // Gives the first argument of each recorded call in call order, or "" for a call without
    // arguments. std::get throws if that argument is not a string.
    static std::vector<std::string> voiceCodes(const char* method) {
        std::vector<std::string> codes;
        for (const bnetest::JavaCall& call : StandIns::calls(std::string(kVoice) + method))
            codes.push_back(call.args.empty() ? "" : std::get<std::string>(call.args[0]));
        return codes;
    }

    GameApplication _application;
};

} // namespace

TEST_F(GameApplicationNetJvmTest, TheLaunchLeadsFromTheCautionNoticeToTheAgreement) {
    ASSERT_TRUE(_application.applicationDidFinishLaunching());
    runFrames(1);
    EXPECT_EQ(SceneMain::getCurrentLayerTypeOfRunningScene(), 5);
    EXPECT_TRUE(StandIns::calls("AppActivity.showAgreementDialog").empty()) << "not before the notices";
    // Waits for the dialog's call, not for a fixed number of frames; the title screen must be
    // current by then.
    ASSERT_TRUE(engine::test::runUntil([] { return !StandIns::calls("AppActivity.showAgreementDialog").empty(); }, 30));
    EXPECT_EQ(SceneMain::getCurrentLayerTypeOfRunningScene(), 1);
    EXPECT_NE(dynamic_cast<LayerTop*>(SceneMain::getRunningSceneMain()->getCurrentMainLayer()), nullptr);
}

TEST_F(GameApplicationNetJvmTest, LeavingStopsThePlayingVoiceAndComingBackDoesNotResumeIt) {
    ASSERT_TRUE(_application.applicationDidFinishLaunching());
    runFrames(1);
    ZVVoiceManager* voices = ZVVoiceManager::getInstance();
    ZVVoicePlayer* player = voices->prepare("c01_title_01", "", nullptr);
    ASSERT_NE(player, nullptr);
    voices->play(player, false);
    // The status is answered by hand after play, so that the manager finds a playing voice when
    // the application leaves.
    StandIns::answer(std::string(kVoice) + "getStatusInt", 3); // the Java player plays
    // The count from before leaving is the yardstick: still 1 after the return means nothing was
    // replayed.
    const size_t plays = voiceCodes("play").size();
    ASSERT_EQ(plays, 1u);
    EXPECT_TRUE(voiceCodes("stop").empty());

    _application.applicationDidEnterBackground();
    EXPECT_EQ(voiceCodes("stop"), (std::vector<std::string>{"c01_title_01"}));
    _application.applicationWillEnterForeground();
    runFrames(2);
    EXPECT_EQ(voiceCodes("play").size(), plays) << "voices are not resumed";
}
