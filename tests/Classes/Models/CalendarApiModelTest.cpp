/*
 * Feeds reply items to a CalendarApiModel and checks what its getters and lookups answer
 * afterwards. Data goes in through the fixture's save, which pairs an action name with JSON text,
 * and comes out through integers and missions, which gather many getters into one vector to
 * compare. A "userCalendar" reply rebuilds the whole state, while "completeMission" updates just
 * the next chapter and ticket, so several tests depend on the order of their saves.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "EngineTest.h"
#include "Models/CalendarApiModel.h"
#include "ResponseItems.h"

using bnetest::responseItem;
using engine::Value;
using engine::ValueMap;

namespace {

// A full reply that mixes numbers and texts on purpose: group_cd comes as "5", 18 and "18", and
// the bought chapters as 2101 and "2102". The tests that start from it expect both forms to be
// read alike.
const char* const kCalendar = R"({
    "chara_cd": "003", "love_p1": 40, "love_p2": 10, "love_p3": 5, "need_love_p1": 30, "need_love_p2": 20,
    "chapter_id": 1203, "ticket_id": 120301, "ticket_no": 2, "route": "a", "mission_id": 77,
    "ticket_free": 1, "ticket": 6, "point": 150, "key": 2, "web_page_url": "#mission/77",
    "clear_mission_list": [{"mission_id": 7, "group_cd": "5", "clear_type": "p"},
                           {"mission_id": 8, "group_cd": 18, "clear_type": "p"},
                           {"mission_id": 9, "group_cd": "18", "clear_type": "n"}],
    "clear_chara_list": [{"chara_cd": "001", "route": "a"}, {"chara_cd": "001", "route": "b"},
                         {"chara_cd": "002", "route": "a"}],
    "buy_chapter_id_list": [2101, "2102"]})";

class CalendarApiModelTest : public bnetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        _model = CalendarApiModel::create();
        // A fatal failure in SetUp keeps gtest from running the test body, so the tests can use
        // _model without checking it again.
        ASSERT_NE(_model, nullptr);
    }

    void save(const std::string& action, const std::string& data) {
        // The item lives only for this call. What the getters return later must have been taken
        // over by the model, not looked up through the pointer.
        ValueMap item = responseItem(action, data);
        _model->save(&item);
    }

    // The order here is what the expected vectors of the tests are written against: five love
    // values, next chapter, next ticket, ticket number, mission, then the four counts ticket_free,
    // ticket, point and key. A getter added or moved here shifts those vectors, and the 13 in the
    // test of the unset state.
    std::vector<int> integers() const {
        return {_model->getLovePoint1(),
                _model->getLovePoint2(),
                _model->getLovePoint3(),
                _model->getNeedLovePoint1(),
                _model->getNeedLovePoint2(),
                _model->getNextChapterId(),
                _model->getNextTicketId(),
                _model->getTicketNo(),
                _model->getMissionId(),
                _model->getTicketFree(),
                _model->getTicket(),
                _model->getPoint(),
                _model->getKey()};
    }
    // Pairs each id asked for with its clear type. An id the model does not hold stays in the
    // result with an empty type, so a missing mission shows up in the comparison.
    std::vector<std::pair<int, std::string>> missions(const std::vector<int>& ids) const {
        std::vector<std::pair<int, std::string>> out;
        out.reserve(ids.size());
        for (int id : ids) out.emplace_back(id, _model->getMissionClearTypeById(id));
        return out;
    }

    CalendarApiModel* _model = nullptr;
};

} // namespace

TEST_F(CalendarApiModelTest, SaveKeysAreUserCalendarAndCompleteMission) {
    ValueMap keys = CalendarApiModel::getSaveKeys();
    EXPECT_EQ(keys.size(), 2u);
    EXPECT_EQ(keys.at("userCalendar"), Value(true));
    EXPECT_EQ(keys.at("completeMission"), Value(true));
}

// An unset id reads as -1, so the lookups are also asked for -1 and for an empty code: neither may
// match merely because nothing has been received yet.
TEST_F(CalendarApiModelTest, EverythingIsUnsetBeforeTheFirstReply) {
    EXPECT_EQ(integers(), std::vector<int>(13, -1));
    EXPECT_EQ(_model->getCharaCd(), "");
    EXPECT_EQ(_model->getRoute(), "");
    EXPECT_EQ(_model->getWebUrl(), "");
    EXPECT_FALSE(_model->isSelectableRouteA());
    EXPECT_FALSE(_model->isSelectableRouteB());
    EXPECT_FALSE(_model->isClearedMissionById(-1));
    EXPECT_EQ(_model->getMissionClearTypeById(7), "");
    EXPECT_FALSE(_model->isClearedCharacterByCode("001"));
    EXPECT_EQ(_model->getClearCountByCharaCode(""), 0);
    EXPECT_FALSE(_model->isClearedCharacterRoute("001", "a"));
    EXPECT_FALSE(_model->isBoughtPovChapterById(-1));
}

TEST_F(CalendarApiModelTest, UserCalendarFillsEveryMemberAndList) {
    save("userCalendar", kCalendar);
    EXPECT_EQ(integers(), (std::vector<int>{40, 10, 5, 30, 20, 1203, 120301, 2, 77, 1, 6, 150, 2}));
    EXPECT_EQ(_model->getCharaCd(), "003");
    EXPECT_EQ(_model->getRoute(), "a");
    EXPECT_EQ(_model->getWebUrl(), "#mission/77");
    // Group 5 clears "n" whatever the server says; group 18, sent as a text or a number, keeps its type.
    EXPECT_EQ(missions({7, 8, 9, 10}),
              (std::vector<std::pair<int, std::string>>{{7, "n"}, {8, "p"}, {9, "n"}, {10, ""}}));
    // Being cleared depends on having an entry, not on its type: mission 9 counts with "n", while
    // 10 has no entry.
    EXPECT_TRUE(_model->isClearedMissionById(9));
    EXPECT_FALSE(_model->isClearedMissionById(10));
    // The count is per entry, so character 001, listed with route a and with route b, gives 2.
    EXPECT_EQ(_model->getClearCountByCharaCode("001"), 2);
    EXPECT_EQ(_model->getClearCountByCharaCode("002"), 1);
    EXPECT_TRUE(_model->isClearedCharacterByCode("002"));
    EXPECT_FALSE(_model->isClearedCharacterByCode("003"));
    EXPECT_TRUE(_model->isBoughtPovChapterById(2101));
    EXPECT_TRUE(_model->isBoughtPovChapterById(2102));
    EXPECT_FALSE(_model->isBoughtPovChapterById(2103));
}

// Code and route must match within the same entry. Route b occurs in the list and so does 001, but
// not together, so 001/b is not cleared. An empty code or route gives false even where an entry
// holds exactly those empty texts.
TEST_F(CalendarApiModelTest, CharacterRouteNeedsCodeAndRouteOfOneEntry) {
    save("userCalendar",
         R"({"clear_chara_list": [{"chara_cd": "001", "route": "a"}, {"chara_cd": "002", "route": "b"},
                                                   {"chara_cd": "", "route": "a"}, {"chara_cd": "", "route": ""}]})");
    const struct {
        const char* code;
        const char* route;
        bool cleared;
    } cases[] = {
        {"001", "a", true}, {"001", "b", false}, {"002", "b", true}, {"002", "a", false},
        {"", "a", false},   {"001", "", false},  {"", "", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(_model->isClearedCharacterRoute(c.code, c.route), c.cleared) << c.code << "/" << c.route;
    // An empty code is never cleared, yet the entries with an empty code are counted.
    EXPECT_FALSE(_model->isClearedCharacterByCode(""));
    EXPECT_EQ(_model->getClearCountByCharaCode(""), 2);
}

// A route opens when its points reach the need and the need is not negative: 6 against 6 opens b,
// 5 against 6 does not, and 99 against -1 leaves a closed. A need of 0 is a real need, met by 0
// points but not by -5 or by points that were not sent.
TEST_F(CalendarApiModelTest, RouteIsSelectableOnceTheServerSentWhatItNeeds) {
    const struct {
        const char* data;
        bool a;
        bool b;
    } cases[] = {
        {R"({"love_p1": 0, "need_love_p1": 0, "love_p2": 5, "need_love_p2": 6})", true, false},
        {R"({"love_p1": 99, "need_love_p1": -1, "love_p2": 6, "need_love_p2": 6})", false, true},
        {R"({"love_p1": 99, "love_p2": 99})", false, false},
        {R"({"love_p1": -5, "need_love_p1": 0, "need_love_p2": 0})", false, false},
        {R"({"love_p1": "30", "need_love_p1": "30", "love_p2": 7.9, "need_love_p2": 7})", true, true},
    };
    for (const auto& c : cases) {
        // One model serves all the cases, which works because each save drops the previous values.
        // If the need of 6 from the second case survived, the 99 points of the third would open
        // route b.
        save("userCalendar", c.data);
        EXPECT_EQ(_model->isSelectableRouteA(), c.a) << c.data;
        EXPECT_EQ(_model->isSelectableRouteB(), c.b) << c.data;
    }
}

TEST_F(CalendarApiModelTest, EachUserCalendarReplacesTheWholeState) {
    save("userCalendar", kCalendar);
    save("userCalendar", R"({"love_p1": 3, "ticket_free": 0, "ticket": 1, "point": 2, "key": 3})");
    // Eight values fall back to -1 because the second reply leaves them out. The last four are
    // sent here, since a missing count would read as 0 instead.
    EXPECT_EQ(integers(), (std::vector<int>{3, -1, -1, -1, -1, -1, -1, -1, -1, 0, 1, 2, 3}));
    EXPECT_EQ(_model->getCharaCd(), "");
    EXPECT_EQ(_model->getRoute(), "");
    EXPECT_EQ(_model->getWebUrl(), "");
    EXPECT_FALSE(_model->isClearedMissionById(7));
    EXPECT_EQ(_model->getClearCountByCharaCode("001"), 0);
    EXPECT_FALSE(_model->isBoughtPovChapterById(2101));
}

// A key that "completeMission" leaves out keeps its value instead of going back to -1: the first
// save moves the chapter from 1203 to 1301 and leaves ticket 120301, the second moves the ticket
// and leaves 1301. Love points and free tickets in such a reply are ignored.
TEST_F(CalendarApiModelTest, CompleteMissionMovesOnlyTheNextChapterAndTicket) {
    save("userCalendar", kCalendar);
    save("completeMission", R"({"chapter_id": 1301, "love_p1": 0, "ticket_free": 9})");
    EXPECT_EQ(integers(), (std::vector<int>{40, 10, 5, 30, 20, 1301, 120301, 2, 77, 1, 6, 150, 2}));
    save("completeMission", R"({"ticket_id": 130101})");
    EXPECT_EQ(_model->getNextChapterId(), 1301);
    EXPECT_EQ(_model->getNextTicketId(), 130101);
    EXPECT_EQ(_model->getCharaCd(), "003");
    EXPECT_TRUE(_model->isClearedMissionById(8));
}

// Among entries with the same mission id a "p" wins wherever it stands; without one, the first
// entry stays. So 7 sent as "n" and then "p" reads "p", the reverse order also reads "p", and "x"
// followed by a group 5 entry stays "x".
TEST_F(CalendarApiModelTest, RepeatedMissionsKeepOneEntry) {
    struct Case {
        const char* what;
        const char* list;
        std::vector<std::pair<int, std::string>> entries;
    };
    const Case cases[] = {
        {"a later p entry replaces the earlier one and goes last",
         R"([{"mission_id": 7, "group_cd": 5}, {"mission_id": 3, "group_cd": 5},
             {"mission_id": 7, "group_cd": 18, "clear_type": "p"}])",
         {{3, "n"}, {7, "p"}}},
        {"a later n entry is dropped",
         R"([{"mission_id": 7, "group_cd": 18, "clear_type": "p"}, {"mission_id": 3, "group_cd": 5},
             {"mission_id": 7, "group_cd": 5}])",
         {{7, "p"}, {3, "n"}}},
        {"the first of two plain entries stays",
         R"([{"mission_id": 7, "group_cd": 18, "clear_type": "x"}, {"mission_id": 7, "group_cd": 5}])",
         {{7, "x"}}},
        {"entries that are not objects are skipped", R"([5, "7", null, {"mission_id": 4, "group_cd": 5}])", {{4, "n"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        save("userCalendar", std::string(R"({"clear_mission_list": )") + c.list + "}");
        // Which entry of an id stayed shows in its clear type.
        std::vector<std::pair<int, std::string>> held;
        for (const auto& [id, type] : c.entries) held.emplace_back(id, _model->getMissionClearTypeById(id));
        EXPECT_EQ(held, c.entries);
    }
}

// Starts from a filled model, so that an item wrongly applied would show: ticket_free is 1 and
// would become 0. Data that is valid JSON but no object must not even reset the state, and neither
// a missing data key nor a null item may do harm.
TEST_F(CalendarApiModelTest, OtherActionsAndItemsWithoutDataChangeNothing) {
    save("userCalendar", kCalendar);
    const std::vector<int> before = integers();
    save("userCharaSelected", R"({"ticket_free": 0})");
    save("", R"({"ticket_free": 0})");
    for (const char* data : {"null", "[]", "3", R"("x")"}) {
        save("userCalendar", data);
        save("completeMission", data);
    }
    ValueMap noData{{"action", Value("userCalendar")}};
    _model->save(&noData);
    _model->save(nullptr);
    EXPECT_EQ(integers(), before);
    EXPECT_EQ(_model->getCharaCd(), "003");
}

// The four counts fall back to 0 once a "userCalendar" has been applied, though they read -1
// before the first one. The other integers, love_p1 among them, keep -1 as the sign that nothing
// was sent.
TEST_F(CalendarApiModelTest, MissingRequiredCountsReadAsZero) {
    save("userCalendar", R"({"chara_cd": "004"})");
    EXPECT_EQ(_model->getTicketFree(), 0);
    EXPECT_EQ(_model->getTicket(), 0);
    EXPECT_EQ(_model->getPoint(), 0);
    EXPECT_EQ(_model->getKey(), 0);
    EXPECT_EQ(_model->getLovePoint1(), -1);
}
