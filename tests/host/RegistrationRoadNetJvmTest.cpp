// A new player's road: the double knows his device as a player without a nickname whose
// tutorial is ahead; past the splash gate he registers a nickname in the registration popups
// (a forbidden word refused first when the script types one) and arrives on the web tutorial
// page, as the road's events and the double's account of him show it.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "HostRoadTest.h"
#include "TempDir.h"
#include "gameserver/PackServer.h"
#include "host/Registration.h"
#include "host/Road.h"

namespace {

using host::RoadEvent;
using Kind = host::RoadEvent::Kind;

constexpr int kMyPage = 349;
constexpr int kStory = 150;

class RegistrationRoadTest : public bnetest::HostRoadTest {
protected:
    host::Options newPlayer(const char* script) {
        host::Options options = script ? scripted(script) : host::Options{};
        options.newPlayer = true;
        options.seconds = 60; // a road that loses its way fails, not hangs
        return options;
    }
    // Each "changeName" the double received: its data, and whether "status" came along.
    static std::vector<std::pair<std::string, bool>> namesSent(const Outcome& o) {
        std::vector<std::pair<std::string, bool>> sent;
        for (const RoadEvent& event : o.eventsOf(Kind::Request)) {
            bool withStatus = false;
            for (const auto& [action, data] : event.fields) withStatus |= action == "status";
            for (const auto& [action, data] : event.fields)
                if (action == "changeName") sent.emplace_back(data, withStatus);
        }
        return sent;
    }
    static std::vector<std::string> moments(const Outcome& o) {
        std::vector<std::string> seen;
        for (const RoadEvent& event : o.eventsOf(Kind::Registration))
            seen.push_back(event.name + " " + event.field("nickname"));
        return seen;
    }
    static std::string transcript(const Outcome& o) {
        std::string text;
        for (const std::string& line : o.lines) text += line + "\n";
        return text;
    }
};

} // namespace

TEST_F(RegistrationRoadTest, ANewPlayerRegistersANicknameAndReachesTheTutorialPage) {
    const struct {
        const char* what;
        const char* script; // null: the new player's own walk
        std::string nickname;
        std::vector<std::string> moments;
    } cases[] = {
        {"a forbidden word refused first",
         "type admin\ntype 小蓮\nuntil screen 354\n",
         "小蓮",
         {"typed admin", "refused admin", "typed 小蓮", "confirmed 小蓮", "announced 小蓮"}},
        {"without a script",
         nullptr,
         host::Registration::kNickname,
         {"typed 小雪", "confirmed 小雪", "announced 小雪"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        bnetest::TempDir data;
        std::string kept; // the double's account of the player on the tutorial page
        Outcome o = runIn(data, newPlayer(c.script), nullptr, nullptr, [&](host::Road& road, const RoadEvent& event) {
            if (event.kind == Kind::Screen && event.id == host::Registration::kTutorialLayerType)
                kept = road.server()->players().nickname(host::Road::kNewPlayerDeviceId);
        });
        ASSERT_EQ(o.status, 0) << o.failure << "\n" << transcript(o);

        EXPECT_EQ(moments(o), c.moments);
        if (c.script) {
            const RoadEvent refused = o.eventsOf(Kind::Registration).at(1);
            EXPECT_EQ(refused.field("message"), "有禁止使用的符號或文字\"admin\"包含在裡面。");
        }
        EXPECT_EQ(o.eventsOf(Kind::Registration).back().field("message"), "從今天起你就是\n「" + c.nickname + "」了。");
        // Once from the confirmation with "status", once alone from the registration popup;
        // a refused name never leaves the phone.
        const std::string body = "{\"name\":\"" + c.nickname + "\"}";
        EXPECT_EQ(namesSent(o), (std::vector<std::pair<std::string, bool>>{{body, true}, {body, false}}));
        EXPECT_EQ(kept, c.nickname);

        const auto screens = o.eventsOf(Kind::Screen);
        ASSERT_FALSE(screens.empty());
        EXPECT_EQ(screens.back().id, host::Registration::kTutorialLayerType);
        EXPECT_TRUE(screens.back().name.ends_with("#tutorial/1000")) << screens.back().name;
        for (const RoadEvent& screen : screens) {
            EXPECT_NE(screen.id, kMyPage) << "a new player's home page waits for the tutorial";
            EXPECT_NE(screen.id, kStory);
        }
    }
}
