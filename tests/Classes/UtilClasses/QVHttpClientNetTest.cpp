/*
 * Sends requests through the HTTP client to a local server double and compares what is delivered
 * with what the server recorded. A Probe is the usual target: it copies a response into a
 * Delivery, stores it under a lock and wakes the main loop, where the test waits. Answers for the
 * main thread arrive while frames run, so a test that runs no frame holds them back on purpose.
 * The fixture drains the worker at the end and then demands that no Probe is alive, which turns
 * each test into a leak check as well. The last part repeats this over TLS with certificates
 * issued on the spot.
 */
#include <dirent.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "GameServerTest.h"
#include "UtilClasses/QVHttpClient.h"
#include "UtilClasses/QVHttpRequest.h"
#include "UtilClasses/QVHttpResponse.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/MainThread.h"
#include "engine/Scheduler.h"
#include "engine/Settings.h"
#include "gameserver/CertificateAuthority.h"

using gameserver::Answer;
using testing::HasSubstr;
using Type = QVHttpRequest::Type;
using ThreadType = QVHttpRequest::ThreadType;

namespace {

// What one delivery looked like, taken inside the callback (the response dies after it).
struct Delivery {
    std::string url;
    // The HTTP status, or -1 when the transfer failed or none took place. It is 0 in the empty
    // Delivery that fetch() returns when no answer came.
    long code = 0;
    bool succeed = false;
    std::string body;
    std::string header;
    std::string error;
    bool onMainThread = false;
    std::thread::id thread;
    // Filled in on the main thread alone; for an answer on the worker it stays 0, because the
    // Director is not asked from there.
    uint64_t frame = 0;
    QVHttpClient* client = nullptr;
};

// The target of every test request; counts the instances alive to show leaks.
class Probe : public engine::Ref {
public:
    // Atomic because the last reference to a target may be dropped on the worker as well as on the
    // main thread.
    static std::atomic<int> alive;
    Probe() { ++alive; }
    ~Probe() override { --alive; }

    // The order matters: copy, hook, store, wake. The hook runs before the delivery is stored, so
    // a waiter that sees the count rise knows the hook has finished. It also runs without the
    // lock, so it may send requests or read the deliveries.
    void onResponse(QVHttpClient* client, QVHttpResponse* response) {
        Delivery d;
        d.url = response->getHttpRequest()->getUrl();
        d.code = response->getResponseCode();
        d.succeed = response->isSucceed();
        d.body.assign(response->getResponseData()->begin(), response->getResponseData()->end());
        d.header.assign(response->getResponseHeader()->begin(), response->getResponseHeader()->end());
        d.error = response->getErrorBuffer();
        d.onMainThread = engine::isMainThread();
        d.thread = std::this_thread::get_id();
        if (d.onMainThread) d.frame = engine::Director::getInstance()->getTotalFrames();
        d.client = client;
        if (onDelivery) onDelivery(d);
        {
            std::lock_guard<std::mutex> lock(_mutex);
            _deliveries.push_back(std::move(d));
        }
        // Has to follow the store: a wake before it could let the main loop test the count, find
        // nothing new and go back to sleep. On the main thread the loop is running already.
        if (!engine::isMainThread()) bnetest::wakeMainLoop();
    }

    // Returns a copy, so the caller can walk through it while the worker goes on adding.
    std::vector<Delivery> deliveries() const {
        std::lock_guard<std::mutex> lock(_mutex);
        return _deliveries;
    }
    size_t count() const {
        std::lock_guard<std::mutex> lock(_mutex);
        return _deliveries.size();
    }

    // Runs inside the callback, on the delivering thread.
    std::function<void(const Delivery&)> onDelivery;

private:
    mutable std::mutex _mutex;
    std::vector<Delivery> _deliveries;
};
std::atomic<int> Probe::alive{0};

// Reports can come from the worker while the test waits on the main thread. The mutex is public so
// that a test can hold it across a whole series of checks.
class ProgressRecorder : public QVHttpClientDelegate {
public:
    void didDownloadProgressDetail(double done, double total) override {
        std::lock_guard<std::mutex> lock(mutex);
        reports.emplace_back(done, total);
    }
    std::mutex mutex;
    std::vector<std::pair<double, double>> reports;
};

// Threads of this process with the given name.
int threadsNamed(const std::string& name) {
    int count = 0;
    // Linux lists the threads of a process as directories here, each with its name in "comm",
    // followed by a line break; hence the "\n" in the comparison. Names are cut at 15 characters,
    // which a longer name passed in would not match. If the directory can't be opened the result
    // is 0.
    if (DIR* dir = opendir("/proc/self/task")) {
        while (dirent* entry = readdir(dir)) {
            // Skips "." and "..", which are no threads.
            if (entry->d_name[0] == '.') continue;
            std::string comm = bnetest::readFile(std::string("/proc/self/task/") + entry->d_name + "/comm");
            if (comm == name + "\n") ++count;
        }
        closedir(dir);
    }
    return count;
}

class QVHttpClientNetTest : public bnetest::GameServerTest {
protected:
    void SetUp() override {
        GameServerTest::SetUp();
        // Starts with one reference, owned by the fixture and given back in TearDown.
        _probe = new Probe();
        _server.answer("/ok", Answer::text(200, "hello"));
    }

