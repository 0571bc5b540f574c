// The prologue-skip popup: the answer each way out leaves, and the silence a yes makes before
// the story screen hears of it.

#include <gtest/gtest.h>

#include <string>

#include "BaseClasses/Buttons/TNXButton.h"
#include "EngineTest.h"
#include "Layers/PopupSkipTutorial.h"
#include "SoundFixtures.h"
#include "UiFixtures.h"
#include "UtilClasses/SoundManager.h"
#include "engine/AudioEngine.h"
#include "engine/InputInjector.h"
#include "engine/Label.h"
#include "engine/Scene.h"

using engine::Vec2;
using engine::test::runFrames;

namespace {

// What the story screen would find when it hears the popup went: the answer, and whether music
// and effects still played by then.
class SkipReader : public PopupDelegate {
public:
    // Runs while the popup is still going away, so both values are samples of that moment. Reading
    // the audio engine after the popup has gone could not show whether the sound stopped before or
    // after this call.
    void popupWillRemove(Popup*) override {
        engine::AudioEngine* audio = engine::AudioEngine::getInstance();
        musicAtWillRemove = audio->getMusicState().playing;
        effectsAtWillRemove = audio->getEffectStates().size();
    }
    // The cast holds because shown() is the one place that sets this delegate, and it sets it on a
    // PopupSkipTutorial. Answers are appended, not overwritten, so a second notice for one popup
    // would show as "yes yes ".
    void popupRemoved(Popup* popup) override {
        answers += static_cast<PopupSkipTutorial*>(popup)->getIsSkipTutorial() ? "yes " : "no ";
    }
    std::string answers;
    bool musicAtWillRemove = false;
    size_t effectsAtWillRemove = 0;
};

class PopupSkipTutorialTest : public bnetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        scene = bnetest::startUiScene(_package);
        bnetest::writePackSounds(_package);
        bnetest::writePackSounds(_writable);
    }
    // Returns null when creation fails, so callers assert before tapping. The delegate goes in
    // before show(), and the 30 frames let the popup finish appearing so that its buttons can be
    // tapped.
    PopupSkipTutorial* shown() {
        PopupSkipTutorial* popup = PopupSkipTutorial::create();
        if (!popup) return nullptr;
        popup->setDelegate(&reader);
        popup->show();
        runFrames(30);
        return popup;
    }
    // Taps the node's middle: half its content size in its own space, turned into world space, so
    // the node's place in the tree does not matter.
    static void tap(const engine::Node* node) {
        const engine::Size size = node->getContentSize();
        engine::InputInjector::tap(node->convertToWorldSpace(Vec2(size.width / 2, size.height / 2)));
    }
    // Both master volumes are raised before anything plays. The wait at the end is for the music
    // alone, since it need not be playing as soon as the call returns; the effect is checked by
    // the test that relies on it.
    static void playMusicAndEffect() {
        SoundManager::getInstance()->setMasterBgmVolume(1);
        SoundManager::getInstance()->setMasterEffectVolume(1);
        SoundManager::getInstance()->playBgmWithFilePath("sound/bgm/YF_MAIN_THEME.mp3", 0, 1.0f);
        SoundManager::getInstance()->playEffectWithFilePath("sound/se/se_ok.mp3", -1);
        engine::test::runUntil([] { return engine::AudioEngine::getInstance()->getMusicState().playing; });
    }

    engine::Scene* scene = nullptr;
    SkipReader reader;
};

} // namespace

TEST_F(PopupSkipTutorialTest, ItAsksWithItsTextsAndTwoButtons) {
    PopupSkipTutorial* popup = PopupSkipTutorial::create();
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(popup->getIsSkipTutorial());
    EXPECT_EQ(popup->getTitleLabel()->getString(), "跳過");
    std::string texts;
    // Collects the labels that are direct children of the content layer, each closed by a bar. The
    // searches below include that bar, so a label must end where the expected text ends, whatever
    // the order of the labels.
    for (engine::Node* child : popup->getContentLayer()->getChildren())
        if (auto* label = dynamic_cast<engine::Label*>(child)) texts += label->getString() + "|";
    EXPECT_NE(texts.find("確定要跳過序章並選擇相戀對象嗎？|"), std::string::npos) << texts;
    EXPECT_NE(texts.find("※將無法再回到序章，但是之後可以重新閱讀|"), std::string::npos) << texts;
    // Yes on the right, cancel on the left, 150 either side of the middle.
    const float middle = popup->getContentLayer()->getContentSize().width / 2;
    EXPECT_FLOAT_EQ(popup->getYesButton()->getPositionX(), middle + 150);
    EXPECT_FLOAT_EQ(popup->getCancelButton()->getPositionX(), middle - 150);
}

TEST_F(PopupSkipTutorialTest, YesSilencesMusicAndEffectsBeforeTheScreenHears) {
    playMusicAndEffect();
    // Without sound at this point the silence expected later would prove nothing, so both music
    // and effect must be there first.
    ASSERT_TRUE(engine::AudioEngine::getInstance()->getMusicState().playing);
    ASSERT_FALSE(engine::AudioEngine::getInstance()->getEffectStates().empty());
    PopupSkipTutorial* popup = shown();
    ASSERT_NE(popup, nullptr);
    tap(popup->getYesButton());
    // No frame is run between the tap and these checks: the answer is set and the sound stopped
    // within the tap itself. The removal notice needs the 30 frames that follow.
    EXPECT_TRUE(popup->getIsSkipTutorial());
    EXPECT_FALSE(reader.musicAtWillRemove);
    EXPECT_EQ(reader.effectsAtWillRemove, 0u);
    runFrames(30);
    EXPECT_EQ(reader.answers, "yes ");
}

TEST_F(PopupSkipTutorialTest, CancelAndCloseLeaveTheAnswerFalseAndTheMusicOn) {
    for (bool viaClose : {false, true}) {
        playMusicAndEffect();
        // One reader serves both passes; without the clearing the second would find "no no ".
        reader.answers.clear();
        PopupSkipTutorial* popup = shown();
        ASSERT_NE(popup, nullptr);
        tap(viaClose ? popup->getCloseButton() : popup->getCancelButton());
        runFrames(30);
        EXPECT_EQ(reader.answers, "no ") << viaClose;
        EXPECT_TRUE(reader.musicAtWillRemove) << viaClose;
        EXPECT_TRUE(engine::AudioEngine::getInstance()->getMusicState().playing) << viaClose;
    }
}
