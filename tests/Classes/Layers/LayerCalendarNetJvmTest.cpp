// The calendar screen against the game-server double and the Java side: opening on the server's
// calendar state, the popups it opens and what their results send, the story start, failures
// with their dialogs pressed on a Java thread, the day-change timer, the guides and the day's
// voice.

#include <gtest/gtest.h>

#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "ApiServerJvmTest.h"
#include "BaseClasses/Buttons/TNXButton.h"
#include "BaseClasses/EventControl.h"
#include "BaseClasses/Popup.h"
#include "BaseClasses/TNXTableView.h"
#include "CalendarFixtures.h"
#include "GameServerTest.h"
#include "JavaThreadCall.h"
#include "Layers/CalendarCell.h"
#include "Layers/CalendarTransitionPopup.h"
#include "Layers/FirstUseLayer.h"
#include "Layers/FirstUseManager.h"
#include "Layers/LayerCalendar.h"
#include "Layers/RouteSelectApealImagePopup.h"
#include "Layers/RouteSelectApealPopup.h"
#include "Layers/SceneManager.h"
#include "Models/CalendarModelManager.h"
#include "Models/ModelManager.h"
#include "Models/Story/StoryCurrentScene.h"
#include "Models/UserModel.h"
#include "PackFixtures.h"
#include "SceneFixtures.h"
#include "SheetFixtures.h"
#include "UiFixtures.h"
#include "UtilClasses/JsonUtils.h"
#include "UtilClasses/ModelDataBase.h"
#include "UtilClasses/Print.h"
#include "UtilClasses/QVHttpClient.h"
#include "UtilClasses/ResourceDBHelper.h"
#include "UtilClasses/SystemDialogAndroid.h"
#include "UtilClasses/WebTimer.h"
#include "UtilClasses/ZVVoiceManager.h"
#include "UtilClasses/ZVVoicePlayer.h"
#include "Values.h"
#include "engine/Director.h"
#include "engine/Scene.h"
#include "engine/Settings.h"
#include "gameserver/ApiEnvelope.h"

using bnetest::runUntilAnswered;
using bnetest::StandIns;
using engine::Value;
using engine::ValueMap;
using engine::test::runFrames;
using gameserver::ActionAnswer;
using Strings = std::vector<std::string>;

namespace {

// Layer types as plain numbers; the scene reports these values as its current layer type, and
// switchedTo and argumentsOf compare against them.
constexpr int kCalendar = 332;
constexpr int kStory = 150;
constexpr int kWeb = 0;
// Prefix of the Java voice wrapper's calls as StandIns names them. It ends in a dot so that a
// method name can be appended directly, as in kVoice + "prepare".
constexpr const char* kVoice = "PumoMp3VoiceWrapper.";
// Settings flags that mark a guide as already shown: SetUp turns all three on, and a test turns
// one off to make that guide appear.
constexpr const char* kGuideKeys[] = {"nCalenderStoryFlg", "nCalenderLetterFlg", "nCalenderHisStoryFlg"};
// The day with index 4 (chapter 105) is the current one.
constexpr int kCurrent = 4;

// A scene whose calendar is the real one; every other screen records its hooks.
class CalendarScene : public bnetest::RecordingScene {
public:
    // Two-step creation: the object is built, then initWithLayerType builds the first layer with
    // the arguments. The result is autoreleased, so it must be handed to SceneManager::goScene
    // before the main loop runs on, as open does.
    static CalendarScene* create(int type, const ValueMap& args) {
        return engine::createAutoreleasedBy<CalendarScene>(
            [&](CalendarScene* scene) { return scene->initWithLayerType(type, args); });
    }
    BaseLayerMain* createMainLayer(BaseLayerMain::LayerType type, ValueMap& args) override {
        // Every type but the calendar goes to the recording base, so a switch to the story or a
        // web page can be checked by its arguments without building that screen.
        if (type != kCalendar) return RecordingScene::createMainLayer(type, args);
        LayerCalendar* layer = LayerCalendar::createWithArguments(args, this);
        if (!layer) return nullptr;
        // Type, tag and z order are set by hand because this branch does not go through the base
        // method.
        layer->setLayerType(type);
        layer->setTag(TAG_MAIN_LAYER);
        layer->setLocalZOrder(Z_ORDER_MAIN_LAYER);
        return layer;
    }
};

// The state "userCalendar" answers: next chapter 105 (ticket 1052), the tickets, stones and keys
// to read anything, and the route values given.
std::string calendarState(const std::string& extra = "") {
    // The extra text is spliced in just before the closing brace, so it must be empty or start
    // with a comma, as kNoRoute and kRouteA do. The list of bought chapters holds 609 alone, which
    // is what makes 609 readable at once and 610 in need of unlocking.
    return R"({"chara_cd": "c01", "chapter_id": 105, "ticket_id": 1052, "ticket_no": 2, "ticket_free": 0,
               "ticket": 5, "point": 100, "key": 5, "mission_id": 55, "love_p1": 20, "love_p2": 20,
               "web_page_url": "#mission/55", "clear_mission_list": [], "clear_chara_list": [],
               "buy_chapter_id_list": [609])" +
           extra + "}";
}
// With both needs at -1 no route is on offer, so the screen opens without the apeal popup.
constexpr const char* kNoRoute = R"(, "need_love_p1": -1, "need_love_p2": -1)";
// Against the state's love values of 20 and 20, route "a" (needs 10) is within reach and route "b"
// (needs 30) is not.
constexpr const char* kRouteA = R"(, "need_love_p1": 10, "need_love_p2": 30)";

