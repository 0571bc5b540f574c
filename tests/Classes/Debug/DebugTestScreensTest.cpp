// The debug test screens: the menu's way to them, the fixed stories they open, the feature
// board and the voice timing screen's controls, banner and toast.

#include <gtest/gtest.h>

#if defined(BNE_DEBUG_TOOLS)

#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "BaseClasses/Buttons/NinePatchTouchableSprite.h"
#include "Debug/LayerDebug.h"
#include "Debug/LayerDebugKelvas.h"
#include "Debug/LayerDebugSoundPlayByCode.h"
#include "Debug/LayerDebugSoundTest.h"
#include "Debug/LayerDebugStoryPlayByTicketId.h"
#include "Debug/LayerDebugStrelmo.h"
#include "Debug/LayerDebugVoice.h"
#include "Debug/SceneDebug.h"
#include "EngineTest.h"
#include "ImageFixtures.h"
#include "Layers/LayerEndroll.h"
#include "Layers/SceneMain.h"
#include "Models/Story/StoryCurrentScene.h"
#include "UiFixtures.h"
#include "UtilClasses/Print.h"
#include "UtilClasses/WebTimer.h"
#include "UtilClasses/ZVVoiceManager.h"
#include "contentpack/Manifest.h"
#include "engine/ControlSwitch.h"
#include "engine/Director.h"
#include "engine/InputInjector.h"
#include "engine/Label.h"
#include "engine/LayerColor.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/Settings.h"
#include "engine/Slider.h"

using engine::Director;
using engine::Value;
using engine::test::runFrames;

namespace {

// Shares the set-up of a debug scene with one child screen. Helpers find a screen's menu, read and
// press its entries by text, and collect the arguments of the story screen that a press opens.
class DebugTestScreensTest : public bnetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        bnetest::writeUiPackage(_package);
        bnetest::writePicture(_package, "common/button/common_button_empty.png", 200, 70);
        _scene = SceneDebug::create();
        ASSERT_NE(_scene, nullptr);
        Director::getInstance()->runWithScene(_scene);
        runFrames(1);
    }
    void TearDown() override {
        // Voices live in a process-wide manager and would otherwise be counted by the next test.
        ZVVoiceManager::getInstance()->discardAll();
        EngineTest::TearDown();
    }

    engine::Node* screen() const {
        EXPECT_EQ(_scene->getChildrenCount(), 1u);
        return _scene->getChildrenCount() == 1 ? _scene->getChildren()[0] : nullptr;
    }
    static engine::Menu* menuOf(engine::Node* layer) {
        // Takes the first menu among the children; a screen without one gives null, which the
        // callers handle.
        for (engine::Node* child : layer->getChildren())
            if (auto* menu = dynamic_cast<engine::Menu*>(child)) return menu;
        return nullptr;
    }
    static std::string textOf(engine::Node* item) {
        // The item is cast to a label item unchecked, so this is meant for menus built of label
        // items. A label of another type reads as empty text.
        auto* label = dynamic_cast<engine::Label*>(static_cast<engine::MenuItemLabel*>(item)->getLabel());
        return label ? label->getString() : "";
    }
    static std::vector<std::string> textsOf(engine::Node* layer) {
        // Keeps the menu's child order, so tests can compare the entries as a sequence and use a
        // row number as index.
        std::vector<std::string> texts;
        if (engine::Menu* menu = menuOf(layer))
            for (engine::Node* item : menu->getChildren()) texts.push_back(textOf(item));
        return texts;
    }
    static void press(engine::Node* layer, const std::string& text) {
        engine::Menu* menu = menuOf(layer);
        ASSERT_NE(menu, nullptr);
        // Leaves the loop with the activation, because the press may swap out the screen and the
        // menu being walked. The failure below is reached when no text matches.
        for (engine::Node* item : menu->getChildren())
            if (textOf(item) == text) return static_cast<engine::MenuItem*>(item)->activate();
        FAIL() << "no entry " << text;
    }
    // The arguments of the story screen a press opened.
    static engine::ValueMap storyArguments() {
        // A press asks for a scene change, which takes effect within the next frame.
        runFrames(1);
        SceneMain* main = SceneMain::getRunningSceneMain();
        EXPECT_NE(main, nullptr);
        // An empty map makes the size check in expectStory fail first, before a lookup of a
        // missing key.
        if (!main || !main->getCurrentMainLayer()) return {};
        EXPECT_EQ(SceneMain::getCurrentLayerTypeOfRunningScene(), 150);
        return main->getCurrentMainLayer()->getArguments();
    }
    static void expectStory(const engine::ValueMap& args, int chapter, int ticket, int type) {
        // Exactly four arguments, so an extra one is noticed too. The assert also guards the
        // lookups that follow.
        ASSERT_EQ(args.size(), 4u);
        EXPECT_EQ(args.at("will_load_history").getType(), Value::Type::BOOLEAN);
        EXPECT_FALSE(args.at("will_load_history").asBool());
        EXPECT_EQ(args.at("story_type").asInt(), type);
        // These screens pass fixed ids that are read as integers, unlike the typed ids of the
        // ticket screen, which travel as text.
        EXPECT_EQ(args.at("chapter_id").asInt(), chapter);
        EXPECT_EQ(args.at("ticket_id").asInt(), ticket);
    }

    SceneDebug* _scene = nullptr;
};

