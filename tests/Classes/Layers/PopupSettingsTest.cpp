// The story settings popup on a running scene: switches and slider from and into the settings,
// the master volumes, and the task each way out leaves for the story screen.

#include <gtest/gtest.h>

#include <string>

#include "BaseClasses/Buttons/NinePatchTouchableSprite.h"
#include "BaseClasses/Buttons/TNXButton.h"
#include "BaseClasses/CustomControlSwitch.h"
#include "EngineTest.h"
#include "Layers/PopupSettings.h"
#include "Models/ModelManager.h"
#include "Models/UserModel.h"
#include "PackFixtures.h"
#include "SoundFixtures.h"
#include "UiFixtures.h"
#include "UtilClasses/SoundManager.h"
#include "UtilClasses/UserConfig.h"
#include "engine/AudioEngine.h"
#include "engine/InputInjector.h"
#include "engine/Label.h"
#include "engine/Scene.h"

using engine::Vec2;
using engine::test::runFrames;

namespace {

// Width of the track picture written in SetUp. The knob and fill positions are computed from it,
// so picture and expectations change together.
constexpr float kTrackWidth = 400;

// Records the task as the delegate finds it when the popup has gone.
class TaskReader : public PopupDelegate {
public:
    void popupRemoved(Popup* popup) override {
        // The task is read inside the callback, while the popup can still be used. The static cast
        // is not checked, so this delegate may be given to a PopupSettings only.
        task = static_cast<PopupSettings*>(popup)->getTask();
        ++removed;
    }
    int task = 0;
    // A count and not a flag, so that a second removal callback would show.
    int removed = 0;
};

class PopupSettingsTest : public bnetest::EngineTest {
protected:
    // The scene and the pictures have to exist before a popup is built, as its layout is made from
    // them. Each test starts with the tutorial unfinished.
    void SetUp() override {
        EngineTest::SetUp();
        scene = bnetest::startUiScene(_package);
        bnetest::writePackSounds(_writable);
        bnetest::writePackageFiles(_package, "popups/story/");
        for (const char* part : {"mask", "on", "off"})
            bnetest::writePicture(_package, std::string("story/main/onoff_button_") + part + ".png", 120, 50);
        bnetest::writePicture(_package, "story/main/onoff_button_maru.png", 50, 50);
        bnetest::writePicture(_package, "story/main/minus_button.png", 60, 60);
        bnetest::writePicture(_package, "story/main/plus_button.png", 60, 60);
        bnetest::writePicture(_package, "speed_line.png", static_cast<int>(kTrackWidth), 20);
        bnetest::writePicture(_package, "speed_maru.png", 36, 36);
        bnetest::writePicture(_package, "common/nine_patch/nine_patch_background/nine_patch_common_line_1.png", 8, 2);
        bnetest::writePicture(_package, "common/nine_patch/nine_patch_background/story/progress_color.png", 16, 16);
        finishTutorial(false);
    }

    // Overwrites the tutorial id on the shared user model. The finished id leads to the home
    // button in the popup, while 1100 stands for a player still in the prologue.
    static void finishTutorial(bool finished) {
        engine::ValueMap data{{"tutorial_id", engine::Value(finished ? UserModel::TUTORIAL_FINISHED_ID : 1100)}};
        ModelManager::getInstance()->getUserModel()->saveTop(data);
    }

