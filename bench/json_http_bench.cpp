// The JSON HTTP client against the transport under it, in one run against the game-server
// double on loopback: 1,000 sequential small POSTs through TNXHttpClient (its User-Agent line
// asked of the Java side on a real JVM, the answer on the main thread) and the same POSTs
// handed straight to QVHttpClient with a fixed header line.

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "StandIns.h"
#include "TempDir.h"
#include "UtilClasses/QVHttpClient.h"
#include "UtilClasses/TNXHttpClient.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Scheduler.h"
#include "engine/Settings.h"
#include "gameserver/GameServer.h"
#include "jni/JvmLauncher.h"

namespace {

// One benchmark iteration is a whole batch, so the milliseconds printed are for 1,000 POSTs: 250
// ms means 0.25 ms per POST. With the three iterations fixed at registration, each benchmark sends
// 3,000.
constexpr int kPosts = 1000;
const std::string kBody = R"({"header":{"token":"t","platform":"Google"},"requests":[{"action":"status","data":{}}]})";

struct Setup {
    bnetest::TempDir dir;
    gameserver::GameServer server;
    bool jvm = false;

    Setup() {
        engine::Settings::setFilePath(dir / "settings.prefs");
        engine::FileUtils::getInstance()->setWritablePath(dir / "files/");
        engine::Director::getInstance();
        // This one canned answer serves both benchmarks, and its 200 is the code they test for
        // after each POST.
        server.answer("/api/get/data",
                      gameserver::Answer::text(200, R"({"header":{"status":200},"response":[]})", "application/json"));
        jvm = engine::JvmLauncher::start();
        if (jvm) {
            // Set only when the JVM came up. The values 1.0.0, Pixel and 14 are the ones in the
            // fixed User-Agent line of BM_TransportPost; change them together.
            bnetest::StandIns::answer("UtilityAndroid.getAppVersion", "1.0.0");
            bnetest::StandIns::answer("UtilityAndroid.getDeviceName", "Pixel");
            bnetest::StandIns::answer("UtilityAndroid.getOSVersion", 14);
        }
    }
};

Setup& setup() {
    // Built on the first call, which both benchmarks make ahead of their timed loop, and not
    // deleted, so the server and the folder stay up between them.
    static Setup* s = new Setup();
    return *s;
}

// POSTs per second, left by BM_TransportPost for BM_JsonClientPost. Zero means the transport has
// not been measured, for instance when a filter left it out.
double g_transportRate = 0;

double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Runs frames until done, idling between them while the worker transfers.
void runUntil(const bool& done) {
    auto* director = engine::Director::getInstance();
    // The flag is a plain bool and the sole way out, so a callback has to set it from the frames
    // run here, after a failed request too.
    while (!done) {
        director->getScheduler()->waitForMainThreadFunctions(std::chrono::seconds(5));
        director->mainLoop(1.0f / 60);
    }
}

// One object takes the answers of the whole benchmark; it keeps the last code, and the sender
// clears the flag between requests.
class Waiter : public engine::Ref {
public:
    void onResponse(QVHttpClient*, QVHttpResponse* response) {
        code = response->getResponseCode();
        done = true;
    }
    bool done = false;
    long code = 0;
};

void BM_TransportPost(benchmark::State& state) {
    std::string url = setup().server.url("/api/get/data");
    auto* waiter = new Waiter();
    double seconds = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kPosts; ++i) {
            auto* request = new QVHttpRequest();
            request->setRequestType(QVHttpRequest::Type::POST);
            request->setUrl(url.c_str());
            request->setRequestData(kBody.data(), static_cast<unsigned>(kBody.size()));
            request->setHeaders({"User-Agent: Google/1.0.0 (Pixel 14)"});
            request->setResponseCallback(waiter, httpresponse_selector(Waiter::onResponse));
            // Cleared before send(). Left true from the POST before, it would let runUntil return
            // at once and the loop would no longer wait for its answer.
            waiter->done = false;
            QVHttpClient::getInstance()->send(request);
            request->release();
            runUntil(waiter->done);
            // Marks the benchmark as failed without leaving the loop, so the rest of the batch is
            // still sent.
            if (waiter->code != 200) state.SkipWithError("transport POST failed");
        }
        seconds += secondsSince(start);
    }
    waiter->release();
    // Three iterations in 1.5 s give 3,000 / 1.5 = 2,000 POSTs per second.
    g_transportRate = double(state.iterations() * kPosts) / seconds;
    state.SetItemsProcessed(state.iterations() * kPosts);
}

void BM_JsonClientPost(benchmark::State& state) {
    if (!setup().jvm) {
        state.SkipWithError("no JVM");
        return;
    }
    std::string url = setup().server.url("/api/get/data");
    double seconds = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kPosts; ++i) {
            // The callback holds references to these two locals; they outlive it because runUntil
            // does not return until done is set.
            bool done = false;
            long code = 0;
            TNXHttpClient::create()->post(url.c_str(), kBody.c_str(), QVHttpRequest::ThreadType::MAIN,
                                          [&](const std::string&, long answer, std::vector<char>*) {
                                              code = answer;
                                              done = true;
                                          });
            runUntil(done);
            if (code != 200) state.SkipWithError("client POST failed");
        }
        seconds += secondsSince(start);
    }
    state.SetItemsProcessed(state.iterations() * kPosts);
    // Above 0 only if the transport ran first. With 2,000 per second there and 1,500 here the
    // counter reads 0.75.
    if (g_transportRate > 0)
        state.counters["vs_transport"] = double(state.iterations() * kPosts) / seconds / g_transportRate;
}

} // namespace

// Registered first because benchmarks run in this order and the second divides by its rate. Real
// time is used since the main thread idles during a transfer, which CPU time would not count.
BENCHMARK(BM_TransportPost)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_JsonClientPost)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
