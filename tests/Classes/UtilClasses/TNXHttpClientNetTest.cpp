#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

#include "GameServerTest.h"
#include "UtilClasses/TNXHttpClient.h"
#include "UtilClasses/TNXHttpClientInterface.h"
#include "engine/Log.h"
#include "engine/MainThread.h"

using gameserver::Answer;
using ThreadType = QVHttpRequest::ThreadType;

namespace {

// What one callback saw, taken inside it (the body dies after it).
struct Outcome {
    std::string kind; // "success" or "fail" for the interface, "callback" for TNXHttpClient
    std::string url;
    long code = 0;
    bool hasBody = false;
    std::string body;
    std::string header;
    bool onMainThread = false;
};

class Outcomes {
public:
    void add(Outcome outcome) {
        outcome.onMainThread = engine::isMainThread();
        bool offMain = !outcome.onMainThread;
        {
            std::lock_guard<std::mutex> lock(_mutex);
            _list.push_back(std::move(outcome));
        }
        if (offMain) bnetest::wakeMainLoop();
    }
    std::vector<Outcome> list() const {
        std::lock_guard<std::mutex> lock(_mutex);
        return _list;
    }
    size_t count() const {
        std::lock_guard<std::mutex> lock(_mutex);
        return _list.size();
    }
    TNXHttpClient::tnxHttpClientCallback callback() {
        return [this](const std::string& url, long code, std::vector<char>* body) { add(record(url, code, body)); };
    }
    static Outcome record(const std::string& url, long code, std::vector<char>* body) {
        Outcome o;
        o.kind = "callback";
        o.url = url;
        o.code = code;
        o.hasBody = body != nullptr;
        if (body) o.body.assign(body->begin(), body->end());
        return o;
    }

private:
    mutable std::mutex _mutex;
    std::vector<Outcome> _list;
};

// The interface on its own: records which of its two outcomes it was given.
class Sorter : public TNXHttpClientInterface {
public:
    using TNXHttpClientInterface::getCurrentRequest;

    static Sorter* create() { return engine::createAutoreleased<Sorter>(); }
    bool init() { return true; }
    void retry() override {}
    void didSuccessRequest(long code, std::vector<char>* header, std::vector<char>* body) override {
        Outcome o;
        o.kind = "success";
        o.code = code;
        o.hasBody = true;
        o.body.assign(body->begin(), body->end());
        o.header.assign(header->begin(), header->end());
        outcomes.add(std::move(o));
    }
    void didFailRequest(long code) override {
        Outcome o;
        o.kind = "fail";
        o.code = code;
        outcomes.add(std::move(o));
    }

    Outcomes outcomes;
};

// Counts the clients alive, and whether the last one went on the main thread.
class CountedClient : public TNXHttpClient {
public:
    static std::atomic<int> alive;
    static std::atomic<bool> freedOffMain;
    CountedClient() { ++alive; }
    ~CountedClient() override {
        if (!engine::isMainThread()) freedOffMain = true;
        --alive;
    }
    static CountedClient* create() { return engine::createAutoreleased<CountedClient>(); }
};
std::atomic<int> CountedClient::alive{0};
std::atomic<bool> CountedClient::freedOffMain{false};

class TNXHttpClientNetTest : public bnetest::GameServerTest {
protected:
    void SetUp() override {
        GameServerTest::SetUp();
        CountedClient::freedOffMain = false;
        _server.answer("/ok", Answer::text(200, "hello"));
        _server.answer("/echo", Answer::text(200, "echoed"));
    }

    void TearDown() override {
        // Releases posted from the worker and the pool run in the frames after the answers.
        engine::test::runFrames(3);
        EXPECT_EQ(CountedClient::alive, 0) << "a client was never freed";
        EXPECT_FALSE(CountedClient::freedOffMain) << "a client was freed off the main thread";
        GameServerTest::TearDown();
    }

