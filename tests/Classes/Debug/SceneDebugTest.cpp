// The debug scene: the way in, the menu and its swaps, the user switcher's labels and choices,
// the server-base screens and the actions on stored state.

#include <gtest/gtest.h>

#if defined(BNE_DEBUG_TOOLS)

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "BaseClasses/BaseScene.h"
#include "BaseClasses/TNXTableView.h"
#include "Debug/ChangeUserCell.h"
#include "Debug/DebugUserConfig.h"
#include "Debug/LayerDebug.h"
#include "Debug/LayerDebugAdvance.h"
#include "Debug/LayerDebugApiUrl.h"
#include "Debug/LayerDebugChangeUser.h"
#include "Debug/LayerDebugJsUrl.h"
#include "Debug/SceneDebug.h"
#include "EngineTest.h"
#include "GameServerTest.h"
#include "Layers/SceneMain.h"
#include "Models/Story/StoryCurrentScene.h"
#include "UiFixtures.h"
#include "UtilClasses/Print.h"
#include "UtilClasses/ZVVoiceManager.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/Settings.h"

using engine::Director;
using engine::test::runFrames;

namespace {

// Each test starts with a real SceneDebug already running on the director, its interface files and
// one button picture having been written to the package first. Tests look at the current screen
// through screen() and move on through press(), while _discards counts the voice-discard events
// sent since SetUp began to listen.
class SceneDebugTest : public bnetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        bnetest::writeUiPackage(_package);
        bnetest::writePicture(_package, "common/button/common_button_empty.png", 200, 70);
        // The listener goes in before the scene is created, because building the menu already
        // sends the event. Registered later it would miss that first build, and the menu test's
        // count of 1 straight after SetUp would fail.
        _listener = Director::getInstance()->getEventDispatcher()->addCustomEventListener(
            ZVVoiceManager::EVENT_ALL_VOICES_DISCARDED, [this](engine::EventCustom*) { ++_discards; });
        _scene = SceneDebug::create();
        ASSERT_NE(_scene, nullptr);
        Director::getInstance()->runWithScene(_scene);
        runFrames(1);
    }

    void TearDown() override {
        // The listener's lambda holds this fixture's address, so it has to leave the dispatcher
        // before the fixture is destroyed.
        Director::getInstance()->getEventDispatcher()->removeEventListener(_listener);
        EngineTest::TearDown();
    }

    // The one debug screen the scene holds.
    engine::Node* screen() const {
        // An ASSERT cannot stand in a function that returns a value, so a wrong count is recorded
        // with EXPECT and the caller gets nullptr instead of an arbitrary child.
        EXPECT_EQ(_scene->getChildrenCount(), 1u);
        return _scene->getChildrenCount() == 1 ? _scene->getChildren()[0] : nullptr;
    }

    // Looks at direct children and takes the first menu found; a menu nested deeper is not seen,
    // and a layer without one gives nullptr.
    static engine::Menu* menuOf(engine::Node* layer) {
        for (engine::Node* child : layer->getChildren())
            if (auto* menu = dynamic_cast<engine::Menu*>(child)) return menu;
        return nullptr;
    }

    // The item must be a MenuItemLabel, as the static_cast does not check it. A label of another
    // class than engine::Label reads as an empty text.
    static std::string textOf(engine::Node* item) {
        auto* label = dynamic_cast<engine::Label*>(static_cast<engine::MenuItemLabel*>(item)->getLabel());
        return label ? label->getString() : "";
    }

    // Activates the entry with that text of the current screen's menu.
    void press(const std::string& text) {
        // The screen is looked up anew at each press, so presses can be chained across a swap:
        // "Advance" first, then "Change User" on the screen it brought. A failed ASSERT or FAIL in
        // here ends this helper but not the calling test, which goes on with the screen unchanged.
        engine::Menu* menu = menuOf(screen());
        ASSERT_NE(menu, nullptr);
        for (engine::Node* child : menu->getChildren()) {
            if (textOf(child) == text) {
                static_cast<engine::MenuItem*>(child)->activate();
                // The walk ends right after the activation, since an entry's action may swap the
                // screen and take away the menu whose children are being walked.
                return;
            }
        }
        FAIL() << "no entry " << text;
    }

    SceneDebug* _scene = nullptr;
    engine::EventListener* _listener = nullptr;
    int _discards = 0;
};

