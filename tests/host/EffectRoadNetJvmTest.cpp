// The host's road through the animation screens: pages open the interstitial animation and the
// field lesson's result, the player taps where the animations wait for it and skips one, and
// each screen returns to its route; the road's events show the animations, the commands their
// frames ran, the voices, the taps and the skips.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HostRoadTest.h"
#include "TempDir.h"
#include "host/EffectWalk.h"
#include "host/Road.h"

namespace {

using host::RoadEvent;
using Kind = host::RoadEvent::Kind;

constexpr int kMyPage = 349;
constexpr int kWebView = 0;
constexpr int kInterstitial = 333;
constexpr int kFieldLesson = 335;

class EffectRoadTest : public bnetest::HostRoadTest {
protected:
    // The screens entered from my page on: LayerType, and the route of a web screen.
    static std::vector<std::string> screens(const Outcome& o) {
        std::vector<std::string> found;
        for (const auto& event : o.eventsOf(Kind::Screen)) {
            if (found.empty() && event.id != kMyPage) continue; // the start-up screens
            std::string screen = std::to_string(event.id);
            const size_t route = event.name.find('#');
            if (route != std::string::npos) screen += " " + event.name.substr(route);
            found.push_back(screen);
        }
        return found;
    }
    static std::vector<std::string> names(const std::vector<RoadEvent>& events) {
        std::vector<std::string> found;
        for (const auto& event : events) found.push_back(event.name);
        return found;
    }
    // The commands run while the animation played, as "frame: command".
    static std::vector<std::string> commandsOf(const Outcome& o, const std::string& animation) {
        std::vector<std::string> found;
        for (const auto& event : o.eventsOf(Kind::Command))
            if (event.name == animation) found.push_back(std::to_string(event.id) + ": " + event.field("command"));
        return found;
    }
};

} // namespace

TEST_F(EffectRoadTest, TheInterstitialAndTheFieldLessonReturnToTheirRoutes) {
    Outcome o = run(scripted(host::kEffectWalk));
    ASSERT_EQ(o.status, 0) << o.failure;
    EXPECT_EQ(screens(o), (std::vector<std::string>{std::to_string(kMyPage) + " #mypage", std::to_string(kInterstitial),
                                                    std::to_string(kWebView) + " #mypage", std::to_string(kFieldLesson),
                                                    std::to_string(kWebView) + " #minigameBonusgameResult"}));

    // The interstitial plays the master row's animation; the tap a second in jumps to its last
    // frame and the screen goes on at once: the stopped player runs no later command.
    EXPECT_EQ(
        names(o.eventsOf(Kind::Animation)),
        (std::vector<std::string>{"interstitial interstitial_heart/anime_1", "fieldLesson fieldLesson/fieldLesson_1",
                                  "fieldLesson fieldLesson/fieldLesson_2", "fieldLesson fieldLesson/fieldLesson_3",
                                  "fieldLesson fieldLesson/fieldLesson_4", "fieldLesson fieldLesson/fieldLesson_5_1"}))
        << "c01's card has battle type 1";
    EXPECT_EQ(commandsOf(o, "interstitial_heart/anime_1"),
              (std::vector<std::string>{"0: {\"bgm\": {\"code\": 2, \"fade_out\": 0.5, \"fade_in\": 0.5}}",
                                        "12: {\"se\": 101}", "30: {\"se_loop\": 103}"}));
    const auto skips = o.eventsOf(Kind::Skip);
    ASSERT_EQ(skips.size(), 2u);
    EXPECT_EQ(skips[0].name, "interstitial_heart/anime_1");
    EXPECT_EQ(skips[0].id, 89);
    EXPECT_GE(std::stoi(skips[0].field("from")), 30);
    EXPECT_LT(std::stoi(skips[0].field("from")), 89);

    // The lesson: the avatar from the web server, the cut-in voices fetched before the first
    // step and started by their frames' commands with the lesson row's codes.
    EXPECT_TRUE(o.has("download: /web/avatar/avatar_01.png"));
    bool fetched = false;
    for (const auto& event : o.eventsOf(Kind::Request))
        fetched |= event.field("voiceurl") == "{\"codes\":[\"c01_lesson_action\",\"c01_lesson_start\"]}";
    EXPECT_TRUE(fetched);
    EXPECT_EQ(commandsOf(o, "fieldLesson/fieldLesson_2"),
              (std::vector<std::string>{"3: {\"voice\": {\"cutin_1\": \"{cutin1}\"}}", "10: {\"se\": 103}"}));
    EXPECT_EQ(names(o.eventsOf(Kind::Voice)), (std::vector<std::string>{"c01_lesson_start", "c01_lesson_action"}));
    // Step 1 and the closing scene wait for a tap, the steps between go on by themselves; the
    // scripted tap in step 4 jumps to its last frame, whose command still runs.
    EXPECT_EQ(names(o.eventsOf(Kind::EffectTap)),
              (std::vector<std::string>{"fieldLesson/fieldLesson_1", "fieldLesson/fieldLesson_5_1"}));
    EXPECT_EQ(skips[1].name, "fieldLesson/fieldLesson_4");
    EXPECT_EQ(skips[1].id, 29);
    EXPECT_EQ(commandsOf(o, "fieldLesson/fieldLesson_4"),
              (std::vector<std::string>{"0: {\"se_loop\": 204}", "29: {\"se_loop_stop\": 204}"}));
    EXPECT_EQ(
        names(o.eventsOf(Kind::AnimationEnd)),
        (std::vector<std::string>{"fieldLesson/fieldLesson_1", "fieldLesson/fieldLesson_2", "fieldLesson/fieldLesson_3",
                                  "fieldLesson/fieldLesson_4", "fieldLesson/fieldLesson_5_1"}));
    // The lesson's result: the closing scene's commands, then its own result page.
    EXPECT_EQ(commandsOf(o, "fieldLesson/fieldLesson_5_1"),
              (std::vector<std::string>{"0: {\"bgm\": {\"code\": 1, \"fade_out\": 0, \"fade_in\": 0}}",
                                        "44: {\"se\": 102}"}));
    EXPECT_TRUE(o.has("  skip: fieldLesson/fieldLesson_4 from frame 0 to 29"));
    EXPECT_TRUE(o.has("tap: on fieldLesson/fieldLesson_5_1, which waits for it"));
    EXPECT_TRUE(o.has("bne-host: done"));
}

