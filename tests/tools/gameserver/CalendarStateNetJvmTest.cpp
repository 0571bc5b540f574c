// The double's calendar state against the calendar's own requests, sent by the API client over
// 127.0.0.1: what is read, paid, unlocked and chosen shows in the next "userCalendar" as the
// calendar models merge it with the sample pack's calendar file.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ApiServerJvmTest.h"
#include "CalendarFixtures.h"
#include "GameServerTest.h"
#include "Layers/SceneMain.h"
#include "Models/CalendarApiModel.h"
#include "Models/CalendarDateModel.h"
#include "Models/CalendarModelManager.h"
#include "Models/ModelManager.h"
#include "PackFixtures.h"
#include "UiFixtures.h"
#include "UtilClasses/Request.h"
#include "UtilClasses/RequestError.h"
#include "UtilClasses/ResourceDBHelper.h"
#include "UtilClasses/TNXHttpClientApi.h"
#include "UtilClasses/YfSecurity.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "gameserver/CalendarState.h"
#include "gameserver/SampleApi.h"

using engine::Value;
using engine::ValueMap;
using gameserver::CalendarState;

namespace {

// A web screen, empty without a web view: it starts nothing of its own.
constexpr int kSplash = 353;

// Outcome of one request. The defaults stand for no answer at all, so a request whose callback
// never ran cannot pass for a success.
struct Reply {
    bool ok = false;
    int status = 0;
};

// Sends the calendar's actions through the client and reads the result from the shared model
// singletons. A test calls serve() first, because that puts the answering API on the server, then
// changes state with read(), finish() or send(), and looks at it through calendar() and day().
class CalendarStateNetJvmTest : public bnetest::ApiServerJvmTest {
protected:
    void SetUp() override {
        ApiServerJvmTest::SetUp();
        // A fatal failure in the base SetUp returns from that function alone, so without this
        // check the scene and files below would be set up on a half-built fixture.
        if (HasFatalFailure()) return;
        ResourceDBHelper::resetDatabase();
        bnetest::startUiScene(_package);
        engine::Director::getInstance()->replaceScene(SceneMain::create(kSplash, {}));
        engine::test::runFrames(1);
        bnetest::writeCalendarCharacters(_package);
        const contentpack::Pack& pack = bnetest::samplePack();
        // Just c01's day list is unpacked, because c01 is the one character calendar() loads. The
        // pack's names are relative to the calendar directory, so "json/calendar_c01.json" lands
        // under "calendar/json/".
        const contentpack::Archive* calendar = pack.find("calendar.zip");
        ASSERT_NE(calendar, nullptr);
        engine::FileUtils::getInstance()->createDirectory(_package + "calendar/json/");
        for (const contentpack::ZipEntry& entry : calendar->entries)
            if (entry.name == "json/calendar_c01.json")
                engine::FileUtils::getInstance()->writeStringToFile(entry.data,
                                                                    _package + "calendar/json/calendar_c01.json");
    }
    void TearDown() override {
        engine::test::runFrames(2);
        // The manager is a singleton and would carry its loaded days into the next test. It goes
        // before the base fixture takes down what lies beneath it.
        CalendarModelManager::destroyInstance();
        ApiServerJvmTest::TearDown();
    }

    // The double answering from the sample pack, its "userCalendar" answer replaced when given.
    void serve(const std::string& start = "") {
        // Works on a copy, so a replaced "userCalendar" answer stays with this call and the sample
        // pack keeps its own for the other tests.
        contentpack::Pack pack = bnetest::samplePack();
        if (!start.empty()) pack.answers["userCalendar"] = start;
        auto api = std::make_shared<gameserver::SampleApi>(pack.answers, s_server->baseUrl());
        api->setCalendar(CalendarState::fromPack(pack));
        // Builds a second state merely to prove that this pack yields a calendar; the API above
        // already holds its own.
        ASSERT_NE(CalendarState::fromPack(pack), nullptr);
        gameserver::ApiEnvelope::Options options;
        // The key the client encrypts its parameters with, so the envelope can read what the
        // client sends.
        options.paramKey = YfSecurity::getParamEncryptKey();
        // Drops the old envelope before the new one is built. The assignment alone would construct
        // the new one on the same server while the old one still existed.
        _api.reset();
        _api = std::make_unique<gameserver::ApiEnvelope>(*s_server, options, api);
    }