    // The steps depend on each other. The delegate goes first, because a recorder is a local of
    // the test body and is gone by now. The drain lets the open requests let go of their target.
    // After that the fixture's reference must be the last one, so a count above 0 means something
    // still holds a Probe.
    void TearDown() override {
        QVHttpClient::getInstance()->setDelegate(nullptr);
        EXPECT_TRUE(bnetest::drainHttpWorker());
        _probe->release();
        _probe = nullptr;
        EXPECT_EQ(Probe::alive.load(), 0) << "a request or response kept its target";
        GameServerTest::TearDown();
    }

    // A request as a sender makes it; the caller owns the one reference.
    QVHttpRequest* makeRequest(Type type, const std::string& url, ThreadType thread = ThreadType::MAIN,
                               const std::string& body = "", Probe* target = nullptr) {
        auto* request = new QVHttpRequest();
        request->setRequestType(type);
        request->setUrl(url.c_str());
        // Data is passed with its length, so zero bytes inside a body survive. An empty body skips
        // the call, which leaves the request without any data set.
        if (!body.empty()) request->setRequestData(body.data(), static_cast<unsigned>(body.size()));
        request->setResponseCallback(target ? target : _probe, httpresponse_selector(Probe::onResponse));
        request->setThreadType(thread);
        return request;
    }

    // Sends and lets go of the request at once, as the transports above do.
    void send(Type type, const std::string& url, ThreadType thread = ThreadType::MAIN, const std::string& body = "") {
        QVHttpRequest* request = makeRequest(type, url, thread, body);
        QVHttpClient::getInstance()->send(request, thread);
        // Correct right after the send, since the client keeps a reference of its own until the
        // request is done.
        request->release();
    }

    // The count is the total since the test began, not the number of further answers: after two
    // deliveries, waiting for one more means passing 3.
    bool waitForDeliveries(size_t count) {
        return bnetest::runUntilAnswered([&] { return _probe->count() >= count; });
    }

    // Returns the answer stored at the position that was free before the send: with two deliveries
    // present it waits for the third and returns all[2]. This holds only while no other request is
    // under way, whose answer could land there first. After a time-out the caller gets an empty
    // Delivery instead of an access past the end.
    Delivery fetch(Type type, const std::string& url, const std::string& body = "") {
        size_t before = _probe->count();
        send(type, url, ThreadType::MAIN, body);
        EXPECT_TRUE(waitForDeliveries(before + 1));
        auto all = _probe->deliveries();
        return all.size() > before ? all[before] : Delivery{};
    }

    void setSetting(const char* key, int value) { engine::Settings::getInstance()->setIntegerForKey(key, value); }

    Probe* _probe = nullptr;
};

} // namespace

// ---- Status and transport failures ----

TEST_F(QVHttpClientNetTest, StatusCodesMapToSuccessOnlyWithin2xx) {
    struct Case {
        int status;
        bool succeed;
    } cases[] = {{200, true}, {201, true}, {204, true}, {400, false}, {404, false}, {500, false}};
    for (const Case& c : cases) {
        std::string path = "/status" + std::to_string(c.status);
        // HTTP allows no body with a 204, so none is expected back.
        std::string body = c.status == 204 ? "" : "body";
        _server.answer(path, Answer::text(c.status, body));
        for (Type type : {Type::GET, Type::POST, Type::PUT, Type::DELETE}) {
            SCOPED_TRACE(testing::Message() << "status " << c.status << " type " << int(type));
            // Created anew for each request, so a line logged for one status cannot count for the
            // next.
            engine::LogCapture log({engine::LogSink::Engine});
            Delivery d = fetch(type, _server.url(path));
            EXPECT_EQ(d.code, c.status);
            EXPECT_EQ(d.succeed, c.succeed);
            EXPECT_EQ(d.body, body);
            EXPECT_EQ(d.error, "");
            // The transfer itself went well, which is why the logged text ends in "No error" and
            // the error buffer stays empty. A 404 is therefore recognised by its code and the
            // success flag, not by an error text.
            EXPECT_EQ(log.contains("Curl curl_easy_getinfo failed: No error"), !c.succeed);
        }
    }
}

