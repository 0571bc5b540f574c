// The story list by character against the game-server double and the Java side: one request
// per arrival, the order and look of the rows by what the server makes selectable and whose
// story has started, the taps on them, the way back and the retry dialog of a failure.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "ApiServerJvmTest.h"
#include "BaseClasses/Buttons/TNXButton.h"
#include "CalendarFixtures.h"
#include "CollectionFixtures.h"
#include "GameServerTest.h"
#include "JavaThreadCall.h"
#include "Layers/CalendarCollectionCell.h"
#include "Layers/LayerCalendarCollection.h"
#include "Layers/SceneManager.h"
#include "Models/CharacterDataManager.h"
#include "Models/ModelManager.h"
#include "Models/UserModel.h"
#include "SheetFixtures.h"
#include "UiFixtures.h"
#include "UtilClasses/JsonUtils.h"
#include "UtilClasses/ModelDataBase.h"
#include "UtilClasses/QVHttpClient.h"
#include "UtilClasses/ResourceDBHelper.h"
#include "UtilClasses/SystemDialogAndroid.h"
#include "engine/Director.h"
#include "engine/Scene.h"
#include "gameserver/ApiEnvelope.h"

using bnetest::runUntilAnswered;
using bnetest::StandIns;
using engine::Value;
using engine::ValueMap;
using engine::test::runFrames;
using gameserver::ActionAnswer;
using Strings = std::vector<std::string>;

namespace {

constexpr int kList = 340;
constexpr int kCalendar = 332;
constexpr int kTop = 336;
constexpr int kBefore = 900;

// Started long ago (500) or not for decades (2000000000); union 0 is never shown.
std::string characterRow(const char* code, int startsAt, int unionType = 1) {
    // Rows differ only in code, start time and union type. The id is 1 in all of them, so the
    // tests tell characters apart by code alone.
    return std::string(R"({"thumbnail_image": "t.png", "chara_id": 1, "chara_cd": ")") + code +
           R"(", "chara_fullname": "名", "chara_name": "名", "description": "", "union_type": )" +
           std::to_string(unionType) + R"(, "battle_type": 1, "story_start": )" + std::to_string(startsAt) + "}";
}

// Code 15 has a banner here, so its absence from the expected rows is not caused by a missing
// picture. c06 has none, as it is not meant to be shown.
const bnetest::SheetFrames kBannerSheet{CalendarCollectionCell::BANNER_SHEET,
                                        {{"collectionBanner_c01.png", 700, 170},
                                         {"collectionBanner_c02.png", 700, 170},
                                         {"collectionBanner_c03.png", 700, 170},
                                         {"collectionBanner_c04.png", 700, 170},
                                         {"collectionBanner_c05.png", 700, 170},
                                         {"collectionBanner_15.png", 700, 170},
                                         {CalendarCollectionCell::COMING_SOON_FRAME, 200, 60}}};

// Runs the real screen against the scripted server. The helpers turn rows and requests into short
// strings, so that a whole list can be compared at once.
class LayerCalendarCollectionNetJvmTest : public bnetest::ApiServerJvmTest {
protected:
    void SetUp() override {
        ApiServerJvmTest::SetUp();
        // A fatal assertion in the base SetUp only leaves that function, so without this check the
        // setup would go on with half of its parts missing.
        if (HasFatalFailure()) return;
        ModelDataBase::createDatabase();
        ResourceDBHelper::createDatabase();
        QVHttpClient::getInstance()->setDelegate(nullptr);
        serveApi();
        // The calendar opens without the prologue's request.
        ModelManager::getInstance()->getUserModel()->saveTop(
            {{"tutorial_id", Value(UserModel::TUTORIAL_FINISHED_ID)}, {"first_login_flg", Value(false)}});
        bnetest::startUiScene(_package);
        bnetest::writeCollectionHeader(_package);
        bnetest::writeSpriteSheet(_package, kBannerSheet);
        // The order is mixed, with c03 last, so a list that merely kept the order of the file
        // would not match the expected rows.
        writeCharacters({characterRow("c01", 500), characterRow("c02", 500), characterRow("15", 500),
                         characterRow("c04", 2000000000), characterRow("c05", 2000000000), characterRow("c06", 500, 0),
                         characterRow("c03", 500)});
    }
    void TearDown() override {
        // Requests still under way are finished first and the frames after it deliver their
        // answers, so none arrives once the screen and the server are gone.
        EXPECT_TRUE(bnetest::drainHttpWorker());
        runFrames(2);
        EXPECT_EQ(SystemDialogAndroid::getDialog(), nullptr) << "a dialog was left waiting";
        // An empty scene replaces the screen while the Java side is still up, so whatever the
        // screen does on leaving can still reach it.
        SceneManager::goScene(engine::Scene::create());
        runFrames(2);
        acceptJvmOutput();
        ApiServerJvmTest::TearDown();
    }

