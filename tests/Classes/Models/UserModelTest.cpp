/*
 * Feeds UserModel with response items, each an action name plus JSON data, and reads the result
 * back through the getters. A Snapshot copies those values, so that one comparison can show that a
 * save touched its own members and left the others alone. Further tests cover odd or missing
 * input, the ownership of list elements, and the questions about missions and routes. The last
 * fixture adds a fixed time zone and drives the game-day check, which depends on the model's
 * server time and on a timestamp in the settings store.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "EngineTest.h"
#include "Models/UserModel.h"
#include "ResponseItems.h"
#include "TimeZone.h"
#include "engine/Settings.h"

using bnetest::responseItem;
using engine::Value;
using engine::ValueMap;

namespace {

// A full "status" reply, which most tests use as their starting state. Its numeric profile values
// all differ, so two fields swapped in the model would show up. Missions 501 and 503 share the
// group code 18, and 502 carries its code as text to exercise the conversion.
const char* const kStatus = R"({
    "nickname": "小雪", "title_mst_id": 12, "introduction": "你好", "avatar_thumbnail_url": "avatar/3.png",
    "avatar_point": 40, "minigame_point": 7, "total_minigame_point": 70, "stamina_point": 5, "gold": 300,
    "point": 25, "clear_count": 2, "ending_name": "雪之章", "chara_mst_id": 3, "chara_cd": "003",
    "thumbnail_filename": "thumb_003.png", "route": "a", "love_p_a": 11, "love_p_b": 22, "love_p_c": 33,
    "loginstamp_mst_id": 4, "friend_search_code": "F00X12",
    "clear_status": [{"ending_cd": "a1"}, {"ending_cd": "b2"}],
    "mission_list": [{"mission_mst_id": 501, "mission_group_cd": 18},
                     {"mission_mst_id": 502, "mission_group_cd": "19"},
                     {"mission_mst_id": 503, "mission_group_cd": 18}],
    "story_status": 1})";

// Everything a save routine may write, read back through the getters.
struct Snapshot {
    std::string nickname, introduction, avatarThumbnail, endingName, charaCd, thumbnail, route, friendCode, inviteId;
    int titleId = 0, avatarPoint = 0, miniGamePoint = 0, totalMiniGamePoint = 0, stamina = 0, maxStamina = 0,
        tickets = 0, maxTickets = 0, gold = 0, point = 0, clearCount = 0, charaId = 0, loveA = 0, loveB = 0, loveC = 0,
        loginStamp = 0, tutorialId = 0, storyStatus = 0;
    bool tutorialFinished = false, firstLogin = false;
    std::vector<std::string> clearStatus;
    // Mission id and type, in list order.
    std::vector<std::pair<int, int>> missions;
    // Just the names of the history records; their dates and character ids take no part in a
    // comparison.
    std::vector<std::string> history;

    // Copies values and not object pointers, so a snapshot stays usable after the model has
    // replaced its lists, and snapshots of two different models can be equal.
    static Snapshot of(const UserModel& m) {
        Snapshot s;
        s.nickname = m.getNickname();
        s.introduction = m.getIntroduction();
        s.avatarThumbnail = m.getAvatarThumbnail();
        s.endingName = m.getEndingName();
        s.charaCd = m.getCharaCd();
        s.thumbnail = m.getThumbnailFilename();
        s.route = m.getRoute();
        s.friendCode = m.getFriendSearchCode();
        s.inviteId = m.getInviteId();
        s.titleId = m.getTitleId();
        s.avatarPoint = m.getAvatarPoint();
        s.miniGamePoint = m.getMiniGamePoint();
        s.totalMiniGamePoint = m.getTotalMiniGamePoint();
        s.stamina = m.getStaminaPoint();
        s.maxStamina = m.getMaxStaminaPoint();
        s.tickets = m.getStoryTicketCount();
        s.maxTickets = m.getMaxUseStoryTicket();
        s.gold = m.getGold();
        s.point = m.getPoint();
        s.clearCount = m.getClearCount();
        s.charaId = m.getCharaId();
        s.loveA = m.getLovePA();
        s.loveB = m.getLovePB();
        s.loveC = m.getLovePC();
        s.loginStamp = m.getLoginStampId();
        s.tutorialId = m.getTutorialId();
        s.storyStatus = m.getStoryStatus();
        s.tutorialFinished = m.getIsTutorialFinished();
        s.firstLogin = m.getIsFirstLogin();
        s.clearStatus = m.getClearStatusList();
        for (MissionInfoModel* mission : m.getMissionList())
            s.missions.emplace_back(mission->getMissionID(), mission->getMissionType());
        for (ClearEndHistoryModel* record : m.getClearEndHistoryList()) s.history.push_back(record->getClearEndName());
        return s;
    }
    // Compares member by member. A member added to the struct but not filled in `of` would be
    // equal at its default on both sides and test nothing.
    bool operator==(const Snapshot&) const = default;
};

// Holds one model for the length of a test. Tests that need several independent models create them
// on their own.
class UserModelTest : public bnetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        _model = UserModel::create();
        ASSERT_NE(_model, nullptr);
        // The test's own reference: it keeps the model usable after a test has run a frame, and
        // the release in TearDown balances it.
        _model->retain();
    }
    void TearDown() override {
        _model->release();
        EngineTest::TearDown();
    }

    // The item lives only for the duration of the call, so what the model keeps must not point
    // into it.
    void save(const std::string& action, const std::string& data) {
        ValueMap item = responseItem(action, data);
        _model->save(&item);
    }

    UserModel* _model = nullptr;
};

} // namespace

TEST_F(UserModelTest, SaveKeysAreTheNineActions) {
    ValueMap keys = UserModel::getSaveKeys();
    // The count rules out extra keys, while the loop shows that each of the nine expected ones is
    // there.
    EXPECT_EQ(keys.size(), 9u);
    for (const char* action : {"status", "badge", "maxvalue", "invitation", "buyItem", "userStatusDetail", "top",
                               "clearHistory", "changeChara"})
        EXPECT_EQ(keys.at(action), Value(true)) << action;
}

TEST_F(UserModelTest, StartsWithTheInitialValues) {
    EXPECT_EQ(_model->getServerTime(), 1417595631);
    // Before any reply these ids are -1. That differs from the 0 which a "status" reply without
    // the keys leaves behind.
    EXPECT_EQ(_model->getCharaId(), -1);
    EXPECT_EQ(_model->getStoryStatus(), -1);
    EXPECT_EQ(_model->getSelectedCharaId(), -1);
    EXPECT_EQ(_model->getToken(), "");
    EXPECT_FALSE(_model->getIsTutorialFinished());
    EXPECT_TRUE(_model->getMissionList().empty());
    EXPECT_EQ(_model->getBirthday(), "");
}

TEST_F(UserModelTest, StatusFillsTheProfileAndBothLists) {
    save("status", kStatus);
    EXPECT_EQ(_model->getNickname(), "小雪");
    EXPECT_EQ(_model->getTitleId(), 12);
    EXPECT_EQ(_model->getIntroduction(), "你好");
    EXPECT_EQ(_model->getAvatarThumbnail(), "avatar/3.png");
    EXPECT_EQ(_model->getAvatarPoint(), 40);
    EXPECT_EQ(_model->getMiniGamePoint(), 7);
    EXPECT_EQ(_model->getTotalMiniGamePoint(), 70);
    EXPECT_EQ(_model->getStaminaPoint(), 5);
    EXPECT_EQ(_model->getGold(), 300);
    EXPECT_EQ(_model->getPoint(), 25);
    EXPECT_EQ(_model->getClearCount(), 2);
    EXPECT_EQ(_model->getEndingName(), "雪之章");
    EXPECT_EQ(_model->getCharaId(), 3);
    EXPECT_EQ(_model->getCharaCd(), "003");
    EXPECT_EQ(_model->getThumbnailFilename(), "thumb_003.png");
    EXPECT_EQ(_model->getRoute(), "a");
    EXPECT_EQ(_model->getLovePA(), 11);
    EXPECT_EQ(_model->getLovePB(), 22);
    EXPECT_EQ(_model->getLovePC(), 33);
    EXPECT_EQ(_model->getLoginStampId(), 4);
    EXPECT_EQ(_model->getFriendSearchCode(), "F00X12");
    EXPECT_EQ(_model->getStoryStatus(), 1);
    // Each entry of "clear_status" is a map, of which just the "ending_cd" text is kept, in the
    // order of the reply.
    EXPECT_EQ(_model->getClearStatusList(), (std::vector<std::string>{"a1", "b2"}));
    Snapshot s = Snapshot::of(*_model);
    // The group code "19", sent as text, arrives as the number 19.
    EXPECT_EQ(s.missions, (std::vector<std::pair<int, int>>{{501, 18}, {502, 19}, {503, 18}}));
}

// Every case begins with a freshly filled model and saves one item into it. The expected state is
// the common `before` snapshot with the case's own edits applied, so a write to any other member
// of the snapshot makes the comparison fail.
TEST_F(UserModelTest, EachRoutineWritesOnlyItsOwnMembers) {
    const char* const history = R"({"clear_end_history": [{"date": 1, "chara_id": 3, "clear_end_name": "x"}]})";
    // A model that every member of has been written once.
    auto filled = [&] {
        // These models are not retained. The test runs no frames while it uses them.
        UserModel* model = UserModel::create();
        for (ValueMap item : {responseItem("status", kStatus), responseItem("clearHistory", history)})
            model->save(&item);
        return model;
    };
    const Snapshot before = Snapshot::of(*filled());
    struct Case {
        const char* action;
        const char* data;
        // Edits a copy of the starting snapshot in place; an empty body means that nothing may
        // change.
        std::function<void(Snapshot&)> expect;
    };
    // The same key can mean different members under different actions: "story_ticket" 9 under
    // "badge" sets the ticket count, while 8 under "maxvalue" sets the maximum per use. Under
    // "top" the id 1100 is stored but leaves the tutorial unfinished. The last three rows carry a
    // full profile under actions that are no save keys, and must be ignored. "Status" shows that
    // the action is matched with its case.
    const Case cases[] = {
        {"badge", R"({"story_ticket": 9})", [](Snapshot& s) { s.tickets = 9; }},
        {"maxvalue", R"({"stamina_point": 50, "story_ticket": 8})",
         [](Snapshot& s) { s.maxStamina = 50, s.maxTickets = 8; }},
        {"invitation", R"({"invite_id": "INV-77"})", [](Snapshot& s) { s.inviteId = "INV-77"; }},
        {"userStatusDetail", R"({"title_mst_id": 99, "loginstamp_mst_id": 98, "friend_search_code": "Q1"})",
         [](Snapshot& s) { s.titleId = 99, s.loginStamp = 98, s.friendCode = "Q1"; }},
        {"buyItem", R"({"gold": 1, "point": 2})", [](Snapshot& s) { s.gold = 1, s.point = 2; }},
        {"top", R"({"tutorial_id": 1100, "first_login_flg": 1})",
         [](Snapshot& s) { s.tutorialId = 1100, s.firstLogin = true; }},
        {"changeChara", R"({"chara_mst_id": 8, "chara_cd": "008", "love_p_a": 1, "love_p_b": 2, "love_p_c": 3})",
         [](Snapshot& s) { s.charaId = 8, s.charaCd = "008", s.loveA = 1, s.loveB = 2, s.loveC = 3; }},
        {"clearHistory", R"({"clear_end_history": []})", [](Snapshot& s) { s.history.clear(); }},
        {"", kStatus, [](Snapshot&) {}},
        {"avatar", kStatus, [](Snapshot&) {}},
        {"Status", kStatus, [](Snapshot&) {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        UserModel* model = filled();
        ValueMap item = responseItem(c.action, c.data);
        model->save(&item);
        Snapshot expected = before;
        c.expect(expected);
        // Compared as a bool, so a failure shows the action through the trace but not which member
        // differs.
        EXPECT_TRUE(Snapshot::of(*model) == expected);
    }
}

TEST_F(UserModelTest, TutorialIsFinishedExactlyAtId9999) {
    // All rows go through one model, so the flag has to be worked out anew on each save: 9999 sets
    // it, 9998 clears it, the text "9999" sets it again and 0 clears it once more.
    const std::pair<const char*, bool> cases[] = {
        {R"({"tutorial_id": 9999, "first_login_flg": false})", true},
        {R"({"tutorial_id": 9998, "first_login_flg": false})", false},
        {R"({"tutorial_id": "9999", "first_login_flg": false})", true},
        {R"({"tutorial_id": 0, "first_login_flg": false})", false},
    };
    for (const auto& [data, finished] : cases) {
        save("top", data);
        EXPECT_EQ(_model->getIsTutorialFinished(), finished) << data;
    }
}

TEST_F(UserModelTest, EmptyArraysEmptyTheLists) {
    save("status", kStatus);
    // The lists held two endings and three missions. An empty array replaces them, it is not
    // appended to them.
    save("status", R"({"clear_status": [], "mission_list": []})");
    EXPECT_TRUE(_model->getClearStatusList().empty());
    EXPECT_TRUE(_model->getMissionList().empty());
}

TEST_F(UserModelTest, MissingKeysReadAsDefaultsAndOddEntriesAreSkipped) {
    save("status", kStatus);
    // Just the maps among the entries count. From "clear_status", "b1" and null are dropped, while
    // {} stays as an entry with an empty code, which gives "a3" and "". From "mission_list", 7 and
    // [1] are dropped and the map in between is kept.
    save("status", R"({"clear_status": [{"ending_cd": "a3"}, "b1", null, {}],
                       "mission_list": [7, {"mission_group_cd": 41}, [1]]})");
    // The second reply has no profile keys. The values of the first are not kept but overwritten
    // with "" or 0, so a "status" reply has to be complete.
    EXPECT_EQ(_model->getNickname(), "");
    EXPECT_EQ(_model->getGold(), 0);
    EXPECT_EQ(_model->getCharaId(), 0);
    EXPECT_EQ(_model->getStoryStatus(), 0);
    EXPECT_EQ(_model->getClearStatusList(), (std::vector<std::string>{"a3", ""}));
    // A mission without "mission_mst_id" keeps the id -1.
    EXPECT_EQ(Snapshot::of(*_model).missions, (std::vector<std::pair<int, int>>{{-1, 41}}));

    // A map or a text where an array belongs counts as an empty list. The single ending inside the
    // map is not picked up.
    save("status", R"({"clear_status": {"ending_cd": "a1"}, "mission_list": "none"})");
    EXPECT_TRUE(_model->getClearStatusList().empty());
    EXPECT_TRUE(_model->getMissionList().empty());
}

TEST_F(UserModelTest, ItemsWithoutADataMapChangeNothing) {
    save("status", kStatus);
    const Snapshot before = Snapshot::of(*_model);
    // Data that is no map leaves the model as it was, in contrast to a map that merely lacks keys,
    // which resets the members.
    for (const char* data : {"null", "[]", R"("status")", "5"}) {
        save("status", data);
        // The second action shows that this holds beyond the "status" routine.
        save("changeChara", data);
        EXPECT_TRUE(Snapshot::of(*_model) == before) << data;
    }
    // An item that has just an action and a null item are both ignored, without a crash.
    ValueMap noData{{"action", Value("status")}};
    _model->save(&noData);
    _model->save(nullptr);
    EXPECT_TRUE(Snapshot::of(*_model) == before);
}

TEST_F(UserModelTest, ClearHistoryReplacesTheWholeListInOrder) {
    // This record must be gone after the second save: the list then holds two entries, not three.
    save("clearHistory", R"({"clear_end_history": [{"date": 100, "chara_id": 1, "clear_end_name": "first"}]})");
    save("clearHistory", R"({"clear_end_history": [
        {"date": 1700000000, "chara_id": 3, "clear_end_name": "寵愛結局"},
        {"date": 1700000500, "chara_id": 5, "clear_end_name": "愛戀結局"}]})");
    engine::RefVector<ClearEndHistoryModel*> history = _model->getClearEndHistoryModelList();
    ASSERT_EQ(history.size(), 2u);
    EXPECT_EQ(history.at(0)->getDate(), 1700000000);
    EXPECT_EQ(history.at(0)->getCharacterId(), 3);
    EXPECT_EQ(history.at(0)->getClearEndName(), "寵愛結局");
    EXPECT_EQ(history.at(1)->getDate(), 1700000500);
    EXPECT_EQ(history.at(1)->getCharacterId(), 5);
    EXPECT_EQ(history.at(1)->getClearEndName(), "愛戀結局");
}

TEST_F(UserModelTest, ListsHandedOutRetainTheirElements) {
    save("status", kStatus);
    // Running a frame lets go of the temporary references from creation, so that the counts below
    // consist of the lists' references alone.
    engine::test::runFrames(1);
    // A borrowed pointer, valid only while some list holds the mission.
    MissionInfoModel* first = _model->getMissionList().at(0);
    EXPECT_EQ(first->getReferenceCount(), 1u);
    {
        // The count goes from 1 to 2 with the copy, and back to 1 when the save empties the
        // model's list. From then on the copy is the last owner, so `first` must not be used after
        // this scope.
        engine::RefVector<MissionInfoModel*> copy = _model->getMissionList();
        EXPECT_EQ(first->getReferenceCount(), 2u);
        save("status", R"({"mission_list": []})");
        // The copy keeps the mission alive after the model let it go.
        EXPECT_EQ(first->getReferenceCount(), 1u);
        EXPECT_EQ(copy.at(0)->getMissionID(), 501);
    }
}

TEST_F(UserModelTest, MissionQuestionsByType) {
    save("status", kStatus);
    EXPECT_TRUE(_model->isMission(Story::MISSION_TYPE_DRESS_UP));
    EXPECT_TRUE(_model->isMission(Story::MISSION_TYPE_AFFECTION));
    EXPECT_FALSE(_model->isMission(Story::MISSION_TYPE_LOVE_LETTER));
    // Missions 501 and 503 both have this type. The search returns the later one in list order.
    MissionInfoModel* last = _model->getMissionInfoModelInMissionByMissionType(Story::MISSION_TYPE_DRESS_UP);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->getMissionID(), 503);
    // A type without a mission gives null, so callers have to check the result.
    EXPECT_EQ(_model->getMissionInfoModelInMissionByMissionType(Story::MISSION_TYPE_LOVE_LETTER), nullptr);
}

TEST_F(UserModelTest, RouteQuestions) {
    // The current route and the cleared endings are separate inputs: "route" answers isRouteType,
    // and "clear_status" answers isClearRoute.
    save("status", R"({"route": "b", "clear_status": [{"ending_cd": "a2"}, {"ending_cd": "b1"}]})");
    EXPECT_FALSE(_model->isRouteType(UserModel::ROUTE_TYPE_A));
    EXPECT_TRUE(_model->isRouteType(UserModel::ROUTE_TYPE_B));
    // Numbers outside the two named routes are answered with false.
    EXPECT_FALSE(_model->isRouteType(static_cast<UserModel::RouteType>(3)));
    EXPECT_FALSE(_model->isRouteType(static_cast<UserModel::RouteType>(0)));

    // With "a2" and "b1" cleared, types 1 and 2 are true. The types 3 to 6 find nothing among
    // these endings, and 0 and -1 are answered with false as well.
    const std::pair<int, bool> cases[] = {{0, false}, {1, true},  {2, true},  {3, false},
                                          {4, false}, {5, false}, {6, false}, {-1, false}};
    for (const auto& [type, cleared] : cases)
        EXPECT_EQ(_model->isClearRoute(static_cast<UserModel::RouteClearType>(type)), cleared) << type;
}

TEST_F(UserModelTest, SettersOfTokenServerTimeAndLovePoints) {
    _model->setToken("tok-1");
    _model->setServerTime(1700000000);
    _model->setLovePA(1);
    _model->setLovePB(2);
    _model->setLovePC(3);
    EXPECT_EQ(_model->getToken(), "tok-1");
    EXPECT_EQ(_model->getServerTime(), 1700000000);
    EXPECT_EQ(_model->getLovePA(), 1);
    EXPECT_EQ(_model->getLovePB(), 2);
    EXPECT_EQ(_model->getLovePC(), 3);
}

TEST_F(UserModelTest, BirthdayIsKeptInTheSettingsStore) {
    // The birthday does not come from a reply. It is written straight to the settings store, which
    // is why the snapshots leave it out.
    _model->saveBirthday("1999-02-14");
    EXPECT_EQ(_model->getBirthday(), "1999-02-14");
    // Flushed: a settings store read again from its file has it, and a new model loads it.
    engine::Settings::destroyInstance();
    EXPECT_EQ(engine::Settings::getInstance()->getStringForKey("users_birthday"), "1999-02-14");
    // The birthday is read from the store while the model is created, with no save in between.
    UserModel* other = UserModel::create();
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->getBirthday(), "1999-02-14");
}

namespace {

// The device's local time for the game-day checks: UTC+8, no daylight saving time.
class MorningSparrowTest : public UserModelTest {
protected:
    void SetUp() override {
        // The base fixture comes first, because it creates the model and the engine state that the
        // checks use. TearDown undoes the steps in reverse order.
        UserModelTest::SetUp();
        _zone.emplace("Asia/Taipei");
    }
    void TearDown() override {
        _zone.reset();
        UserModelTest::TearDown();
    }
    // Seconds of day d (0 is 2024-03-10 in Taipei) at h:m.
    static int at(int day, int hour, int minute = 0) { return 1710000000 + day * 86400 + hour * 3600 + minute * 60; }
    // Plants the time of the previous check and the current server time, then asks. The call
    // itself overwrites the stored timestamp, so planting it each time keeps the rows of a table
    // independent of each other.
    bool check(int last, int now) {
        engine::Settings::getInstance()->setIntegerForKey("latestTimestampOfCheckingMorningSparrow", last);
        _model->setServerTime(now);
        return _model->morningSparrow();
    }

    // Optional, so that the zone takes effect in SetUp and ends in TearDown, and not with the
    // fixture's constructor and destructor.
    std::optional<bnetest::TimeZone> _zone;
};

} // namespace

TEST_F(MorningSparrowTest, NewGameDayBeginsAtFive) {
    // The answer is true when a 05:00 lies after the last check and not after the present one.
    // From 23:00, which is 1710082800, the next 05:00 is 1710104400: 03:00 at 1710097200 has not
    // reached it, while 05:00 itself has. A last check at exactly 05:00 already belongs to the new
    // day, so 04:59 of the next day is still false. The calendar date alone decides nothing, as
    // 03:00 to 06:00 of one day is true and 23:00 to 03:00 across midnight is false.
    const struct {
        const char* what;
        int last;
        int now;
        bool result;
    } cases[] = {
        {"23:00 to 03:00 of the next day", at(0, 23), at(1, 3), false},
        {"23:00 to 05:00 of the next day", at(0, 23), at(1, 5), true},
        {"03:00 to 06:00 of one day", at(0, 3), at(0, 6), true},
        {"06:00 to 22:00 of one day", at(0, 6), at(0, 22), false},
        {"03:00 to 04:59 of one day", at(0, 3), at(0, 4, 59), false},
        {"05:00 to 04:59 of the next day", at(0, 5), at(1, 4, 59), false},
        {"04:59 to 05:00", at(0, 4, 59), at(0, 5), true},
        {"06:00 to 04:00 two days later", at(0, 6), at(2, 4), true},
        {"a gap of a day and a second", at(0, 6), at(1, 6) + 1, true},
        {"04:00 to 03:00 of the next day, past that day's 05:00", at(0, 4), at(1, 3), true},
        {"the same moment again", at(0, 7), at(0, 7), false},
    };
    for (const auto& c : cases) EXPECT_EQ(check(c.last, c.now), c.result) << c.what;
}

TEST_F(MorningSparrowTest, FirstCallOfTheDeviceIsANewDayAndEveryCallIsRemembered) {
    // Nothing is stored yet, so even 03:00 counts as a new day.
    _model->setServerTime(at(0, 3));
    EXPECT_TRUE(_model->morningSparrow());
    // What is stored is the model's server time, not the device's clock.
    EXPECT_EQ(engine::Settings::getInstance()->getIntegerForKey("latestTimestampOfCheckingMorningSparrow"), at(0, 3));
    // 04:00 still belongs to the game day of the check at 03:00; the limit at 05:00 is crossed by
    // the next step.
    _model->setServerTime(at(0, 4));
    EXPECT_FALSE(_model->morningSparrow());
    _model->setServerTime(at(0, 5));
    EXPECT_TRUE(_model->morningSparrow());
    // The call before has stored 05:00, so asking again at the same moment is no longer a new day.
    // A caller gets true just once per game day.
    EXPECT_FALSE(_model->morningSparrow());
    EXPECT_EQ(engine::Settings::getInstance()->getIntegerForKey("latestTimestampOfCheckingMorningSparrow"), at(0, 5));
}
