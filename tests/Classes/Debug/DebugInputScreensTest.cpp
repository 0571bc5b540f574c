// The debug screens that take typed input: a story by chapter, ticket and type, and voices,
// music and sound effects played by code with their volumes.

#include <gtest/gtest.h>

#if defined(BNE_DEBUG_TOOLS)

#include <string>
#include <thread>
#include <vector>

#include "BaseClasses/Buttons/TNXButton.h"
#include "Debug/LayerDebug.h"
#include "Debug/LayerDebugSoundPlayByCode.h"
#include "Debug/LayerDebugStoryPlayByTicketId.h"
#include "Debug/SceneDebug.h"
#include "EngineTest.h"
#include "Layers/SceneMain.h"
#include "SoundFixtures.h"
#include "UiFixtures.h"
#include "UtilClasses/Print.h"
#include "UtilClasses/SoundManager.h"
#include "UtilClasses/SystemDialog.h"
#include "UtilClasses/SystemDialogAndroid.h"
#include "UtilClasses/ZVVoiceManager.h"
#include "UtilClasses/ZVVoicePlayer.h"
#include "engine/AudioEngine.h"
#include "engine/Director.h"
#include "engine/EditBox.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"

using engine::Director;
using engine::Value;
using engine::test::runFrames;

namespace {

// Runs a debug scene whose single child is the current screen. Tests enter a screen through its
// menu entry, as a user would, then type into boxes and press buttons found by tag.
class DebugInputScreensTest : public bnetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The package and its pictures are written before the scene is created, so the files are
        // in place when a screen loads them.
        bnetest::writeUiPackage(_package);
        bnetest::writePicture(_package, "common/button/common_button_empty.png", 200, 70);
        bnetest::writePicture(_package, LayerDebugStoryPlayByTicketId::INPUT_IMAGE, 60, 60);
        bnetest::writePicture(_package, LayerDebugStoryPlayByTicketId::PLAY_BUTTON_IMAGE, 240, 80);
        bnetest::writePicture(_package, LayerDebugStoryPlayByTicketId::TYPE_BUTTON_IMAGE, 80, 80);
        _scene = SceneDebug::create();
        ASSERT_NE(_scene, nullptr);
        Director::getInstance()->runWithScene(_scene);
        runFrames(1);
    }
    void TearDown() override {
        // The voice manager is a singleton that outlives the test: left-over voices and a changed
        // volume would leak into the next one.
        ZVVoiceManager::getInstance()->discardAll();
        ZVVoiceManager::getInstance()->setVolume(100);
        EngineTest::TearDown();
    }

    engine::Node* screen() const {
        // A count other than one is reported as a failure without stopping the test, and the
        // caller gets null.
        EXPECT_EQ(_scene->getChildrenCount(), 1u);
        return _scene->getChildrenCount() == 1 ? _scene->getChildren()[0] : nullptr;
    }
    // Swaps the menu for the screen of that entry.
    template <class T> T* open(const std::string& entry) {
        // The entry is only remembered inside the loops and activated after them, because
        // activation swaps the screen out and with it the child lists being walked.
        engine::MenuItem* chosen = nullptr;
        for (engine::Node* child : screen()->getChildren())
            if (auto* menu = dynamic_cast<engine::Menu*>(child))
                for (engine::Node* item : menu->getChildren()) {
                    // Menu items are taken to be label items without a check; an item whose label
                    // is of another type is passed over.
                    auto* label = dynamic_cast<engine::Label*>(static_cast<engine::MenuItemLabel*>(item)->getLabel());
                    if (label && label->getString() == entry) chosen = static_cast<engine::MenuItem*>(item);
                }
        EXPECT_NE(chosen, nullptr) << entry;
        if (chosen) chosen->activate();
        // Reads the screen again after the swap. The result is null when another type of screen
        // came up, which the callers assert on.
        return dynamic_cast<T*>(screen());
    }
    static engine::EditBox* box(engine::Node* layer, int tag) {
        return dynamic_cast<engine::EditBox*>(layer->getChildByTag(tag));
    }
    // Puts the text in the box while it is edited (a numeric keyboard types digits only; the
    // rest can still be pasted); the edit ends unless told otherwise.
    static void type(engine::EditBox* editBox, const std::string& text, bool end = true) {
        // Ends this helper alone; the calling test runs on after the recorded failure.
        ASSERT_NE(editBox, nullptr);
        editBox->openKeyboard();
        editBox->setText(text);
        // Return is what hands the text to the screen. With end set to false the text is in the
        // box but the screen has not taken it over.
        if (end) editBox->pressReturn();
    }
    static TNXButton* button(engine::Node* layer, int tag) {
        // The type check comes first, so a box or label that carries the same tag is not mistaken
        // for a button.
        for (engine::Node* child : layer->getChildren())
            if (auto* found = dynamic_cast<TNXButton*>(child); found && found->getTag() == tag) return found;
        return nullptr;
    }

    SceneDebug* _scene = nullptr;
};