    void writeCharacters(const Strings& rows) {
        // The text starts with one character, the bracket, so a comma is added only from the
        // second row on. No rows at all give "[]".
        std::string json = "[";
        for (const std::string& row : rows) json += (json.size() > 1 ? "," : "") + row;
        bnetest::writeFile(_package + "chara/json/chara.json", json + "]");
    }
    // The list as the first screen, once answered.
    LayerCalendarCollection* open(const std::string& answer) {
        // This answer stays in place for every later request, while an enqueued one is used once
        // and comes first.
        _script->set("userCharaSelected", ActionAnswer::withData(answer));
        _scene = bnetest::CollectionScene::create(kList);
        if (!_scene) return nullptr;
        SceneManager::goScene(_scene);
        // The table is built only after a successful answer, so its existence is the sign that the
        // request is done. On a timeout the result is null, which the callers assert on.
        if (!runUntilAnswered([&] { return list() && list()->getTableView(); })) return nullptr;
        runFrames(40);
        return list();
    }
    // Null while another screen is current or none is open, which is why waiting conditions test
    // this before asking for the table.
    LayerCalendarCollection* list() const {
        return _scene ? dynamic_cast<LayerCalendarCollection*>(_scene->getCurrentMainLayer()) : nullptr;
    }
    // "code[ grey][ soon] height" of each row.
    static Strings rows(LayerCalendarCollection* screen) {
        Strings out;
        engine::TableView* table = screen->getTableView();
        // Asks the screen for every row by index and not the table for its visible cells, so rows
        // outside the view are compared too.
        for (ssize_t i = 0; i < screen->numberOfCellsInTableView(table); ++i) {
            auto* cell = dynamic_cast<CalendarCollectionCell*>(screen->tableCellAtIndex(table, i));
            if (!cell) {
                // A cell of another type keeps its place in the result, so the comparison fails at
                // the right row instead of the test crashing on a null pointer.
                out.push_back("?");
                continue;
            }
            engine::Node* banner = cell->getChildByTag(CalendarCollectionCell::BANNER_TAG);
            std::string row = cell->getCharaCd();
            if (banner->getColor() == engine::Color3B(100, 100, 100)) row += " grey";
            // Ties look to behaviour: a tinted banner must belong to an inactive cell and a white
            // one to an active cell. A tint other than the expected grey would be caught here for
            // an active cell.
            EXPECT_EQ(banner->getColor() != engine::Color3B::WHITE, !cell->isActive()) << row;
            // The banner has a child only when the coming soon picture lies on it.
            if (!banner->getChildren().empty()) {
                row += " soon";
                EXPECT_EQ(banner->getChildren()[0]->getPosition(), engine::Vec2(264, 63));
            }
            const float height = screen->tableCellSizeForIndex(table, i).height;
            row += " " + std::to_string(int(height));
            // The taller last row is 210 high with its banner at 120, the others are 180 with it
            // at 90. Both leave 90 between the position and the top edge, so the extra 30 is room
            // under the last banner.
            EXPECT_EQ(banner->getPosition(), engine::Vec2(354, height == 210 ? 120 : 90)) << row;
            out.push_back(row);
        }
        return out;
    }
    // The requests sent, "action key=value …".
    Strings sent() const {
        Strings actions;
        for (const auto& call : _api->calls())
            for (const auto& item : call.requests) {
                const ValueMap data = JsonUtils::getMapFromJsonString(item.dataJson);
                std::string line = item.action;
                // Copied into a sorted map so the keys come out in a fixed order whatever the
                // order of the original. A request without data gives just its action name.
                for (const auto& [key, value] : std::map<std::string, Value>(data.begin(), data.end()))
                    line += " " + key + "=" + value.asString();
                actions.push_back(line);
            }
        return actions;
    }
    // Plays the Java side of a dialog: the native is called on another thread, and the frame
    // afterwards lets work posted to the main thread run.
    static void press(int button) {
        auto call = bnetest::JavaThreadCall::start("dialog-button", "org/brivel/nativeengine/UtilityAndroid",
                                                   "onDialogButton", {int32_t(button)});
        call.wait();
        EXPECT_EQ(call.error(), "");
        runFrames(1);
    }
    // Tests compare the count for false with the count for true: equal numbers mean that every
    // disabling of the menu was matched by an enabling.
    static int menuEnables(bool enabled) {
        int count = 0;
        for (const auto& call : StandIns::calls("AppActivity.changeEnableOfAllButtons"))
            count += std::get<bool>(call.args.at(0)) == enabled;
        return count;
    }
    // Calls the screen's touch handler directly, without a touch event. A failed assertion leaves
    // only this helper, so the calling test goes on.
    void touchRow(LayerCalendarCollection* screen, int index) {
        engine::TableView* table = screen->getTableView();
        engine::TableViewCell* cell = table->cellAtIndex(index);
        ASSERT_NE(cell, nullptr) << index;
        screen->tableCellTouched(table, cell);
    }

