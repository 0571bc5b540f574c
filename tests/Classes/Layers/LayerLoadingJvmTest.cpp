// The loading overlay's voices with the Java voice players: the codes fetched on entering, the
// voice of the character tapped, and the end of a voice, reported from a Java thread.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BaseClasses/Buttons/TNXButton.h"
#include "GameServerTest.h"
#include "JvmTest.h"
#include "Layers/LayerLoading.h"
#include "PackFixtures.h"
#include "UiFixtures.h"
#include "UtilClasses/ZVVoiceManager.h"
#include "UtilClasses/ZVVoicePlayer.h"
#include "VoiceFixtures.h"
#include "engine/Director.h"
#include "engine/Scene.h"

using bnetest::StandIns;
using engine::test::runFrames;

namespace {

constexpr const char* kVoice = "PumoMp3VoiceWrapper.";

class LayerLoadingJvmTest : public bnetest::JvmTest {
protected:
    void SetUp() override {
        JvmTest::SetUp();
        // The voice manager is shared by the whole process, so voices left from another test would
        // spoil the getListSize() checks below.
        ZVVoiceManager::getInstance()->discardAll();
        StandIns::fail(std::string(kVoice) + "prepare", "not loaded in this test");
        StandIns::answer(std::string(kVoice) + "getStatusInt", 1);
        _scene = bnetest::startUiScene(_package);
        bnetest::writePackageFiles(_package, "loading/");
    }
    void TearDown() override {
        ZVVoiceManager::getInstance()->discardAll();
        acceptJvmOutput();
        JvmTest::TearDown();
    }

    // Adds the overlay to the scene and runs one frame, so its work on entering has been done when
    // the caller gets it.
    LayerLoading* show(LayerLoading::LoadingType type) {
        LayerLoading* overlay = LayerLoading::create(engine::Director::getInstance()->getVisibleSize(), type);
        _scene->addChild(overlay);
        runFrames(1);
        return overlay;
    }

    // Searches depth first and returns the first button whose tag is the base tag plus the page,
    // or null when the subtree has none.
    static TNXButton* characterButton(engine::Node* root, int page) {
        if (auto* button = dynamic_cast<TNXButton*>(root);
            button && root->getTag() == LayerLoading::CHARACTER_BUTTON_TAG + page)
            return button;
        for (engine::Node* child : root->getChildren())
            if (TNXButton* found = characterButton(child, page)) return found;
        return nullptr;
    }

    engine::Scene* _scene = nullptr;
};

} // namespace

TEST_F(LayerLoadingJvmTest, EnteringFetchesTheFiveCodesOnlyForTheCharacterIntroduction) {
    show(LayerLoading::LOADING_TYPE_SIMPLE);
    // Checked before the second overlay is shown, so the single call counted further down can only
    // come from the character introduction.
    EXPECT_TRUE(StandIns::calls(std::string(kVoice) + "fetchMultipleFiles").empty());
    show(LayerLoading::LOADING_TYPE_CHARACTER_INTRODUCTION);
    auto calls = StandIns::calls(std::string(kVoice) + "fetchMultipleFiles");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(std::get<std::vector<std::string>>(calls[0].args[0]),
              (std::vector<std::string>{"", "1252", "2087", "6252", "9252"}));
}

TEST_F(LayerLoadingJvmTest, ACharacterTapPlaysItsVoiceAndItsEndIsReleased) {
    LayerLoading* overlay = show(LayerLoading::LOADING_TYPE_CHARACTER_INTRODUCTION);
    // Starts at 1 because page 0 has no character button.
    for (int page = 1; page < LayerLoading::PAGE_COUNT; ++page) {
        TNXButton* button = characterButton(overlay, page);
        ASSERT_NE(button, nullptr);
        // Runs the button's callback directly instead of injecting a touch, so the result does not
        // depend on which page is in view.
        button->executeTouchEndCallback();
    }
    // The order counts: tapping pages 1 to 4 must create and play the voices in just this
    // sequence, page 1 giving "1252" and page 4 "9252".
    const std::vector<std::string> codes{"1252", "2087", "6252", "9252"};
    EXPECT_EQ(bnetest::javaVoiceCodes("<init>"), codes);
    EXPECT_EQ(bnetest::javaVoiceCodes("play"), codes);
    // The stand-in plays nothing: it reports each end at once, and the overlay releases the voice.
    EXPECT_TRUE(bnetest::runUntilAnswered([] { return ZVVoiceManager::getListSize() == 0; }));
}

TEST_F(LayerLoadingJvmTest, AVoiceReportAfterTheOverlayWentReachesNothing) {
    LayerLoading* overlay = show(LayerLoading::LOADING_TYPE_CHARACTER_INTRODUCTION);
    characterButton(overlay, 1)->executeTouchEndCallback();
    // No frame runs between the tap and this check, and the voice must still be listed here, or
    // removing the overlay would have nothing to detach.
    ASSERT_EQ(ZVVoiceManager::getListSize(), 1);
    overlay->removeFromParent();
    runFrames(2);
    // The overlay detached its voice: the player keeps no delegate that could be gone.
    EXPECT_EQ(bnetest::javaVoiceCodes("unsetDelegate"), std::vector<std::string>{"1252"});
}