    PopupSettings* shown() {
        PopupSettings* popup = PopupSettings::createFromJsonFile(PopupSettings::LAYOUT_FILE, true, {}, false);
        if (!popup) return nullptr;
        // The delegate is set before showing so that it is in place for the whole life of the
        // popup. The reader is a fixture member and outlives the test body.
        popup->setDelegate(&reader);
        popup->show();
        // Gives the popup time to open before a test taps on it.
        runFrames(30);
        return popup;
    }
    // Taps the middle of the node through the input path, so a button that is covered or does not
    // take touches would fail the test.
    static void tap(const engine::Node* node) {
        const engine::Size size = node->getContentSize();
        engine::InputInjector::tap(node->convertToWorldSpace(Vec2(size.width / 2, size.height / 2)));
    }
    // The knob is a child of the track, so its position is in track coordinates, unlike the fill
    // bar's. A missing track would be dereferenced as null here.
    static engine::Node* knob(PopupSettings* popup) {
        return popup->getContentLayer()
            ->getChildByTag(PopupSettings::SLIDER_TRACK_TAG)
            ->getChildByTag(PopupSettings::SLIDER_KNOB_TAG);
    }
    // getChildByTag returns a single node and would hide a leftover bar, hence the count over the
    // children.
    static int fillBars(PopupSettings* popup) {
        int count = 0;
        for (engine::Node* child : popup->getContentLayer()->getChildren())
            if (child->getTag() == PopupSettings::SLIDER_FILL_TAG) ++count;
        return count;
    }
    // The fill bar's right end, in the content layer.
    static float fillEnd(PopupSettings* popup) {
        engine::Node* fill = popup->getContentLayer()->getChildByTag(PopupSettings::SLIDER_FILL_TAG);
        // Adding the full width to x takes the bar to be placed by its left edge. With no bar the
        // result is -1, which matches none of the expected ends.
        return fill ? fill->getPositionX() + fill->getContentSize().width : -1;
    }
    static std::string labelOf(const engine::Node* button) {
        // The first label among the direct children is taken as the caption; a button without one
        // gives an empty string.
        for (engine::Node* child : button->getChildren())
            if (auto* label = dynamic_cast<engine::Label*>(child)) return label->getString();
        return "";
    }

    engine::Scene* scene = nullptr;
    TaskReader reader;
};

} // namespace

TEST_F(PopupSettingsTest, TheSwitchesAndTheKnobOpenAsStored) {
    UserConfig* config = UserConfig::getInstance();
    // The five rows cover all knob steps, and each switch appears both on and off. No two switches
    // agree in every row, so mixed-up settings would be noticed.
    const struct {
        bool bgm, se, voice;
        int index;
    } cases[] = {{true, false, true, 0},
                 {false, true, false, 1},
                 {true, true, true, 2},
                 {false, false, true, 3},
                 {true, false, false, 4}};
    // The settings are written before each popup is created, since this test checks the state it
    // opens with. Nothing is shown or tapped.
    for (const auto& c : cases) {
        config->setBgmEnabled(c.bgm);
        config->setSeEnabled(c.se);
        config->setVoiceSound(c.voice);
        config->setTypingIntervalIndex(c.index);
        PopupSettings* popup = PopupSettings::createFromJsonFile(PopupSettings::LAYOUT_FILE, true, {}, false);
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->getBgmSwitch()->isOn(), c.bgm) << c.index;
        EXPECT_EQ(popup->getSeSwitch()->isOn(), c.se) << c.index;
        EXPECT_EQ(popup->getVoiceSwitch()->isOn(), c.voice) << c.index;
        // 80 a step around the track's middle, 5 below its base line.
        const float knobX = kTrackWidth / 2 + static_cast<float>(c.index - 2) * 80;
        // With a track of 400, index 0 puts the knob at 200 - 160 = 40, index 2 at 200 and index 4
        // at 360.
        EXPECT_EQ(knob(popup)->getPosition(), Vec2(knobX, -5)) << c.index;
        EXPECT_EQ(fillBars(popup), 1);
        // The bar starts at the track's left end and reaches 18 past the knob's centre.
        engine::Node* track = popup->getContentLayer()->getChildByTag(PopupSettings::SLIDER_TRACK_TAG);
        engine::Node* fill = popup->getContentLayer()->getChildByTag(PopupSettings::SLIDER_FILL_TAG);
        // The track is placed by its centre, so half its width is taken off to reach the left end.
        // The bar is a child of the content layer and needs the track's position added.
        EXPECT_FLOAT_EQ(fill->getPositionX(), track->getPositionX() - kTrackWidth / 2);
        EXPECT_FLOAT_EQ(fill->getPositionY(), track->getPositionY() - 18);
        // At index 2 the bar is 200 + 18 = 218 wide. The height stays 32 at every step.
        EXPECT_EQ(fill->getContentSize(), engine::Size(knobX + 18, 32));
        // The sprite type can take touches, so this has to be off for a bar that is only drawn.
        EXPECT_FALSE(static_cast<NinePatchTouchableSprite*>(fill)->isTouchEnable());
        // Resuming is the task from the start, so a popup closed without any other choice needs no
        // further step.
        EXPECT_EQ(popup->getTask(), PopupSettings::TASK_RESUME);
    }
}