// Holds every "readMainStory" on the server until released.
class HeldReads : public gameserver::ScriptedApi {
public:
    // Runs on the serving side, not on the main loop's thread, so blocking here keeps a read
    // pending while the test goes on running frames.
    ActionAnswer answer(const std::string& action, const std::string& dataJson) override {
        if (action == "readMainStory") {
            std::unique_lock lock(_mutex);
            _reached = true;
            // The test is waiting in runUntilAnswered for reached(); waking the loop makes it look
            // at the flag again.
            bnetest::wakeMainLoop();
            // The wait gives up the mutex, so reached() and release() can get in. The predicate
            // guards against spurious wakeups and lets reads that arrive after the release pass
            // straight through.
            _released.wait(lock, [&] { return !_held; });
        }
        // The lock's scope has ended by now, so the scripted answer is produced without holding
        // the mutex.
        return ScriptedApi::answer(action, dataJson);
    }
    bool reached() {
        const std::lock_guard lock(_mutex);
        return _reached;
    }
    // May be called more than once: the test releases explicitly and ReleaseOnExit does so again
    // at the end. The mutex is dropped before the notify, so a woken thread can take it at once.
    void release() {
        {
            const std::lock_guard lock(_mutex);
            _held = false;
        }
        _released.notify_all();
    }

private:
    std::mutex _mutex;
    std::condition_variable _released;
    bool _held = true;
    bool _reached = false;
};

// Frees the held read however the test body ends. A failed ASSERT returns early, and without this
// the serving thread would stay blocked while TearDown waits for the HTTP worker. It keeps a plain
// pointer, so it must be declared after the shared_ptr that owns the reads and is thus destroyed
// before it.
struct ReleaseOnExit {
    HeldReads* reads;
    ~ReleaseOnExit() { reads->release(); }
};

// Fixture for the calendar on a real scene. A test changes days with writeDays, then calls open,
// drives the screen through touchRow, popup and tapText, and finally checks what reached the
// server (sent), the next screen (argumentsOf) and the Java side (StandIns::calls). Days have to
// be written before open, since the calendar is built from them while opening.
class LayerCalendarNetJvmTest : public bnetest::ApiServerJvmTest {
protected:
    void SetUp() override {
        ApiServerJvmTest::SetUp();
        // A fatal failure in the base SetUp returns from that function alone, so it has to be
        // checked here before its setup is used.
        if (HasFatalFailure()) return;
        ModelDataBase::createDatabase();
        ResourceDBHelper::createDatabase();
        QVHttpClient::getInstance()->setDelegate(nullptr);
        // Serves the fixture's current _script. Answers can still be set on that object
        // afterwards, but putting another object into _script needs a new serveApi call.
        serveApi();
        FirstUseManager::destroyInstance();
        _script->set("getFirstUse", ActionAnswer::withData(R"({"key_name_list": []})"));
        // All guides count as seen by default, so they neither cover the screen nor silence the
        // day's voice in the other tests.
        for (const char* key : kGuideKeys) engine::Settings::getInstance()->setBoolForKey(key, true);
        ModelManager::getInstance()->getUserModel()->saveTop(
            {{"tutorial_id", Value(UserModel::TUTORIAL_FINISHED_ID)}, {"first_login_flg", Value(false)}});
        StoryCurrentScene::getInstance()->reset();
        ZVVoiceManager::getInstance()->discardAll();
        // Loading and playing fail on purpose. The wrapper's constructor call is still recorded,
        // and that is the call preparedVoices reads.
        StandIns::fail(std::string(kVoice) + "prepare", "not loaded in this test");
        StandIns::fail(std::string(kVoice) + "play", "not played in this test");
        StandIns::answer(std::string(kVoice) + "getStatusInt", 3);

        bnetest::startUiScene(_package);
        bnetest::writeStoryPopupPackage(_package);
        bnetest::writeCalendarCharacters(_package);
        bnetest::writeSpriteSheet(_package, bnetest::kCalendarCellSheet);
        bnetest::writePackageFiles(_package, "const/");
        // Writes the default days, so a test that needs nothing special can call open straight
        // away.
        writeDays({});
    }
    void TearDown() override {
        // Order matters: first the worker finishes its requests, then two frames let their
        // completions run, and just then can a dialog left waiting be told from one still on its
        // way.
        EXPECT_TRUE(bnetest::drainHttpWorker());
        runFrames(2);
        EXPECT_EQ(SystemDialogAndroid::getDialog(), nullptr) << "a dialog was left waiting";
        // An empty scene replaces the tested one before the shared managers are torn down, so no
        // calendar is on screen while they go.
        SceneManager::goScene(engine::Scene::create());
        runFrames(2);
        ZVVoiceManager::getInstance()->discardAll();
        FirstUseManager::destroyInstance();
        // A static switch that screen changes turn off for a while; a test that ended in the
        // middle of one would otherwise leave touches off for the next test.
        EventControl::touchEnabled = true;
        acceptJvmOutput();
        ApiServerJvmTest::TearDown();
    }

    // 28 days of c01 (26 and 27 the first route days), some changed.
    void writeDays(const std::vector<std::pair<int, ValueMap>>& changes) {
        // Starts from the default rows on each call, so changes from an earlier call are not kept.
        // An index must lie in 0 to 27, as it is used unchecked; if the same key is given twice
        // for a day, the later value wins.
        engine::ValueVector rows;
        for (int i = 0; i < 28; ++i) rows.emplace_back(bnetest::calendarRow(i));
        for (const auto& [index, values] : changes)
            for (const auto& [key, value] : values) rows[size_t(index)].asValueMap()[key] = value;
        bnetest::writeCalendar(_package, "c01", rows);
    }

