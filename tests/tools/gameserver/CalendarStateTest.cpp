// The double's calendar state on its own: one state per player, what it answers for actions
// that are not its own, and the packs it cannot keep a calendar for.

#include <gtest/gtest.h>

#include <string>

#include "CalendarFixtures.h"
#include "PackFixtures.h"
#include "UtilClasses/JsonUtils.h"
#include "gameserver/CalendarState.h"

using gameserver::CalendarState;

namespace {

// Gives the answer's data as text. An action left unanswered and an answer without data both
// become "(none)", which matches no expected JSON, so a comparison fails with a readable message
// instead of reading an empty optional. The status is not looked at.
std::string dataOf(CalendarState& state, const std::string& player, const std::string& action,
                   const std::string& data = "{}") {
    std::optional<gameserver::ActionAnswer> answer = state.answer(player, action, data);
    return answer && answer->data ? *answer->data : "(none)";
}

// Plain text search, so the parts looked for must be spelled as the state writes them, with no
// space after the colon.
bool holds(const std::string& json, const std::string& part) { return json.find(part) != std::string::npos; }

// The first argument of answer() picks the player. Player "one" pays for ticket 1 and ends it,
// while "two" must still stand at ticket 1 with the free ticket unspent.
TEST(CalendarStateTest, EachPlayerHasACalendarOfHisOwn) {
    std::shared_ptr<CalendarState> state = CalendarState::fromPack(bnetest::samplePack());
    ASSERT_NE(state, nullptr);
    // A refusal carries a status; none here means the ticket was paid for.
    ASSERT_FALSE(state->answer("one", "readMainStory", R"({"pay_type":"ticket","ticket_mst_id":1})")->status);
    EXPECT_EQ(dataOf(*state, "one", "completeTicket", R"({"ticket_mst_id":1})"),
              R"({"next_ticket_mst_id":2,"present_list":[]})");

    EXPECT_TRUE(holds(dataOf(*state, "one", "userCalendar"), "\"ticket_id\":2"));
    EXPECT_TRUE(holds(dataOf(*state, "one", "userCalendar"), "\"ticket_free\":0"));
    EXPECT_TRUE(holds(dataOf(*state, "two", "userCalendar"), "\"ticket_id\":1"));
    EXPECT_TRUE(holds(dataOf(*state, "two", "userCalendar"), "\"ticket_free\":1"));
    // Still in chapter 1, with chapter 2 named as the one that follows.
    EXPECT_TRUE(holds(dataOf(*state, "two", "nextChapter"),
                      R"({"chapter_mst_id":1,"next_chapter_list":[{"next_chapter_mst_id":2}]})"));
    EXPECT_EQ(dataOf(*state, "two", "nextTicket"), R"({"ticket_mst_id":1,"selected_selection_ids":[]})")
        << "nothing paid: the ticket stays";
}

// Only the end of the ticket paid for moves the calendar on: the end of a ticket the pages
// started, a ticket-complete page shown again, or the next-ticket question leave it.
TEST(CalendarStateTest, OnlyThePaidTicketsEndMovesTheCalendarOn) {
    std::shared_ptr<CalendarState> state = CalendarState::fromPack(bnetest::samplePack());
    ASSERT_NE(state, nullptr);
    // The answer as long as ticket 1 is open: the next ticket is still 1.
    const std::string stays = R"({"next_ticket_mst_id":1,"present_list":[]})";
    EXPECT_EQ(dataOf(*state, "one", "completeTicket", R"({"ticket_mst_id":1})"), stays) << "not paid";
    ASSERT_FALSE(state->answer("one", "readMainStory", R"({"pay_type":"ticket","ticket_mst_id":1})")->status);
    // Asked after the payment but before the end, so the question itself must not move the
    // calendar.
    EXPECT_EQ(dataOf(*state, "one", "nextTicket"), R"({"ticket_mst_id":1,"selected_selection_ids":[]})");
    // Ticket 1 is the one paid for, so the end of ticket 2 counts for nothing.
    EXPECT_EQ(dataOf(*state, "one", "completeTicket", R"({"ticket_mst_id":2})"), stays) << "another ticket";
    EXPECT_EQ(dataOf(*state, "one", "completeTicket", R"({"ticket_mst_id":1})"),
              R"({"next_ticket_mst_id":2,"present_list":[]})");
    // The repeat must answer 2 again and not go on to 3, since ticket 2 has not been paid for.
    EXPECT_EQ(dataOf(*state, "one", "completeTicket", R"({"ticket_mst_id":1})"),
              R"({"next_ticket_mst_id":2,"present_list":[]})")
        << "shown again";
    EXPECT_TRUE(holds(dataOf(*state, "one", "userCalendar"), "\"ticket_id\":2"));
    // The payment for ticket 1 was used up by its end; ticket 2 needs one of its own before it can
    // end.
    ASSERT_FALSE(state->answer("one", "readMainStory", R"({"pay_type":"ticket","ticket_mst_id":2})")->status);
    EXPECT_EQ(dataOf(*state, "one", "completeTicket", R"({"ticket_mst_id":2})"),
              R"({"next_ticket_mst_id":3,"present_list":[]})")
        << "the next chapter's first";
}

// Tells two outcomes apart. An action that is not the calendar's gives an empty optional, which
// leaves it to the caller, while a calendar action with unusable data is answered with a refusal.
TEST(CalendarStateTest, LeavesOtherActionsAndOddDataAlone) {
    std::shared_ptr<CalendarState> state = CalendarState::fromPack(bnetest::samplePack());
    ASSERT_NE(state, nullptr);
    EXPECT_FALSE(state->answer("one", "top", "{}"));
    // In turn: no JSON at all, an array where an object belongs, text where a number belongs, and
    // a number far too large for an int.
    for (const char* data : {"", "[]", "{\"ticket_mst_id\": \"x\"}", "{\"ticket_mst_id\": 1e99}"}) {
        std::optional<gameserver::ActionAnswer> answer = state->answer("one", "readSubStory", data);
        // Stops here if there is no answer, because the next line reads through the optional.
        ASSERT_TRUE(answer) << data;
        EXPECT_EQ(answer->status, CalendarState::kRefusedStatus) << data;
    }
}

TEST(CalendarStateTest, NoCalendarWithoutTheAnswerOrTheFile) {
    // A copy to change, so the sample pack stays whole for the other tests.
    contentpack::Pack pack = bnetest::samplePack();
    // The answer is there but names a character whose day file the pack lacks.
    pack.answers["userCalendar"] = R"({"chara_cd": "c99"})";
    EXPECT_EQ(CalendarState::fromPack(pack), nullptr);
    // Now the answer itself is gone, while c01's day file is still in the archive.
    pack.answers.erase("userCalendar");
    EXPECT_EQ(CalendarState::fromPack(pack), nullptr);
}

} // namespace