TEST_F(QVHttpClientNetTest, TransportFailuresGiveMinusOneAndLibcurlsText) {
    // The failures happen at different stages: nobody listens, the connection closes without an
    // answer, or the URL is turned down before any connection. The texts are short fragments of
    // libcurl's messages.
    struct Case {
        std::string url;
        const char* text;
    } cases[] = {
        {_server.refusedUrl("/x"), "Failed to connect"},
        {_server.closingUrl("/x"), "Empty reply from server"},
        {"ftp://127.0.0.1/x", "Protocol"}, // only http and https are spoken
        {"not a url", "URL"},
        {"", "URL"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        Delivery d = fetch(Type::GET, c.url);
        EXPECT_EQ(d.code, -1);
        EXPECT_FALSE(d.succeed);
        EXPECT_THAT(d.error, HasSubstr(c.text));
    }
}

TEST_F(QVHttpClientNetTest, TruncatedBodyFailsWithMinusOneEvenAfterA200) {
    // The server announces 10000 bytes and closes after 4000. The status 200 has arrived by then,
    // yet the code must be -1, or a caller would take the cut body for a complete one.
    _server.answer("/cut", Answer::text(200, std::string(10000, 'x')).closeAfter(4000));
    Delivery d = fetch(Type::GET, _server.url("/cut"));
    EXPECT_EQ(d.code, -1);
    EXPECT_FALSE(d.succeed);
    EXPECT_FALSE(d.error.empty());
}

TEST_F(QVHttpClientNetTest, RedirectsAreFollowedForGetAndDeleteOnly) {
    _server.answer("/from", Answer::redirect("/to", 302));
    _server.answer("/to", Answer::text(200, "arrived"));
    struct Case {
        Type type;
        bool followed;
    } cases[] = {{Type::GET, true}, {Type::DELETE, true}, {Type::POST, false}, {Type::PUT, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.type));
        // The checks below count the requests of one case, so those of the case before have to go.
        _server.clearRequests();
        Delivery d = fetch(c.type, _server.url("/from"), "payload");
        auto requests = _server.requests();
        if (c.followed) {
            EXPECT_EQ(d.code, 200);
            EXPECT_TRUE(d.succeed);
            EXPECT_EQ(d.body, "arrived");
            // An ASSERT, because requests[1] is read next.
            ASSERT_EQ(requests.size(), 2u);
            EXPECT_EQ(requests[1].path, "/to");
            // One header block per response, the redirect's first.
            size_t first = d.header.find("HTTP/1.1 302");
            size_t second = d.header.find("HTTP/1.1 200");
            EXPECT_EQ(first, 0u);
            EXPECT_NE(second, std::string::npos);
            EXPECT_LT(first, second);
        } else {
            // Without following, the redirect itself is the answer. Its 302 lies outside 2xx and
            // so counts as a failure, and "/to" is not asked.
            EXPECT_EQ(d.code, 302);
            EXPECT_FALSE(d.succeed);
            EXPECT_EQ(requests.size(), 1u);
        }
    }
}

TEST_F(QVHttpClientNetTest, RedirectLoopStopsInsteadOfRunningToTheTimeout) {
    _server.answer("/loop", Answer::redirect("/loop", 302));
    Delivery d = fetch(Type::GET, _server.url("/loop"));
    EXPECT_EQ(d.code, -1);
    EXPECT_THAT(d.error, HasSubstr("redirects"));
    // The loop has to end through a limit on the number of redirects; the exact limit is left open
    // as long as 32 requests suffice.
    EXPECT_LE(_server.requestCount(), 32u);
}

// ---- What goes on the wire ----

TEST_F(QVHttpClientNetTest, BodiesGoOutWithTheirExactLength) {
    _server.answer("/echo", Answer::text(200, "ok"));
    // The length 6 is needed: built from the literal alone the string would end at the zero byte
    // after "a". A client that measured bodies up to the first zero would send 1 byte here instead
    // of 6.
    std::string binary("a\0b\r\nc", 6);
    struct Case {
        Type type;
        std::string body;
        const char* method;
    } cases[] = {
        {Type::POST, "", "POST"},
        {Type::PUT, "", "PUT"},
        {Type::POST, binary, "POST"},
        {Type::PUT, "x=1", "PUT"},
        {Type::POST, std::string(300000, 'p'), "POST"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.method << " of " << c.body.size());
        _server.clearRequests();
        Delivery d = fetch(c.type, _server.url("/echo"), c.body);
        EXPECT_EQ(d.code, 200);
        auto requests = _server.requests();
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0].method, c.method);
        // Covers the empty bodies too: a POST or PUT without data must announce "0" instead of
        // leaving the header out.
        EXPECT_EQ(requests[0].header("Content-Length"), std::to_string(c.body.size()));
        EXPECT_EQ(requests[0].body, c.body);
    }
}

TEST_F(QVHttpClientNetTest, HeaderLinesAreSentWithLineBreaksRemoved) {
    QVHttpRequest* request = makeRequest(Type::GET, _server.url("/ok"));
    // The first entry carries a line break in the middle of its value, and the last one consists
    // of nothing else. If the break went out as it is, the server would read "X-Injected" as a
    // header of its own; with it removed the two parts run together as "PixelX-Injected".
    request->setHeaders({"User-Agent: Google/1.0 (Pixel\r\nX-Injected: 1 14)", "X-Plain: yes", "\r\n"});
    QVHttpClient::getInstance()->send(request);
    request->release();
    ASSERT_TRUE(waitForDeliveries(1));
    auto requests = _server.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].header("User-Agent"), "Google/1.0 (PixelX-Injected: 1 14)");
    EXPECT_EQ(requests[0].header("X-Plain"), "yes");
    EXPECT_FALSE(requests[0].hasHeader("X-Injected"));
}

