// The host's walk through the collection, as the road's events show it: the screens a player
// reaches from the web page's "collection" call by tapping plates, buttons, map spots, chart
// icons, a story-list row and back buttons, the page each screen shows, the popups over them
// and the music each one plays.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "HostRoadTest.h"
#include "TempDir.h"
#include "gameserver/PackServer.h"
#include "host/Road.h"

namespace {

using host::RoadEvent;
using Kind = host::RoadEvent::Kind;

constexpr int kCalendar = 332;
constexpr int kCollectionTop = 336;
constexpr int kMap = 337;
constexpr int kRelation = 339;
constexpr int kStoryList = 340;
constexpr int kGlossary = 341;

class CollectionRoadTest : public bnetest::HostRoadTest {
protected:
    // The events of the kind from the first screen of the collection on.
    static std::vector<RoadEvent> inCollection(const Outcome& o, Kind kind) {
        auto start = std::find_if(o.events.begin(), o.events.end(), [](const RoadEvent& event) {
            return event.kind == Kind::Screen && event.id == kCollectionTop;
        });
        std::vector<RoadEvent> found;
        for (auto it = start; it != o.events.end(); ++it)
            if (it->kind == kind) found.push_back(*it);
        return found;
    }
    // The categories the collection top showed, in order.
    static std::vector<std::string> categories(const Outcome& o) {
        std::vector<std::string> found;
        for (const auto& page : inCollection(o, Kind::CollectionPage))
            if (page.id == kCollectionTop) found.push_back(page.field("category") + " " + page.name);
        return found;
    }
    static size_t requestsOf(const Outcome& o, const std::string& action) {
        size_t count = 0;
        for (const auto& event : o.eventsOf(Kind::Request)) count += event.name == action;
        return count;
    }
};

} // namespace

// The host's own walk: after the story's ticket, the collection's world view, its map, a spot
// on it and back; the character page's story list, a character's calendar in collection mode,
// back to the list.
TEST_F(CollectionRoadTest, TheHostsWalkReachesEachCollectionScreenWithItsMusic) {
    Outcome o = run({});
    ASSERT_EQ(o.status, 0) << o.failure;

    EXPECT_EQ(ids(inCollection(o, Kind::Screen)),
              (std::vector<int>{kCollectionTop, kMap, kCollectionTop, kStoryList, kCalendar, kStoryList}));
    // The top page, the world view, back there from the map, the top page, the characters.
    EXPECT_EQ(categories(o), (std::vector<std::string>{"0 COLLECTION TOP", "2 世界觀", "2 世界觀", "0 COLLECTION TOP",
                                                       "1 COLLECTION"}));
    // The frame's collection music, the spot's theme over it, the collection's again once back
    // on the top, kept by the story list, then the character's own in its calendar.
    EXPECT_EQ(ids(inCollection(o, Kind::Music)), (std::vector<int>{1011, 1019, 1011, 1001}));

    const auto popups = inCollection(o, Kind::CollectionPopup);
    ASSERT_EQ(popups.size(), 1u);
    EXPECT_EQ(popups[0].id, kMap);
    EXPECT_EQ(popups[0].name, "公會堂");
    EXPECT_EQ(popups[0].field("picture"), "collection/map/public_hall_detail.png");
    EXPECT_EQ(popups[0].field("text"), "紅黑兩軍共同使用的集會場所。\n重要的會議與儀式都在這裡舉行。");

    // The story list once the server named the selectable characters: those first, then the
    // others whose story has started, then the one still to come.
    std::vector<RoadEvent> lists;
    for (const auto& page : inCollection(o, Kind::CollectionPage))
        if (page.id == kStoryList) lists.push_back(page);
    ASSERT_EQ(lists.size(), 2u) << "built on each arrival";
    for (const auto& list : lists) {
        EXPECT_EQ(list.name, "故事列表");
        EXPECT_EQ(list.fields,
                  (RoadEvent::Fields{{"c01", "selectable"}, {"c02", "grey"}, {"c03", "grey, coming soon"}}));
    }
    EXPECT_EQ(requestsOf(o, "userCharaSelected"), 2u);

    // The row's character in collection mode, asked of the server as such.
    std::vector<RoadEvent> calendars;
    for (const auto& page : inCollection(o, Kind::CollectionPage))
        if (page.id == kCalendar) calendars.push_back(page);
    ASSERT_EQ(calendars.size(), 1u);
    EXPECT_EQ(calendars[0].fields, (RoadEvent::Fields{{"mode", "collection"}, {"character", "c01"}}));
    bool askedAsCollection = false;
    for (const auto& request : inCollection(o, Kind::Request))
        askedAsCollection |= request.field("userCalendar") == "{\"type\":\"collection\",\"chara_cd\":\"c01\"}";
    EXPECT_TRUE(askedAsCollection);

    EXPECT_TRUE(o.has("popup on LayerType 337: 公會堂"));
    EXPECT_TRUE(o.has("music: sound 1019"));
}