    bool waitFor(const Outcomes& outcomes, size_t count) {
        return bnetest::runUntilAnswered([&] { return outcomes.count() >= count; });
    }

    // No JVM here: every send reports the device facts missing (the JVM tests check the line).
    engine::LogCapture _engineLog{{engine::LogSink::Engine}};
};

} // namespace

// ---- Sorting the answers ----

TEST_F(TNXHttpClientNetTest, OnlyStatus200IsASuccess) {
    _server.answer("/empty", Answer::text(200, ""));
    _server.answer("/created", Answer::text(201, "made"));
    _server.answer("/nocontent", Answer::text(204, ""));
    _server.answer("/moved", Answer::redirect("/ok", 302));
    _server.answer("/missing", Answer::text(404, "no"));
    _server.answer("/broken", Answer::text(500, "down"));
    struct Case {
        std::string url;
        bool post;
        const char* kind;
        long code;
        const char* body;
    } cases[] = {
        {_server.url("/ok"), false, "success", 200, "hello"},
        {_server.url("/ok"), true, "success", 200, "hello"},
        {_server.url("/empty"), true, "success", 200, ""},
        {_server.url("/moved"), false, "success", 200, "hello"}, // GET follows
        {_server.url("/moved"), true, "fail", 302, ""},          // POST does not
        {_server.url("/created"), true, "fail", 201, ""},
        {_server.url("/nocontent"), false, "fail", 204, ""},
        {_server.url("/nocontent"), true, "fail", 204, ""},
        {_server.url("/missing"), false, "fail", 404, ""},
        {_server.url("/broken"), true, "fail", 500, ""},
        {_server.refusedUrl("/x"), true, "fail", -1, ""},
        {_server.closingUrl("/x"), false, "fail", -1, ""},
        {_server.url("/ok\r\nX-Injected: 1"), false, "fail", -1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.url << (c.post ? " POST" : " GET"));
        Sorter* sorter = Sorter::create();
        sorter->retain();
        if (c.post)
            sorter->post(c.url, "", ThreadType::MAIN);
        else
            sorter->get(c.url, "", ThreadType::MAIN);
        ASSERT_TRUE(waitFor(sorter->outcomes, 1));
        engine::test::runFrames(1);
        ASSERT_EQ(sorter->outcomes.count(), 1u);
        Outcome o = sorter->outcomes.list()[0];
        sorter->release();
        EXPECT_EQ(o.kind, c.kind);
        EXPECT_EQ(o.code, c.code);
        EXPECT_EQ(o.body, c.body);
        if (o.kind == "success") {
            EXPECT_THAT(o.header, testing::HasSubstr("HTTP/1.1 200"));
        }
    }
    for (const auto& request : _server.requests()) EXPECT_FALSE(request.hasHeader("X-Injected"));
}

