// The sample pack's chapter 1 ticket, which stages each feature of the story player once, played
// on the host's road with both questions answered by the script: what the stage played, as the
// road's staging events saw it from the nodes (the pan, the still, the cut-in in and out, the
// particles, the white mask, the rocking, the characters' effects and shakes, the scene's own
// timer and the text window's jitter), the answers sent, the lines as laid out, the end route.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "HostRoadTest.h"
#include "TempDir.h"
#include "host/Road.h"

namespace {

using host::RoadEvent;
using Kind = host::RoadEvent::Kind;

constexpr int kStory = 150;
constexpr int kTicketComplete = 350;

class StagingTicketTest : public bnetest::HostRoadTest {
protected:
    Outcome play(const std::string& script) { return run(scripted(script)); }
    // The staging events of a feature in a scene.
    static std::vector<RoadEvent> staged(const Outcome& o, int scene, const std::string& feature) {
        std::vector<RoadEvent> found;
        for (const auto& event : o.eventsOf(Kind::Staging))
            if (event.id == scene && event.name == feature) found.push_back(event);
        return found;
    }
};

} // namespace

TEST_F(StagingTicketTest, EachStagingFeatureIsPlayedInItsSceneAndBothQuestionsAreAnswered) {
    const Outcome o = play("call application://?func=story&chapter_id=1&ticket_id=1\nchoose 2\nchoose 2\n");
    ASSERT_EQ(o.status, 0) << o.failure;
    EXPECT_EQ(ids(o.eventsOf(Kind::TitleCall)), std::vector<int>{1});
    EXPECT_EQ(ids(o.eventsOf(Kind::Scene)), (std::vector<int>{1, 2, 3, 5, 6, 7, 8, 9, 10, 12}));

    // What the stage did, field by field; "" where only the field's presence is fixed (sampled
    // frame by frame, a shake's widest point depends on the frame the watch saw).
    const struct {
        int scene;
        const char* feature;
        RoadEvent::Fields fields;
    } features[] = {
        {1, "pan", {{"picture", "bg_0003.png"}, {"moved", "(550, 667) -> (200, 667)"}}},
        {1, "particles", {{"emitters", "1"}}},
        {3, "particles", {{"emitters", "0"}}},
        {2, "character effect", {{"character", "c01 at 1"}, {"effect", "3"}, {"opacity", "0 -> 255"}}},
        {3, "character shake", {{"character", "c01 at 1"}, {"pattern", "1"}, {"times", "2"}, {"widest", ""}}},
        {6, "still", {{"picture", "story_image/image/bg/bg_0002.png"}, {"filter", "sepia"}}},
        {6, "filter", {{"kind", "white mask"}}},
        {7,
         "cut-in",
         {{"picture", "story_image/image/cutin/cutin_0001.png"},
          {"moved", "(1125, 657) -> (375, 657)"},
          {"opacity", "0 -> 255"}}},
        {7, "shake", {{"kind", "rocking"}, {"rotation", "to 2"}}},
        {8, "cut-in", {{"picture", "story_image/image/cutin/cutin_0001.png"}, {"removed", "yes"}}},
        {8, "text window jitter", {{"widest", ""}}},
        {8, "character effect", {{"character", "c02 at 3"}, {"effect", "5"}, {"moved", "(814, 667) -> (586, 667)"}}},
        {9, "character shake", {{"character", "c02 at 3"}, {"pattern", "3"}, {"times", "1"}}},
        {9, "autoplay", {{"went on after", "2.0 s"}, {"to scene", "10"}}},
        {10, "character effect", {{"character", "c01 at 2"}, {"effect", "6"}}},
    };
    for (const auto& f : features) {
        SCOPED_TRACE(std::to_string(f.scene) + " " + f.feature);
        const auto seen = staged(o, f.scene, f.feature);
        const auto match = std::find_if(seen.begin(), seen.end(), [&](const RoadEvent& event) {
            return std::all_of(f.fields.begin(), f.fields.end(), [&](const auto& field) {
                const std::string value = event.field(field.first);
                return field.second.empty() ? !value.empty() : value == field.second;
            });
        });
        ASSERT_NE(match, seen.end()) << seen.size() << " seen";
        // Reported once its scene is on stage, never before.
        const auto at = std::find_if(o.events.begin(), o.events.end(), [&](const RoadEvent& event) {
            return event.kind == Kind::Staging && event.id == f.scene && event.name == f.feature;
        });
        const auto sceneAt = std::find_if(o.events.begin(), o.events.end(), [&](const RoadEvent& event) {
            return event.kind == Kind::Scene && event.id == f.scene;
        });
        EXPECT_LT(sceneAt - o.events.begin(), at - o.events.begin());
    }
    EXPECT_TRUE(o.has("  staged: pan: picture bg_0003.png, moved (550, 667) -> (200, 667)"));
    // Each feature once: nothing shakes or pans where the ticket does not ask for it.
    for (const char* feature : {"pan", "still", "filter", "shake", "autoplay", "text window jitter"}) {
        size_t count = 0;
        for (const auto& event : o.eventsOf(Kind::Staging)) count += event.name == feature;
        EXPECT_EQ(count, 1u) << feature;
    }

    // Both questions, answered with their second answer.
    const auto questions = o.eventsOf(Kind::Choices);
    ASSERT_EQ(questions.size(), 2u);
    EXPECT_EQ(questions[1].id, 10);
    EXPECT_EQ(questions[1].fields, (RoadEvent::Fields{{"1", "嗯，明天見。"}, {"2", "明天再說吧。"}}));
    EXPECT_EQ(ids(o.eventsOf(Kind::Chosen)), (std::vector<int>{2, 2}));
    std::vector<std::string> sent;
    for (const auto& event : o.eventsOf(Kind::Request))
        if (!event.field("answerScene").empty()) sent.push_back(event.field("answerScene"));
    EXPECT_EQ(sent, (std::vector<std::string>{R"({"selection":2,"scene_mst_id":3})",
                                              R"({"selection":2,"scene_mst_id":10})"}));

    // The lines as the window laid them out, red spans marked.
    const struct {
        int scene;
        const char* lines;
    } typed[] = {
        {3, "放學後，要不要[一起]去圖書館？"},
        {8, "圖書館裡要[安靜]一點！你們知道現在 | 幾點了嗎？"},
        {10, "明天也[一起]回家吧？"},
        {12, "好吧，那明天見。"},
    };
    for (const auto& t : typed) {
        SCOPED_TRACE(t.scene);
        const auto scenes = o.eventsOf(Kind::Scene);
        const auto scene =
            std::find_if(scenes.begin(), scenes.end(), [&](const RoadEvent& event) { return event.id == t.scene; });
        ASSERT_NE(scene, scenes.end());
        EXPECT_EQ(scene->field("lines"), t.lines);
    }

    const auto screens = o.eventsOf(Kind::Screen);
    EXPECT_NE(std::find_if(screens.begin(), screens.end(), [](const RoadEvent& e) { return e.id == kStory; }),
              screens.end());
    const auto routes = o.eventsOf(Kind::Route);
    ASSERT_EQ(routes.size(), 1u);
    EXPECT_EQ(routes[0].id, kTicketComplete);
    EXPECT_NE(routes[0].name.find("#story/completeticket/1"), std::string::npos) << routes[0].name;
    EXPECT_TRUE(o.has("bne-host: done"));
}