    // One request as the calendar sends it, through a client of its own.
    Reply send(const std::string& action, const ValueMap& data = {}) {
        TNXHttpClientApi* client = TNXHttpClientApi::create();
        // This reference keeps the client alive across the frames run below and is given back at
        // the end.
        client->retain();
        client->enableErrorCallback(true);
        Reply reply;
        engine::ValueVector requests{Request::getRequestParam(action, data)};
        // The callback writes into the local reply by reference, so the wait below has to come
        // before the return.
        client->post(
            requests,
            [&reply](TNXHttpClientApi::UpdateType type, RequestError* error) {
                reply.ok = type != TNXHttpClientApi::UPDATE_TYPE_FAILURE && !error;
                // A success brings no error object to take a status from, so 200 is filled in.
                reply.status = error ? error->getStatus() : 200;
            },
            false, LayerLoading::LOADING_TYPE_SIMPLE, QVHttpRequest::ThreadType::MAIN);
        // The test holds one reference itself. A count back at 1 means nobody else holds the
        // client any more, which is taken as the sign that the request is over.
        EXPECT_TRUE(bnetest::runUntilAnswered([client] { return client->getReferenceCount() == 1; })) << action;
        engine::test::runFrames(1);
        client->release();
        return reply;
    }
    // Pays for a main story ticket, with a ticket by default or with magic stones when point is
    // true.
    Reply read(int ticket, bool point = false) {
        return send("readMainStory",
                    {{"pay_type", Value(point ? "point" : "ticket")}, {"ticket_mst_id", Value(ticket)}});
    }
    // The ticket played to its end: the ticket-complete page tells the server.
    void finish(int ticket) { ASSERT_TRUE(send("completeTicket", {{"ticket_mst_id", Value(ticket)}}).ok); }

    // The next "userCalendar" merged into the days of the ordinary calendar.
    CalendarApiModel* calendar() {
        // The request has to come before the load: it brings the server's state into the shared
        // model, and days merged earlier would still show the previous state.
        EXPECT_TRUE(send("userCalendar").ok);
        CalendarModelManager::getInstance()->loadDataFromResource("c01", false);
        return ModelManager::getInstance()->getCalendarApiModel();
    }
    // Counts from zero, so chapter 1 is day(0) and route a's chapter 27 is day(26).
    static CalendarDateModel* day(int index) { return CalendarModelManager::getInstance()->getDateModelByIndex(index); }
};

// Chapter 1 holds tickets 1 and 2, and ticket 3 opens chapter 2. The three reads are paid in three
// ways: the free ticket (1 to 0), a ticket (5 to 4), then magic stones.
TEST_F(CalendarStateNetJvmTest, AReadTicketCostsATicketAndItsEndMovesTheCalendarOn) {
    serve();
    CalendarApiModel* state = calendar();
    ASSERT_EQ(CalendarModelManager::getInstance()->getDataCount(), 28);
    EXPECT_EQ(state->getNextChapterId(), 1);
    EXPECT_EQ(state->getNextTicketId(), 1);
    EXPECT_EQ(CalendarModelManager::getInstance()->getLatestChapterIndex(), 0);
    EXPECT_EQ(state->getTicketFree(), 1);
    EXPECT_EQ(state->getTicket(), 5);

    // The free ticket goes first; a retry of the same read pays nothing more.
    ASSERT_TRUE(read(1).ok);
    ASSERT_TRUE(read(1).ok);
    state = calendar();
    EXPECT_EQ(state->getTicketFree(), 0);
    EXPECT_EQ(state->getTicket(), 5);
    EXPECT_EQ(state->getNextTicketId(), 1) << "the ticket is still being read";

    // Paying left the next ticket at 1; reporting its end is what moves it to 2.
    finish(1);
    state = calendar();
    EXPECT_EQ(state->getNextChapterId(), 1);
    EXPECT_EQ(state->getNextTicketId(), 2);
    EXPECT_EQ(state->getTicketNo(), 2);
    EXPECT_EQ(day(0)->getTicketNumMain(), 2);

    ASSERT_TRUE(read(2).ok);
    finish(2);
    state = calendar();
    EXPECT_EQ(state->getTicket(), 4);
    EXPECT_EQ(state->getNextChapterId(), 2);
    EXPECT_EQ(state->getNextTicketId(), 3);
    EXPECT_TRUE(day(0)->isReadedMain());
    // A finished day no longer shows the running ticket number: it was 2 while the day was open
    // and is 5 now.
    EXPECT_EQ(day(0)->getTicketNumMain(), 5);
    EXPECT_EQ(CalendarModelManager::getInstance()->getLatestChapterIndex(), 1) << "the next day is current";

    // A read ticket is read again for nothing; a later one cannot be read yet.
    ASSERT_TRUE(read(1).ok);
    // Ticket 300 lies beyond the next one, 3. The refusal takes no payment either, as the ticket
    // count is still 4 below.
    const Reply ahead = read(300);
    EXPECT_FALSE(ahead.ok);
    EXPECT_EQ(ahead.status, CalendarState::kRefusedStatus);
    ASSERT_TRUE(read(3, true).ok);
    state = calendar();
    EXPECT_EQ(state->getTicket(), 4);
    EXPECT_EQ(state->getPoint(), 80) << "20 magic stones instead of a ticket";
}

// Ticket 10021 belongs to side chapter 1002 on day(1). Two gates stand before it: the day must be
// reached, which makes it touchable, and a key must be paid, which unlocks it.
TEST_F(CalendarStateNetJvmTest, ASideStoryIsUnlockedWithKeysOnceItsDayIsReached) {
    serve();
    const ValueMap unlockWithKeys{{"pay_type", Value("key")}, {"ticket_mst_id", Value(10021)}};
    EXPECT_EQ(send("unlockSubStory", unlockWithKeys).status, CalendarState::kRefusedStatus) << "day 2 is not reached";
    EXPECT_EQ(send("readSubStory", {{"ticket_mst_id", Value(10021)}}).status, CalendarState::kRefusedStatus);
    // Reading both tickets of chapter 1 makes day 2 the current one.
    for (int ticket : {1, 2}) {
        ASSERT_TRUE(read(ticket).ok);
        finish(ticket);
    }
    // Called for its effect alone: it reloads the days that day(1) is read from.
    calendar();
    EXPECT_TRUE(day(1)->isTouchablePov());
    EXPECT_FALSE(day(1)->isUnlockedPov());

    ASSERT_TRUE(send("unlockSubStory", unlockWithKeys).ok);
    ASSERT_TRUE(send("unlockSubStory", unlockWithKeys).ok) << "a retry";
    CalendarApiModel* state = calendar();
    // Both unlock requests succeeded, yet the count went from 3 to 2, so the retry was not
    // charged.
    EXPECT_EQ(state->getKey(), 2) << "one key, once";
    EXPECT_TRUE(state->isBoughtPovChapterById(1002));
    EXPECT_TRUE(day(1)->isUnlockedPov());
    EXPECT_TRUE(send("readSubStory", {{"ticket_mst_id", Value(10021)}}).ok);
    EXPECT_EQ(send("unlockSubStory", {{"pay_type", Value("key")}, {"ticket_mst_id", Value(555)}}).status,
              CalendarState::kRefusedStatus)
        << "no day has that side story";
}

// Love points decide which route may be chosen: 20 against a need of 10 opens route a, 15 against
// 30 keeps route b shut. The start state stands at ticket 2600 of chapter 26, the last one before
// the routes.
TEST_F(CalendarStateNetJvmTest, TheRouteOpensAfterTheCommonStoryAndIsChosenByCompleteMission) {
    // On the last common day, with the love points for route "a" only.
    serve(R"({"chara_cd": "c01", "chapter_id": 26, "ticket_id": 2600, "ticket_no": 1, "ticket_free": 0,
              "ticket": 5, "point": 100, "key": 0, "mission_id": 55, "love_p1": 20, "love_p2": 15, "love_p3": 0,
              "need_love_p1": 10, "need_love_p2": 30, "route": "", "web_page_url": "#mission/55",
              "clear_mission_list": [], "clear_chara_list": [], "buy_chapter_id_list": []})");
    // select_route is 0 for route a and 1 for route b.
    const ValueMap routeA{{"mission_mst_id", Value(55)}, {"select_route", Value(0)}};
    CalendarApiModel* state = calendar();
    EXPECT_FALSE(state->isSelectableRouteA()) << "not before the common story is read";
    // The love points would do already, but ticket 2600 is still unread.
    EXPECT_EQ(send("completeMission", routeA).status, CalendarState::kRefusedStatus);

