// The host's road through the calendar: my page opens it by the page's call, the current day's
// popup reads the next section with a ticket, the story plays to its end, the ticket-complete
// page tells the double, and the calendar comes back showing the section read; as the road's
// events show it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "HostRoadTest.h"
#include "PackFixtures.h"
#include "TempDir.h"
#include "gameserver/PackServer.h"
#include "host/Road.h"

namespace {

using host::RoadEvent;
using Kind = host::RoadEvent::Kind;

constexpr int kCalendar = 332;
constexpr int kStory = 150;
constexpr int kTicketComplete = 350;
constexpr int kWebPage = 0;

// The current day's popup read from the calendar, the story to its end.
const char* const kReadTheCurrentDay = "call application://?func=calendar\n"
                                       "until screen 332\n"
                                       "wait 3\n"
                                       "tap day%d\n"
                                       "wait 1\n"
                                       "tap 閱讀故事\n"
                                       "until screen 350\n";
const char* const kBackToTheCalendar = "call application://?func=calendar\n"
                                       "until screen 332\n"
                                       "wait 3\n";

class CalendarRoadTest : public bnetest::HostRoadTest {
protected:
    static std::string readDay(int index) {
        char text[512];
        std::snprintf(text, sizeof text, kReadTheCurrentDay, index);
        return text;
    }

    // The main story's tickets of the chapter, as the pack holds them, in order.
    static std::vector<int> ticketsOf(int chapter) {
        std::vector<int> tickets;
        for (const contentpack::Archive& archive : bnetest::samplePack().archives) {
            if (archive.chapterId != chapter || archive.name.rfind("story_", 0) != 0) continue;
            for (const contentpack::ZipEntry& entry : archive.entries)
                if (entry.name.rfind("json/", 0) == 0 && entry.name.size() > 10 &&
                    entry.name.compare(entry.name.size() - 5, 5, ".json") == 0)
                    tickets.push_back(std::atoi(entry.name.c_str() + 5));
        }
        std::sort(tickets.begin(), tickets.end());
        return tickets;
    }