    // The calendar opened as the first screen, once its "userCalendar" has been answered.
    void open(const std::string& state, const ValueMap& args = {}, int settleFrames = 30) {
        // A standing answer: any later "userCalendar" in the same test gets this state too, unless
        // another is set.
        _script->set("userCalendar", ActionAnswer::withData(state));
        _scene = CalendarScene::create(kCalendar, args);
        // An ASSERT in a helper returns from the helper alone, so after a failure here the test
        // body carries on.
        ASSERT_NE(_scene, nullptr);
        SceneManager::goScene(_scene);
        // The day count is -1 until the state has been answered and the days are built. calendar()
        // is checked first because it is null while the scene has no calendar as its main layer.
        ASSERT_TRUE(runUntilAnswered([&] { return calendar() && calendar()->getDayCount() >= 0; }));
        // The popups' show animations.
        runFrames(settleFrames);
    }
    LayerCalendar* calendar() const {
        // Null before the scene exists and also once another screen is current, because the cast
        // fails for a recorded layer.
        return _scene ? dynamic_cast<LayerCalendar*>(_scene->getCurrentMainLayer()) : nullptr;
    }
    // "action key=value …" of each request but the guides' own, the keys in order.
    Strings sent() const {
        Strings actions;
        for (const auto& call : _api->calls())
            for (const auto& item : call.requests) {
                // Left out so that the guides' own query does not show up in the expected lists.
                if (item.action == "getFirstUse") continue;
                const ValueMap data = JsonUtils::getMapFromJsonString(item.dataJson);
                // The parsed map has no fixed order; the copy into std::map sorts the keys, giving
                // a stable line such as "readMainStory pay_type=ticket ticket_mst_id=1052".
                const std::map<std::string, Value> sorted(data.begin(), data.end());
                std::string line = item.action;
                for (const auto& [key, value] : sorted) line += " " + key + "=" + value.asString();
                actions.push_back(line);
            }
        return actions;
    }
    // The bodies of the envelopes that carried the action.
    std::vector<std::string> bodiesOf(const std::string& action) const {
        std::vector<std::string> bodies;
        // Looks at the first request of an envelope alone, so an action carried second in a batch
        // would not be found.
        for (const auto& call : _api->calls())
            if (!call.requests.empty() && call.requests[0].action == action) bodies.push_back(call.body);
        return bodies;
    }
    // The popup with the tag on the running scene once any show animation is over; null when
    // there is none.
    static Popup* popup(int tag) {
        // Each call moves time on by 30 frames, even when no popup is found, which counts in tests
        // that time a voice or a timer. Popups hang on the running scene, not on the calendar
        // layer. The returned pointer is borrowed and has to be fetched again after the popup
        // closes.
        runFrames(30);
        for (engine::Node* child : engine::Director::getInstance()->getRunningScene()->getChildren())
            if (auto* found = dynamic_cast<Popup*>(child); found && found->getTag() == tag) return found;
        return nullptr;
    }
    static void tapText(Popup* shown, const char* text) {
        // The cast of a null popup is null as well, so a popup that did not open ends here as a
        // failed ASSERT instead of a crash.
        auto* story = dynamic_cast<CalendarTransitionPopup*>(shown);
        ASSERT_NE(story, nullptr);
        engine::Node* button = bnetest::childWithText(story->getMainLayer(), text);
        ASSERT_NE(button, nullptr) << text << " in " << bnetest::popupTexts(story->getMainLayer());
        bnetest::tapAndSettle(button);
    }
    // Touches the row as the table reports it.
    void touchRow(int index) {
        TNXTableView* table = calendar()->getTableView();
        // Null when the table has no cell for that row at the moment.
        engine::TableViewCell* cell = table->cellAtIndex(index);
        ASSERT_NE(cell, nullptr) << index;
        // Calls the table's delegate method directly, so the table's own touch switch is not
        // consulted; tests check isTouchEnabled separately.
        calendar()->tableCellTouched(table, cell);
        runFrames(20);
    }
    // Until the scene has switched to the type, its hooks all heard.
    bool switchedTo(int type) {
        // The layer type can change before the transition is over, so the second wait runs until
        // touches are on again. It is skipped when the first wait fails.
        return runUntilAnswered([&] { return _scene->getCurrentLayerType() == type; }) &&
               engine::test::runUntil([] { return EventControl::touchEnabled; }, 2);
    }
    const ValueMap& argumentsOf(int type) const {
        static const ValueMap none;
        // Searches from the newest layer back, so after several switches the latest one of the
        // type counts. The result is a reference into that layer; copy it if it must outlive the
        // scene. With no match it is an empty map, on which at() throws.
        for (auto it = _scene->made.rbegin(); it != _scene->made.rend(); ++it)
            if ((*it)->getLayerType() == type) return (*it)->getArguments();
        return none;
    }
    // Counts the calls that switched the global menu on or off. The calls add up over the whole
    // test, so either the two totals are compared or the growth since a noted count.
    static int menuEnables(bool enabled) {
        int count = 0;
        for (const auto& call : StandIns::calls("AppActivity.changeEnableOfAllButtons"))
            count += std::get<bool>(call.args.at(0)) == enabled;
        return count;
    }
    // The last switch of the global menu's buttons, on.
    static bool menuEnabled() {
        // No call at all counts as not enabled, and this also keeps back() off an empty list.
        const auto calls = StandIns::calls("AppActivity.changeEnableOfAllButtons");
        return !calls.empty() && std::get<bool>(calls.back().args.at(0));
    }
    // Reports a dialog button from a Java thread. What the number does depends on the dialog: on
    // the retry-only dialog 0 retries, while on the retry-and-cancel dialog 0 cancels and 1
    // retries.
    static void press(int button) {
        auto call = bnetest::JavaThreadCall::start("dialog-button", "org/brivel/nativeengine/UtilityAndroid",
                                                   "onDialogButton", {int32_t(button)});
        // The Java call must have returned before its error is read; the frame after it lets the
        // main loop act on the press.
        call.wait();
        EXPECT_EQ(call.error(), "");
        runFrames(1);
    }
    static Strings preparedVoices() {
        Strings codes;
        // One code for each voice wrapper constructed, in order, taken from the first constructor
        // argument. The list covers the whole test, including scenes already replaced.
        for (const auto& call : StandIns::calls(std::string(kVoice) + "<init>"))
            codes.push_back(call.args.empty() ? "" : std::get<std::string>(call.args[0]));
        return codes;
    }

    // A plain pointer that keeps nothing alive. When the screen itself replaces the scene, the
    // test sets it to null, since calendar() would otherwise follow a dead pointer.
    CalendarScene* _scene = nullptr;
};

} // namespace