    ASSERT_TRUE(read(2600).ok);
    finish(2600);
    state = calendar();
    EXPECT_TRUE(state->isSelectableRouteA());
    EXPECT_FALSE(state->isSelectableRouteB());
    EXPECT_TRUE(day(25)->isReadedMain());
    EXPECT_TRUE(day(26)->isUnlockedMain());
    EXPECT_FALSE(day(27)->isUnlockedMain());

    EXPECT_EQ(send("completeMission", {{"mission_mst_id", Value(55)}, {"select_route", Value(1)}}).status,
              CalendarState::kRefusedStatus)
        << "too few love points for route b";
    EXPECT_EQ(send("completeMission", {{"mission_mst_id", Value(7)}, {"select_route", Value(0)}}).status,
              CalendarState::kRefusedStatus)
        << "not the active mission";
    ASSERT_TRUE(send("completeMission", routeA).ok);
    // Read without a new "userCalendar": the answer to "completeMission" itself has to bring the
    // model to chapter 27.
    state = ModelManager::getInstance()->getCalendarApiModel();
    EXPECT_EQ(state->getNextChapterId(), 27);
    EXPECT_EQ(state->getNextTicketId(), 2700);
    ASSERT_TRUE(read(2700, true).ok);

    state = calendar();
    EXPECT_EQ(state->getRoute(), "a");
    // 100 at the start and 60 now: the way into the route cost 40, where ticket 3 cost 20 in the
    // first test.
    EXPECT_EQ(state->getPoint(), 60);
    // 28 days less one. Route a's day comes before route b's, so it keeps index 26.
    EXPECT_EQ(CalendarModelManager::getInstance()->getDataCount(), 27) << "route b's day is left out";
    EXPECT_EQ(state->getMissionClearTypeById(55), "n");

    finish(2700);
    state = calendar();
    EXPECT_TRUE(state->isClearedCharacterRoute("c01", "a"));
    EXPECT_TRUE(day(26)->isReadedMain());
    // With no day left to read there is no current index, and -1 stands for that.
    EXPECT_EQ(CalendarModelManager::getInstance()->getLatestChapterIndex(), -1) << "the story is over";
}

} // namespace