// ---- Threads and order ----

TEST_F(QVHttpClientNetTest, ThreadTypeChoosesWhereTheAnswerArrives) {
    uint64_t sentIn = engine::Director::getInstance()->getTotalFrames();
    send(Type::GET, _server.url("/ok"), ThreadType::MAIN);
    ASSERT_TRUE(waitForDeliveries(1));
    Delivery onMain = _probe->deliveries()[0];
    EXPECT_TRUE(onMain.onMainThread);
    // Strictly later: a main-thread answer is not delivered within the frame that sent the
    // request, so a sender can finish its own work before the callback runs.
    EXPECT_GT(onMain.frame, sentIn);
    EXPECT_EQ(onMain.client, QVHttpClient::getInstance());

    send(Type::GET, _server.url("/ok"), ThreadType::WORKER);
    ASSERT_TRUE(waitForDeliveries(2));
    Delivery onWorker = _probe->deliveries()[1];
    EXPECT_FALSE(onWorker.onMainThread);
    EXPECT_NE(onWorker.thread, std::this_thread::get_id());
    EXPECT_EQ(onWorker.client, QVHttpClient::getInstance());
    EXPECT_EQ(onWorker.code, 200);
}

TEST_F(QVHttpClientNetTest, RequestsRunInOrderEvenBehindASlowOne) {
    // The delay gives the four quick requests time to overtake if they ran side by side. The
    // server's record and the deliveries must both still show the order of sending.
    _server.answer("/slow", Answer::text(200, "slow").withDelay(std::chrono::milliseconds(300)));
    std::vector<std::string> sent = {"/slow", "/a", "/b", "/c", "/d"};
    for (const std::string& path : sent) {
        if (path != "/slow") _server.answer(path, Answer::text(200, path));
        send(Type::GET, _server.url(path), ThreadType::WORKER);
    }
    ASSERT_TRUE(waitForDeliveries(sent.size()));
    auto requests = _server.requests();
    auto deliveries = _probe->deliveries();
    ASSERT_EQ(requests.size(), sent.size());
    std::set<std::thread::id> threads;
    for (size_t i = 0; i < sent.size(); ++i) {
        EXPECT_EQ(requests[i].path, sent[i]);
        EXPECT_EQ(deliveries[i].url, _server.url(sent[i]));
        threads.insert(deliveries[i].thread);
    }
    // The callbacks of type WORKER all ran on one and the same thread.
    EXPECT_EQ(threads.size(), 1u);
}

// Eight threads race to be the first to use the client, which is when the worker is started. A
// start without protection could produce two workers, seen as two thread ids or as two threads of
// that name.
TEST_F(QVHttpClientNetTest, FirstSendsFromSeveralThreadsShareOneWorker) {
    constexpr int kThreads = 8, kEach = 4;
    std::atomic<int> ready{0};
    std::atomic<bool> go{false};
    std::vector<std::thread> senders;
    senders.reserve(kThreads);
    for (int t = 0; t < kThreads; ++t) {
        senders.emplace_back([&, t] {
            // Gate for the start: a thread reports in and spins until "go", so the first sends
            // fall as close together as possible instead of being spread out by the creation of
            // the threads.
            ++ready;
            while (!go) std::this_thread::yield();
            for (int i = 0; i < kEach; ++i)
                send(Type::GET, _server.url("/ok?t=" + std::to_string(t) + "&i=" + std::to_string(i)),
                     ThreadType::WORKER);
        });
    }
    while (ready < kThreads) std::this_thread::yield();
    go = true;
    for (auto& s : senders) s.join();
    ASSERT_TRUE(waitForDeliveries(kThreads * kEach));

    std::set<std::thread::id> workers;
    for (const Delivery& d : _probe->deliveries()) {
        workers.insert(d.thread);
        EXPECT_EQ(d.code, 200);
    }
    EXPECT_EQ(workers.size(), 1u);
    // Counts the living threads too, since a surplus worker that got no request would not appear
    // among the deliveries.
    EXPECT_EQ(threadsNamed("QVHttpClient"), 1);
    // Each sender's requests were performed in the order it sent them.
    std::map<std::string, int> next;
    for (const auto& r : _server.requests()) {
        // Takes "t=" and one digit, which is enough while kThreads is at most 10.
        std::string t = r.target.substr(r.target.find("t="), 3);
        int i = std::stoi(r.target.substr(r.target.find("i=") + 2));
        // A missing key starts at 0, so the requests of one sender have to arrive as 0, 1, 2, 3.
        // How the senders mix with each other is left open.
        EXPECT_EQ(i, next[t]++) << r.target;
    }
}