TEST_F(PopupSettingsTest, PlusAndMinusStepTheSpeedAndStopAtBothEnds) {
    UserConfig* config = UserConfig::getInstance();
    // Starting at 3 lets the first plus reach the upper end at 4 and the second one test that it
    // stays there. The minus steps do the same at 0, and the last plus shows that the end can be
    // left again.
    config->setTypingIntervalIndex(3);
    PopupSettings* popup = shown();
    ASSERT_NE(popup, nullptr);
    const struct {
        bool plus;
        int index;
    } steps[] = {{true, 4}, {true, 4}, {false, 3}, {false, 2}, {false, 1}, {false, 0}, {false, 0}, {true, 1}};
    for (const auto& step : steps) {
        tap(step.plus ? popup->getPlusButton() : popup->getMinusButton());
        // The index is in the settings straight after the tap, without the popup being closed.
        EXPECT_EQ(config->getTypingIntervalIndex(), step.index);
        const float knobX = kTrackWidth / 2 + static_cast<float>(step.index - 2) * 80;
        EXPECT_EQ(knob(popup)->getPositionX(), knobX);
        // Redrawn, never piled up.
        EXPECT_EQ(fillBars(popup), 1);
        // Half the layer's width less 200 is the track's left end in the layer. At index 4 the bar
        // ends 360 + 18 = 378 to the right of it.
        EXPECT_FLOAT_EQ(fillEnd(popup),
                        popup->getContentLayer()->getContentSize().width / 2 - kTrackWidth / 2 + knobX + 18);
    }
    // The two buttons carry different sound types, so a swap of the pair would fail here even if
    // the steps were right.
    EXPECT_EQ(popup->getMinusButton()->getSEButtonType(), SEButtonTypeManager::Cancel);
    EXPECT_EQ(popup->getPlusButton()->getSEButtonType(), SEButtonTypeManager::OK);
}

TEST_F(PopupSettingsTest, MusicAndEffectSwitchesWriteTheSettingAndTheMasterVolume) {
    bnetest::writePackSounds(_package);
    UserConfig* config = UserConfig::getInstance();
    config->setBgmEnabled(true);
    config->setSeEnabled(true);
    SoundManager::getInstance()->setMasterBgmVolume(1);
    SoundManager::getInstance()->playBgmWithFilePath("sound/bgm/YF_MAIN_THEME.mp3", 0, 1.0f);
    // Starting the music may take a while, so the test waits until the engine reports it as
    // playing before it touches the switches.
    ASSERT_TRUE(engine::test::runUntil([] { return engine::AudioEngine::getInstance()->getMusicState().playing; }));
    SoundManager::getInstance()->setMasterEffectVolume(1);
    SoundManager::getInstance()->playEffectWithFilePath("sound/se/se_ok.mp3", 0);
    PopupSettings* popup = shown();
    ASSERT_NE(popup, nullptr);
    engine::AudioEngine* audio = engine::AudioEngine::getInstance();

    tap(popup->getBgmSwitch());
    EXPECT_FALSE(popup->getBgmSwitch()->isOn());
    EXPECT_FALSE(config->getBgmEnabled());
    // Music is checked on the manager's master volume, while effects are checked below on the
    // audio engine's own volume.
    EXPECT_FLOAT_EQ(SoundManager::getInstance()->getMasterBgmVolume(), 0);
    EXPECT_TRUE(config->getSeEnabled()) << "one switch, one setting";

    tap(popup->getSeSwitch());
    EXPECT_FALSE(config->getSeEnabled());
    EXPECT_FLOAT_EQ(audio->getEffectsVolume(), 0);

    // The second round of taps has to bring back the settings and the full volume of 1, so
    // switching off must not be one-way.
    tap(popup->getBgmSwitch());
    tap(popup->getSeSwitch());
    EXPECT_TRUE(config->getBgmEnabled());
    EXPECT_TRUE(config->getSeEnabled());
    EXPECT_FLOAT_EQ(SoundManager::getInstance()->getMasterBgmVolume(), 1);
    EXPECT_FLOAT_EQ(audio->getEffectsVolume(), 1);

    // A sender that is no switch changes nothing.
    popup->toggleBgmMute(popup, engine::Control::EventType::VALUE_CHANGED);
    // A null sender is the second such case, after the popup itself. Both settings must still be
    // on, so neither handler may act before it knows its sender.
    popup->toggleSeMute(nullptr, engine::Control::EventType::VALUE_CHANGED);
    EXPECT_TRUE(config->getBgmEnabled());
    EXPECT_TRUE(config->getSeEnabled());
}