TEST_F(LayerCalendarNetJvmTest, OpeningAsksForTheStateAndSelectsTheCurrentDay) {
    // No settling frames here, so the frames below count from the moment the state was answered.
    open(calendarState(kNoRoute), {}, 0);
    // The current day's line, a second later.
    runFrames(58);
    // 58 frames are just short of a second at 60 per second; the four that follow make 62 and
    // cross it. The voice code counts days from one, so index 4 is heard as "005".
    EXPECT_TRUE(preparedVoices().empty());
    runFrames(4);
    EXPECT_EQ(preparedVoices(), Strings{"c01_day_005"});

    LayerCalendar* screen = calendar();
    EXPECT_EQ(sent(), Strings{"userCalendar"});
    EXPECT_FALSE(screen->isCollection());
    EXPECT_EQ(screen->getDayCount(), 28);
    EXPECT_EQ(screen->getCurrentIndex(), kCurrent);
    // cellAtIndex gives the table's base cell type, so a cast is needed to ask for the current
    // mark.
    auto* current = dynamic_cast<CalendarCell*>(screen->getTableView()->cellAtIndex(kCurrent));
    ASSERT_NE(current, nullptr);
    EXPECT_TRUE(current->isCurrent());
    EXPECT_TRUE(screen->getTableView()->isTouchEnabled());
    EXPECT_EQ(popup(LayerCalendar::TAG_STORY_POPUP), nullptr);
    EXPECT_EQ(popup(LayerCalendar::TAG_APEAL_POPUP), nullptr);
    EXPECT_EQ(menuEnables(false), menuEnables(true)) << "every request's disable is matched";

    // The timer runs to the next day change of the server's time.
    const auto timers = StandIns::calls("WebViewController.setWebTimer");
    ASSERT_FALSE(timers.empty());
    EXPECT_EQ(std::get<std::string>(timers.back().args.at(0)), LayerCalendar::DAY_CHANGE_TIMER);

    // Touching the current day again, the trailing row or a locked day changes nothing; an
    // unread day opens its story popup.
    touchRow(kCurrent + 1);
    // The row after the current day is still locked: the selection stays at index 4 and no popup
    // opens.
    EXPECT_EQ(popup(LayerCalendar::TAG_STORY_POPUP), nullptr);
    EXPECT_EQ(screen->getCurrentIndex(), kCurrent);
    touchRow(kCurrent);
    Popup* story = popup(LayerCalendar::TAG_STORY_POPUP);
    ASSERT_NE(story, nullptr);
    // The table is off while the popup is open, so no second day can be touched beneath it.
    EXPECT_FALSE(screen->getTableView()->isTouchEnabled());
    tapText(story, "關閉");
    EXPECT_TRUE(screen->getTableView()->isTouchEnabled()) << "closing gives the table back";
    // Still the opening request alone: showing and closing the popup sends nothing.
    EXPECT_EQ(sent().size(), 1u);
}

TEST_F(LayerCalendarNetJvmTest, CollectionModeAsksForTheCharacterAndReplaysFromTheFirstDay) {
    // Day 27 gets a code of its own so that the check below can tell whose line is heard: the
    // selection starts at index 0, yet the voice is that of the last day.
    writeDays({{27, {{"voice_cd", Value("c01_route_b")}}}});
    // Nothing unlocked and unread: the next chapter is past every day.
    open(R"({"chara_cd": "c01", "chapter_id": 999, "ticket_id": 1, "ticket_no": 1, "ticket_free": 0, "ticket": 0,
             "point": 0, "key": 0, "need_love_p1": -1, "need_love_p2": -1, "clear_mission_list": [],
             "clear_chara_list": [], "buy_chapter_id_list": []})",
         {{"collection", Value(true)}, {"char_cd", Value("c01")}});
    // The character and the type are sent in collection mode only; the ordinary opening sends
    // "userCalendar" without data.
    EXPECT_EQ(sent(), Strings{"userCalendar chara_cd=c01 type=collection"});
    EXPECT_TRUE(calendar()->isCollection());
    EXPECT_EQ(calendar()->getCurrentIndex(), 0);
    // With the 30 frames open has already run this makes 90, well past the one-second delay of the
    // voice.
    runFrames(60);
    EXPECT_EQ(preparedVoices(), Strings{"c01_route_b"});
    // A touched day opens nothing in collection mode.
    touchRow(1);
    EXPECT_EQ(calendar()->getCurrentIndex(), 1);
    EXPECT_EQ(popup(LayerCalendar::TAG_STORY_POPUP), nullptr);

    // Its back button returns to the story list by character.
    TNXButton* back = nullptr;
    // The back button has no accessor, so it is recognised among the layer's children as the
    // TNXButton with local z order 3.
    for (engine::Node* child : calendar()->getChildren())
        if (auto* button = dynamic_cast<TNXButton*>(child); button && button->getLocalZOrder() == 3) back = button;
    ASSERT_NE(back, nullptr);
    back->executeTouchEndCallback();
    EXPECT_TRUE(switchedTo(340));
}