TEST_F(SceneDebugTest, TheMenuListsTenEntriesCentredAndDropsVoicesAtEveryBuild) {
    auto* menuLayer = dynamic_cast<LayerDebug*>(screen());
    ASSERT_NE(menuLayer, nullptr);
    // The one discard so far comes from the menu built in SetUp.
    EXPECT_EQ(_discards, 1);
    engine::Menu* menu = menuOf(menuLayer);
    ASSERT_NE(menu, nullptr);
    // The menu sits at the layer's middle, so the entries' own positions are relative to that
    // point; the check on top and bottom further down relies on it.
    EXPECT_EQ(menu->getPosition(),
              engine::Vec2(menuLayer->getContentSize().width / 2, menuLayer->getContentSize().height / 2));
    const std::vector<std::string> texts = {"ネイティブのトップへ",
                                            "SSEffectへ",
                                            "サウンドテスト(デバッガーさん用)",
                                            "コードから音声再生",
                                            "チャプターIDとチケットIDからストーリー再生",
                                            "アニメーション演出検証用",
                                            "Strelmo",
                                            "JSのURL変更",
                                            "APIのURL変更",
                                            "Advance"};
    const auto& items = menu->getChildren();
    // The counts must agree before the loop, which indexes both lists with the same i.
    ASSERT_EQ(items.size(), texts.size());
    float top = 0, bottom = 0;
    for (size_t i = 0; i < items.size(); ++i) {
        EXPECT_EQ(textOf(items[i]), texts[i]);
        // Positions are taken as the entries' centres, so half the height leads to an edge. With
        // entries 40 high at 100 and 35, the gap is (100 - 20) - (35 + 20) = 25.
        if (i == 0) top = items[i]->getPositionY() + items[i]->getContentSize().height / 2;
        if (i + 1 < items.size()) {
            // 25 points between one entry's bottom and the next one's top.
            float gap = (items[i]->getPositionY() - items[i]->getContentSize().height / 2) -
                        (items[i + 1]->getPositionY() + items[i + 1]->getContentSize().height / 2);
            EXPECT_NEAR(gap, 25, 0.01) << i;
        }
        bottom = items[i]->getPositionY() - items[i]->getContentSize().height / 2;
    }
    EXPECT_NEAR(top + bottom, 0, 0.01); // centred on the menu's origin

    // Advance → Change User → back: the menu is built anew and drops the voices again.
    press("Advance");
    ASSERT_NE(dynamic_cast<LayerDebugAdvance*>(screen()), nullptr);
    press("Change User");
    auto* switcher = dynamic_cast<LayerDebugChangeUser*>(screen());
    ASSERT_NE(switcher, nullptr);
    // The way back is taken by calling swapTo directly, not by pressing an entry of the switcher.
    switcher->swapTo(LayerDebug::create());
    ASSERT_NE(dynamic_cast<LayerDebug*>(screen()), nullptr);
    // Two menu builds, two discards: the Advance and Change User screens opened in between added
    // none.
    EXPECT_EQ(_discards, 2);
}

TEST_F(SceneDebugTest, ASwapAddsTheNextScreenBeforeTheCurrentOneLeaves) {
    auto* current = static_cast<LayerDebugBase*>(screen());
    // The swap takes the layer out of the scene and drops the scene's hold on it. The extra retain
    // keeps it alive, so that its parent can still be asked for afterwards; the release at the end
    // balances it.
    current->retain();
    auto* next = LayerDebugAdvance::create();
    current->swapTo(next);
    // No frame runs between the swap and these checks, so the exchange has to be complete when
    // swapTo returns.
    EXPECT_EQ(current->getParent(), nullptr);
    EXPECT_EQ(next->getParent(), _scene);
    EXPECT_EQ(next->getPosition(), engine::Vec2(0, 0));
    current->release();
}

TEST_F(SceneDebugTest, TheTopEntryLeavesForTheTitleScreenOfAFreshMainScene) {
    press("ネイティブのトップへ");
    runFrames(1);
    ASSERT_NE(SceneMain::getRunningSceneMain(), nullptr);
    EXPECT_EQ(SceneMain::getCurrentLayerTypeOfRunningScene(), 1);
}

TEST_F(SceneDebugTest, MenuCloseCallbackOpensTheDebugScene) {
    // A bare BaseScene stands in the running place, so that the debug scene found at the end can
    // only come from the callback. It is made by hand, hence init and autorelease are called here
    // in place of a create method.
    auto* base = new BaseScene();
    ASSERT_TRUE(base->init());
    base->autorelease();
    Director::getInstance()->replaceScene(base);
    runFrames(1);
    // The sender is null, so the way in must work without knowing which item was pressed.
    base->menuCloseCallback(nullptr);
    runFrames(1);
    auto* scene = dynamic_cast<SceneDebug*>(Director::getInstance()->getRunningScene());
    ASSERT_NE(scene, nullptr);
    ASSERT_EQ(scene->getChildrenCount(), 1u);
    EXPECT_NE(dynamic_cast<LayerDebug*>(scene->getChildren()[0]), nullptr);
}

// ---- User switching ----