TEST_F(QVHttpClientNetTest, WorkerCallbackMaySendTheNextRequest) {
    _server.answer("/second", Answer::text(200, "second"));
    std::string second = _server.url("/second");
    // Runs on the worker in the middle of a delivery, so a send that waited for the worker would
    // block for good here. The URL check stops the chain after one step; without it the second
    // answer would send a third request, and so on.
    _probe->onDelivery = [this, second](const Delivery& d) {
        if (d.url != second) send(Type::GET, second, ThreadType::WORKER);
    };
    send(Type::GET, _server.url("/ok"), ThreadType::WORKER);
    ASSERT_TRUE(waitForDeliveries(2));
    auto deliveries = _probe->deliveries();
    EXPECT_EQ(deliveries[1].body, "second");
    EXPECT_EQ(deliveries[0].thread, deliveries[1].thread);
    // The hook captures the fixture and is dropped once both answers are in.
    _probe->onDelivery = nullptr;
}

// The fetch afterwards shows that the worker survives the null, and the single request on the
// server that nothing was queued for it.
TEST_F(QVHttpClientNetTest, NullRequestStartsTheWorkerAndQueuesNothing) {
    QVHttpClient::getInstance()->send(nullptr);
    Delivery d = fetch(Type::GET, _server.url("/ok"));
    EXPECT_EQ(d.code, 200);
    EXPECT_EQ(_server.requestCount(), 1u);
}

// The callback still comes, so a sender is not left waiting. The success flag is true here
// although the code is -1, so the flag alone does not show that a transfer took place.
TEST_F(QVHttpClientNetTest, RequestOfUnsetTypeIsDeliveredWithoutATransfer) {
    Delivery d = fetch(Type::UNKNOWN, _server.url("/ok"));
    EXPECT_EQ(d.code, -1);
    EXPECT_TRUE(d.succeed);
    EXPECT_EQ(_server.requestCount(), 0u);
}

// ---- Progress and time-outs ----

TEST_F(QVHttpClientNetTest, ProgressOfAGetIsMonotonicAndEndsAtTheTotal) {
    constexpr size_t kSize = 3 << 20;
    _server.answer("/sized", Answer::generated(kSize));
    // A chunked answer names no length beforehand. The total is therefore reported as 0 and the
    // percentage stays at 0, even when all bytes have arrived.
    _server.answer("/chunked", Answer::generated(kSize).inChunks(32 * 1024));
    struct Case {
        const char* path;
        double total; // what the last report names as total
        int percent;  // getProgressValue afterwards
    } cases[] = {{"/sized", double(kSize), 100}, {"/chunked", 0, 0}};
    ProgressRecorder recorder;
    QVHttpClient::getInstance()->setDelegate(&recorder);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        {
            std::lock_guard<std::mutex> lock(recorder.mutex);
            recorder.reports.clear();
        }
        Delivery d = fetch(Type::GET, _server.url(c.path));
        ASSERT_EQ(d.body.size(), kSize);
        // Samples about 770 positions instead of comparing 3 MiB. The step is odd, so the
        // positions drift through blocks whose size is a power of two and would show a block lost
        // or repeated.
        for (size_t i = 0; i < kSize; i += 4093) ASSERT_EQ(uint8_t(d.body[i]), gameserver::patternByte(i)) << i;
        // Held until the end of this round and released before the next fetch, whose reports need
        // the same lock.
        std::lock_guard<std::mutex> lock(recorder.mutex);
        ASSERT_FALSE(recorder.reports.empty());
        for (size_t i = 1; i < recorder.reports.size(); ++i)
            EXPECT_GE(recorder.reports[i].first, recorder.reports[i - 1].first);
        EXPECT_EQ(recorder.reports.back().first, double(kSize));
        EXPECT_EQ(recorder.reports.back().second, c.total);
        EXPECT_EQ(QVHttpClient::getInstance()->getProgressValue(), c.percent);
    }
    // A POST reports nothing.
    {
        std::lock_guard<std::mutex> lock(recorder.mutex);
        recorder.reports.clear();
    }
    fetch(Type::POST, _server.url("/ok"), "x");
    std::lock_guard<std::mutex> lock(recorder.mutex);
    EXPECT_TRUE(recorder.reports.empty());
}

// Two limits are told apart by their text: "too slow" from the low-speed limit of 1 s and "timed
// out" from the limit of 2 s on the whole transfer. The 60 s of "/silent" are far beyond both, so
// its answer cannot come in time.
TEST_F(QVHttpClientNetTest, StalledTransfersAreCutOffByTheTimeOuts) {
    // The defaults would take 5 s and 1800 s; the same limits, set short.
    setSetting(QVHttpClient::SETTING_LOW_SPEED_TIME, 1);
    setSetting(QVHttpClient::SETTING_TIMEOUT, 2);
    _server.answer("/headersOnly", Answer::generated(100000).stallAfter(0));
    // Sends 1000 bytes and then stops. These keep the measured speed above 1 byte/s for longer
    // than the 2 s of the whole transfer, so the other limit strikes first.
    _server.answer("/stall", Answer::generated(100000).stallAfter(1000));
    _server.answer("/silent", Answer::text(200, "late").withDelay(std::chrono::seconds(60)));
    struct Case {
        Type type;
        const char* path;
        const char* text;
    } cases[] = {
        // Below 1 byte/s for the low-speed time, whatever the method ("/silent": no answer).
        {Type::GET, "/headersOnly", "too slow"},
        {Type::GET, "/silent", "too slow"},
        {Type::POST, "/headersOnly", "too slow"},
        {Type::POST, "/silent", "too slow"},
        {Type::PUT, "/headersOnly", "too slow"},
        {Type::DELETE, "/silent", "too slow"},
        // Bytes that came count in the speed for a while: the whole-transfer limit comes first.
        {Type::POST, "/stall", "timed out"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.type) << c.path);
        Delivery d = fetch(c.type, _server.url(c.path));
        EXPECT_EQ(d.code, -1);
        EXPECT_FALSE(d.succeed);
        EXPECT_THAT(d.error, HasSubstr(c.text));
    }
    // Lets go of the answers the server still holds back.
    _server.releaseStalls();
}

