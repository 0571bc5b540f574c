// The read history: how the stored text splits into entries, how the popup lays them out and
// opens its view, and the back button that hands the player to the story screen's settings.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "BaseClasses/BaseLayerMain.h"
#include "BaseClasses/Buttons/TNXButton.h"
#include "EngineTest.h"
#include "Layers/PopupHistory.h"
#include "Layers/SceneMain.h"
#include "Layers/SceneManager.h"
#include "Layers/StoryPopupDelegate.h"
#include "Models/ModelManager.h"
#include "Models/UserModel.h"
#include "PackFixtures.h"
#include "UiFixtures.h"
#include "UtilClasses/UserConfig.h"
#include "engine/Director.h"
#include "engine/InputInjector.h"
#include "engine/Label.h"
#include "engine/ScrollView.h"

using engine::Vec2;
using engine::test::runFrames;

namespace {

// A plain copy of one model's three strings, so that whole lists compare with the defaulted ==.
// The tables below fill it by position: speaker, voice code, text.
struct Entry {
    std::string speaker, voiceCode, text;
    bool operator==(const Entry&) const = default;
};

// Copies the strings out of the models at once, so the comparison works on values and not on model
// pointers.
std::vector<Entry> parse(const std::string& history) {
    std::vector<Entry> out;
    for (SceneHistoryModel* model : PopupHistory::getSceneHistoryModel(history))
        out.push_back({model->getSpeaker(), model->getVoiceCode(), model->getText()});
    return out;
}

// A story screen as far as the history popup sees it.
class StoryScreenStub : public BaseLayerMain, public StoryPopupDelegate {
public:
    // The lambda runs the base initialisation with the caller's arguments. A failed one is
    // expected to come back as null, which createMainLayer checks for.
    static StoryScreenStub* create(engine::ValueMap& args, SceneMain* scene) {
        return engine::createAutoreleasedBy<StoryScreenStub>(
            [&](StoryScreenStub* screen) { return screen->initWithArguments(args, scene); });
    }
    // Both overrides append a word and a space to one string, so a single comparison such as
    // "settings resume " checks which calls came, how often and in what order.
    void showSettingpPopup() override { calls += "settings "; }
    void resumeTypingInScriptArea() override { calls += "resume "; }
    std::string calls;
};

// Replaces the main layer that SceneMain would build with the recording stub, so the popup's way
// back to the story screen can be observed through getCurrentMainLayer.
class StubScene : public SceneMain {
public:
    static StubScene* create() {
        return engine::createAutoreleasedBy<StubScene>(
            [](StubScene* scene) { return scene->initWithLayerType(150, {}); });
    }
    BaseLayerMain* createMainLayer(BaseLayerMain::LayerType type, engine::ValueMap& args) override {
        StoryScreenStub* screen = StoryScreenStub::create(args, this);
        // Leaves before the setters below would dereference a null screen.
        if (!screen) return nullptr;
        screen->setLayerType(type);
        screen->setTag(TAG_MAIN_LAYER);
        screen->setLocalZOrder(Z_ORDER_MAIN_LAYER);
        return screen;
    }
};

class PopupHistoryTest : public bnetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        bnetest::writeUiPackage(_package);
        bnetest::writePackageFiles(_package, "popups/story/");
        bnetest::writePicture(_package,
                              "common/nine_patch/nine_patch_background/history/nine_patch_background_history_layer.png",
                              64, 64);
        bnetest::writePicture(_package, "common/nine_patch/nine_patch_background/nine_patch_common_line_2.png", 8, 2);
        bnetest::writePicture(_package, "story/main/story_voice_icon_3.png", 50, 50);
        // The saved nickname is what %NAME% turns into in the expected entries, so it has to be
        // there before a history is parsed.
        ModelManager::getInstance()->getUserModel()->saveStatus(engine::ValueMap{{"nickname", engine::Value("小雪")}});
        scene = StubScene::create();
        // A fatal failure here ends SetUp, and gtest then skips the test body, so the tests may
        // use the scene without checking it.
        ASSERT_NE(scene, nullptr);
        SceneManager::goScene(scene);
        // One frame runs after the scene change, before a test asks for the current main layer.
        runFrames(1);
    }
    // Stores the text first because the popup takes its entries from UserConfig on creation. The
    // popup is built but not shown, which is enough for layout checks. The result may be null, so
    // callers assert on it.
    PopupHistory* opened(const std::string& history) {
        UserConfig::getInstance()->setHistoryScript(history);
        return PopupHistory::createFromJsonFile(PopupHistory::LAYOUT_FILE, true, {}, false);
    }
    // Looks at the container's direct children only and keeps their child order, which need not be
    // the reading order. fromTheTop sorts by height for that.
    static std::vector<engine::Label*> labels(PopupHistory* popup) {
        std::vector<engine::Label*> out;
        for (engine::Node* child : popup->getScrollView()->getContainer()->getChildren())
            if (auto* label = dynamic_cast<engine::Label*>(child)) out.push_back(label);
        return out;
    }
    static std::vector<TNXButton*> replayButtons(PopupHistory* popup) {
        std::vector<TNXButton*> out;
        for (engine::Node* child : popup->getScrollView()->getContainer()->getChildren())
            if (auto* button = dynamic_cast<TNXButton*>(child)) out.push_back(button);
        return out;
    }
    // The texts from the top of the list down.
    static std::vector<std::string> fromTheTop(PopupHistory* popup) {
        std::vector<engine::Label*> all = labels(popup);
        // Y grows upwards, so the larger value comes first. Labels at equal height could come out
        // in either order, as std::sort is not stable; the expected lists rely on name and text
        // having different heights.
        std::sort(all.begin(), all.end(),
                  [](engine::Label* a, engine::Label* b) { return a->getPositionY() > b->getPositionY(); });
        std::vector<std::string> out;
        for (engine::Label* label : all) out.push_back(label->getString());
        return out;
    }

    StubScene* scene = nullptr;
};

} // namespace