namespace {

// Finds a file inside one of the pack's archives. A missing archive and a missing file both give
// null. The pointer leads into the pack, so it holds no longer than the pack does.
const contentpack::ZipEntry* entryOf(const contentpack::Pack& pack, const std::string& archive,
                                     const std::string& name) {
    const contentpack::Archive* found = pack.find(archive);
    if (!found) return nullptr;
    for (const contentpack::ZipEntry& entry : found->entries)
        if (entry.name == name) return &entry;
    return nullptr;
}

// The sample calendar holds what the calendar screen loads: its sheets with every frame the
// screen draws, their pictures and the route days where the route choice looks for them.
TEST(CalendarStateTest, TheSampleCalendarHoldsWhatTheScreenLoads) {
    const contentpack::Pack& pack = bnetest::samplePack();
    for (const bnetest::SheetFrames* sheet : {&bnetest::kCalendarCellSheet, &bnetest::kRouteApealSheet}) {
        // Sheet paths start at the package directory, archive names inside "calendar/", so that
        // prefix is cut off: "calendar/x.plist" is looked up as "x.plist".
        const std::string inArchive = sheet->plist.substr(std::string("calendar/").size());
        const contentpack::ZipEntry* plist = entryOf(pack, "calendar.zip", inArchive);
        ASSERT_NE(plist, nullptr) << sheet->plist;
        // The search text includes the tags on both sides, so a frame name that is just part of a
        // longer one does not count.
        for (const bnetest::UiPicture& frame : sheet->frames)
            EXPECT_TRUE(holds(plist->data, std::string("<key>") + frame.path + "</key>"))
                << sheet->plist << " " << frame.path;
        // Cuts the five letters of "plist" and keeps the dot, so "x.plist" becomes "x.png".
        const std::string picture = inArchive.substr(0, inArchive.size() - 5) + "png";
        EXPECT_NE(entryOf(pack, "calendar.zip", picture), nullptr) << picture;
    }
    for (const char* file : {"charaView/charaView.plist", "charaView/charaView.png", "calendar/charaView/thumb_c01.png",
                             "calendar/apealView/c01_a_apeal.png", "calendar/apealView/c01_b_apeal.png",
                             "plist/mail_archieved_voice.plist", "plist/mail_not_archieved_voice.plist"})
        EXPECT_NE(entryOf(pack, "calendar.zip", file), nullptr) << file;

    const contentpack::ZipEntry* days = entryOf(pack, "calendar.zip", "json/calendar_c01.json");
    ASSERT_NE(days, nullptr);
    engine::ValueVector rows = JsonUtils::getVectorFromJsonString(days->data);
    // Stops on a wrong size, because the fixed indexes below would run past a shorter list.
    ASSERT_EQ(rows.size(), 28u);
    // Rows count from zero, so these are chapters 27 and 28, one day for each route. The 26 rows
    // before them belong to no route and must say so with an empty type.
    EXPECT_EQ(rows[26].asValueMap().at("route_type").asString(), "a");
    EXPECT_EQ(rows[27].asValueMap().at("route_type").asString(), "b");
    for (size_t i = 0; i < 26; ++i) EXPECT_EQ(rows[i].asValueMap().at("route_type").asString(), "") << i;
}

} // namespace