TEST_F(SceneDebugTest, TheSwitcherShowsTheStoredChoiceAndFallsBackFromIndicesOutsideTheList) {
    // The stored index and identifier go in; the name, the label and the index left in the
    // configuration come out.
    struct Case {
        int stored;
        std::string uuid;
        std::string name, label;
        int index;
    };
    // Valid rows run from 0 to 8, so 9 is the first one past the end. With 9 or -1 the stored
    // identifier is ignored too: "pilotex_wamb_7" gives way to "UUID:0". Row 2 shows the number
    // drawn earlier, 42, and does not draw a new one on opening.
    const std::vector<Case> cases = {
        {0, "0", "デフォルトユーザー", "UUID:0", 0},
        {6, "pilotex_wamb_7", "開発者テストユーザー1", "UUID:pilotex_wamb_7", 6},
        {2, "random_user_42", "チュートリアルユーザー（新規）", "UUID:random_user_42", 2},
        {9, "pilotex_wamb_7", "デフォルトユーザー", "UUID:0", 0},
        {-1, "x", "デフォルトユーザー", "UUID:0", 0},
    };
    for (const Case& c : cases) {
        // The layer takes the choice at its creation, so both values are stored before it. The
        // configuration is shared and keeps what the previous case left, hence both are set each
        // time.
        DebugUserConfig::getInstance()->setDebugUserIndex(c.stored);
        DebugUserConfig::getInstance()->setDebugUserUUID(c.uuid);
        auto* layer = LayerDebugChangeUser::create();
        ASSERT_NE(layer, nullptr);
        EXPECT_EQ(layer->getNameLabel()->getString(), c.name) << c.stored;
        EXPECT_EQ(layer->getUUIDLabel()->getString(), c.label) << c.stored;
        // The fallback is written back as well: after a stored 9 the configuration itself holds 0.
        EXPECT_EQ(DebugUserConfig::getInstance()->getDebugUserIndex(), c.index) << c.stored;
        // Nine rows are the default user on row 0 and the eight entries of getUsers() after it, so
        // row n shows users[n - 1].
        EXPECT_EQ(layer->numberOfCellsInTableView(layer->getTableView()), 9);
    }
}

TEST_F(SceneDebugTest, ChoosingARowStoresItsIdentifierAndRandomRowsDrawAnew) {
    auto* layer = LayerDebugChangeUser::create();
    ASSERT_NE(layer, nullptr);
    // Plays a touch on a row without a real touch: the cell is fetched, given its index by hand,
    // since tableCellTouched learns the row from the cell, and handed to the layer. The result is
    // the identifier then found in the configuration.
    auto choose = [&](int row) {
        auto* cell = static_cast<ChangeUserCell*>(layer->tableCellAtIndex(layer->getTableView(), row));
        cell->setIdx(row);
        layer->tableCellTouched(layer->getTableView(), cell);
        return DebugUserConfig::getInstance()->getDebugUserUUID();
    };
    EXPECT_EQ(choose(1), "00000000-0000-0000-0000-000000000000");
    EXPECT_EQ(layer->getNameLabel()->getString(), "シミュレーター");
    EXPECT_EQ(DebugUserConfig::getInstance()->getDebugUserIndex(), 1);

    // regex_match tests the whole string, so "random_user_42" passes, while no digits at all or
    // nine of them fail.
    const std::regex randomForm("random_user_[0-9]{1,8}");
    std::vector<std::string> drawn;
    for (int i = 0; i < 3; ++i) {
        std::string uuid = choose(2);
        EXPECT_TRUE(std::regex_match(uuid, randomForm)) << uuid;
        EXPECT_EQ(layer->getUUIDLabel()->getString(), "UUID:" + uuid);
        drawn.push_back(uuid);
    }
    // Two equal draws may happen by chance and are let through; three equal ones in a row count as
    // a number that is not drawn anew.
    EXPECT_FALSE(drawn[0] == drawn[1] && drawn[1] == drawn[2]);

    EXPECT_EQ(choose(6), "pilotex_wamb_7");
    // Going back to row 0 after other choices must also reset the label and the index, not just
    // the identifier.
    EXPECT_EQ(choose(0), "0");
    EXPECT_EQ(layer->getUUIDLabel()->getString(), "UUID:0");
    EXPECT_EQ(DebugUserConfig::getInstance()->getDebugUserIndex(), 0);
}

TEST_F(SceneDebugTest, TestAccountIdentifiersComeFromTheSettings) {
    // The number after the prefix is the table row: "7" changes users[6], while users[5], row 6,
    // keeps the identifier it has without a setting.
    engine::Settings::getInstance()->setStringForKey(std::string(LayerDebugChangeUser::SETTING_USER_UUID_PREFIX) + "7",
                                                     "own_account");
    engine::ValueVector users = LayerDebugChangeUser::getUsers();
    ASSERT_EQ(users.size(), 8u);
    EXPECT_EQ(users[5].asValueMap().at("uuid").asString(), "pilotex_wamb_7");
    EXPECT_EQ(users[6].asValueMap().at("uuid").asString(), "own_account");
    // The list holds the bare word "random"; a numbered identifier takes its place when the row is
    // chosen.
    EXPECT_EQ(users[1].asValueMap().at("uuid").asString(), "random");
}