TEST_F(DebugTestScreensTest, TheMenuSwapsInTheTestScreens) {
    // Pairs an entry's text with a type test. The lambdas capture nothing, which lets them convert
    // to a plain function pointer.
    struct Case {
        const char* entry;
        bool (*is)(engine::Node*);
    };
    const std::vector<Case> cases = {
        {"サウンドテスト(デバッガーさん用)",
         [](engine::Node* n) { return dynamic_cast<LayerDebugSoundTest*>(n) != nullptr; }},
        {"コードから音声再生", [](engine::Node* n) { return dynamic_cast<LayerDebugSoundPlayByCode*>(n) != nullptr; }},
        {"チャプターIDとチケットIDからストーリー再生",
         [](engine::Node* n) { return dynamic_cast<LayerDebugStoryPlayByTicketId*>(n) != nullptr; }},
        {"アニメーション演出検証用", [](engine::Node* n) { return dynamic_cast<LayerDebugKelvas*>(n) != nullptr; }},
        {"Strelmo", [](engine::Node* n) { return dynamic_cast<LayerDebugStrelmo*>(n) != nullptr; }},
    };
    for (const Case& c : cases) {
        auto* menu = static_cast<LayerDebugBase*>(screen());
        press(menu, c.entry);
        EXPECT_TRUE(c.is(screen())) << c.entry;
        // Puts a new menu in place, since the next case looks for its entry on the current screen.
        static_cast<LayerDebugBase*>(screen())->swapTo(LayerDebug::create());
    }
}

TEST_F(DebugTestScreensTest, TheEffectTestClearsTheSavedPositionAndOpensItsTicket) {
    // Saves a position first, so that -1 and the empty URL further down show a clearing and not a
    // store that was empty all along.
    StoryCurrentScene::getInstance()->save(Story::TYPE_NORMAL, 3, 40, 7, "#given");
    auto* layer = LayerDebugKelvas::create();
    ASSERT_NE(layer, nullptr);
    const engine::Size visible = Director::getInstance()->getVisibleSize();
    EXPECT_EQ(menuOf(layer)->getPosition(), engine::Vec2(visible.width / 2, visible.height / 2));
    // The layer's height differs from the visible height, which gives the position check its
    // meaning: the menu is centred in the visible area, not in the layer.
    EXPECT_NE(layer->getContentSize().height, visible.height);
    EXPECT_EQ(textsOf(layer), std::vector<std::string>{"ストーリー演出"});
    static_cast<LayerDebugBase*>(screen())->swapTo(layer);

    Print::Capture capture;
    press(layer, "ストーリー演出");
    EXPECT_EQ(StoryCurrentScene::getInstance()->getSavedTicketId(), -1);
    EXPECT_EQ(StoryCurrentScene::getInstance()->getSavedCallbackUrl(), "");
    expectStory(storyArguments(), 197, 645, 4);
}

