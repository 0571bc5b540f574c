/*
 * Sends server-style response items to StoryAPIModel::save and checks which fields each action
 * changes and which it leaves alone. The table tests first bring a model into a known state with
 * prime, since a kept value can only be told from a reset one if it was set before. A ticket id of
 * -1 means no next ticket, 0 a route end and a positive id a real ticket, and each takes different
 * keys from the data. The remaining tests cover the other actions, ignored input, defaults for
 * missing keys and the request built for completing a mission.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineTest.h"
#include "Models/Story/StoryAPIModel.h"
#include "ResponseItems.h"
#include "UtilClasses/JsonUtils.h"

using bnetest::responseItem;
using engine::Value;
using engine::ValueMap;
using engine::ValueVector;

namespace {

// The four fields the story controller reads after its next-ticket request.
struct Next {
    int chapter;
    int ticket;
    int missionType;
    int missionId;
    // Compares all four fields, which lets one EXPECT_EQ check the whole state.
    bool operator==(const Next&) const = default;
};

// Stands in the namespace of Next so that gtest finds it by argument-dependent lookup and prints
// the fields by name on a failure.
std::ostream& operator<<(std::ostream& out, const Next& n) {
    return out << "{chapter " << n.chapter << ", ticket " << n.ticket << ", mission type " << n.missionType
               << ", mission " << n.missionId << "}";
}

// Turns a list into JSON text, so that expected items can be written as literals and a failure
// shows both lists.
std::string json(const ValueVector& vector) { return JsonUtils::getJsonStringFromVector(&vector); }

class StoryAPIModelTest : public bnetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        _model = StoryAPIModel::create();
        ASSERT_NE(_model, nullptr);
    }
    // The item is a local map handed over by address, and it is gone once this returns.
    void save(const std::string& action, const std::string& data) {
        ValueMap item = responseItem(action, data);
        _model->save(&item);
    }
    // A fresh model holding mission 12 of type 7, choice 2, past choices [1] and the initial
    // items [{"id":1}].
    void prime() {
        // A new model for each call, so nothing that an earlier table row saved can leak into the
        // next.
        _model = StoryAPIModel::create();
        save("userCalendar", R"({"selection_id": 2, "selected_selection_ids": [1]})");
        // The ticket id of -1 makes the model take the mission and the items, and leaves the
        // choices from userCalendar as they are. Afterwards next() reads {-1, -1, 7, 12}.
        save("nextTicket",
             R"({"ticket_mst_id": -1, "mission_mst_id": 12, "mission_group_id": 7, "init_item": [{"id": 1}]})");
    }
    Next next() const {
        return {_model->getChapterID(), _model->getTicketID(), _model->getMissionType(), _model->getMissionID()};
    }

    StoryAPIModel* _model = nullptr;
};

} // namespace

TEST_F(StoryAPIModelTest, SaveKeysAreTheSixActions) {
    ValueMap keys = StoryAPIModel::getSaveKeys();
    // The count rules out extra keys and the loop below rules out missing ones, so together they
    // fix the exact set.
    EXPECT_EQ(keys.size(), 6u);
    for (const char* action :
         {"completeTicket", "nextTicket", "completeMission", "nextChapter", "mission", "userCalendar"})
        EXPECT_EQ(keys.at(action), Value(true)) << action;
}

TEST_F(StoryAPIModelTest, StartsUnset) {
    // -1 stands for "not set" in the ids, so tests can tell it from the 0 that a missing key may
    // read as.
    EXPECT_EQ(next(), (Next{-1, -1, -1, -1}));
    EXPECT_FALSE(_model->getIsNextBothRouteMax());
    EXPECT_TRUE(_model->getCharacterPresents().empty());
    EXPECT_TRUE(_model->getInitStoryItemVector().empty());
    EXPECT_TRUE(_model->getNextChapterIDList().empty());
    EXPECT_EQ(_model->getAdditionalTicketID(), -1);
    EXPECT_EQ(_model->getSelectedChoiceID(), -1);
    EXPECT_TRUE(_model->getPastSelectedChoiceIds().empty());
    EXPECT_EQ(_model->getCompleteMessage(), "");
    EXPECT_FALSE(_model->getAllowComplete());
}

TEST_F(StoryAPIModelTest, NextTicket) {
    struct Case {
        const char* what;
        const char* data;
        Next expected;
        // The choice held afterwards; prime leaves 2.
        int selected;
        // The past choices held afterwards; prime leaves [1].
        std::vector<int> past;
        // The initial items afterwards, as JSON text; prime leaves [{"id":1}].
        std::string items;
    };
    // A real ticket takes the choices, ignores init_item and sets the mission to -1 unless the
    // data brings one. With ticket -1 the choices stay and a mission counts only if id and group
    // are both there: id 31 alone gives -1 for both. A route end reads them singly, so group 41
    // alone gives type 41 and mission -1.
    const Case cases[] = {
        {"a real next ticket with a choice",
         R"({"ticket_mst_id": 105, "selection_id": 3, "selected_selection_ids": [4, 5],
                                                 "init_item": [{"id": 9}]})",
         {-1, 105, -1, -1},
         3,
         {4, 5},
         R"([{"id":1}])"},
        {"a choice of 0 keeps the one held",
         R"({"ticket_mst_id": 105, "selection_id": 0, "selected_selection_ids": []})",
         {-1, 105, -1, -1},
         2,
         {},
         R"([{"id":1}])"},
        {"a real next ticket with its mission",
         R"({"ticket_mst_id": 106, "mission_mst_id": 30, "mission_group_id": 19,
                                                    "selected_selection_ids": [6]})",
         {-1, 106, 19, 30},
         2,
         {6},
         R"([{"id":1}])"},
        {"no ticket and a mission",
         R"({"ticket_mst_id": -1, "mission_mst_id": 31, "mission_group_id": 18,
                                        "init_item": [{"id": 7}]})",
         {-1, -1, 18, 31},
         2,
         {1},
         R"([{"id":7}])"},
        {"no ticket and half a mission resets it",
         R"({"ticket_mst_id": -1, "mission_mst_id": 31})",
         {-1, -1, -1, -1},
         2,
         {1},
         R"([{"id":1}])"},
        {"route end",
         R"({"ticket_mst_id": 0, "mission_group_id": 41, "init_item": []})",
         {-1, 0, 41, -1},
         2,
         {1},
         "[]"},
        {"route end with every key",
         R"({"ticket_mst_id": 0, "mission_mst_id": 8, "mission_group_id": 18})",
         {-1, 0, 18, 8},
         2,
         {1},
         R"([{"id":1}])"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this the cases would build on each other, and the expected 2, [1] and [{"id":1}]
        // for untouched fields would not hold.
        prime();
        save("nextTicket", c.data);
        EXPECT_EQ(next(), c.expected);
        EXPECT_EQ(_model->getSelectedChoiceID(), c.selected);
        EXPECT_EQ(_model->getPastSelectedChoiceIds(), c.past);
        EXPECT_EQ(json(_model->getInitStoryItemVector()), c.items);
    }
}

TEST_F(StoryAPIModelTest, CompleteTicket) {
    struct Case {
        const char* what;
        const char* data;
        Next expected;
        std::string presents;
        std::string items;
    };
    // With next ticket -1 or 0, the first entry of mission_list is the one taken: 40 of group 19,
    // not 41 of group 18. A route end with an empty list keeps ticket 120301 and mission 12, sets
    // the type to 0 and ignores init_item. A real ticket keeps type 7 but resets the mission to
    // -1.
    const Case cases[] = {
        {"no next ticket and a mission",
         R"({"next_ticket_mst_id": -1, "init_item": [{"id": 3}],
            "mission_list": [{"mission_mst_id": 40, "mission_group_id": 19}, {"mission_mst_id": 41, "mission_group_id": 18}]})",
         {-1, -1, 19, 40},
         "[]",
         R"([{"id":3}])"},
        {"no next ticket and presents",
         R"({"next_ticket_mst_id": -1, "present_list": [{"item_id": 5}]})",
         {-1, -1, 7, 12},
         R"([{"item_id":5}])",
         R"([{"id":1}])"},
        {"route end with a mission",
         R"({"next_ticket_mst_id": 0, "init_item": [],
            "mission_list": [{"mission_mst_id": 42, "mission_group_id": 41}]})",
         {-1, -1, 41, 42},
         "[]",
         "[]"},
        {"route end without a mission",
         R"({"next_ticket_mst_id": 0, "mission_list": [], "init_item": []})",
         {-1, 120301, 0, 12},
         "[]",
         R"([{"id":1}])"},
        {"a real next ticket keeps the mission type",
         R"({"next_ticket_mst_id": 120302, "init_item": []})",
         {-1, 120302, 7, -1},
         "[]",
         R"([{"id":1}])"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        prime();
        // prime leaves the ticket at -1, which could not be told from a reset. Holding 120301
        // first shows whether completeTicket keeps, clears or replaces it.
        save("nextTicket", R"({"ticket_mst_id": 120301, "mission_mst_id": 12, "mission_group_id": 7,
                              "selected_selection_ids": []})");
        save("completeTicket", c.data);
        EXPECT_EQ(next(), c.expected);
        EXPECT_EQ(json(_model->getCharacterPresents()), c.presents);
        EXPECT_EQ(json(_model->getInitStoryItemVector()), c.items);
    }
}

TEST_F(StoryAPIModelTest, CompleteMission) {
    struct Case {
        const char* what;
        const char* data;
        Next expected;
        std::string presents;
        std::string message;
    };
    // Each key acts by itself: what the data lacks stays as it was. A single present object
    // becomes a list of one, a text in its place is ignored, and a mission needs both its id and
    // its group.
    const Case cases[] = {
        {"message, a present list and a mission",
         R"({"chara_message": "謝謝你", "present_list": [{"a": 1}, {"b": 2}],
            "mission_list": [{"mission_mst_id": 50, "mission_group_id": 18}]})",
         {-1, -1, 18, 50},
         R"([{"a":1},{"b":2}])",
         "謝謝你"},
        {"a single present object",
         R"({"present_list": {"item_id": 8}})",
         {-1, -1, 7, 12},
         R"([{"item_id":8}])",
         "held"},
        {"presents of another kind change nothing",
         R"({"present_list": "none"})",
         {-1, -1, 7, 12},
         R"([{"old":1}])",
         "held"},
        {"a mission without its group changes nothing",
         R"({"mission_list": [{"mission_mst_id": 51}]})",
         {-1, -1, 7, 12},
         R"([{"old":1}])",
         "held"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        prime();
        // Puts in a message and a present to lose, so that the second save shows what it
        // overwrites. It carries no mission, so type 7 and mission 12 from prime remain.
        save("completeMission", R"({"chara_message": "held", "present_list": [{"old": 1}]})");
        save("completeMission", c.data);
        EXPECT_EQ(next(), c.expected);
        EXPECT_EQ(json(_model->getCharacterPresents()), c.presents);
        EXPECT_EQ(_model->getCompleteMessage(), c.message);
    }
}

TEST_F(StoryAPIModelTest, NextChapterReplacesTheWholeList) {
    save("nextChapter", R"({"chapter_mst_id": 13, "next_chapter_list": [{"next_chapter_mst_id": 14},
                                                                        {"next_chapter_mst_id": "15"}]})");
    EXPECT_EQ(_model->getChapterID(), 13);
    // The second id comes as the text "15" and still reads as a number.
    EXPECT_EQ(_model->getNextChapterIDList(), (std::vector<int>{14, 15}));
    // An empty list must clear the 14 and 15 held from before, not leave them or add to them.
    save("nextChapter", R"({"chapter_mst_id": 16, "next_chapter_list": []})");
    EXPECT_EQ(_model->getChapterID(), 16);
    EXPECT_TRUE(_model->getNextChapterIDList().empty());
}

TEST_F(StoryAPIModelTest, MissionFlagAllowsCompletion) {
    // The order matters, as all rows go to the same model: {} keeps the last answer, which is true
    // after the flag 1 and false after the flag 0. The text "2" counts as set.
    const std::pair<const char*, bool> cases[] = {
        {R"({"mission_flg": 1})", true},   {R"({})", true}, {R"({"mission_flg": 0})", false}, {R"({})", false},
        {R"({"mission_flg": "2"})", true},
    };
    for (const auto& [data, allowed] : cases) {
        save("mission", data);
        EXPECT_EQ(_model->getAllowComplete(), allowed) << data;
    }
}

TEST_F(StoryAPIModelTest, UserCalendarTakesTheAnsweredChoices) {
    save("userCalendar", R"({"selection_id": 3, "selected_selection_ids": [1, 2]})");
    EXPECT_EQ(_model->getSelectedChoiceID(), 3);
    EXPECT_EQ(_model->getPastSelectedChoiceIds(), (std::vector<int>{1, 2}));
    // The two fields differ here: a negative selection_id keeps the 3, whereas the absent list of
    // past choices empties the one held.
    save("userCalendar", R"({"selection_id": -4})");
    EXPECT_EQ(_model->getSelectedChoiceID(), 3);
    EXPECT_TRUE(_model->getPastSelectedChoiceIds().empty());
    // Needed to get back to -1, since a save with -4 left the choice in place.
    _model->resetSelectedChoiseID();
    EXPECT_EQ(_model->getSelectedChoiceID(), -1);
}

TEST_F(StoryAPIModelTest, OtherActionsAndItemsWithoutDataChangeNothing) {
    prime();
    // Action names match exactly, so "NextTicket" with a capital is as unknown as "status" or an
    // empty name.
    for (const char* action : {"status", "", "NextTicket"})
        save(action, R"({"ticket_mst_id": 105, "chapter_mst_id": 3})");
    // Known actions, but their data is an array where an object is expected.
    for (const char* action : {"nextTicket", "completeTicket", "nextChapter"}) save(action, "[1]");
    ValueMap noData{{"action", Value("nextTicket")}};
    _model->save(&noData);
    _model->save(nullptr);
    // One check after all the ignored saves: the state must still be what prime left.
    EXPECT_EQ(next(), (Next{-1, -1, 7, 12}));
    EXPECT_EQ(_model->getSelectedChoiceID(), 2);
}

TEST_F(StoryAPIModelTest, MissingRequiredKeysReadAsDefaults) {
    prime();
    // Without "ticket_mst_id" the ticket reads as 0, a route end.
    save("nextTicket", R"({})");
    EXPECT_EQ(next(), (Next{-1, -1, -1, -1}));
    save("completeTicket", R"({"next_ticket_mst_id": -1, "mission_list": []})");
    // An empty mission_list is not the same as none: it sets type and mission to 0, whereas a
    // missing list keeps both.
    EXPECT_EQ(next(), (Next{-1, -1, 0, 0}));
    save("nextChapter", R"({"next_chapter_list": [{}, 5]})");
    EXPECT_EQ(_model->getChapterID(), 0);
    // An entry without the key and an entry that is no object both read as 0, so the result has
    // one id for each entry of the list.
    EXPECT_EQ(_model->getNextChapterIDList(), (std::vector<int>{0, 0}));
}

TEST_F(StoryAPIModelTest, CompleteMissionRequestItem) {
    // The map already holds a mission id of 99; the argument 30 must win, and the other key must
    // pass through unchanged.
    ValueVector requests =
        StoryAPIModel::generateCompleteMissionData(30, ValueMap{{"mission_mst_id", Value(99)}, {"route", Value("a")}});
    // Must hold before at(0) below reads the first request.
    ASSERT_EQ(requests.size(), 1u);
    const ValueMap& item = requests.at(0).asValueMap();
    EXPECT_EQ(item.at("action"), Value("completeMission"));
    EXPECT_EQ(item.at("data"), Value(ValueMap{{"mission_mst_id", Value(30)}, {"route", Value("a")}}));
}