// ---- Body limit ----

TEST_F(QVHttpClientNetTest, BodyOverTheLimitFailsTheRequest) {
    engine::Settings::getInstance()->setInt64ForKey(QVHttpClient::SETTING_BODY_LIMIT, 1000);
    _server.answer("/at", Answer::generated(1000));
    _server.answer("/over", Answer::generated(1001));
    _server.answer("/overChunked", Answer::generated(5000).inChunks(100));
    struct Case {
        const char* path;
        bool succeed;
    } cases[] = {{"/at", true}, {"/over", false}, {"/overChunked", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        Delivery d = fetch(Type::GET, _server.url(c.path));
        EXPECT_EQ(d.succeed, c.succeed);
        if (c.succeed) {
            EXPECT_EQ(d.code, 200);
            EXPECT_EQ(d.body.size(), 1000u);
        } else {
            EXPECT_EQ(d.code, -1);
            // What came before the limit is thrown away, so a caller does not get part of a body.
            EXPECT_TRUE(d.body.empty());
            EXPECT_THAT(d.error, HasSubstr("limit of 1000 bytes"));
        }
    }
}

// Zero and negative values count as unset. For the body limit this shows in the transfer: if -5
// were used as it stands, 50000 bytes could not pass.
TEST_F(QVHttpClientNetTest, BadLimitSettingsFallBackToTheDefaults) {
    engine::Settings::getInstance()->setInt64ForKey(QVHttpClient::SETTING_BODY_LIMIT, -5);
    setSetting(QVHttpClient::SETTING_CONNECT_TIMEOUT, 0);
    setSetting(QVHttpClient::SETTING_TIMEOUT, -1);
    EXPECT_EQ(QVHttpClient::getInstance()->getTimeoutForConnect(), 600);
    EXPECT_EQ(QVHttpClient::getInstance()->getTimeoutForRead(), 1800);
    _server.answer("/big", Answer::generated(50000));
    EXPECT_EQ(fetch(Type::GET, _server.url("/big")).code, 200);
}

// ---- abortAll and references ----

TEST_F(QVHttpClientNetTest, AbortAllDropsQueuedRequestsAndUndeliveredAnswers) {
    _server.answer("/held", Answer::text(200, "held").withDelay(std::chrono::seconds(60)));
    send(Type::GET, _server.url("/held"), ThreadType::WORKER);
    ASSERT_TRUE(_server.waitForRequests(1)); // the worker is inside this transfer now
    send(Type::GET, _server.url("/ok?queued=1"), ThreadType::WORKER);
    send(Type::GET, _server.url("/ok?queued=2"), ThreadType::MAIN);
    QVHttpClient::getInstance()->abortAll();
    // Ends the held answer so that the worker gets free; without this the request sent below would
    // wait behind it.
    _server.releaseStalls();

    // Sent after the abort: performed and delivered as usual.
    send(Type::GET, _server.url("/ok?after=1"), ThreadType::MAIN);
    ASSERT_TRUE(waitForDeliveries(1));
    // Extra frames give an answer that should have been dropped the chance to turn up before the
    // count is checked.
    engine::test::runFrames(5);
    auto deliveries = _probe->deliveries();
    ASSERT_EQ(deliveries.size(), 1u);
    EXPECT_EQ(deliveries[0].url, _server.url("/ok?after=1"));
    auto requests = _server.requests();
    // The two queued requests did not even reach the server, while "/held" was there before the
    // abort.
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].path, "/held");
    EXPECT_EQ(requests[1].target, "/ok?after=1");
}

TEST_F(QVHttpClientNetTest, AbortAllDropsAnAnswerAlreadyPostedToTheMainThread) {
    send(Type::GET, _server.url("/ok"), ThreadType::MAIN);
    // No frame runs: the answer waits in the main-thread queue.
    auto* scheduler = engine::Director::getInstance()->getScheduler();
    ASSERT_TRUE(scheduler->waitForMainThreadFunctions(std::chrono::seconds(30)));
    // The answer has left the worker by now and sits in the scheduler, so clearing the request
    // queue alone would not stop it. The frames that follow would deliver it.
    QVHttpClient::getInstance()->abortAll();
    engine::test::runFrames(3);
    EXPECT_EQ(_probe->count(), 0u);
}

