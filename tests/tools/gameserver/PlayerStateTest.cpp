// The double's account of each player: a returning player as the pack answers him, a new one
// without a nickname and with the tutorial ahead, and what registration, the tutorial and the
// first-use guides change of one player only.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "PackFixtures.h"
#include "contentpack/ContentPack.h"
#include "gameserver/PlayerState.h"

using gameserver::PlayerState;

namespace {

// "(none)" stands both for an action that gets no answer and for an answer without data. It is not
// JSON, so a comparison with expected data fails with a readable text instead of dereferencing an
// empty optional.
std::string dataOf(PlayerState& state, const std::string& player, const std::string& action,
                   const std::string& data = "{}") {
    std::optional<gameserver::ActionAnswer> answer = state.answer(player, action, data);
    return answer && answer->data ? *answer->data : "(none)";
}

// The search is on raw text, so the parts must be spelled as the answers are written, without a
// space after the colon.
bool holds(const std::string& json, const std::string& part) { return json.find(part) != std::string::npos; }

// "old" is never registered before his first request, so he shows the pack's values, while "new"
// goes through addNewPlayer. The steps build on each other: each change is followed by a read that
// must show it.
TEST(PlayerStateTest, ANewPlayerRegistersAndStepsTheTutorialWhileTheReturningOneStaysAsThePackSays) {
    std::shared_ptr<PlayerState> state = PlayerState::fromAnswers(bnetest::samplePack().answers);
    state->addNewPlayer("new");

    EXPECT_TRUE(holds(dataOf(*state, "old", "status"), R"("nickname":"小葵")"));
    EXPECT_TRUE(holds(dataOf(*state, "old", "top"), R"("tutorial_id":9999)"));
    EXPECT_TRUE(holds(dataOf(*state, "old", "top"), R"("first_login_flg":false)"));
    EXPECT_TRUE(holds(dataOf(*state, "new", "status"), R"("nickname":"")"));
    EXPECT_TRUE(holds(dataOf(*state, "new", "status"), R"("gold":100)")) << "the rest as the pack says";
    EXPECT_TRUE(holds(dataOf(*state, "new", "top"), R"("tutorial_id":1000)"));
    EXPECT_TRUE(holds(dataOf(*state, "new", "top"), R"("first_login_flg":true)"));

    EXPECT_EQ(dataOf(*state, "new", "changeName", R"({"name":"小雪"})"), R"({"nickname":"小雪"})");
    EXPECT_TRUE(holds(dataOf(*state, "new", "status"), R"("nickname":"小雪")"));
    EXPECT_EQ(dataOf(*state, "new", "stepTutorial", R"({"tutorial_id":1100})"), R"({"tutorial_id":1100})");
    EXPECT_TRUE(holds(dataOf(*state, "new", "top"), R"("tutorial_id":1100)"));
    EXPECT_TRUE(holds(dataOf(*state, "old", "status"), R"("nickname":"小葵")")) << "one player's account only";

    // He has been answered several times by now, so adding him must not blank his nickname or
    // restart his tutorial.
    state->addNewPlayer("old");
    EXPECT_TRUE(holds(dataOf(*state, "old", "status"), R"("nickname":"小葵")")) << "a known player stays";
}

TEST(PlayerStateTest, RefusedRequestsChangeNothing) {
    std::shared_ptr<PlayerState> state = PlayerState::fromAnswers(bnetest::samplePack().answers);
    state->addNewPlayer("new");
    // A blank name, missing keys, a value of the wrong type, an empty key and a body that does not
    // parse.
    const struct {
        const char* action;
        const char* data;
    } cases[] = {
        {"changeName", R"({"name":"  "})"},    {"changeName", R"({})"},
        {"changeName", R"({"name":7})"},       {"stepTutorial", R"({})"},
        {"setFirstUse", R"({"key_name":""})"}, {"changeName", "not json"},
    };
    for (const auto& c : cases) {
        // The checks below share their lines among the cases, so the trace names the one that
        // failed.
        SCOPED_TRACE(std::string(c.action) + " " + c.data);
        // A refusal is still an answer, with a status and a message. An action the state does not
        // handle gives no answer, as the last check shows.
        std::optional<gameserver::ActionAnswer> answer = state->answer("new", c.action, c.data);
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->status, PlayerState::kRefusedStatus);
        EXPECT_FALSE(answer->errorMessage.value_or("").empty());
    }
    // Read after the whole loop, so a trace left by any of the cases would show here.
    EXPECT_EQ(state->nickname("new"), "");
    EXPECT_EQ(state->tutorialId("new"), PlayerState::kFirstTutorialId);
    EXPECT_EQ(dataOf(*state, "new", "getFirstUse"), R"({"key_name_list":[]})");
    EXPECT_FALSE(state->answer("new", "userCalendar", "{}")) << "not its action";
}

TEST(PlayerStateTest, FirstUseGuidesSeenAreKeptOncePerPlayer) {
    PlayerState state("", "", R"({"key_name_list":["nStoryFlg"]})");
    state.addNewPlayer("new");
    EXPECT_FALSE(state.answer("old", "top", "{}")) << "no answer of the pack to adjust";
    // The same guide is reported twice. Both calls must succeed, which an unset status shows, and
    // the list below must hold the key once, after the pack's own.
    for (int i = 0; i < 2; ++i)
        EXPECT_FALSE(state.answer("old", "setFirstUse", R"({"key_name":"nCalenderStoryFlg"})")->status);
    EXPECT_EQ(dataOf(state, "old", "getFirstUse"), R"({"key_name_list":["nStoryFlg","nCalenderStoryFlg"]})");
    EXPECT_EQ(dataOf(state, "new", "getFirstUse"), R"({"key_name_list":[]})") << "a new player has seen none";
}

} // namespace