TEST_F(DebugTestScreensTest, TheSoundTestForgetsTheSavedSceneAndOpensOneTicketPerCharacter) {
    struct Case {
        int row;
        int ticket;
    };
    // First and last row stand for the list: the ticket is 658 plus the row, so row 13 opens 658 +
    // 13 = 671.
    for (const Case& c : std::vector<Case>{{0, 658}, {13, 671}}) {
        // Planted before the screen is created, because creation alone is expected to reset it.
        engine::Settings::getInstance()->setIntegerForKey(StoryCurrentScene::KEY_SCENE_ID, 12);
        auto* layer = LayerDebugSoundTest::create();
        ASSERT_NE(layer, nullptr);
        // The fallback is 0, so reading -1 proves that the value was written and the key not
        // merely removed.
        EXPECT_EQ(engine::Settings::getInstance()->getIntegerForKey(StoryCurrentScene::KEY_SCENE_ID, 0), -1);
        const std::vector<std::string> texts = textsOf(layer);
        ASSERT_EQ(texts.size(), 14u);
        EXPECT_EQ(texts.front(), "キャラクター1");
        EXPECT_EQ(texts.back(), "キャラクター14");
        // Here the menu is centred in the layer's own size, in contrast to the effect test screen.
        EXPECT_EQ(menuOf(layer)->getPosition(),
                  engine::Vec2(layer->getContentSize().width / 2, layer->getContentSize().height / 2));
        // Goes through the running scene, which is a new one in the second round. Without a debug
        // screen as first child, the layer is added next to what is there.
        auto* current = dynamic_cast<LayerDebugBase*>(Director::getInstance()->getRunningScene()->getChildren()[0]);
        if (current)
            current->swapTo(layer);
        else
            Director::getInstance()->getRunningScene()->addChild(layer);

        Print::Capture capture;
        press(layer, texts[c.row]);
        expectStory(storyArguments(), 198, c.ticket, 2);
        // Back to a debug scene for the next round.
        _scene = SceneDebug::create();
        Director::getInstance()->replaceScene(_scene);
        runFrames(1);
    }
}

// ---- Feature test board ----

class RecordingBoard : public LayerDebugStrelmo {
public:
    // Lets the board handle the timeout first, then notes the key, so the real behaviour stays
    // under test.
    void timeoutWebTimer(const std::string& key) override {
        LayerDebugStrelmo::timeoutWebTimer(key);
        timeouts.push_back(key);
    }
    std::vector<std::string> timeouts;
};

// The board's own create would build the plain class, so the recording subclass is made and
// initialised here. The result is autoreleased: who needs it beyond the frame has to retain it.
RecordingBoard* makeBoard() {
    return engine::createAutoreleasedBy<RecordingBoard>([](RecordingBoard* board) { return board->init(); });
}

TEST_F(DebugTestScreensTest, TheBoardShowsItsSevenButtonsInOrder) {
    auto* board = LayerDebugStrelmo::create();
    ASSERT_NE(board, nullptr);
    const std::vector<std::string> texts = {"ボイス 1 (prepare成功)", "ボイス 2 (prepare失敗)",      "エンドロール",
                                            "アトラス化テスト",       "Unset FirstUseKey on client", "set web timer",
                                            "cancel web timer"};
    EXPECT_EQ(textsOf(board), texts);
    // The board's own list must hold as many items as the menu shows.
    EXPECT_EQ(board->getMenuItems().size(), 7u);
    const engine::Size window = Director::getInstance()->getWinSize();
    EXPECT_EQ(menuOf(board)->getPosition(), engine::Vec2(window.width / 2, window.height / 2));
    for (engine::Node* item : menuOf(board)->getChildren()) {
        auto* label = dynamic_cast<engine::Label*>(static_cast<engine::MenuItemLabel*>(item)->getLabel());
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->getSystemFontName(), "Helvetica");
        EXPECT_FLOAT_EQ(label->getSystemFontSize(), 30);
    }
}

TEST_F(DebugTestScreensTest, TheFirstUseResetStoresFiveFalseFlags) {
    auto* settings = engine::Settings::getInstance();
    const char* keys[] = {"nCalenderStoryFlg", "nCalenderLetterFlg", "nCalenderHisStoryFlg", "nStoryFlg",
                          "nStoryChoicesFlg"};
    // Flags start as true, and the check below reads them with true as fallback. A flag that was
    // skipped or merely removed would therefore still read true and fail.
    for (const char* key : keys) settings->setBoolForKey(key, true);
    auto* board = LayerDebugStrelmo::create();
    press(board, "Unset FirstUseKey on client");
    for (const char* key : keys) EXPECT_FALSE(settings->getBoolForKey(key, true)) << key;
}

