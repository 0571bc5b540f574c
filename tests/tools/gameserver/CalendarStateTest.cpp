// The double's calendar state on its own: one state per player, what it answers for actions
// that are not its own, and the packs it cannot keep a calendar for.

#include <gtest/gtest.h>

#include <string>

#include "PackFixtures.h"
#include "gameserver/CalendarState.h"

using gameserver::CalendarState;

namespace {

std::string dataOf(CalendarState& state, const std::string& player, const std::string& action,
                   const std::string& data = "{}") {
    std::optional<gameserver::ActionAnswer> answer = state.answer(player, action, data);
    return answer && answer->data ? *answer->data : "(none)";
}

bool holds(const std::string& json, const std::string& part) { return json.find(part) != std::string::npos; }

TEST(CalendarStateTest, EachPlayerHasACalendarOfHisOwn) {
    std::shared_ptr<CalendarState> state = CalendarState::fromPack(bnetest::samplePack());
    ASSERT_NE(state, nullptr);
    ASSERT_FALSE(state->answer("one", "readMainStory", R"({"pay_type":"ticket","ticket_mst_id":1})")->status);
    dataOf(*state, "one", "nextTicket");

    EXPECT_TRUE(holds(dataOf(*state, "one", "userCalendar"), "\"ticket_id\":2"));
    EXPECT_TRUE(holds(dataOf(*state, "one", "userCalendar"), "\"ticket_free\":0"));
    EXPECT_TRUE(holds(dataOf(*state, "two", "userCalendar"), "\"ticket_id\":1"));
    EXPECT_TRUE(holds(dataOf(*state, "two", "userCalendar"), "\"ticket_free\":1"));
    EXPECT_TRUE(holds(dataOf(*state, "two", "nextChapter"),
                      R"({"chapter_mst_id":1,"next_chapter_list":[{"next_chapter_mst_id":2}]})"));
    EXPECT_EQ(dataOf(*state, "two", "nextTicket"), R"({"ticket_mst_id":1,"selected_selection_ids":[]})")
        << "nothing paid: the ticket stays";
}

TEST(CalendarStateTest, LeavesOtherActionsAndOddDataAlone) {
    std::shared_ptr<CalendarState> state = CalendarState::fromPack(bnetest::samplePack());
    ASSERT_NE(state, nullptr);
    EXPECT_FALSE(state->answer("one", "top", "{}"));
    for (const char* data : {"", "[]", "{\"ticket_mst_id\": \"x\"}", "{\"ticket_mst_id\": 1e99}"}) {
        std::optional<gameserver::ActionAnswer> answer = state->answer("one", "readSubStory", data);
        ASSERT_TRUE(answer) << data;
        EXPECT_EQ(answer->status, CalendarState::kRefusedStatus) << data;
    }
}

TEST(CalendarStateTest, NoCalendarWithoutTheAnswerOrTheFile) {
    contentpack::Pack pack = bnetest::samplePack();
    pack.answers["userCalendar"] = R"({"chara_cd": "c99"})";
    EXPECT_EQ(CalendarState::fromPack(pack), nullptr);
    pack.answers.erase("userCalendar");
    EXPECT_EQ(CalendarState::fromPack(pack), nullptr);
}

} // namespace