// ---- Story by ticket ----

class StoryByTicketTest : public DebugInputScreensTest {
protected:
    void SetUp() override {
        DebugInputScreensTest::SetUp();
        layer = open<LayerDebugStoryPlayByTicketId>("チャプターIDとチケットIDからストーリー再生");
        ASSERT_NE(layer, nullptr);
    }
    // The play button is told from the type buttons by its tag, which is below 1, while the type
    // buttons pressed in these tests have tags from 1 up.
    TNXButton* playButton() const {
        for (engine::Node* child : layer->getChildren())
            if (auto* found = dynamic_cast<TNXButton*>(child); found && found->getTag() < 1) return found;
        return nullptr;
    }
    LayerDebugStoryPlayByTicketId* layer = nullptr;
};

TEST_F(StoryByTicketTest, TheBoxesTakeNumbersAndTheTypeStartsAtThree) {
    for (auto [tag, placeholder] : {std::pair{10, "chapterID"}, std::pair{11, "ticketID"}}) {
        engine::EditBox* editBox = box(layer, tag);
        ASSERT_NE(editBox, nullptr) << tag;
        EXPECT_EQ(editBox->getPlaceHolder(), placeholder);
        EXPECT_EQ(editBox->getContentSize(), engine::Size(300, 100));
        EXPECT_EQ(editBox->getMaxLength(), 100);
        EXPECT_EQ(editBox->getInputMode(), engine::EditBox::InputMode::NUMERIC);
        EXPECT_EQ(editBox->getReturnType(), engine::EditBox::KeyboardReturnType::GO);
    }
    // The starting type, before a type button is pressed; the label has to agree with it.
    EXPECT_EQ(layer->getStoryType(), 3);
    ASSERT_NE(layer->getStoryTypeLabel(), nullptr);
    EXPECT_EQ(layer->getStoryTypeLabel()->getString(), "いまの設定値：3");
    ASSERT_NE(playButton(), nullptr);
}

TEST_F(StoryByTicketTest, MissingOrUnfinishedIdsShowTheDialogAndStay) {
    struct Case {
        const char* chapter;
        const char* ticket;
        bool ticketEnded;
    };
    // The last case types both ids but does not end the ticket's edit, so the screen still counts
    // the ticket as missing.
    const std::vector<Case> cases = {{"", "", true}, {"197", "", true}, {"", "645", true}, {"197", "645", false}};
    for (const Case& c : cases) {
        // A new screen for each case, so ids typed in an earlier case cannot fill the gap. The
        // fixture's pointer moves along because the old screen has been swapped out.
        auto* fresh = LayerDebugStoryPlayByTicketId::create();
        static_cast<LayerDebugBase*>(screen())->swapTo(fresh);
        layer = fresh;
        // An empty string means the box is never opened, not that an empty text is entered.
        if (*c.chapter) type(box(layer, 10), c.chapter);
        if (*c.ticket) type(box(layer, 11), c.ticket, c.ticketEnded);
        Print::Capture capture;
        layer->touchedOnPlayStoryButton();
        SystemDialogAndroid* dialog = SystemDialogAndroid::getDialog();
        ASSERT_NE(dialog, nullptr) << c.chapter << "/" << c.ticket;
        EXPECT_EQ(dialog->getTitle(), "發生連線錯誤");
        EXPECT_EQ(dialog->getMessage(), "ちゃんとチケットIDとチャプターID入れて！");
        runFrames(1);
        EXPECT_EQ(screen(), layer);
        EXPECT_EQ(SceneMain::getRunningSceneMain(), nullptr);
        // Looked up again instead of reusing the earlier pointer, since a frame has run in
        // between. Answering it clears the way for the next case's own dialog.
        if (auto* shown = SystemDialogAndroid::getDialog()) shown->callback(0);
        runFrames(1);
    }
}

