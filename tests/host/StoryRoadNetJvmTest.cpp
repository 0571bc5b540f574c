// The host's road past the downloads: a returning player on my page starts the sample pack's
// chapter 1 ticket by a web-page call and plays it to the end of the ticket, as the road's
// events show it: the scenes with their lines as laid out, the question and the answer sent,
// the saved position, the route opened at the end.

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

constexpr int kMyPage = 349;
constexpr int kStory = 150;
constexpr int kTicketComplete = 350;

class StoryRoadTest : public bnetest::HostRoadTest {
protected:
    static const RoadEvent* scene(const Outcome& o, int id) {
        for (const auto& event : o.events)
            if (event.kind == Kind::Scene && event.id == id) return &event;
        return nullptr;
    }
    // The data of each "answerScene" the double received.
    static std::vector<std::string> answersSent(const Outcome& o) {
        std::vector<std::string> sent;
        for (const auto& event : o.eventsOf(Kind::Request))
            if (!event.field("answerScene").empty()) sent.push_back(event.field("answerScene"));
        return sent;
    }
};

} // namespace

TEST_F(StoryRoadTest, AReturningPlayerStartsTheTicketOnMyPageAndPlaysItToItsEnd) {
    const struct {
        const char* what;
        const char* script;
        int answer; // to the first question; the second takes the first answer
        std::vector<int> scenes;
    } cases[] = {
        {"the first answer the host's own",
         "call application://?func=story&chapter_id=1&ticket_id=1\n",
         1,
         {1, 2, 3, 4, 6, 7, 8, 9, 10, 11}},
        {"the second answer scripted",
         "call application://?func=story&chapter_id=1&ticket_id=1\nchoose 2\n",
         2,
         {1, 2, 3, 5, 6, 7, 8, 9, 10, 11}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        bnetest::TempDir data;
        Outcome o = runIn(data, scripted(c.script));
        ASSERT_EQ(o.status, 0) << o.failure;

        const auto screens = o.eventsOf(Kind::Screen);
        // The caution notice, the title, the splash gate, then my page; the host's own walk goes
        // on from there.
        const std::vector<int> entered = ids(screens);
        EXPECT_EQ(std::vector<int>(entered.begin(), entered.begin() + std::min<long>(6, long(entered.size()))),
                  (std::vector<int>{5, 1, 260, kMyPage, kStory, kTicketComplete}));
        ASSERT_GE(screens.size(), 4u);
        EXPECT_NE(screens[3].name.find("/web/#mypage"), std::string::npos) << screens[3].name;

        EXPECT_EQ(ids(o.eventsOf(Kind::TitleCall)), std::vector<int>{1});
        EXPECT_EQ(ids(o.eventsOf(Kind::Scene)), c.scenes);
        ASSERT_NE(scene(o, 1), nullptr);
        EXPECT_EQ(scene(o, 1)->field("music"), "3");
        EXPECT_EQ(scene(o, 1)->field("lines"), "春天的早晨。櫻花落在校門前的坡道 | 上。") << "two lines";
        ASSERT_NE(scene(o, 2), nullptr);
        EXPECT_EQ(scene(o, 2)->field("speaker"), "蓮");
        EXPECT_EQ(scene(o, 2)->field("lines"), "早安，小葵。今天也一起走吧。") << "the player's nickname typed in";
        EXPECT_EQ(scene(o, 2)->field("voice"), "c01_st_0001");
        EXPECT_EQ(scene(o, 2)->field("characters"), "c01 at 1 effect 3");
        ASSERT_NE(scene(o, 3), nullptr);
        EXPECT_EQ(scene(o, 3)->field("lines"), "放學後，要不要[一起]去圖書館？") << "the red span marked";

        const auto questions = o.eventsOf(Kind::Choices);
        ASSERT_EQ(questions.size(), 2u);
        EXPECT_EQ(questions[0].id, 3);
        EXPECT_EQ(questions[0].fields, (RoadEvent::Fields{{"1", "好啊，一起去吧。"}, {"2", "今天有點事……"}}));
        EXPECT_EQ(questions[1].id, 10);
        EXPECT_EQ(ids(o.eventsOf(Kind::Chosen)), (std::vector<int>{c.answer, 1}));
        const auto sent = answersSent(o);
        ASSERT_EQ(sent.size(), 2u);
        EXPECT_NE(sent[0].find("\"selection\":" + std::to_string(c.answer)), std::string::npos) << sent[0];
        EXPECT_NE(sent[0].find("\"scene_mst_id\":3"), std::string::npos) << sent[0];
        EXPECT_NE(sent[1].find("\"selection\":1"), std::string::npos) << sent[1];

        const auto saved = o.eventsOf(Kind::SavedPosition);
        std::vector<int> expectedSaves = c.scenes;
        expectedSaves.push_back(-1); // cleared at the end of the ticket
        EXPECT_EQ(ids(saved), expectedSaves);
        const auto routes = o.eventsOf(Kind::Route);
        ASSERT_EQ(routes.size(), 1u);
        EXPECT_EQ(routes[0].id, kTicketComplete);
        EXPECT_NE(routes[0].name.find("#story/completeticket/1"), std::string::npos) << routes[0].name;
        EXPECT_TRUE(o.has("bne-host: done"));
    }
}

// Quit as a kill one scene after the music started (its id is written with the next saved
// position); the next run on the same data resumes at the saved scene with that music and
// without the title call.
TEST_F(StoryRoadTest, ARunQuitMidStoryIsResumedAtTheSavedSceneWithItsMusic) {
    Outcome quit = run(scripted("call application://?func=story&chapter_id=1&ticket_id=1\nuntil scene 2\nquit\n"));
    ASSERT_EQ(quit.status, 0) << quit.failure;
    EXPECT_TRUE(quit.has("as a kill"));
    EXPECT_EQ(ids(quit.eventsOf(Kind::Scene)), (std::vector<int>{1, 2}));
    EXPECT_TRUE(quit.eventsOf(Kind::Route).empty());

    Outcome again = run(scripted("call application://?func=story&chapter_id=1&ticket_id=1\n"));
    ASSERT_EQ(again.status, 0) << again.failure;
    const auto resumed = again.eventsOf(Kind::Resume);
    ASSERT_EQ(resumed.size(), 1u);
    EXPECT_EQ(resumed[0].id, 2);
    EXPECT_EQ(resumed[0].field("music"), "3");
    EXPECT_TRUE(again.eventsOf(Kind::TitleCall).empty());
    EXPECT_EQ(ids(again.eventsOf(Kind::Scene)), (std::vector<int>{2, 3, 4, 6, 7, 8, 9, 10, 11}));
    EXPECT_EQ(ids(again.eventsOf(Kind::Route)), std::vector<int>{kTicketComplete});
}

// An "answerScene" lost on the way (the server answers 502) shows the question's connection
// dialog; the player's retry sends it again and the road goes on to the end of the ticket.
TEST_F(StoryRoadTest, AFailedAnswerShowsItsDialogAndTheRetryCompletesTheRoad) {
    bool faultSet = false;
    Outcome o = runIn(_data, scripted("call application://?func=story&chapter_id=1&ticket_id=1\n"), nullptr, nullptr,
                      [&faultSet](host::Road& road, const RoadEvent& event) {
                          if (faultSet || event.kind != Kind::Choices) return;
                          gameserver::ActionAnswer lost;
                          lost.httpStatus = 502;
                          road.server()->api().script("answerScene", lost, 1);
                          faultSet = true;
                      });
    ASSERT_TRUE(faultSet);
    ASSERT_EQ(o.status, 0) << o.failure;
    const auto dialogs = o.eventsOf(Kind::Dialog);
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].name, "發生連線錯誤");
    EXPECT_EQ(dialogs[0].field("buttons"), "取消, 重試");
    EXPECT_EQ(answersSent(o).size(), 3u) << "sent, then sent again from the dialog; then the second question's";
    EXPECT_EQ(ids(o.eventsOf(Kind::Scene)), (std::vector<int>{1, 2, 3, 4, 6, 7, 8, 9, 10, 11}));
    EXPECT_EQ(ids(o.eventsOf(Kind::Route)), std::vector<int>{kTicketComplete});
}

// A script step that cannot be carried out ends the road with its line.
TEST_F(StoryRoadTest, AStepThatCannotBeCarriedOutEndsTheRoadWithItsLine) {
    const struct {
        const char* step;
        const char* failure;
    } cases[] = {
        {"tap no/such/node", "line 2: no node at no/such/node"},
        {"type 小葵", "line 2: nothing on screen takes typed text"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.step);
        bnetest::TempDir data;
        Outcome o = runIn(data, scripted(std::string("wait 0.5\n") + c.step + "\n"));
        EXPECT_EQ(o.status, 1);
        EXPECT_EQ(o.failure, c.failure);
        EXPECT_EQ(ids(o.eventsOf(Kind::Step)), std::vector<int>{1}) << "the wait was carried out";
    }
}