TEST_F(LayerCalendarNetJvmTest, EachResultSendsItsChainAndStartsTheStory) {
    // Day 2 has a bought side story (609, ticket 6009); day 4's is not bought (610, ticket 6010).
    writeDays({{2, {{"pov_type", Value(1)}, {"chapter_id_sub", Value(609)}, {"ticket_id_sub", Value(6009)}}},
               {kCurrent, {{"pov_type", Value(1)}, {"chapter_id_sub", Value(610)}, {"ticket_id_sub", Value(6010)}}}});
    // Each case gives the way into the popup, the button pressed there, the requests expected in
    // order and the arguments the story screen must get. In the third case 610 is not among the
    // bought chapters, so an unlock paid with a key comes before the read and disp_present turns
    // to "1".
    const struct {
        const char* name;
        bool collection;
        int day;
        bool pov; // the side-story icon, else the day itself
        const char* button;
        Strings sent;
        ValueMap story;
    } cases[] = {
        {"a main story",
         false,
         kCurrent,
         false,
         "閱讀故事",
         {"readMainStory pay_type=ticket ticket_mst_id=1052"},
         {{"story_type", Value(1)},
          {"chapter_id", Value(105)},
          {"ticket_id", Value(1052)},
          {"disp_present", Value("0")}}},
        {"a bought side story",
         false,
         2,
         true,
         "閱讀男方視角故事",
         {"readSubStory ticket_mst_id=6009"},
         {{"story_type", Value(2)},
          {"chapter_id", Value(609)},
          {"ticket_id", Value(6009)},
          {"disp_present", Value("0")},
          {"callback_url", Value("#completeSpecialTicket/6009/3")}}},
        {"a side story unlocked with keys",
         false,
         kCurrent,
         true,
         "閱讀男方視角故事",
         {"unlockSubStory pay_type=key ticket_mst_id=6010", "readSubStory ticket_mst_id=6010"},
         {{"story_type", Value(2)},
          {"chapter_id", Value(610)},
          {"ticket_id", Value(6010)},
          {"disp_present", Value("1")},
          {"callback_url", Value("#completeSpecialTicket/6010/3")}}},
        {"a side story in collection mode",
         true,
         2,
         true,
         "閱讀男方視角故事",
         {"readSubStory ticket_mst_id=6009"},
         {{"story_type", Value(3)},
          {"chapter_id", Value(609)},
          {"ticket_id", Value(6009)},
          {"disp_present", Value("0")},
          {"callback_url", Value("#completeSpecialTicket/6009/1")},
          {"chara_cd", Value("c01")}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ValueMap args;
        if (c.collection) args = {{"collection", Value(true)}, {"char_cd", Value("c01")}};
        open(calendarState(kNoRoute), args);
        // Drops the opening "userCalendar", so that sent() holds just the chain started by the
        // button.
        _api->clearCalls();
        // Java calls from earlier cases are still recorded, so the case is judged by the growth of
        // both counts.
        const int enabledBefore = menuEnables(true);
        const int disabledBefore = menuEnables(false);
        // The side-story icon sits inside a cell, so its handler is called directly with the day's
        // model and index; a main story goes through the row.
        if (c.pov)
            calendar()->onTouchEndPovStoryButton(CalendarModelManager::getInstance()->getDateModelByIndex(c.day),
                                                 c.day);
        else
            touchRow(c.day);
        runFrames(20);
        tapText(popup(LayerCalendar::TAG_STORY_POPUP), c.button);
        ASSERT_TRUE(switchedTo(kStory));
        EXPECT_EQ(sent(), c.sent);
        ValueMap expected = c.story;
        expected["will_load_history"] = Value(c.collection ? false : true);
        ValueMap got = argumentsOf(kStory);
        // In collection mode the flag is taken out of both maps, so it is compared for the
        // ordinary cases alone.
        if (c.collection) expected.erase("will_load_history"), got.erase("will_load_history");
        EXPECT_EQ(got, expected);
        // Holds for the chain of two requests as well: each switch-off of the menu has its
        // switch-on by the time the story opens.
        EXPECT_EQ(menuEnables(false) - disabledBefore, menuEnables(true) - enabledBefore);
        // Clears the screen for the next case, whose open call puts a new scene into _scene.
        SceneManager::goScene(engine::Scene::create());
        runFrames(2);
    }
}

TEST_F(LayerCalendarNetJvmTest, ShortagesAndTheLetterOpenWebPages) {
    // Mission type "41" gives the current day its letter.
    writeDays({{kCurrent, {{"mission_type", Value("41")}, {"mission_id", Value(55)}}}});
    // A null state marks the letter case, which opens with the usual state and presses the mail
    // button. In the other case tickets, stones and keys are all 0, so the popup has a buy button
    // instead of a read button.
    const struct {
        const char* name;
        const char* state;
        const char* url;
    } cases[] = {
        {"stones short", R"({"chara_cd": "c01", "chapter_id": 105, "ticket_id": 1052, "ticket_no": 2,
           "ticket_free": 0, "ticket": 0, "point": 0, "key": 0, "need_love_p1": -1, "need_love_p2": -1,
           "clear_mission_list": [], "clear_chara_list": [], "buy_chapter_id_list": []})",
         "#shoppoint"},
        {"the letter", nullptr, "#nLibraryMailList/c01/calendar"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        open(c.state ? std::string(c.state) : calendarState(kNoRoute));
        // Fetched after open, because opening the calendar is what fills the model manager with
        // the days.
        CalendarDateModel* day = CalendarModelManager::getInstance()->getDateModelByIndex(kCurrent);
        if (c.state) {
            touchRow(kCurrent);
            tapText(popup(LayerCalendar::TAG_STORY_POPUP), "購買魔寶石");
        } else {
            calendar()->onTouchEndMailButton(day, kCurrent);
        }
        ASSERT_TRUE(switchedTo(kWeb));
        EXPECT_EQ(argumentsOf(kWeb), (ValueMap{{"url", Value(c.url)}}));
        EXPECT_EQ(_scene->getLayerStackSize(), 1u) << "the stack is replaced";
        SceneManager::goScene(engine::Scene::create());
        runFrames(2);
    }
}

TEST_F(LayerCalendarNetJvmTest, TheRouteChainChoosesTheDayThenReadsTheServersChapter) {
    // Chapter and ticket differ from those in the opening state (105 and 1052), so the checks
    // below show that the story is read with what this answer returned.
    _script->set("completeMission", ActionAnswer::withData(R"({"chapter_id": 127, "ticket_id": 1270})"));
    // love_p1 is 20 and route "a" needs 10, so the offer appears without a touch.
    open(calendarState(kRouteA));
    Popup* apeal = popup(LayerCalendar::TAG_APEAL_POPUP);
    ASSERT_NE(apeal, nullptr) << "a selectable route is offered on opening";
    EXPECT_FALSE(calendar()->getTableView()->isTouchEnabled());

    // Route "a"'s picture, back to the offer, the picture again, and choose it.
    bnetest::tapAndSettle(static_cast<RouteSelectApealPopup*>(apeal)->getRouteButtonA());
    // The tag tells which popup class this is, so a static_cast is enough; it keeps null as null
    // for the check that follows.
    auto* image = static_cast<RouteSelectApealImagePopup*>(popup(LayerCalendar::TAG_APEAL_IMAGE_POPUP));
    ASSERT_NE(image, nullptr);
    bnetest::tapAndSettle(image->getBackButton());
    // Fetched again, since the earlier pointer belonged to the popup that closed when the picture
    // opened.
    apeal = popup(LayerCalendar::TAG_APEAL_POPUP);
    ASSERT_NE(apeal, nullptr) << "back reopens the offer";
    bnetest::tapAndSettle(static_cast<RouteSelectApealPopup*>(apeal)->getRouteButtonA());
    image = static_cast<RouteSelectApealImagePopup*>(popup(LayerCalendar::TAG_APEAL_IMAGE_POPUP));
    ASSERT_NE(image, nullptr);
    bnetest::tapAndSettle(image->getSelectButton());
    runFrames(20);
    // Choosing a route selects its first day before the story popup is shown for it.
    EXPECT_EQ(calendar()->getCurrentIndex(), LayerCalendar::ROUTE_A_FIRST_INDEX);
    Popup* route = popup(LayerCalendar::TAG_STORY_POPUP);
    ASSERT_NE(route, nullptr);

    _api->clearCalls();
    tapText(route, "閱讀故事");
    ASSERT_TRUE(switchedTo(kStory));
    // Mission 55 comes from the opening state, and select_route is 0 for route "a" (1 for "b").
    // Ticket 1270 comes from the completeMission answer, so the read has to wait for that answer.
    EXPECT_EQ(sent(), (Strings{"completeMission mission_mst_id=55 select_route=0",
                               "readMainStory pay_type=ticket ticket_mst_id=1270"}));
    const ValueMap& story = argumentsOf(kStory);
    EXPECT_EQ(story.at("chapter_id").asInt(), 127);
    EXPECT_EQ(story.at("ticket_id").asInt(), 1270);
    EXPECT_EQ(story.at("story_type").asInt(), 1);
}

TEST_F(LayerCalendarNetJvmTest, ARouteChosenWithStonesReadsWithStones) {
    _script->set("completeMission", ActionAnswer::withData(R"({"chapter_id": 128, "ticket_id": 1281})"));
    // Route "b", no tickets.
    open(R"({"chara_cd": "c01", "chapter_id": 105, "ticket_id": 1052, "ticket_no": 2, "ticket_free": 0, "ticket": 0,
             "point": 100, "key": 0, "mission_id": 56, "love_p1": 0, "love_p2": 20, "need_love_p1": 10,
             "need_love_p2": 10, "clear_mission_list": [], "clear_chara_list": [], "buy_chapter_id_list": []})");
    // love_p1 is 0 against a need of 10 and love_p2 is 20 against 10, so here it is route "b" that
    // can be chosen.
    bnetest::tapAndSettle(
        static_cast<RouteSelectApealPopup*>(popup(LayerCalendar::TAG_APEAL_POPUP))->getRouteButtonB());
    bnetest::tapAndSettle(
        static_cast<RouteSelectApealImagePopup*>(popup(LayerCalendar::TAG_APEAL_IMAGE_POPUP))->getSelectButton());
    EXPECT_EQ(calendar()->getCurrentIndex(), LayerCalendar::ROUTE_B_FIRST_INDEX);
    _api->clearCalls();
    tapText(popup(LayerCalendar::TAG_STORY_POPUP), "用魔寶石閱讀");
    ASSERT_TRUE(switchedTo(kStory));
    // With no tickets and 100 stones the button offers stones, and that choice has to survive the
    // completeMission step: the read that follows it is paid with "point".
    EXPECT_EQ(sent(), (Strings{"completeMission mission_mst_id=56 select_route=1",
                               "readMainStory pay_type=point ticket_mst_id=1281"}));
    EXPECT_EQ(argumentsOf(kStory).at("ticket_id").asInt(), 1281);
}