TEST_F(DebugTestScreensTest, TheWebTimerTimesOutOnceUnlessCancelledAndNeverReachesAGoneBoard) {
    RecordingBoard* board = makeBoard();
    ASSERT_NE(board, nullptr);
    // The board is never added to the scene, so this reference is what keeps it alive until the
    // test lets go.
    board->retain();
    press(board, "set web timer");
    press(board, "cancel web timer");
    // The timer was cancelled, so a timeout for its key finds nobody to tell.
    WebTimer::timeout("key");
    EXPECT_TRUE(board->timeouts.empty());

    press(board, "set web timer");
    WebTimer::timeout("key");
    // The first timeout uses the timer up; the second one for the same key must not be recorded.
    WebTimer::timeout("key");
    EXPECT_EQ(board->timeouts, std::vector<std::string>{"key"});

    // Set again, then the board goes: its timer goes with it.
    press(board, "set web timer");
    board->release();
    // With the test's reference gone, the frame drops the autoreleased one and the board is
    // destroyed.
    runFrames(1);
    WebTimer::timeout("key"); // under the address sanitizer: no call into the freed board
}

TEST_F(DebugTestScreensTest, TheEndRollFadesOutOnlyOnceItHasFinishedAndStays) {
    bnetest::writeFile(_package + "md/story/1/json/endroll.json", "{}");
    // The picture is stored in the package's encrypted form, as an opaque white image of 100 by
    // 50.
    bnetest::writeFile(_package + LayerEndroll::SKIP_BUTTON_IMAGE,
                       contentpack::encryptResource(
                           bnetest::encodePng(bnetest::makePixels(100, 50, [](int, int) { return 0xFFFFFFFFu; }))));
    auto* board = LayerDebugStrelmo::create();
    // The board joins the running scene before the press, so the end roll it adds receives frames
    // and its actions run.
    static_cast<LayerDebugBase*>(screen())->swapTo(board);
    press(board, "エンドロール");
    LayerEndroll* endroll = nullptr;
    for (engine::Node* child : board->getChildren())
        if (auto* found = dynamic_cast<LayerEndroll*>(child)) endroll = found;
    ASSERT_NE(endroll, nullptr);
    // A second of frames without a fade: merely being shown must not start it.
    runFrames(60);
    EXPECT_EQ(endroll->getOpacity(), 255);
    EXPECT_EQ(endroll->getNumberOfRunningActions(), 0u);
    endroll->skipToEnd();
    // The fade may begin some frames after the skip, so the test waits for an action, for 30
    // frames at most, and measures from there.
    ASSERT_TRUE(engine::test::runUntil([&] { return endroll->getNumberOfRunningActions() > 0; }, 30));
    EXPECT_EQ(endroll->getOpacity(), 255);
    runFrames(150); // 2.5 s of the 5 s fade
    // Halfway through the fade 255 * 0.5 = 127.5 is left; the margin of 3 covers a few frames of
    // shift.
    EXPECT_NEAR(endroll->getOpacity(), 128, 3);
    // 150 + 160 = 310 frames, just past the 300 that 5 s take.
    runFrames(160);
    EXPECT_EQ(endroll->getOpacity(), 0);
    // Faded out is not removed: the layer remains a child of the board at opacity 0.
    EXPECT_EQ(endroll->getParent(), board);
}

TEST_F(DebugTestScreensTest, AVoiceButtonWithoutAPlayerEndsAtOnce) {
    auto* board = LayerDebugStrelmo::create();
    static_cast<LayerDebugBase*>(screen())->swapTo(board);
    // Later compared as a difference, so entries that already exist do not matter.
    const int before = ZVVoiceManager::getListSize();
    press(board, "ボイス 1 (prepare成功)");
    ZVVoicePlayer* first = board->getVoicePlayer();
    ASSERT_NE(first, nullptr);
    runFrames(2);
    press(board, "ボイス 2 (prepare失敗)");
    EXPECT_NE(board->getVoicePlayer(), nullptr);
    runFrames(2);
    // The board releases none of its voices.
    EXPECT_EQ(ZVVoiceManager::getListSize(), before + 2);
}

// ---- Voice timing screen ----

// The pictures of the timing screen's buttons, switches and slider.
void writeVoiceScreenPictures(const std::string& package) {
    bnetest::writePicture(package, LayerDebugVoice::BUTTON_IMAGE, 60, 60);
    // The "maru" part is a 40 by 40 square, the other three are 100 wide.
    for (const char* part : {"mask", "on", "off", "maru"})
        bnetest::writePicture(package, std::string("story/main/onoff_button_") + part + ".png",
                              std::string(part) == "maru" ? 40 : 100, 40);
    bnetest::writePicture(package, "common/setting/common_setting_slider_frame.png", 400, 20);
    bnetest::writePicture(package, "common/setting/common_setting_slider_button.png", 40, 40);
    bnetest::writePicture(package, "common/setting/common_setting_slider_progress.png", 400, 20);
}