    bnetest::CollectionScene* _scene = nullptr;
};

} // namespace

TEST_F(LayerCalendarCollectionNetJvmTest, SelectableStartedCharactersComeFirstAndNotStartedOnesLast) {
    // The server names the codes in an order of its own, which must not decide the order of the
    // rows.
    LayerCalendarCollection* screen = open(R"({"chara_cd_list": ["c04", "15", "c03", "c02"]})");
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(sent(), Strings{"userCharaSelected"});
    EXPECT_EQ(menuEnables(false), menuEnables(true));
    // c02 and c03 are selectable and started. c01 has started but is not in the answer, so it is
    // grey. c04 is selectable but not started: marked soon, yet not grey. c05 is neither and gets
    // both. c06 has union 0 and is left out, as is 15, even though the server lists it.
    EXPECT_EQ(rows(screen), (Strings{"c02 180", "c03 180", "c01 grey 180", "c04 soon 180", "c05 grey soon 210"}));

    engine::TableView* table = screen->getTableView();
    // The table starts at 110 and ends 100 below the header: 110 plus this height gives 1214 minus
    // the header height.
    EXPECT_EQ(table->getViewSize(), engine::Size(708, 1314 - 110 - (bnetest::kCollectionHeaderHeight + 100)));
    EXPECT_EQ(table->getPosition(), engine::Vec2(21, 110));
    EXPECT_FALSE(table->isBounceable());

    // A grey row does nothing; a selectable one opens its calendar in collection mode.
    touchRow(screen, 2);
    runFrames(40);
    EXPECT_EQ(_scene->getCurrentLayerType(), kList);
    EXPECT_TRUE(table->isVisible());
    // Index 1 is c03. The table disappears within the touch itself, before the calendar has taken
    // over.
    touchRow(screen, 1);
    EXPECT_FALSE(table->isVisible());
    ASSERT_TRUE(bnetest::settledOn(_scene, kCalendar));
    EXPECT_EQ(bnetest::argumentsOf(_scene, kCalendar),
              (ValueMap{{"char_cd", Value("c03")}, {"collection", Value(true)}}));
    EXPECT_EQ(sent().size(), 1u);
}

TEST_F(LayerCalendarCollectionNetJvmTest, WithoutAListNoRowIsSelectableAndOneRowHasTheLastRowsShape) {
    // An answer without the list counts as a success with nothing selectable: the rows are still
    // built and no retry is offered.
    LayerCalendarCollection* screen = open("{}");
    ASSERT_NE(screen, nullptr);
    // With nothing selectable the started characters are still ahead of the others, in order of
    // code within each group. c04, white in the test before, is grey now.
    EXPECT_EQ(rows(screen),
              (Strings{"c01 grey 180", "c02 grey 180", "c03 grey 180", "c04 grey soon 180", "c05 grey soon 210"}));
    for (int i = 0; i < 5; ++i) touchRow(screen, i);
    runFrames(40);
    EXPECT_EQ(_scene->getCurrentLayerType(), kList);
    SceneManager::goScene(engine::Scene::create());
    runFrames(2);

    writeCharacters({characterRow("c02", 500), characterRow("15", 500)});
    // Rewriting the file is not enough: the manager has already loaded the characters and has to
    // read them again before the list opens.
    ModelManager::getInstance()->getCharacterDataManager()->reLoadMaster();
    screen = open(R"({"chara_cd_list": ["c02"]})");
    ASSERT_NE(screen, nullptr);
    // Code 15 is left out again, so the one remaining row is first and last at once and takes the
    // height of the last.
    EXPECT_EQ(rows(screen), Strings{"c02 210"});
}