TEST_F(QVHttpClientNetTest, EachCompletionReleasesItsOwnRequest) {
    _server.answer("/missing", Answer::text(404, "no"));
    struct Case {
        std::string url;
        ThreadType thread;
        bool withTarget;
    } cases[] = {
        {_server.url("/ok"), ThreadType::MAIN, true},      {_server.url("/ok"), ThreadType::WORKER, true},
        {_server.url("/missing"), ThreadType::MAIN, true}, {_server.refusedUrl("/"), ThreadType::MAIN, true},
        {_server.url("/ok"), ThreadType::MAIN, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        // The number of deliveries grows from case to case, so the check below compares with the
        // state before this one.
        size_t before = _probe->count();
        // Two requests in flight for one target, as two sends of one client object make.
        QVHttpRequest* first = makeRequest(Type::GET, c.url, c.thread);
        QVHttpRequest* second = makeRequest(Type::GET, c.url, c.thread);
        if (!c.withTarget) {
            first->setResponseCallback(nullptr, nullptr);
            second->setResponseCallback(nullptr, nullptr);
        }
        // Taken while both requests exist, so whatever they hold on the target is included. After
        // the drain the number must be the same again: the transfers may not keep a reference or
        // drop one too many.
        unsigned probeRefs = _probe->getReferenceCount();
        QVHttpClient::getInstance()->send(first);
        QVHttpClient::getInstance()->send(second);
        EXPECT_TRUE(bnetest::drainHttpWorker());
        // Without a target nothing is delivered, but the requests must still be let go, which the
        // next two checks show.
        EXPECT_EQ(_probe->count(), before + (c.withTarget ? 2 : 0));
        EXPECT_EQ(first->getReferenceCount(), 1u);
        EXPECT_EQ(second->getReferenceCount(), 1u);
        EXPECT_EQ(_probe->getReferenceCount(), probeRefs);
        first->release();
        second->release();
    }
    // With the requests gone too, the fixture's own reference is the one left.
    EXPECT_EQ(_probe->getReferenceCount(), 1u);
}

TEST_F(QVHttpClientNetTest, SynchronousTransferReturnsAnOwnedResponseAndDeliversNothing) {
    QVHttpRequest* request = makeRequest(Type::GET, _server.url("/ok"));
    // Performs the transfer on the calling thread. The response belongs to the caller, who has to
    // release it, and the callback set on the request is not run.
    QVHttpResponse* response = QVHttpClient::getHttpResponse(request);
    ASSERT_NE(response, nullptr);
    EXPECT_EQ(response->getReferenceCount(), 1u);
    EXPECT_EQ(response->getResponseCode(), 200);
    EXPECT_TRUE(response->isSucceed());
    EXPECT_EQ(std::string(response->getResponseData()->begin(), response->getResponseData()->end()), "hello");
    response->release();
    // Checked after the response is gone, because the response may hold the request while it
    // lives.
    EXPECT_EQ(request->getReferenceCount(), 1u);
    request->release();
    engine::test::runFrames(3);
    EXPECT_EQ(_probe->count(), 0u);
    EXPECT_EQ(QVHttpClient::getHttpResponse(nullptr), nullptr);
}

TEST_F(QVHttpClientNetTest, DestroyedClientPerformsWhatIsQueuedButDeliversNothing) {
    _server.answer("/held", Answer::text(200, "held").withDelay(std::chrono::seconds(60)));
    send(Type::GET, _server.url("/held"), ThreadType::WORKER);
    // The client must be destroyed while the worker is inside "/held"; without this wait the
    // request might not have started.
    ASSERT_TRUE(_server.waitForRequests(1));
    send(Type::GET, _server.url("/ok?queued=1"), ThreadType::WORKER);
    QVHttpClient::destroyInstance();
    _server.releaseStalls();
    // The worker dispatches before it takes the next request: "/held" met no client.
    ASSERT_TRUE(_server.waitForRequests(2));
    EXPECT_EQ(_server.requests()[1].target, "/ok?queued=1");
    // A new client serves later sends.
    send(Type::GET, _server.url("/ok?after=1"), ThreadType::MAIN);
    // Waits for the URL and not for a number of answers, so another answer that arrives first can
    // neither end the wait nor fail the test.
    ASSERT_TRUE(bnetest::runUntilAnswered([&] {
        for (const Delivery& d : _probe->deliveries())
            if (d.url == _server.url("/ok?after=1")) return true;
        return false;
    }));
    for (const Delivery& d : _probe->deliveries()) EXPECT_NE(d.url, _server.url("/held"));
}

// The server records four requests in order: 0 and 1 before cookies are enabled, 2 and 3 after.
// The requests to "/ok", 1 and 3, show whether the cookie came back.
TEST_F(QVHttpClientNetTest, CookiesAreKeptInTheFileOnlyOnceEnabled) {
    _server.answer("/set", Answer::text(200, "set").withHeader("Set-Cookie", "session=abc; Path=/"));
    fetch(Type::GET, _server.url("/set"));
    fetch(Type::GET, _server.url("/ok"));
    EXPECT_FALSE(_server.requests()[1].hasHeader("Cookie"));

    std::string jar = _temp / "jar.txt";
    QVHttpClient::getInstance()->enableCookies(jar.c_str());
    fetch(Type::GET, _server.url("/set"));
    fetch(Type::GET, _server.url("/ok"));
    EXPECT_EQ(_server.requests()[3].header("Cookie"), "session=abc");
    EXPECT_THAT(bnetest::readFile(jar), HasSubstr("session"));
    QVHttpClient::getInstance()->enableCookies("");
}

#if defined(BNE_DEBUG_TOOLS)
// The check asks the proxy for "/" and takes a 400 as the sign of the intranet. The fallback
// answers all other paths, so "via proxy" proves which way a request went. In the second half the
// same address answers 200, and requests go straight to the server again.
TEST_F(QVHttpClientNetTest, IntranetProxyIsUsedOnlyAfterItAnswers400) {
    gameserver::GameServer proxy;
    proxy.answer("/", Answer::text(400, "intranet"));
    proxy.setFallback([](const gameserver::RecordedRequest&) { return Answer::text(200, "via proxy"); });
    engine::Settings::getInstance()->setStringForKey(QVHttpClient::SETTING_INTRA_PROXY_HOST,
                                                     "127.0.0.1:" + std::to_string(proxy.port()));
    auto* client = QVHttpClient::getInstance();
    client->checkConnectedIntra();
    Delivery d = fetch(Type::GET, _server.url("/ok"));
    EXPECT_EQ(d.body, "via proxy");
    auto seen = proxy.requests();
    // The first is the check itself, the second the forwarded request.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1].target, _server.url("/ok")); // the absolute form a proxy receives
    EXPECT_EQ(_server.requestCount(), 0u);

    proxy.answer("/", Answer::text(200, "not the intranet"));
    client->checkConnectedIntra();
    EXPECT_EQ(fetch(Type::GET, _server.url("/ok")).body, "hello");
    EXPECT_EQ(_server.requestCount(), 1u);
}
#endif

// ---- HTTPS ----

namespace {

// Adds a certificate authority made for the test and stores its certificate as a file, since the
// client is told whom to trust by a path in the settings.
class QVHttpClientTlsNetTest : public QVHttpClientNetTest {
protected:
    void SetUp() override {
        QVHttpClientNetTest::SetUp();
        ASSERT_TRUE(_ca.isValid());
        _caFile = _temp / "ca.pem";
        ASSERT_TRUE(_ca.writeCertificate(_caFile));
    }

    gameserver::CertificateAuthority _ca;
    std::string _caFile;
};

} // namespace

// The first case differs from each of the others in one respect: the trust setting, the names in
// the certificate or the issuer. So a failure can be put down to that one check. The server is
// reached by its address, which is why the certificate needs an "IP:" entry.
TEST_F(QVHttpClientTlsNetTest, PeerAndHostNameAreVerifiedAgainstTheConfiguredAuthority) {
    gameserver::CertificateAuthority stranger("Someone else's CA");
    struct Case {
        const char* name;
        std::vector<std::string> names;
        bool trustTestCa;
        const gameserver::CertificateAuthority* issuer;
        bool succeed;
        const char* text;
    } cases[] = {
        {"our CA trusted", {"IP:127.0.0.1", "DNS:localhost"}, true, &_ca, true, ""},
        {"our CA not trusted", {"IP:127.0.0.1"}, false, &_ca, false, "certificate"},
        {"another host name", {"DNS:other.example"}, true, &_ca, false, "certificate subject name"},
        {"another authority", {"IP:127.0.0.1"}, true, &stranger, false, "certificate"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new server for each case, as the certificate is fixed when it starts; its request
        // count also begins at 0.
        gameserver::GameServer tls({true, c.issuer->issue(c.names)});
        ASSERT_TRUE(tls.isRunning());
        tls.answer("/secure", Answer::text(200, "secret"));
        // Set before each fetch without making a new client, so the test also relies on the
        // setting being read again for each transfer.
        engine::Settings::getInstance()->setStringForKey(QVHttpClient::SETTING_CA_FILE, c.trustTestCa ? _caFile : "");
        Delivery d = fetch(Type::GET, tls.url("/secure"));
        EXPECT_EQ(d.succeed, c.succeed);
        if (c.succeed) {
            EXPECT_EQ(d.code, 200);
            EXPECT_EQ(d.body, "secret");
            ASSERT_EQ(tls.requestCount(), 1u);
            EXPECT_TRUE(tls.requests()[0].https);
        } else {
            EXPECT_EQ(d.code, -1);
            EXPECT_THAT(d.error, HasSubstr(c.text));
            EXPECT_EQ(tls.requestCount(), 0u); // nothing was said to an unverified peer
        }
    }
}