TEST_F(LayerCalendarNetJvmTest, AnActiveMissionDaySoundsOnOpening) {
    for (const bool active : {false, true}) {
        SCOPED_TRACE(active);
        // The state's active mission is 55, so a day with mission 54 stays silent and one with 55
        // sounds.
        writeDays({{kCurrent, {{"mission_id", Value(active ? 55 : 54)}}}});
        // Must exist before open, because the sound is heard while opening. Being local to the
        // loop, it starts empty for each run, so the first run's log cannot satisfy the second.
        const Print::Capture log;
        open(calendarState(kNoRoute));
        EXPECT_EQ(log.contains("ID: 2005"), active);
        SceneManager::goScene(engine::Scene::create());
        runFrames(2);
    }
}

TEST_F(LayerCalendarNetJvmTest, AChosenRoutesMissingDayOpensNothingAndFreesTheTable) {
    // Route "a" was chosen: the ordinary calendar has no day 27 (route "b"'s first).
    open(calendarState(R"(, "route": "a", "need_love_p1": -1, "need_love_p2": 10)"));
    // One day fewer than the 28 written, so the valid indices end at 26.
    EXPECT_EQ(calendar()->getDayCount(), 27);
    Popup* apeal = popup(LayerCalendar::TAG_APEAL_POPUP);
    ASSERT_NE(apeal, nullptr);
    bnetest::tapAndSettle(static_cast<RouteSelectApealPopup*>(apeal)->getRouteButtonB());
    // The picture of route "b" can be chosen although its first day, index 27, is not in this
    // calendar; the choice has to end without a popup and without leaving the table off.
    auto* image = static_cast<RouteSelectApealImagePopup*>(popup(LayerCalendar::TAG_APEAL_IMAGE_POPUP));
    ASSERT_NE(image, nullptr);
    bnetest::tapAndSettle(image->getSelectButton());
    runFrames(20);
    EXPECT_EQ(popup(LayerCalendar::TAG_STORY_POPUP), nullptr);
    EXPECT_TRUE(calendar()->getTableView()->isTouchEnabled());
}