NinePatchTouchableSprite* buttonOf(engine::Node* layer, const std::string& text) {
    for (engine::Node* child : layer->getChildren()) {
        auto* button = dynamic_cast<NinePatchTouchableSprite*>(child);
        // Buttons without a label are skipped before the text is read.
        if (button && button->getLabel() && button->getLabel()->getString() == text) return button;
    }
    return nullptr;
}

int childrenTagged(engine::Node* layer, int tag) {
    int count = 0;
    // The comparison yields 0 or 1, so the sum is the number of children with that tag. Unlike a
    // lookup by tag, it reveals duplicates.
    for (engine::Node* child : layer->getChildren()) count += child->getTag() == tag;
    return count;
}

// Puts the voice screen in the debug scene and plays the part of the voice module by calling the
// screen's callbacks from a second thread.
class VoiceScreenTest : public DebugTestScreensTest {
protected:
    void SetUp() override {
        DebugTestScreensTest::SetUp();
        writeVoiceScreenPictures(_package);
        voice = LayerDebugVoice::create();
        ASSERT_NE(voice, nullptr);
        static_cast<LayerDebugBase*>(screen())->swapTo(voice);
        // The playing count is the process's: start from none.
        ZVVoiceManager::getInstance()->discardAll();
        ASSERT_EQ(LayerDebugVoice::getPlayingCount(), 0);
    }
    // The reports as the voice module's thread sends them.
    void fromAnotherThread(const std::function<void()>& reports) {
        // The join makes sure the report has been sent, and the frame then lets the main thread
        // act on it. Checks after this call see the finished result.
        std::thread java(reports);
        java.join();
        runFrames(1);
    }

    LayerDebugVoice* voice = nullptr;
    int a = 0, b = 0;
    // The addresses of two ints serve as two distinct players. They may be compared but never
    // followed, so the callbacks under test must not read from them.
    ZVVoicePlayer* playerA = reinterpret_cast<ZVVoicePlayer*>(&a);
    ZVVoicePlayer* playerB = reinterpret_cast<ZVVoicePlayer*>(&b);
};

TEST_F(VoiceScreenTest, OverlappingVoicesShowOneBannerUntilTheLastHasEnded) {
    fromAnotherThread([&] { voice->voicePlayerWillStartPlaying(playerA); });
    auto* banner = dynamic_cast<engine::LayerColor*>(voice->getChildByTag(LayerDebugVoice::TAG_BANNER));
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(banner->getContentSize(), engine::Size(400, 80));
    EXPECT_EQ(banner->getColor(), engine::Color3B::RED);
    const engine::Size window = Director::getInstance()->getWinSize();
    EXPECT_EQ(banner->getBoundingBox().getMidX(), window.width / 2);
    EXPECT_EQ(banner->getBoundingBox().getMidY(), window.height / 2);
    ASSERT_EQ(banner->getChildrenCount(), 1u);
    auto* text = dynamic_cast<engine::Label*>(banner->getChildren()[0]);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getString(), "再生中");
    EXPECT_EQ(text->getPosition(), engine::Vec2(200, 15));
    // One frame after the report the banner is still fading in; 20 frames later it is opaque.
    EXPECT_LT(banner->getOpacity(), 255);
    runFrames(20);
    EXPECT_EQ(banner->getOpacity(), 255);

    // The second start raises the count to 2 but adds no second banner. The first end brings it
    // down to 1 and the banner stays; the second brings it to 0 and the banner goes.
    fromAnotherThread([&] { voice->voicePlayerWillStartPlaying(playerB); });
    EXPECT_EQ(childrenTagged(voice, LayerDebugVoice::TAG_BANNER), 1);
    EXPECT_EQ(LayerDebugVoice::getPlayingCount(), 2);
    fromAnotherThread([&] { voice->voicePlayerDidFinishPlaying(playerA); });
    EXPECT_EQ(childrenTagged(voice, LayerDebugVoice::TAG_BANNER), 1);
    fromAnotherThread([&] { voice->voicePlayerDidFinishPlaying(playerB); });
    EXPECT_EQ(childrenTagged(voice, LayerDebugVoice::TAG_BANNER), 0);

    // A voice that ends without having started (voices off) counts nothing down.
    fromAnotherThread([&] { voice->voicePlayerDidFinishPlaying(playerA); });
    fromAnotherThread([&] { voice->voicePlayerWillStartPlaying(playerA); });
    fromAnotherThread([&] { voice->voicePlayerWillStartPlaying(playerB); });
    EXPECT_EQ(childrenTagged(voice, LayerDebugVoice::TAG_BANNER), 1);
    // Had the stray end counted down to -1, the two starts would give 1 here instead of 2.
    EXPECT_EQ(LayerDebugVoice::getPlayingCount(), 2);

    // Dropping every voice takes the banner away at once.
    ZVVoiceManager::getInstance()->discardAll();
    // No frame runs between the call and this check, so the removal has to happen within
    // discardAll itself.
    EXPECT_EQ(voice->getChildByTag(LayerDebugVoice::TAG_BANNER), nullptr);
    EXPECT_EQ(LayerDebugVoice::getPlayingCount(), 0);
}