// "<>" ends an entry and ":" parts it. One part is text, two are speaker and text, three put the
// voice code between them. With four, the first part alone survives, as text: "葵:c01:早安:你好<>"
// gives just "葵". The nickname is replaced in the speaker as well as in the text.
TEST_F(PopupHistoryTest, TheStoredTextSplitsIntoEntriesByTheirParts) {
    const struct {
        const char* name;
        std::string history;
        std::vector<Entry> entries;
    } cases[] = {
        {"speaker and text", "葵:早安<>", {{"葵", "", "早安"}}},
        {"speaker, voice and text", "葵:c01_st_0001:早安<>", {{"葵", "c01_st_0001", "早安"}}},
        {"text alone", "天亮了<>", {{"", "", "天亮了"}}},
        {"an empty voice code", "葵::早安<>", {{"葵", "", "早安"}}},
        {"four parts keep the first", "葵:c01:早安:你好<>", {{"", "", "葵"}}},
        {"the nickname", "%NAME%:我是%NAME%<>", {{"小雪", "", "我是小雪"}}},
        {"in order",
         "葵:早安<>葵:c01_st_0001:走吧<>天亮了<>",
         {{"葵", "", "早安"}, {"葵", "c01_st_0001", "走吧"}, {"", "", "天亮了"}}},
        {"empty pieces dropped", "<>葵:早安<><>", {{"葵", "", "早安"}}},
        {"nothing", "", {}},
    };
    // EXPECT lets the remaining rows run after a mismatch, and the row's name tells which one
    // failed.
    for (const auto& c : cases) EXPECT_EQ(parse(c.history), c.entries) << c.name;
}

TEST_F(PopupHistoryTest, EntriesReadFromTheTopWithAReplayOnlyForVoicedSpeakers) {
    // Four entries give seven labels, since "天亮了" has no speaker and so no name label. Just the
    // second has a voice code; the empty code in the last one must not produce a button.
    PopupHistory* popup = opened("葵:早安<>葵:c01_st_0001:走吧<>天亮了<>%NAME%::我來了<>");
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(fromTheTop(popup), (std::vector<std::string>{"葵", "早安", "葵", "走吧", "天亮了", "小雪", "我來了"}));
    std::vector<TNXButton*> replays = replayButtons(popup);
    ASSERT_EQ(replays.size(), 1u);
    // Right of the name of its own entry.
    engine::Label* name = nullptr;
    // Two labels read "葵". The voiced entry is the second, so its name is the lower one, and the
    // loop keeps the match with the smaller y.
    for (engine::Label* label : labels(popup))
        if (label->getString() == "葵" && (!name || label->getPositionY() < name->getPositionY())) name = label;
    ASSERT_NE(name, nullptr);
    // The x is fixed by the text width plus 10, whatever the length of the name; the y is that of
    // the name label.
    EXPECT_EQ(replays[0]->getPosition(), Vec2(PopupHistory::TEXT_WIDTH + 10, name->getPositionY()));
    EXPECT_FLOAT_EQ(replays[0]->getScale(), 0.8f);
    // The back button belongs to the header node and not to the scrolled container, so it does not
    // move with the list.
    EXPECT_EQ(popup->getBackButton()->getParent(), popup->getContentLayer()->getChildByTag(PopupHistory::HEADER_TAG));
}