TEST_F(LayerCalendarNetJvmTest, ARouteDayWithoutALetterSendsNothingAndUnlocksTheScreen) {
    // Index 26 is the day route "a" leads to. With route type "c" it matches neither "a" nor "b",
    // so there is no select_route value to send.
    writeDays({{26, {{"route_type", Value("c")}}}});
    open(calendarState(kRouteA));
    bnetest::tapAndSettle(
        static_cast<RouteSelectApealPopup*>(popup(LayerCalendar::TAG_APEAL_POPUP))->getRouteButtonA());
    bnetest::tapAndSettle(
        static_cast<RouteSelectApealImagePopup*>(popup(LayerCalendar::TAG_APEAL_IMAGE_POPUP))->getSelectButton());
    Popup* route = popup(LayerCalendar::TAG_STORY_POPUP);
    ASSERT_NE(route, nullptr);
    _api->clearCalls();
    tapText(route, "閱讀故事");
    runFrames(5);
    // The chain stops before completeMission, so nothing is read either, and the locks taken by
    // the button press have to be undone without any answer arriving.
    EXPECT_TRUE(sent().empty());
    EXPECT_TRUE(calendar()->getTableView()->isTouchEnabled());
    EXPECT_TRUE(menuEnabled());
}

TEST_F(LayerCalendarNetJvmTest, FailuresOfferRetryAndTheOthersCancelToo) {
    ActionAnswer down;
    down.httpStatus = 503;
    // A queued answer is used once and before the standing one: the first request gets the 503,
    // the retry gets the state.
    _script->enqueue("userCalendar", down);
    _script->set("userCalendar", ActionAnswer::withData(calendarState(kNoRoute)));
    // Built by hand because open waits for the days, which this first failure holds back.
    _scene = CalendarScene::create(kCalendar, {});
    SceneManager::goScene(_scene);
    ASSERT_TRUE(runUntilAnswered([] { return !StandIns::calls("UtilityAndroid.showRetryDialog").empty(); }));
    EXPECT_EQ(calendar()->getDayCount(), -1) << "nothing is built before a retry succeeds";
    // The opening request offers retry alone, whereas a failed read below can be cancelled as
    // well.
    EXPECT_TRUE(StandIns::calls("UtilityAndroid.showRetryAndCancelDialog").empty());
    // On this retry-only dialog button 0 is the retry.
    press(0);
    ASSERT_TRUE(runUntilAnswered([&] { return calendar()->getDayCount() == 28; }));
    const auto bodies = bodiesOf("userCalendar");
    ASSERT_EQ(bodies.size(), 2u);
    // The retry sends the stored body unchanged and does not build a new one.
    EXPECT_EQ(bodies[0], bodies[1]) << "the same body again";

    // A read that fails: cancel gives the table back; retry sends it again.
    _script->enqueue("readMainStory", down);
    // Two failures in a row: the first meets the read that is cancelled, the second the read that
    // is retried, and that retry gets the standing answer.
    _script->enqueue("readMainStory", down);
    touchRow(kCurrent);
    // Cleared once for both attempts, so the final count covers the cancelled read too.
    _api->clearCalls();
    tapText(popup(LayerCalendar::TAG_STORY_POPUP), "閱讀故事");
    ASSERT_TRUE(runUntilAnswered([] { return !StandIns::calls("UtilityAndroid.showRetryAndCancelDialog").empty(); }));
    EXPECT_FALSE(calendar()->getTableView()->isTouchEnabled());
    // On the dialog with two buttons 0 is cancel, which must give back both the table and the
    // menu.
    press(0);
    EXPECT_TRUE(calendar()->getTableView()->isTouchEnabled());
    EXPECT_EQ(menuEnables(false), menuEnables(true));

    touchRow(kCurrent);
    tapText(popup(LayerCalendar::TAG_STORY_POPUP), "閱讀故事");
    ASSERT_TRUE(
        runUntilAnswered([] { return StandIns::calls("UtilityAndroid.showRetryAndCancelDialog").size() == 2; }));
    // Button 1 is the retry here. The wait above looks for a second dialog because the first is
    // still in the record.
    press(1);
    ASSERT_TRUE(switchedTo(kStory));
    // Builds three equal strings: the cancelled read, the failed read and its retry.
    EXPECT_EQ(sent(), (Strings(3, "readMainStory pay_type=ticket ticket_mst_id=1052")));
    EXPECT_EQ(menuEnables(false), menuEnables(true));
}

TEST_F(LayerCalendarNetJvmTest, ACompletionForAGoneCalendarDoesNothing) {
    auto held = std::make_shared<HeldReads>();
    // The script object is replaced, so serveApi is called again, and this must come before open,
    // which sets the state on the current _script.
    _script = held;
    serveApi();
    const ReleaseOnExit release{held.get()};
    open(calendarState(kNoRoute));
    touchRow(kCurrent);
    tapText(popup(LayerCalendar::TAG_STORY_POPUP), "閱讀故事");
    // The read must already be waiting on the server; otherwise the calendar could be replaced
    // before anything was pending.
    ASSERT_TRUE(runUntilAnswered([&] { return held->reached(); }));
    // The calendar is rebuilt (as after the background) before the read is answered.
    calendar()->applicationWillEnterForeground(5);
    runFrames(2);
    // Released only after the new scene is running, so the answer arrives when the calendar that
    // asked is gone.
    held->release();
    ASSERT_TRUE(bnetest::drainHttpWorker());
    // The worker has its answer by now; these frames give the completion its chance to run, and
    // with it to start a story.
    runFrames(5);
    auto* rebuilt = dynamic_cast<SceneMain*>(engine::Director::getInstance()->getRunningScene());
    ASSERT_NE(rebuilt, nullptr);
    // The old pointer is just compared here, not followed, and is cleared below before anything
    // can use it.
    EXPECT_NE(rebuilt, _scene);
    EXPECT_EQ(rebuilt->getCurrentLayerType(), kCalendar) << "the old calendar's read started no story";
    _scene = nullptr;
    EXPECT_EQ(StandIns::calls("UtilityAndroid.showRetryAndCancelDialog").size(), 0u);
}