    // Story tickets held, free and bought, as a calendar event reports them.
    static int ticketsHeld(const RoadEvent& calendar) {
        int free = -1;
        int held = -1;
        std::sscanf(calendar.field("holdings").c_str(), "free tickets %d, tickets %d", &free, &held);
        return free + held;
    }
    static bool holds(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }
    // The data each request of the action carried, in order.
    static std::vector<std::string> sent(const Outcome& o, const std::string& action) {
        std::vector<std::string> bodies;
        for (const auto& event : o.eventsOf(Kind::Request))
            for (const auto& [name, data] : event.fields)
                if (name == action) bodies.push_back(data);
        return bodies;
    }
    // The events from the first screen of the type on.
    static std::vector<RoadEvent> fromScreen(const Outcome& o, int type) {
        auto at = std::find_if(o.events.begin(), o.events.end(),
                               [type](const RoadEvent& e) { return e.kind == Kind::Screen && e.id == type; });
        return {at, o.events.end()};
    }
    static std::vector<RoadEvent> only(const std::vector<RoadEvent>& events, Kind kind) {
        std::vector<RoadEvent> found;
        for (const auto& event : events)
            if (event.kind == kind) found.push_back(event);
        return found;
    }
};

// The newcomer's walk (no script): after the chapter 1 ticket my page opens the calendar, reads
// the current day's next section with the free ticket and comes back to the calendar.
TEST_F(CalendarRoadTest, TheHostsOwnWalkReadsTheCurrentDayAndComesBackToTheCalendar) {
    Outcome o = run({});
    ASSERT_EQ(o.status, 0) << o.failure;
    // The walk goes on from the calendar to the collection top (336): only what came before.
    o.events.erase(std::find_if(o.events.begin(), o.events.end(),
                                [](const RoadEvent& e) { return e.kind == Kind::Screen && e.id == 336; }),
                   o.events.end());
    const std::vector<RoadEvent> calendarPart = fromScreen(o, kCalendar);
    std::vector<int> screens = ids(only(calendarPart, Kind::Screen));
    // The walk goes on from the calendar to the animation screens.
    screens.resize(std::min<size_t>(screens.size(), 4));
    EXPECT_EQ(screens, (std::vector<int>{kCalendar, kStory, kTicketComplete, kCalendar}));

    const auto calendars = o.eventsOf(Kind::Calendar);
    ASSERT_EQ(calendars.size(), 2u);
    EXPECT_EQ(calendars[0].name, "c01");
    EXPECT_EQ(calendars[0].id, 28);
    EXPECT_EQ(calendars[0].field("0"), "episode 1, chapter 1, unlocked, unread, sections 1");
    EXPECT_TRUE(holds(calendars[0].field("1"), "locked, unread, sections 0")) << calendars[0].field("1");
    EXPECT_EQ(calendars[0].field("holdings"), "free tickets 1, tickets 5, magic stones 100, keys 3");
    EXPECT_EQ(ids(o.eventsOf(Kind::DaySelected)), (std::vector<int>{0, 0}));

    const auto popups = o.eventsOf(Kind::Popup);
    ASSERT_EQ(popups.size(), 1u);
    EXPECT_EQ(popups[0].name, "NormalStoryPopup");
    EXPECT_EQ(popups[0].id, 1000);
    EXPECT_EQ(popups[0].field("buttons"), "閱讀故事 免費票券:1, 關閉") << "the free ticket offered";
    EXPECT_EQ(ids(o.eventsOf(Kind::PopupResult)), std::vector<int>{2});

    EXPECT_EQ(sent(o, "readMainStory"), std::vector<std::string>{R"({"ticket_mst_id":1,"pay_type":"ticket"})"});
    const auto arguments = only(calendarPart, Kind::StoryArguments);
    ASSERT_EQ(arguments.size(), 1u);
    EXPECT_EQ(arguments[0].fields, (RoadEvent::Fields{{"chapter_id", "1"},
                                                      {"disp_present", "0"},
                                                      {"story_type", "1"},
                                                      {"ticket_id", "1"},
                                                      {"will_load_history", "true"}}));
    const auto routes = only(calendarPart, Kind::Route);
    ASSERT_EQ(routes.size(), 1u);
    EXPECT_EQ(routes[0].id, kTicketComplete);
    EXPECT_TRUE(holds(routes[0].name, "#story/completeticket/1")) << routes[0].name;
    // Both ends of the ticket tell the double; only the paid one moved the calendar on.
    EXPECT_EQ(sent(o, "completeTicket"),
              (std::vector<std::string>{R"({"ticket_mst_id":1})", R"({"ticket_mst_id":1})"}));

    EXPECT_EQ(calendars[1].field("0"), "episode 1, chapter 1, unlocked, unread, sections 2");
    EXPECT_EQ(ticketsHeld(calendars[1]), ticketsHeld(calendars[0]) - 1);
    EXPECT_EQ(calendars[1].field("holdings"), "free tickets 0, tickets 5, magic stones 100, keys 3");
    const auto voices = o.eventsOf(Kind::CalendarVoice);
    ASSERT_FALSE(voices.empty()) << "the guide of the first opening kept the voice back";
    EXPECT_EQ(voices.back().name, "c01_st_0001");
}

// Every section of the first day read: the day is read, the next one current, a ticket fewer
// for each section; each read asks for the current ticket and starts it with its arguments.
TEST_F(CalendarRoadTest, ReadingTheDaysLastSectionReadsTheDayAndMakesTheNextCurrent) {
    const std::vector<int> tickets = ticketsOf(1);
    ASSERT_FALSE(tickets.empty());
    std::string script;
    for (size_t i = 0; i < tickets.size(); ++i) script += readDay(0);
    script += kBackToTheCalendar;
    Outcome o = run(scripted(script));
    ASSERT_EQ(o.status, 0) << o.failure;

    const auto calendars = o.eventsOf(Kind::Calendar);
    ASSERT_EQ(calendars.size(), tickets.size() + 1);
    std::vector<std::string> reads;
    std::vector<std::string> ends;
    for (size_t i = 0; i < tickets.size(); ++i) {
        SCOPED_TRACE("ticket " + std::to_string(tickets[i]));
        EXPECT_EQ(calendars[i].field("0"), "episode 1, chapter 1, unlocked, unread, sections " + std::to_string(i + 1));
        EXPECT_EQ(ticketsHeld(calendars[i + 1]), ticketsHeld(calendars[i]) - 1);
        reads.push_back(R"({"ticket_mst_id":)" + std::to_string(tickets[i]) + R"(,"pay_type":"ticket"})");
        ends.push_back(R"({"ticket_mst_id":)" + std::to_string(tickets[i]) + "}");
    }
    EXPECT_EQ(sent(o, "readMainStory"), reads);
    EXPECT_EQ(sent(o, "completeTicket"), ends);
    std::vector<int> started;
    for (const auto& event : o.eventsOf(Kind::StoryArguments)) {
        EXPECT_EQ(event.field("story_type"), "1");
        EXPECT_EQ(event.field("chapter_id"), "1");
        started.push_back(event.id);
    }
    EXPECT_EQ(started, tickets);

    const RoadEvent& last = calendars.back();
    EXPECT_EQ(last.field("0"), "episode 1, chapter 1, unlocked, read, sections 5");
    EXPECT_TRUE(holds(last.field("1"), "episode 2, chapter 2, unlocked, unread, sections 1")) << last.field("1");
    EXPECT_TRUE(holds(last.field("2"), "locked")) << last.field("2");
    EXPECT_EQ(o.eventsOf(Kind::DaySelected).back().id, 1) << "the next day is current";
}

// A side story bought with a key on the day after the first, then read: the unlock, the read,
// the story told it was unlocked here, and its end on the special-ticket page of the calendar.
TEST_F(CalendarRoadTest, ASideStoryUnlockedWithAKeyIsReadAndEndsOnItsSpecialTicketPage) {
    const std::vector<int> tickets = ticketsOf(1);
    std::string script;
    for (size_t i = 0; i < tickets.size(); ++i) script += readDay(0);
    script += std::string(kBackToTheCalendar) + "tap day1/pov\nwait 1\ntap 閱讀男方視角故事\nuntil screen 0\n";
    Outcome o = run(scripted(script));
    ASSERT_EQ(o.status, 0) << o.failure;

    const RoadEvent before = o.eventsOf(Kind::Calendar).back();
    EXPECT_TRUE(holds(before.field("1"), "icons: dress-up mission, side story 10021 open")) << before.field("1");
    EXPECT_TRUE(holds(before.field("holdings"), "keys 3"));
    const RoadEvent popup = o.eventsOf(Kind::Popup).back();
    EXPECT_EQ(popup.name, "PovStoryPopup");
    EXPECT_EQ(popup.field("buttons"), "閱讀男方視角故事, 關閉");
    EXPECT_EQ(o.eventsOf(Kind::PopupResult).back().id, 4) << "unlock, then read";
    EXPECT_EQ(sent(o, "unlockSubStory"), std::vector<std::string>{R"({"ticket_mst_id":10021,"pay_type":"key"})"});
    EXPECT_EQ(sent(o, "readSubStory"), std::vector<std::string>{R"({"ticket_mst_id":10021})"});

    const RoadEvent story = o.eventsOf(Kind::StoryArguments).back();
    EXPECT_EQ(story.fields, (RoadEvent::Fields{{"callback_url", "#completeSpecialTicket/10021/3"},
                                               {"chapter_id", "1002"},
                                               {"disp_present", "1"},
                                               {"story_type", "2"},
                                               {"ticket_id", "10021"},
                                               {"will_load_history", "true"}}));
    const RoadEvent end = o.eventsOf(Kind::Route).back();
    EXPECT_EQ(end.id, kWebPage);
    EXPECT_TRUE(holds(end.name, "#completeSpecialTicket/10021/3/1")) << end.name;
    EXPECT_EQ(sent(o, "completeTicket").size(), tickets.size()) << "a side story's end is no main ticket's";
}

// With the common story read and route "a" open, the calendar offers the routes: appeal,
// picture of route "a", choose it, its first day's popup, read; the server is told the route,
// then the route's first ticket is paid and started.
TEST_F(CalendarRoadTest, ARouteIsChosenThroughItsAppealAndItsFirstTicketIsRead) {
    bnetest::TempDir content;
    std::filesystem::copy(contentpack::kContentDir, content.path(), std::filesystem::copy_options::recursive);
    bnetest::writeFile(content / "server/userCalendar.json",
                       R"({"chara_cd": "c01", "chapter_id": 26, "ticket_id": -1, "ticket_no": 1, "ticket_free": 0,
                           "ticket": 5, "point": 100, "key": 0, "mission_id": 55, "love_p1": 20, "love_p2": 15,
                           "love_p3": 0, "need_love_p1": 10, "need_love_p2": 30, "route": "",
                           "web_page_url": "#mission/55", "selection_id": 0, "selected_selection_ids": [],
                           "clear_mission_list": [], "clear_chara_list": [], "buy_chapter_id_list": []})");
    host::Options options = scripted("call application://?func=calendar\nuntil screen 332\nwait 3\n"
                                     "tap route_a\nwait 1\ntap 選擇這個路線\nwait 1\ntap 閱讀故事\n"
                                     "until screen 150\nquit\n");
    options.contentDir = content.path();
    Outcome o = run(options);
    ASSERT_EQ(o.status, 0) << o.failure;