TEST_F(StoryByTicketTest, TheTypeButtonsChooseTheTypeAndTheStoryGetsTheIdsAsText) {
    // None of the presses picks the preset 3, so each one has to change the value. The last leaves
    // 2, the type the story receives below.
    const std::vector<std::pair<int, int>> presses = {{1, 1}, {4, 4}, {2, 2}};
    for (auto [tag, type] : presses) {
        TNXButton* typeButton = button(layer, tag);
        ASSERT_NE(typeButton, nullptr) << tag;
        typeButton->executeTouchEndCallback();
        EXPECT_EQ(layer->getStoryType(), type);
        EXPECT_EQ(layer->getStoryTypeLabel()->getString(), "いまの設定値：" + std::to_string(type));
    }
    type(box(layer, 10), "197");
    type(box(layer, 11), "645");
    Print::Capture capture;
    playButton()->executeTouchEndCallback();
    // The new scene takes over within this frame; before it there is no running main scene to ask.
    runFrames(1);
    SceneMain* main = SceneMain::getRunningSceneMain();
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(SceneMain::getCurrentLayerTypeOfRunningScene(), 150);
    ASSERT_NE(main->getCurrentMainLayer(), nullptr);
    const engine::ValueMap& args = main->getCurrentMainLayer()->getArguments();
    EXPECT_EQ(args.at("will_load_history").getType(), Value::Type::BOOLEAN);
    EXPECT_FALSE(args.at("will_load_history").asBool());
    EXPECT_EQ(args.at("story_type").getType(), Value::Type::INTEGER);
    EXPECT_EQ(args.at("story_type").asInt(), 2);
    // The type is checked apart from the value: an id passed on as the integer 197 would fail
    // here.
    EXPECT_EQ(args.at("chapter_id").getType(), Value::Type::STRING);
    EXPECT_EQ(args.at("chapter_id").asString(), "197");
    EXPECT_EQ(args.at("ticket_id").getType(), Value::Type::STRING);
    EXPECT_EQ(args.at("ticket_id").asString(), "645");
}

// ---- Play by code ----

class PlayByCodeTest : public DebugInputScreensTest {
protected:
    void SetUp() override {
        DebugInputScreensTest::SetUp();
        layer = open<LayerDebugSoundPlayByCode>("コードから音声再生");
        ASSERT_NE(layer, nullptr);
    }
    LayerDebugSoundPlayByCode* layer = nullptr;
};

TEST_F(PlayByCodeTest, TheVoiceVolumeReadsTheLeadingNumberAndSkipsNegativeOnes) {
    struct Case {
        const char* text;
        int volume;
    };
    // Order matters, as the volume carries over. "-5" comes after "50" and must leave 50 standing,
    // 150 is not capped, and text without a leading number gives 0. The closing "x" leaves the 0
    // that the last check relies on.
    const std::vector<Case> cases = {{"12abc", 12}, {"", 0},    {"50", 50}, {"-5", 50},
                                     {"150", 150},  {"  7", 7}, {"x", 0}};
    for (const Case& c : cases) {
        type(box(layer, LayerDebugSoundPlayByCode::TAG_VOICE_VOLUME), c.text);
        EXPECT_EQ(ZVVoiceManager::getInstance()->getVolume(), c.volume) << c.text;
        // The text is kept as typed even when the volume ignores it, as with "-5".
        EXPECT_EQ(layer->getVoiceVolume(), c.text);
    }
    // Typed but not ended: nothing changes.
    type(box(layer, LayerDebugSoundPlayByCode::TAG_VOICE_VOLUME), "30", false);
    EXPECT_EQ(ZVVoiceManager::getInstance()->getVolume(), 0);
}