TEST_F(EffectRoadTest, PagesCallsNameTheirWayBackAndTheLessonPlaysWithoutItsAvatar) {
    const struct {
        const char* what;
        std::string script;
        std::string route;               // where the screen went back to
        std::vector<std::string> voices; // the voices started
        size_t commands;                 // of the first animation
        bool avatarFetched;
    } cases[] = {
        {"an interstitial without skipping takes no tap and plays to its end",
         "call application://?func=playSS&ss_cd=interstitial_heart&callback_url=%23gachaTop&is_allow_skip=0\n"
         "until animation interstitial_heart/anime_1\nwait 1\ntap 375 667\nuntil screen 0\n",
         "#gachaTop",
         {}, // its voice command finds no preloaded voice
         5,
         false},
        {"a lesson whose avatar is missing on the web server plays with the project's own",
         "call application://?func=fieldlesson&my_main=card_c01_0001&anime_id=701"
         "&my_avater_url=%BASE%/web/avatar/nobody.png&callback_url=%23lesson%2Fresult\n"
         "until animation fieldLesson/fieldLesson_1\nuntil screen 0\n",
         "#lesson/result",
         {"c01_lesson_start", "c01_lesson_action"},
         2,
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        bnetest::TempDir data;
        Outcome o = runIn(data, scripted(c.script));
        ASSERT_EQ(o.status, 0) << o.failure;
        const auto routes = screens(o);
        ASSERT_FALSE(routes.empty());
        EXPECT_EQ(routes.back(), std::to_string(kWebView) + " " + c.route);
        EXPECT_EQ(names(o.eventsOf(Kind::Voice)), c.voices);
        const auto animations = o.eventsOf(Kind::Animation);
        ASSERT_FALSE(animations.empty());
        const std::string first = animations.front().name.substr(animations.front().name.find(' ') + 1);
        EXPECT_EQ(commandsOf(o, first).size(), c.commands);
        EXPECT_TRUE(o.eventsOf(Kind::Skip).empty());
        EXPECT_EQ(o.has("download: /web/avatar/nobody.png"), c.avatarFetched);
    }
}

TEST_F(EffectRoadTest, TheVSLessonAndTheCardDrawWaitForTheirTapsAndReturnToTheirRoutes) {
    Outcome o = run(scripted(host::kVSLessonAndCardDrawWalk));
    ASSERT_EQ(o.status, 0) << o.failure;
    EXPECT_EQ(screens(o), (std::vector<std::string>{"349 #mypage", "334", "0 #mypage", "141", "0 #gachaResult"}));
    // The partner card's character is the main character's friend: the friend combo, two cut-ins
    // with the combo's voices; only the closing scene, chosen by battle type 1, waits for a tap.
    // The card draw's first animation loops until a tap; its last waits for one.
    EXPECT_EQ(
        names(o.eventsOf(Kind::Animation)),
        (std::vector<std::string>{"vsLesson friend_combo/friend_combo_1", "vsLesson friend_combo/friend_combo_2",
                                  "vsLesson friend_combo/friend_combo_3", "vsLesson friend_combo/friend_combo_4_1",
                                  "gacha gacha/gacha_1", "gacha gacha/gacha_2", "gacha gacha/gacha_3_1"}));
    EXPECT_EQ(o.eventsOf(Kind::Animation)[4].id, 0) << "without end";
    EXPECT_EQ(names(o.eventsOf(Kind::Voice)), (std::vector<std::string>{"c01_vs_friend_1", "c02_vs_friend_2"}));
    EXPECT_EQ(names(o.eventsOf(Kind::EffectTap)),
              (std::vector<std::string>{"friend_combo/friend_combo_4_1", "gacha/gacha_1", "gacha/gacha_3_1"}));
    EXPECT_TRUE(o.has("download: /web/avatar/avatar_01.png"));
    EXPECT_TRUE(o.has("download: /web/avatar/avatar_02.png"));
    // The draw's sound commands name the rarity's sound, which the effect puts in.
    EXPECT_EQ(commandsOf(o, "gacha/gacha_2"),
              (std::vector<std::string>{"5: {\"se\": \"{se_rarity}\"}", "20: {\"se\": [101, \"{se_rarity}\"]}"}));
    // A tap during the endless animation is no skip: it starts the next step.
    EXPECT_TRUE(o.eventsOf(Kind::Skip).empty());
}