TEST_F(TNXHttpClientNetTest, CallbackGetsTheBodyOnlyForStatus200) {
    _server.answer("/empty", Answer::text(200, ""));
    _server.answer("/missing", Answer::text(404, "no"));
    struct Case {
        std::string url;
        long code;
        bool hasBody;
        const char* body;
    } cases[] = {
        {_server.url("/ok"), 200, true, "hello"},
        {_server.url("/empty"), 200, true, ""},
        {_server.url("/missing"), 404, false, ""},
        {_server.refusedUrl("/"), -1, false, ""},
        {"", -1, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        Outcomes outcomes;
        CountedClient::create()->post(c.url.c_str(), "x=1", ThreadType::MAIN, outcomes.callback());
        ASSERT_TRUE(waitFor(outcomes, 1));
        engine::test::runFrames(2);
        ASSERT_EQ(outcomes.count(), 1u);
        Outcome o = outcomes.list()[0];
        EXPECT_EQ(o.url, c.url);
        EXPECT_EQ(o.code, c.code);
        EXPECT_EQ(o.hasBody, c.hasBody);
        EXPECT_EQ(o.body, c.body);
        EXPECT_EQ(CountedClient::alive, 0);
    }
}

// ---- What goes out ----

TEST_F(TNXHttpClientNetTest, GetAppendsTheParamUnchangedAndPostSendsItAsTheBody) {
    std::string json = R"({"header":{"token":"t"},"requests":[{"action":"status","data":{}}]})";
    struct Case {
        bool post;
        std::string param;
        const char* target;
        const char* method;
    } cases[] = {
        {false, "", "/echo", "GET"},
        {false, "a=1&b=%E3%81%82", "/echo?a=1&b=%E3%81%82", "GET"},
        {false, "q=a+b", "/echo?q=a+b", "GET"},
        {true, "", "/echo", "POST"},
        {true, "a=1&b=2", "/echo", "POST"},
        {true, json, "/echo", "POST"},
        {true, "ユーザー名", "/echo", "POST"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.method << " " << c.param);
        _server.clearRequests();
        Outcomes outcomes;
        auto* client = CountedClient::create();
        if (c.post)
            client->post(_server.url("/echo").c_str(), c.param.c_str(), ThreadType::MAIN, outcomes.callback());
        else
            client->get(_server.url("/echo").c_str(), c.param.c_str(), ThreadType::MAIN, outcomes.callback());
        ASSERT_TRUE(waitFor(outcomes, 1));
        EXPECT_EQ(outcomes.list()[0].url, _server.url("/echo")); // without the query
        EXPECT_EQ(outcomes.list()[0].code, 200);
        auto requests = _server.requests();
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0].method, c.method);
        EXPECT_EQ(requests[0].target, c.target);
        EXPECT_EQ(requests[0].header("User-Agent"), "Google/ ( 0)");
        if (c.post) {
            EXPECT_EQ(requests[0].body, c.param);
            EXPECT_EQ(requests[0].header("Content-Length"), std::to_string(c.param.size()));
        } else {
            EXPECT_EQ(requests[0].body, "");
        }
    }
}

TEST_F(TNXHttpClientNetTest, NullUrlAndParamCountAsEmpty) {
    Outcomes outcomes;
    auto* client = CountedClient::create();
    client->retain();
    client->post(nullptr, nullptr, ThreadType::MAIN, outcomes.callback());
    ASSERT_TRUE(waitFor(outcomes, 1));
    EXPECT_EQ(outcomes.list()[0].url, "");
    EXPECT_EQ(outcomes.list()[0].code, -1);
    EXPECT_EQ(client->getParam(), "");

    client->get(_server.url("/echo").c_str(), nullptr, ThreadType::MAIN, outcomes.callback());
    ASSERT_TRUE(waitFor(outcomes, 2));
    EXPECT_EQ(_server.requests().at(0).target, "/echo");
    client->release();
}

// ---- Ownership ----

