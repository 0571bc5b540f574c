// The feature board's voice tests with the Java voice players: the fixed file addresses, a ready
// report that plays whatever its flag, and a board that goes leaving its voices detached.

#include <gtest/gtest.h>

#if defined(BNE_DEBUG_TOOLS)

#include <string>
#include <vector>

#include "Debug/LayerDebugStrelmo.h"
#include "JvmTest.h"
#include "UiFixtures.h"
#include "UtilClasses/ZVVoiceManager.h"
#include "UtilClasses/ZVVoicePlayer.h"
#include "VoiceFixtures.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/Scene.h"
#include "engine/Settings.h"

using bnetest::StandIns;
using engine::test::runFrames;

namespace {

constexpr const char* kVoice = "PumoMp3VoiceWrapper.";
constexpr const char* kReports = "org/brivel/nativeengine/voice/ZvVoicePlayerDelegate";
constexpr const char* kBase = "https://voice.example.test";

class LayerDebugStrelmoJvmTest : public bnetest::JvmTest {
protected:
    void SetUp() override {
        JvmTest::SetUp();
        ZVVoiceManager::getInstance()->discardAll();
        StandIns::fail(std::string(kVoice) + "prepare", "not loaded in this test");
        StandIns::answer(std::string(kVoice) + "getStatusInt", 2);
        engine::Settings::getInstance()->setStringForKey(LayerDebugStrelmo::SETTING_VOICE_FILE_URL, kBase);
        engine::Scene* scene = bnetest::startUiScene(_package);
        board = LayerDebugStrelmo::create();
        ASSERT_NE(board, nullptr);
        scene->addChild(board);
        runFrames(1);
    }
    void TearDown() override {
        ZVVoiceManager::getInstance()->discardAll();
        acceptJvmOutput();
        JvmTest::TearDown();
    }

    void press(const std::string& text) {
        for (engine::MenuItem* item : board->getMenuItems()) {
            auto* label = dynamic_cast<engine::Label*>(static_cast<engine::MenuItemLabel*>(item)->getLabel());
            if (label && label->getString() == text) return item->activate();
        }
        FAIL() << "no button " << text;
    }
    // The Java player's ready report with its flag, from a Java thread, then the frames that
    // hand it on and play.
    static void ready(ZVVoicePlayer* player, bool flag) {
        auto call = bnetest::JavaThreadCall::start("bne-voice", kReports, "onReadyToPlayNative",
                                                   {player->getHandle(), player->getDelegateHandle(), flag});
        call.wait();
        EXPECT_EQ(call.error(), "");
        runFrames(2);
    }

    LayerDebugStrelmo* board = nullptr;
};

} // namespace

TEST_F(LayerDebugStrelmoJvmTest, TheVoiceButtonsPrepareTheFixedFilesAndEveryReadyVoicePlays) {
    press("ボイス 1 (prepare成功)");
    ZVVoicePlayer* found = board->getVoicePlayer();
    ASSERT_NE(found, nullptr);
    press("ボイス 2 (prepare失敗)");
    ZVVoicePlayer* missing = board->getVoicePlayer();
    ASSERT_NE(missing, found);

    const std::vector<bnetest::JavaCall> made = StandIns::calls(std::string(kVoice) + "<init>");
    ASSERT_EQ(made.size(), 2u);
    EXPECT_EQ(std::get<std::string>(made[0].args[0]), "14001");
    EXPECT_EQ(std::get<std::string>(made[0].args[1]),
              std::string(kBase) + "/14/fb7250da47cabcb3dcbc143e4665e6723eb7f58b.mp3");
    EXPECT_EQ(std::get<std::string>(made[1].args[0]), "14001a");
    EXPECT_EQ(std::get<std::string>(made[1].args[1]),
              std::string(kBase) + "/14/fb7250da47cabcb3dcbc143e4665e6723eb7f58bhoge.mp3");
    EXPECT_TRUE(bnetest::javaVoiceCodes("play").empty());

    ready(found, true);
    ready(missing, false);
    EXPECT_EQ(bnetest::javaVoiceCodes("play"), (std::vector<std::string>{"14001", "14001a"}));
    // The board releases nothing: both voices stay listed.
    EXPECT_NE(ZVVoicePlayer::getPlayerByHandle(found->getHandle()), nullptr);
}

TEST_F(LayerDebugStrelmoJvmTest, ABoardThatGoesDetachesItsVoicesAndALateReadyPlaysNothing) {
    press("ボイス 1 (prepare成功)");
    ZVVoicePlayer* voice = board->getVoicePlayer();
    ASSERT_NE(voice, nullptr);
    board->removeFromParent();
    runFrames(1);
    EXPECT_EQ(bnetest::javaVoiceCodes("unsetDelegate"), std::vector<std::string>{"14001"});
    ready(voice, true);
    EXPECT_TRUE(bnetest::javaVoiceCodes("play").empty());
}

#endif