    const RoadEvent calendar = o.eventsOf(Kind::Calendar).front();
    EXPECT_EQ(calendar.field("25"),
              "episode 26, chapter 26, unlocked, read, sections 5, icons: affection mission active");
    EXPECT_EQ(calendar.field("26"), "episode 27, chapter 27, route a, unlocked, unread, sections 1");
    EXPECT_TRUE(holds(calendar.field("27"), "route b, locked")) << calendar.field("27");

    std::vector<std::string> popups;
    for (const auto& event : o.eventsOf(Kind::Popup)) popups.push_back(event.name + " " + event.field("buttons"));
    EXPECT_EQ(popups, (std::vector<std::string>{"RouteSelectApealPopup route_a, route_b",
                                                "RouteSelectApealImagePopup 返回, 選擇\n這個路線",
                                                "SelectRoutePopup 閱讀故事, 關閉"}));
    EXPECT_EQ(ids(o.eventsOf(Kind::PopupResult)), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(o.eventsOf(Kind::DaySelected).back().id, 26) << "route a's first day";

    std::vector<std::string> chain;
    for (const auto& event : o.eventsOf(Kind::Request))
        if (event.name == "completeMission" || event.name == "readMainStory") chain.push_back(event.fields[0].second);
    EXPECT_EQ(chain, (std::vector<std::string>{R"({"select_route":0,"mission_mst_id":55})",
                                               R"({"ticket_mst_id":2700,"pay_type":"ticket"})"}));
    const RoadEvent story = o.eventsOf(Kind::StoryArguments).back();
    EXPECT_EQ(story.id, 2700);
    EXPECT_EQ(story.field("chapter_id"), "27");
    EXPECT_EQ(story.field("story_type"), "1");
    EXPECT_EQ(story.field("isPayPoint"), "false");
}

// The calendar's "userCalendar" lost on the way (the server answers 502): the retry-only dialog,
// the player's retry, and the road goes on through the read to the calendar again.
TEST_F(CalendarRoadTest, ARefusedCalendarShowsItsRetryDialogAndTheRetryCompletesTheRoad) {
    bool faultSet = false;
    Outcome o =
        runIn(_data, scripted(readDay(0) + kBackToTheCalendar), nullptr, nullptr,
              [&faultSet](host::Road& road, const RoadEvent& event) {
                  if (faultSet || event.kind != Kind::Step || event.name.find("func=calendar") == std::string::npos)
                      return;
                  gameserver::ActionAnswer lost;
                  lost.httpStatus = 502;
                  road.server()->api().script("userCalendar", lost, 1);
                  faultSet = true;
              });
    ASSERT_TRUE(faultSet);
    ASSERT_EQ(o.status, 0) << o.failure;
    const auto dialogs = o.eventsOf(Kind::Dialog);
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].name, "發生連線錯誤");
    EXPECT_EQ(dialogs[0].field("buttons"), "重試") << "retry only";
    EXPECT_EQ(sent(o, "userCalendar").size(), 3u) << "lost, sent again from the dialog, then on the way back";
    EXPECT_EQ(o.eventsOf(Kind::Calendar).size(), 2u) << "built once the retry was answered, and once more";
    EXPECT_EQ(sent(o, "readMainStory"), std::vector<std::string>{R"({"ticket_mst_id":1,"pay_type":"ticket"})"});
    EXPECT_EQ(ids(o.eventsOf(Kind::Route)), std::vector<int>{kTicketComplete});
}

} // namespace