// Each answer gives up the sender's reference on its own request, which holds the client: two
// sends before the first answer bring the client's count back to where it was.
TEST_F(TNXHttpClientNetTest, TwoSendsOnOneClientReleaseEachTheirOwnRequest) {
    _server.answer("/slow", Answer::text(200, "slow").withDelay(std::chrono::milliseconds(100)));
    _server.answer("/hold", Answer::text(200, "held").withDelay(std::chrono::seconds(60)));
    _server.answer("/missing", Answer::text(404, "no"));
    struct Case {
        ThreadType thread;
        std::string first;
        std::string second;
    } cases[] = {
        {ThreadType::MAIN, _server.url("/slow"), _server.url("/ok")},
        {ThreadType::WORKER, _server.url("/slow"), _server.url("/ok")},
        {ThreadType::MAIN, _server.url("/missing"), _server.refusedUrl("/")},
        {ThreadType::WORKER, _server.refusedUrl("/"), _server.url("/slow")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.thread) << " " << c.first << " then " << c.second);
        Sorter* sorter = Sorter::create();
        sorter->retain();
        engine::test::runFrames(1); // the pool lets go of the creation reference
        ASSERT_EQ(sorter->getReferenceCount(), 1u);
        // The worker is kept busy so both are in flight when they are looked at, and held
        // here too, to see what the answers leave of them.
        _server.clearRequests();
        Sorter* blocker = Sorter::create();
        blocker->retain();
        blocker->get(_server.url("/hold"), "", ThreadType::MAIN);
        ASSERT_TRUE(_server.waitForRequests(1));
        sorter->post(c.first, "1", c.thread);
        QVHttpRequest* first = sorter->getCurrentRequest();
        first->retain();
        sorter->post(c.second, "2", c.thread);
        QVHttpRequest* second = sorter->getCurrentRequest();
        second->retain();
        ASSERT_NE(first, second);
        _server.releaseStalls();
        ASSERT_TRUE(waitFor(sorter->outcomes, 2));
        ASSERT_TRUE(waitFor(blocker->outcomes, 1));
        blocker->release();
        EXPECT_TRUE(bnetest::drainHttpWorker());
        engine::test::runFrames(2);
        EXPECT_EQ(first->getReferenceCount(), 1u);
        EXPECT_EQ(second->getReferenceCount(), 1u);
        EXPECT_EQ(sorter->getCurrentRequest(), nullptr);
        EXPECT_EQ(sorter->getReferenceCount(), 1u);
        first->release();
        second->release();
        sorter->release();
    }

    // The same with the self-reference of TNXHttpClient on top.
    Outcomes outcomes;
    auto* client = CountedClient::create();
    client->post(_server.url("/slow").c_str(), "1", ThreadType::MAIN, outcomes.callback());
    client->post(_server.url("/ok").c_str(), "2", ThreadType::MAIN, outcomes.callback());
    ASSERT_TRUE(waitFor(outcomes, 2));
    engine::test::runFrames(2);
    EXPECT_EQ(CountedClient::alive, 0);
}

TEST_F(TNXHttpClientNetTest, ClientWithoutOwnerLivesUntilItsAnswerAndFreesItselfOnTheMainThread) {
    struct Case {
        ThreadType thread;
        bool withCallback;
    } cases[] = {
        {ThreadType::MAIN, true}, {ThreadType::WORKER, true}, {ThreadType::MAIN, false}, {ThreadType::WORKER, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.thread) << (c.withCallback ? " with" : " without") << " callback");
        _server.clearRequests();
        // Held until released, so that the answer cannot come before the check below.
        _server.answer("/held", Answer::text(200, "hello").withDelay(std::chrono::minutes(1)));
        Outcomes outcomes;
        auto* client = CountedClient::create();
        client->get(_server.url("/held").c_str(), "", c.thread,
                    c.withCallback ? outcomes.callback() : TNXHttpClient::tnxHttpClientCallback());
        engine::test::runFrames(1); // the pool's reference goes; the self-reference stays
        EXPECT_EQ(CountedClient::alive, 1);
        ASSERT_TRUE(_server.waitForRequests(1));
        _server.releaseStalls();
        ASSERT_TRUE(bnetest::runUntilAnswered([] { return CountedClient::alive == 0; }));
        EXPECT_EQ(_server.requestCount(), 1u);
        EXPECT_EQ(outcomes.count(), c.withCallback ? 1u : 0u);
        if (c.withCallback) {
            EXPECT_EQ(outcomes.list()[0].onMainThread, c.thread == ThreadType::MAIN);
        }
    }
}

// ---- Retry and chained sends ----