// ---- Server bases and stored state ----

TEST_F(SceneDebugTest, TheBaseScreensShowTheCurrentBaseAndRedrawAfterAnEmptyInput) {
    // Both screens are driven through their common base class, so one set of checks holds for the
    // two.
    for (LayerDebugUrl* layer : std::vector<LayerDebugUrl*>{LayerDebugApiUrl::create(), LayerDebugJsUrl::create()}) {
        ASSERT_NE(layer, nullptr);
        auto* value = dynamic_cast<engine::Label*>(layer->getChildByTag(LayerDebugUrl::TAG_VALUE_LABEL));
        ASSERT_NE(value, nullptr);
        // The expected text is empty, so a label that was empty from the start would pass even if
        // applyInput did nothing. Putting "stale" there first makes the redraw visible.
        value->setString("stale");
        layer->applyInput("");
        // Without the Java side the platform has no base.
        EXPECT_EQ(value->getString(), "");
        ASSERT_NE(menuOf(layer), nullptr);
        EXPECT_EQ(menuOf(layer)->getChildrenCount(), 5u);
    }
}

TEST_F(SceneDebugTest, ClearSaveDataForgetsTheSavedStoryPosition) {
    auto* settings = engine::Settings::getInstance();
    settings->setIntegerForKey(StoryCurrentScene::KEY_CHAPTER_ID, 12);
    settings->setStringForKey(StoryCurrentScene::KEY_CALLBACK_URL, "#back");
    // The shared instance is dropped so that none made earlier carries its own idea of the
    // position into the clearing.
    StoryCurrentScene::destroyInstance();
    press("Advance");
    press("Clear Save Data");
    // The defaults differ from the expected values on purpose: a missing key would read as 0 or
    // "x", so -1 and the empty text must really have been written.
    EXPECT_EQ(settings->getIntegerForKey(StoryCurrentScene::KEY_CHAPTER_ID, 0), -1);
    EXPECT_EQ(settings->getIntegerForKey(StoryCurrentScene::KEY_STORY_TYPE, 0), -1);
    EXPECT_EQ(settings->getStringForKey(StoryCurrentScene::KEY_CALLBACK_URL, "x"), "");
}

TEST_F(SceneDebugTest, ResetAndClearActionsWipeTheFlagsAndTheWritableFolder) {
    auto* settings = engine::Settings::getInstance();
    // The flags are set to true here and read back below with true as the default, so a flag
    // passes when false is stored; a key merely removed would read as true and fail.
    for (const char* key : {"room_top_first_access", "scenario_event_chara_select"}) settings->setBoolForKey(key, true);
    // A file two folders deep and one at the top show that clearing goes down into folders and
    // also takes loose files.
    std::filesystem::create_directories(_writable + "a/b");
    std::ofstream(_writable + "a/b/c.bin") << "x";
    std::ofstream(_writable + "top.txt") << "y";

    press("Advance");
    for (int round = 0; round < 2; ++round) { // a second press repeats, harmlessly
        press("Reset Tutorial phase2");
        press("Clear cache");
    }
    for (const char* key : {"room_top_first_access", "scenario_event_chara_select"})
        EXPECT_FALSE(settings->getBoolForKey(key, true)) << key;
    // The folder itself has to outlive the clearing, since later writes need it.
    EXPECT_TRUE(std::filesystem::is_directory(_writable));
    EXPECT_FALSE(std::filesystem::exists(_writable + "a"));
    EXPECT_FALSE(std::filesystem::exists(_writable + "top.txt"));
}

TEST_F(SceneDebugTest, TheEffectEntryOpensTheFieldLessonWithItsTestArguments) {
    // The capture starts before the press so that the failure message printed on the way is not
    // missed; the wait at the end looks for it.
    Print::Capture capture;
    press("SSEffectへ");
    SceneMain* main = SceneMain::getRunningSceneMain();
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(SceneMain::getCurrentLayerTypeOfRunningScene(), 335);
    ASSERT_NE(main->getCurrentMainLayer(), nullptr);
    const engine::ValueMap& args = main->getCurrentMainLayer()->getArguments();
    EXPECT_EQ(args.at("my_main").asString(), "card_01_0001_rare4");
    EXPECT_EQ(args.at("anime_id").asString(), "701");
    EXPECT_EQ(args.at("my_avater_url").asString(), "");
    // The avatar download of an empty address fails; its answer lets the image loader go.
    EXPECT_TRUE(bnetest::runUntilAnswered([&] { return capture.contains("アバターを読み込めません"); }));
    runFrames(2);
}

} // namespace

#endif