TEST_F(PopupHistoryTest, AShortListDoesNotBounceAndALongOneOpensAtItsEnd) {
    // An empty history is a valid input: the popup is still built, with no labels and nothing to
    // scroll.
    PopupHistory* empty = opened("");
    ASSERT_NE(empty, nullptr);
    EXPECT_FALSE(empty->getScrollView()->isBounceable());
    EXPECT_TRUE(labels(empty).empty());

    PopupHistory* shortList = opened("葵:早安<>");
    ASSERT_NE(shortList, nullptr);
    EXPECT_FALSE(shortList->getScrollView()->isBounceable());
    EXPECT_EQ(shortList->getScrollView()->getDirection(), engine::ScrollView::Direction::VERTICAL);

    std::string history;
    // Forty entries of name and text make 80 labels, and the closing line without a speaker makes
    // 81, enough to outgrow the view.
    for (int i = 0; i < 40; ++i) history += "葵:第" + std::to_string(i) + "句<>";
    PopupHistory* longList = opened(history + "最後一句<>");
    ASSERT_NE(longList, nullptr);
    engine::ScrollView* view = longList->getScrollView();
    EXPECT_TRUE(view->isBounceable());
    // This is the condition that goes with bouncing: the content is taller than the view. The two
    // short lists above are the opposite case.
    EXPECT_GT(view->getContainer()->getContentSize().height, view->getViewSize().height);
    // The bottom of the container, where the newest line is, is in view.
    EXPECT_EQ(view->getContentOffset(), Vec2::ZERO);
    std::vector<std::string> top = fromTheTop(longList);
    EXPECT_EQ(top.front(), "葵");
    // Index 1 is the text under the first name, so the oldest entry is at the top even though the
    // list opens at its end.
    EXPECT_EQ(top[1], "第0句");
    EXPECT_EQ(top.back(), "最後一句");
}

TEST_F(PopupHistoryTest, BackReopensTheSettingsAndCloseResumesTyping) {
    // The cast proves that the running scene really holds the stub; without it the calls string
    // could not be read.
    auto* screen = dynamic_cast<StoryScreenStub*>(scene->getCurrentMainLayer());
    ASSERT_NE(screen, nullptr);
    PopupHistory* popup = opened("葵:早安<>");
    ASSERT_NE(popup, nullptr);
    // Declared in the test body and handed over as a raw pointer, so it has to outlive the popup's
    // last callback. The frames run below see the removal through.
    bnetest::PopupTrace trace;
    popup->setDelegate(&trace);
    popup->show();
    runFrames(30);
    const engine::Node* back = popup->getBackButton();
    const engine::Size size = back->getContentSize();
    engine::InputInjector::tap(back->convertToWorldSpace(Vec2(size.width / 2, size.height / 2)));
    // Checked before further frames run: the settings are asked for during the tap itself, while
    // the popup's removal is given 30 frames to finish.
    EXPECT_EQ(screen->calls, "settings ");
    runFrames(30);
    EXPECT_EQ(trace.trace, "shown willRemove removed ");

    PopupHistory* other = opened("");
    ASSERT_NE(other, nullptr);
    // Calls the handler directly on a popup that was never shown. The string still holds the
    // earlier word, so "settings resume " also proves that closing did not ask for the settings
    // again.
    other->touchedOnCloseButton();
    EXPECT_EQ(screen->calls, "settings resume ");
}

TEST_F(PopupHistoryTest, ALayoutThatCannotBeBuiltGivesNoPopup) {
    // A missing layout has to end in null and not in a half-built popup, which is what the null
    // checks after creation depend on.
    EXPECT_EQ(PopupHistory::createFromJsonFile("popups/story/none.json", true, {}, false), nullptr);
}