// The world view's other screens, opened straight on the world-view page by the call's
// category: each screen's music, a chart icon's popup and its group's theme, and the way back.
TEST_F(CollectionRoadTest, TheWorldViewsScreensPlayTheirMusicAndLeadBackToTheWorldView) {
    const char* const open = "call application://?func=collection&category=2\n"
                             "until screen 336\n"
                             "wait 1\n";
    const struct {
        const char* what;
        const char* walk;
        std::vector<int> screens;
        std::vector<int> music;
        std::vector<std::string> popups; // "title|picture"
    } cases[] = {
        {"a character of the relation chart",
         "tap collection_relations_btn.png\nuntil screen 339\nwait 1\ntap icon_06.png\nwait 1\n",
         {kCollectionTop, kRelation},
         {1011, 1005},
         {"|collection/relation/select_partner_6.png"}},
        {"the glossary and back",
         "tap collection_glossary_btn.png\nuntil screen 341\nwait 1\ntap back_button.png\n"
         "until screen 336\nwait 1\n",
         {kCollectionTop, kGlossary, kCollectionTop},
         {1011, 1019, 1011},
         {}},
        {"a map spot with its own theme",
         "tap collection_map_btn.png\nuntil screen 337\nwait 1\ntap magic_tower.png\n"
         "wait 1\n",
         {kCollectionTop, kMap},
         {1011, 1020},
         {"魔法塔|collection/map/magic_tower_detail.png"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        bnetest::TempDir data;
        Outcome o = runIn(data, scripted(std::string(open) + c.walk));
        ASSERT_EQ(o.status, 0) << o.failure;
        EXPECT_EQ(ids(inCollection(o, Kind::Screen)), c.screens);
        EXPECT_EQ(ids(inCollection(o, Kind::Music)), c.music);
        std::vector<std::string> popups;
        for (const auto& popup : inCollection(o, Kind::CollectionPopup))
            popups.push_back(popup.name + "|" + popup.field("picture"));
        EXPECT_EQ(popups, c.popups);
        const std::vector<std::string> shown = categories(o);
        ASSERT_FALSE(shown.empty());
        EXPECT_EQ(shown.back(), "2 世界觀") << "the world view, on arrival and after the way back";
    }
}

// A "userCharaSelected" lost on the way leaves the story list empty behind its retry dialog;
// the player's retry sends it again and the list is built.
TEST_F(CollectionRoadTest, ALostStoryListAnswerShowsItsRetryDialogAndTheRetryBuildsTheList) {
    bool faultSet = false;
    const host::Options options = scripted("call application://?func=collection&category=1\n"
                                           "until screen 336\n"
                                           "wait 1\n"
                                           "tap collection_story_list_btn.png\n"
                                           "until screen 340\n"
                                           "wait 2\n");
    Outcome o = runIn(_data, options, nullptr, nullptr, [&faultSet](host::Road& road, const RoadEvent& event) {
        if (faultSet || event.kind != Kind::Screen || event.id != kCollectionTop) return;
        gameserver::ActionAnswer lost;
        lost.httpStatus = 502;
        road.server()->api().script("userCharaSelected", lost, 1);
        faultSet = true;
    });
    ASSERT_TRUE(faultSet);
    ASSERT_EQ(o.status, 0) << o.failure;
    EXPECT_EQ(requestsOf(o, "userCharaSelected"), 2u) << "sent, then sent again from the dialog";

    // The dialog first, with a retry and nothing else; the list only after it.
    const auto& events = o.events;
    auto dialog = std::find_if(events.begin(), events.end(), [](const RoadEvent& e) { return e.kind == Kind::Dialog; });
    ASSERT_NE(dialog, events.end());
    EXPECT_EQ(dialog->name, "發生連線錯誤");
    EXPECT_EQ(dialog->field("buttons"), "重試");
    auto list = std::find_if(events.begin(), events.end(),
                             [](const RoadEvent& e) { return e.kind == Kind::CollectionPage && e.id == kStoryList; });
    ASSERT_NE(list, events.end());
    EXPECT_GT(list - events.begin(), dialog - events.begin());
    EXPECT_EQ(list->field("c01"), "selectable");
}