TEST_F(PlayByCodeTest, EmptyOrNonPositiveIdsDoNothing) {
    // Compared with a count taken beforehand, since the list belongs to the voice manager's class
    // and not to this screen.
    const int before = ZVVoiceManager::getListSize();
    layer->touchedOnVoiceButton();
    EXPECT_EQ(ZVVoiceManager::getListSize(), before);
    EXPECT_EQ(layer->getVoicePlayer(), nullptr);
    // "" and "abc" have no leading number and "-3" is negative, so all four fall short of a
    // positive id.
    for (const char* id : {"", "abc", "0", "-3"}) {
        type(box(layer, LayerDebugSoundPlayByCode::TAG_BGM), id);
        type(box(layer, LayerDebugSoundPlayByCode::TAG_SE), id);
        // Starts after the typing, so the lines it holds come from the two presses.
        Print::Capture capture;
        layer->touchedOnBgmButton();
        layer->touchedOnSeButton();
        EXPECT_EQ(SoundManager::getInstance()->getPlayingBgmSoundId(), -1) << id;
        // Any printed line fails the test: a refused id has to be dropped silently, without an
        // attempt to play it.
        for (const std::string& line : capture.lines()) ADD_FAILURE() << id << ": " << line;
    }
}

TEST_F(PlayByCodeTest, AnIdPlaysByItsLeadingNumber) {
    // The sound files have to be in the package before the buttons ask for them.
    bnetest::writePackSounds(_package);
    type(box(layer, LayerDebugSoundPlayByCode::TAG_BGM), "1abc");
    type(box(layer, LayerDebugSoundPlayByCode::TAG_SE), "101");
    layer->touchedOnBgmButton();
    layer->touchedOnSeButton();
    runFrames(2);
    EXPECT_EQ(SoundManager::getInstance()->getPlayingBgmSoundId(), 1);
    const auto effects = engine::AudioEngine::getInstance()->getEffectStates();
    // One effect and not two: the music is tracked by its own id and does not show up among the
    // effects.
    ASSERT_EQ(effects.size(), 1u);
    EXPECT_NE(effects[0].path.find("se_ok"), std::string::npos);
}

TEST_F(PlayByCodeTest, TwoQuickVoicePressesKeepTheSecondHandle) {
    type(box(layer, LayerDebugSoundPlayByCode::TAG_VOICE), "101100001");
    layer->touchedOnVoiceButton();
    ZVVoicePlayer* first = layer->getVoicePlayer();
    ASSERT_NE(first, nullptr);
    // Taken while the first player surely exists. After its end the pointer may dangle, so later
    // checks go by the handle.
    const int64_t firstHandle = first->getHandle();
    layer->touchedOnVoiceButton();
    ZVVoicePlayer* second = layer->getVoicePlayer();
    ASSERT_NE(second, nullptr);
    ASSERT_NE(second, first);
    // The first voice's end, from the voice module's thread.
    std::thread java([first] { first->delegateDidFinishPlaying(); });
    // The thread is joined before the frame runs, so the report has been sent by the time the main
    // thread gets to handle it.
    java.join();
    runFrames(1);
    EXPECT_EQ(ZVVoicePlayer::getPlayerByHandle(firstHandle), nullptr);
    // The late end of the first voice must not clear the screen's pointer, which by now belongs to
    // the second. Only the second's own end does, as checked next.
    EXPECT_EQ(layer->getVoicePlayer(), second);
    std::thread end([second] { second->delegateDidFinishPlaying(); });
    end.join();
    runFrames(1);
    EXPECT_EQ(layer->getVoicePlayer(), nullptr);
}

} // namespace

#endif
