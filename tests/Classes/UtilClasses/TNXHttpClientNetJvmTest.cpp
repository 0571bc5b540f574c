#include <gtest/gtest.h>

#include <strings.h>

#include <atomic>
#include <string>
#include <vector>

#include "GameServerTest.h"
#include "JvmTest.h"
#include "UtilClasses/TNXHttpClient.h"
#include "gameserver/GameServer.h"

using bnetest::StandIns;
using gameserver::Answer;
using ThreadType = QVHttpRequest::ThreadType;

namespace {

// The device facts the Java side answers, and the line the server must see for them.
struct Facts {
    const char* appVersion;
    const char* deviceName;
    int osVersion;
    const char* userAgent; // the header's value
};

class TNXHttpClientNetJvmTest : public bnetest::JvmTest {
protected:
    // One server for the suite, made beside the running JVM (the double puts the JVM's SIGPIPE
    // handler back).
    static void SetUpTestSuite() {
        bnetest::ensureJvm();
        _server = new gameserver::GameServer();
    }
    static void TearDownTestSuite() {
        delete _server;
        _server = nullptr;
    }

    void SetUp() override {
        JvmTest::SetUp();
        ASSERT_TRUE(_server->isRunning());
        _server->answer("/echo", Answer::text(200, "echoed"));
        _server->clearRequests();
    }

    static void program(const Facts& facts) {
        StandIns::answer("UtilityAndroid.getAppVersion", facts.appVersion);
        StandIns::answer("UtilityAndroid.getDeviceName", facts.deviceName);
        StandIns::answer("UtilityAndroid.getOSVersion", facts.osVersion);
    }

    // Sends and waits for the callback; the client frees itself afterwards.
    void sendAndWait(bool post, ThreadType thread) {
        std::atomic<bool> answered{false};
        auto done = [&](const std::string&, long, std::vector<char>*) { answered = true; };
        TNXHttpClient* client = TNXHttpClient::create();
        if (post)
            client->post(_server->url("/echo").c_str(), "a=1", thread, done);
        else
            client->get(_server->url("/echo").c_str(), "a=1", thread, done);
        ASSERT_TRUE(bnetest::runUntilAnswered([&] { return answered.load(); }));
        engine::test::runFrames(2);
    }

    // The User-Agent values of a recorded request, every one it carried.
    static std::vector<std::string> userAgents(const gameserver::RecordedRequest& request) {
        std::vector<std::string> values;
        for (const auto& [name, value] : request.headers)
            if (strcasecmp(name.c_str(), "User-Agent") == 0) values.push_back(value);
        return values;
    }

    static gameserver::GameServer* _server;
};
gameserver::GameServer* TNXHttpClientNetJvmTest::_server = nullptr;

} // namespace

TEST_F(TNXHttpClientNetJvmTest, UserAgentLineIsMadeOfTheDeviceFactsWithLineBreaksRemoved) {
    Facts cases[] = {
        {"1.4.0", "Pixel 8", 34, "Google/1.4.0 (Pixel 8 34)"},
        {"2.0.1\r\n", "SO-51C\r\nX-Injected: 1", 33, "Google/2.0.1 (SO-51CX-Injected: 1 33)"},
        {"1.0\n\n", "\rA\r\n\r\nB", 9, "Google/1.0 (AB 9)"},
        {"3.1", "端末 名", 14, "Google/3.1 (端末 名 14)"},
        {"", "", 0, "Google/ ( 0)"},
    };
    for (const Facts& c : cases) {
        for (bool post : {true, false}) {
            SCOPED_TRACE(testing::Message() << c.userAgent << (post ? " POST" : " GET"));
            _server->clearRequests();
            program(c);
            sendAndWait(post, ThreadType::MAIN);
            auto requests = _server->requests();
            ASSERT_FALSE(requests.empty());
            const auto& request = requests.back();
            EXPECT_EQ(request.method, post ? "POST" : "GET");
            EXPECT_EQ(userAgents(request), std::vector<std::string>{c.userAgent});
            EXPECT_FALSE(request.hasHeader("X-Injected"));
        }
    }
}

// A download chain starts its next request on the worker: the facts are asked from there.
TEST_F(TNXHttpClientNetJvmTest, RequestsStartedOnTheWorkerCarryTheSameLine) {
    program({"5.0", "Galaxy", 35, ""});
    std::atomic<int> answers{0};
    TNXHttpClient* client = TNXHttpClient::create();
    TNXHttpClient::tnxHttpClientCallback next = [&](const std::string&, long, std::vector<char>*) {
        if (++answers == 1) client->get(_server->url("/echo").c_str(), "", ThreadType::WORKER, next);
        bnetest::wakeMainLoop();
    };
    client->post(_server->url("/echo").c_str(), "", ThreadType::WORKER, next);
    ASSERT_TRUE(bnetest::runUntilAnswered([&] { return answers == 2; }));
    engine::test::runFrames(2);
    auto requests = _server->requests();
    ASSERT_EQ(requests.size(), 2u);
    for (const auto& request : requests)
        EXPECT_EQ(userAgents(request), std::vector<std::string>{"Google/5.0 (Galaxy 35)"});
    auto asked = StandIns::calls("UtilityAndroid.getAppVersion");
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_NE(asked[0].thread, asked[1].thread); // the main thread, then the HTTP worker
}