TEST_F(VoiceScreenTest, ANewToastReplacesTheOldAndGoesThreeSecondsAfterItsFadeIn) {
    NinePatchTouchableSprite* clear = buttonOf(voice, "キャッシュクリア");
    ASSERT_NE(clear, nullptr);
    clear->executeTouchEndCallback();
    auto* first = voice->getChildByTag(LayerDebugVoice::TAG_TOAST);
    ASSERT_NE(first, nullptr);
    // Held on to, because the second toast removes this one and its parent is read afterwards.
    first->retain();
    EXPECT_EQ(first->getPosition(), engine::Vec2(Director::getInstance()->getWinSize().width / 2, 100));
    // One second apart: the first toast is due to go 198 frames after it was shown, the second 60
    // frames later.
    runFrames(60);
    clear->executeTouchEndCallback();
    auto* second = voice->getChildByTag(LayerDebugVoice::TAG_TOAST);
    // The old toast leaves at once, without waiting for its own time.
    EXPECT_EQ(first->getParent(), nullptr);
    first->release();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(childrenTagged(voice, LayerDebugVoice::TAG_TOAST), 1);
    auto* text = dynamic_cast<engine::Label*>(second->getChildren()[0]);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getString(), "キャッシュをクリアしました");
    // The first toast's removal would have come 3.3 s after it was shown.
    runFrames(3 * 60 + 10);
    // By now 250 frames have passed since the first toast, beyond its 198, but 190 since the
    // second. If the first one's removal took the new toast away, it would be missing here.
    EXPECT_EQ(voice->getChildByTag(LayerDebugVoice::TAG_TOAST), second);
    runFrames(20);
    // 210 frames after it was shown, past the 198 it is given.
    EXPECT_EQ(voice->getChildByTag(LayerDebugVoice::TAG_TOAST), nullptr);
}

TEST_F(VoiceScreenTest, TheSwitchesKeepTheMp3PlayerAndTheSliderSetsTheVoiceVolume) {
    auto* label = dynamic_cast<engine::Label*>(voice->getChildByTag(LayerDebugVoice::TAG_PLAYER_TYPE_LABEL));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), "MP3プレイヤー");
    std::vector<engine::ControlSwitch*> switches;
    engine::Slider* slider = nullptr;
    for (engine::Node* child : voice->getChildren()) {
        if (auto* control = dynamic_cast<engine::ControlSwitch*>(child)) switches.push_back(control);
        if (auto* found = dynamic_cast<engine::Slider*>(child)) slider = found;
    }
    ASSERT_EQ(switches.size(), 2u);
    // Off and on again: the label must name the same player in either position.
    for (bool on : {false, true}) {
        switches[0]->setOn(on);
        EXPECT_EQ(label->getString(), "MP3プレイヤー");
    }
    ASSERT_NE(slider, nullptr);
    // The slider opens at the manager's current volume and not at a fixed value.
    EXPECT_EQ(slider->getPercent(), ZVVoiceManager::getInstance()->getVolume());
    // The slider's frame picture is 400 wide, so a touch at x 100 stands for 100 / 400 = 25
    // percent.
    const engine::Vec2 left = slider->convertToWorldSpace(engine::Vec2(100, 10));
    engine::InputInjector::touchBegan(1, left);
    engine::InputInjector::touchEnded(1, left);
    EXPECT_EQ(ZVVoiceManager::getInstance()->getVolume(), 25);
    // The volume outlives the test, and this fixture's tear-down discards voices without resetting
    // it.
    ZVVoiceManager::getInstance()->setVolume(100);
}

} // namespace

#endif