TEST_F(LayerCalendarCollectionNetJvmTest, EachArrivalAsksOnceAnimatedOrNotAndTheBackButtonGoesToTheCharacterPage) {
    _script->set("userCharaSelected", ActionAnswer::withData(R"({"chara_cd_list": ["c01"]})"));
    // Starts on another screen, so the list is reached by a replacement inside a running scene and
    // not as its first screen.
    _scene = bnetest::CollectionScene::create(kBefore);
    ASSERT_NE(_scene, nullptr);
    SceneManager::goScene(_scene);
    runFrames(3);
    for (bool animated : {true, false}) {
        SCOPED_TRACE(animated);
        // Each round counts its own requests only, so the animated arrival cannot hide a missing
        // request in the other one.
        _api->clearCalls();
        _scene->replaceLayerAsRootLayer(kList, animated,
                                        animated ? SceneMain::TRANSITION_FADE_OUT : SceneMain::TRANSITION_NONE);
        ASSERT_TRUE(runUntilAnswered([&] { return list() && list()->getTableView(); }));
        // Goes on well after the answer, so a second request sent at the end of the transition
        // would be in the count.
        runFrames(60);
        EXPECT_EQ(sent(), Strings{"userCharaSelected"});
        // Leaves the list again, so that the next round is a new arrival.
        _scene->replaceLayerAsRootLayer(kBefore, false, SceneMain::TRANSITION_NONE);
        runFrames(3);
    }

    LayerCalendarCollection* screen = open(R"({"chara_cd_list": ["c01"]})");
    ASSERT_NE(screen, nullptr);
    TNXButton* back = nullptr;
    // Looks among the direct children only and would keep the last button if there were several.
    // The position check below confirms which one was found.
    for (engine::Node* child : screen->getChildren())
        if (auto* button = dynamic_cast<TNXButton*>(child)) back = button;
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->getPosition(), engine::Vec2(90, 1314 - 80));
    bnetest::tapAndSettle(back);
    ASSERT_TRUE(bnetest::settledOn(_scene, kTop));
    // The category is passed as the text "1" and not as a number, and the page receives no other
    // argument.
    EXPECT_EQ(bnetest::argumentsOf(_scene, kTop), (ValueMap{{"targetCategoryType", Value("1")}}));
}

TEST_F(LayerCalendarCollectionNetJvmTest, AFailureShowsTheRetryDialogUntilARequestSucceeds) {
    ActionAnswer down;
    down.httpStatus = 503;
    // Two failures are used up first, then the standing answer applies. The first request and the
    // first retry fail, and the second retry succeeds.
    _script->enqueue("userCharaSelected", down);
    _script->enqueue("userCharaSelected", down);
    _script->set("userCharaSelected", ActionAnswer::withData(R"({"chara_cd_list": ["c01"]})"));
    _scene = bnetest::CollectionScene::create(kList);
    ASSERT_NE(_scene, nullptr);
    SceneManager::goScene(_scene);
    for (size_t shown = 1; shown <= 2; ++shown) {
        // The count of dialogs runs on across both rounds, so the second round waits for a new
        // dialog and not for the one already answered.
        ASSERT_TRUE(
            runUntilAnswered([&] { return StandIns::calls("UtilityAndroid.showRetryDialog").size() == shown; }));
        EXPECT_EQ(list()->getTableView(), nullptr) << "nothing is built before a success";
        // Only the dialog without a cancel button may appear, so the player's one way on is to ask
        // again.
        EXPECT_TRUE(StandIns::calls("UtilityAndroid.showRetryAndCancelDialog").empty());
        press(0);
    }
    ASSERT_TRUE(runUntilAnswered([&] { return list()->getTableView() != nullptr; }));
    EXPECT_EQ(rows(list()).front(), "c01 180");
    // The first request and one for each of the two presses. A retry that sent twice, or one sent
    // without a press, would change this number.
    EXPECT_EQ(sent(), (Strings(3, "userCharaSelected")));
    EXPECT_EQ(menuEnables(false), menuEnables(true));
}