TEST_F(LayerCalendarNetJvmTest, TheDayChangeSendsThePlayerToTheTitle) {
    open(calendarState(kNoRoute));
    // Collects popups whatever their tag, as the notice's tag is not known here, and runs no
    // frames of its own.
    const auto popups = [] {
        std::vector<Popup*> found;
        for (engine::Node* child : engine::Director::getInstance()->getRunningScene()->getChildren())
            if (auto* shown = dynamic_cast<Popup*>(child)) found.push_back(shown);
        return found;
    };
    // A foreign timer name is tried both through WebTimer and directly on the calendar, so the
    // calendar's own check of the name is covered too.
    WebTimer::timeout("another timer");
    calendar()->timeoutWebTimer("another timer");
    runFrames(20);
    EXPECT_TRUE(popups().empty()) << "other timers are not the calendar's";
    // The Java side reports the calendar's own timer.
    WebTimer::timeout(LayerCalendar::DAY_CHANGE_TIMER);
    runFrames(20);
    // Exactly one, and fatal if not, because front() is used next.
    ASSERT_EQ(popups().size(), 1u);
    Popup* notice = popups().front();
    // With the close button hidden, the notice's own button is the way on, and it leads to the
    // title.
    EXPECT_FALSE(notice->getCloseButton()->isVisible());
    engine::Node* button = notice->getFrameNode()->getChildByTag(1200);
    ASSERT_NE(button, nullptr);
    bnetest::tapAndSettle(button);
    runFrames(2);
    auto* title = dynamic_cast<SceneMain*>(engine::Director::getInstance()->getRunningScene());
    ASSERT_NE(title, nullptr);
    EXPECT_NE(title, _scene);
    EXPECT_EQ(title->getCurrentLayerType(), 1);
    _scene = nullptr;
}

TEST_F(LayerCalendarNetJvmTest, GuidesComeOnceAndMuteTheDaysVoice) {
    // The story guide: the menu is off until the guide ends, and the day says nothing.
    engine::Settings::getInstance()->setBoolForKey("nCalenderStoryFlg", false);
    open(calendarState(kNoRoute));
    EXPECT_TRUE(calendar()->isGuideShown());
    // The story guide is recognised by its class and by its z order of 9999, which puts it above
    // the calendar's other children.
    bool guide = false;
    for (engine::Node* child : calendar()->getChildren())
        guide = guide || (dynamic_cast<FirstUseLayer*>(child) && child->getLocalZOrder() == 9999);
    EXPECT_TRUE(guide);
    // Well past the second after which the day's line would have been prepared, so its absence
    // means something.
    runFrames(90);
    EXPECT_EQ(preparedVoices(), Strings{"13251"}) << "only the guide's own line";
    // Reports the end of the guide directly instead of tapping through its pages; this is what
    // turns the menu back on.
    calendar()->didFinishFirstUseFlow(FIRST_USE_PAGE_CALENDAR);
    EXPECT_EQ(std::get<bool>(StandIns::calls("AppActivity.changeEnableOfAllButtons").back().args.at(0)), true);
    SceneManager::goScene(engine::Scene::create());
    runFrames(2);

    // The letter and side-story guides of the current day's cell, once however often it scrolls.
    engine::Settings::getInstance()->setBoolForKey("nCalenderStoryFlg", true);
    engine::Settings::getInstance()->setBoolForKey("nCalenderLetterFlg", false);
    engine::Settings::getInstance()->setBoolForKey("nCalenderHisStoryFlg", false);
    // Gives the current day both a letter and a side story, so one cell calls for two guides at
    // the same time.
    writeDays({{kCurrent, {{"mission_type", Value("41")}, {"pov_type", Value(1)}}}});
    open(calendarState(kNoRoute));
    // These guide layers carry their settings key as node name.
    ASSERT_NE(calendar()->getChildByName("nCalenderLetterFlg"), nullptr);
    ASSERT_NE(calendar()->getChildByName("nCalenderHisStoryFlg"), nullptr);
    // Scrolling makes the calendar look for guides again; the two already shown must not be added
    // a second time.
    for (int i = 0; i < 3; ++i) calendar()->scrollViewDidScroll(calendar()->getTableView());
    int guides = 0;
    for (engine::Node* child : calendar()->getChildren()) guides += dynamic_cast<FirstUseLayer*>(child) != nullptr;
    EXPECT_EQ(guides, 2);
    runFrames(90);
    // The first half's guide line is still in the record, so the list cannot be expected to be
    // empty; it must just not hold the day's own line.
    for (const std::string& code : preparedVoices()) EXPECT_NE(code, "c01_day_005");
}

TEST_F(LayerCalendarNetJvmTest, ReturningFromTheBackgroundOpensTheOrdinaryCalendar) {
    open(calendarState(kNoRoute), {{"collection", Value(true)}, {"char_cd", Value("c01")}});
    calendar()->applicationWillEnterForeground(3600);
    runFrames(2);
    // The running scene is asked, because coming back replaces the scene that _scene points to.
    auto* fresh = dynamic_cast<SceneMain*>(engine::Director::getInstance()->getRunningScene());
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh, _scene);
    _scene = nullptr;
    EXPECT_EQ(fresh->getCurrentLayerType(), kCalendar);
    // Empty arguments mean the collection flag and the character were not carried over, so the new
    // screen is the ordinary calendar.
    EXPECT_TRUE(fresh->getCurrentMainLayer()->getArguments().empty());
}