TEST_F(TNXHttpClientNetTest, RetrySendsTheSameRequestAndAnswersOnTheMainThread) {
    for (bool post : {false, true}) {
        SCOPED_TRACE(post ? "POST" : "GET");
        _server.clearRequests();
        Outcomes outcomes;
        auto* client = CountedClient::create();
        client->retain(); // as a caller that may retry from its error dialog
        if (post)
            client->post(_server.url("/echo").c_str(), "k=v", ThreadType::WORKER, outcomes.callback());
        else
            client->get(_server.url("/echo").c_str(), "k=v", ThreadType::WORKER, outcomes.callback());
        ASSERT_TRUE(waitFor(outcomes, 1));
        EXPECT_FALSE(outcomes.list()[0].onMainThread);

        client->retry();
        ASSERT_TRUE(waitFor(outcomes, 2));
        Outcome again = outcomes.list()[1];
        EXPECT_TRUE(again.onMainThread);
        EXPECT_EQ(again.url, _server.url("/echo"));
        EXPECT_EQ(again.code, 200);
        auto requests = _server.requests();
        ASSERT_EQ(requests.size(), 2u);
        for (const auto& request : requests) {
            EXPECT_EQ(request.method, post ? "POST" : "GET");
            EXPECT_EQ(request.target, post ? "/echo" : "/echo?k=v");
            EXPECT_EQ(request.body, post ? "k=v" : "");
        }
        engine::test::runFrames(2);
        EXPECT_EQ(client->getReferenceCount(), 1u);
        client->release();
    }
}

TEST_F(TNXHttpClientNetTest, RetryOfAnUnsupportedMethodSendsNothing) {
    auto* client = CountedClient::create();
    client->setUrl(_server.url("/ok"));
    client->setRequestType(QVHttpRequest::Type::PUT);
    client->retry();
    engine::test::runFrames(3);
    EXPECT_EQ(CountedClient::alive, 0);
    EXPECT_EQ(_server.requestCount(), 0u);
}

// A download chain: each answer on the worker starts the next request from there.
TEST_F(TNXHttpClientNetTest, WorkerCallbackMayStartTheNextRequest) {
    std::vector<std::string> paths = {"/a", "/b", "/c"};
    for (const std::string& path : paths) _server.answer(path, Answer::text(200, path));
    Outcomes outcomes;
    auto* client = CountedClient::create();
    size_t next = 1;
    TNXHttpClient::tnxHttpClientCallback step = [&](const std::string& url, long code, std::vector<char>* body) {
        outcomes.add(Outcomes::record(url, code, body));
        if (next < paths.size()) client->get(_server.url(paths[next++]).c_str(), "", ThreadType::WORKER, step);
    };
    client->get(_server.url(paths[0]).c_str(), "", ThreadType::WORKER, step);
    ASSERT_TRUE(waitFor(outcomes, paths.size()));
    ASSERT_TRUE(bnetest::runUntilAnswered([] { return CountedClient::alive == 0; }));
    auto list = outcomes.list();
    for (size_t i = 0; i < paths.size(); ++i) {
        EXPECT_EQ(list[i].body, paths[i]);
        EXPECT_FALSE(list[i].onMainThread);
    }
}

// The callback is called through a copy: one that sends again with another callback replaces
// the stored one while it still runs.
TEST_F(TNXHttpClientNetTest, CallbackMaySendAgainWithAnotherCallback) {
    Outcomes outcomes;
    auto* client = CountedClient::create();
    std::string label(64, 'f'); // on the heap, so a destroyed capture shows
    TNXHttpClient::tnxHttpClientCallback second = outcomes.callback();
    client->post(_server.url("/ok").c_str(), "1", ThreadType::MAIN,
                 [&outcomes, client, second, label, this](const std::string& url, long code, std::vector<char>* body) {
                     client->post(_server.url("/echo").c_str(), "2", ThreadType::MAIN, second);
                     Outcome o = Outcomes::record(url, code, body);
                     o.kind = label;
                     outcomes.add(std::move(o));
                 });
    ASSERT_TRUE(waitFor(outcomes, 2));
    auto list = outcomes.list();
    EXPECT_EQ(list[0].kind, std::string(64, 'f'));
    EXPECT_EQ(list[0].body, "hello");
    EXPECT_EQ(list[1].body, "echoed");
}