TEST_F(PopupSettingsTest, TheButtonsLeaveTheirTaskBeforeTheScreenHears) {
    bnetest::writePackSounds(_package);
    const struct {
        const char* name;
        bool tutorialFinished;
        int button; // 0 left, 1 history, 2 close
        const char* leftText;
        int task;
        bool musicStops;
    } cases[] = {
        {"skip in the prologue", false, 0, "跳過", PopupSettings::TASK_SKIP_TUTORIAL, false},
        {"home afterwards", true, 0, "主畫面", PopupSettings::TASK_HOME, true},
        {"history", true, 1, "主畫面", PopupSettings::TASK_HISTORY, false},
        {"history in the prologue", false, 1, "跳過", PopupSettings::TASK_HISTORY, false},
        {"closed", true, 2, "主畫面", PopupSettings::TASK_RESUME, false},
    };
    for (const auto& c : cases) {
        // The tutorial state is set before the popup is built because the left button's caption
        // and task both depend on it.
        finishTutorial(c.tutorialFinished);
        SoundManager::getInstance()->setMasterBgmVolume(1);
        SoundManager::getInstance()->playBgmWithFilePath("sound/bgm/YF_MAIN_THEME.mp3", 0, 1.0f);
        // The music is started anew in each round, as the home case stops it. Without this wait,
        // the check after the tap could pass or fail for the wrong reason.
        ASSERT_TRUE(engine::test::runUntil([] { return engine::AudioEngine::getInstance()->getMusicState().playing; }))
            << c.name;
        // The reader is shared by all rounds, so an old task or count has to be cleared or it
        // could stand in for a missing callback.
        reader.task = 0;
        reader.removed = 0;
        PopupSettings* popup = shown();
        ASSERT_NE(popup, nullptr) << c.name;
        EXPECT_EQ(labelOf(popup->getLeftButton()), c.leftText) << c.name;
        EXPECT_EQ(labelOf(popup->getHistoryButton()), "劇情回顧") << c.name;
        const engine::Node* target = c.button == 0   ? popup->getLeftButton()
                                     : c.button == 1 ? popup->getHistoryButton()
                                                     : popup->getCloseButton();
        tap(target);
        // Read right after the tap, before the frames that remove the popup: going home stops the
        // music at once, and the other ways out leave it playing.
        EXPECT_EQ(engine::AudioEngine::getInstance()->getMusicState().playing, !c.musicStops) << c.name;
        runFrames(30);
        // The frames above let the removal finish. Exactly one callback must have come, and the
        // task it found must already be the button's.
        EXPECT_EQ(reader.removed, 1) << c.name;
        EXPECT_EQ(reader.task, c.task) << c.name;
    }
}

TEST_F(PopupSettingsTest, TheTextAreaPositionStaysWithinItsFiveSteps) {
    PopupSettings* popup = PopupSettings::createFromJsonFile(PopupSettings::LAYOUT_FILE, true, {}, false);
    ASSERT_NE(popup, nullptr);
    UserConfig* config = UserConfig::getInstance();
    config->setTextAreaOffsetIndex(3);
    // The index runs from 0 to 4. From 3, the first call gives 4 and the second changes nothing;
    // from 1, two calls down give 0 and stay there. The methods are called directly, with no popup
    // shown.
    popup->increaseTextAreaPosition();
    EXPECT_EQ(config->getTextAreaOffsetIndex(), 4);
    popup->increaseTextAreaPosition();
    EXPECT_EQ(config->getTextAreaOffsetIndex(), 4);
    config->setTextAreaOffsetIndex(1);
    popup->decreaseTextAreaPosition();
    popup->decreaseTextAreaPosition();
    EXPECT_EQ(config->getTextAreaOffsetIndex(), 0);
}

TEST_F(PopupSettingsTest, ALayoutThatCannotBeBuiltGivesNoPopup) {
    // Creation reports a layout it cannot build by returning null, which shown() passes on to its
    // callers.
    EXPECT_EQ(PopupSettings::createFromJsonFile("popups/story/none.json", true, {}, false), nullptr);
}
