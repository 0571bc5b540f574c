// The HTTP transport against the game-server double on loopback, beside a bare libcurl easy
// loop making the same requests in the same run: 1,000 sequential small POSTs (the rate, and
// its ratio to the bare loop's), and one 100 MB GET (throughput and peak memory).

#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <chrono>
#include <condition_variable>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

#include "TempDir.h"
#include "UtilClasses/QVHttpClient.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Scheduler.h"
#include "engine/Settings.h"
#include "gameserver/GameServer.h"

namespace {

// Runs the same POST and GET workloads along two paths, bareTransfer and clientTransfer, against
// the one server that setup() creates on first use. The client path hands a request to the shared
// QVHttpClient and blocks until Waiter::onResponse has recorded the status and the size, so
// requests go out one at a time. The POST benchmarks are linked by g_bareRate, which
// BM_BareCurlPost writes and clientPosts reads, so the bare one has to run first. The GET
// benchmarks reset the process's peak-memory mark before each transfer and report how far the peak
// rose above the size read just before.
constexpr int kPosts = 1000;
// Decimal megabytes: 100,000,000 bytes, which is about 95.4 in the MiB that the memory counters
// use.
constexpr size_t kBigGet = 100u * 1000 * 1000;
const std::string kBody = R"({"header":{"token":"t","platform":"Google"},"request":[{"action":"status"}]})";
const char* kUserAgent = "User-Agent: Google/1.0.0 (Pixel 14)";

// The settings file and the writable path are pointed into the temporary directory before the
// constructor fetches the director. The directory is declared before the server and so is
// constructed first.
struct Setup {
    bnetest::TempDir dir;
    gameserver::GameServer server;

    Setup() {
        engine::Settings::setFilePath(dir / "settings.prefs");
        engine::FileUtils::getInstance()->setWritablePath(dir / "files/");
        engine::Director::getInstance();
        server.answer("/api/get/data",
                      gameserver::Answer::text(200, R"({"header":{"status":0},"response":[]})", "application/json"));
        server.answer("/big", gameserver::Answer::generated(kBigGet));
    }
};

// Built on the first call and never deleted, so the server stays up for every later benchmark.
// Callers fetch the URL before their timed loop, which keeps this start-up out of the figures.
Setup& setup() {
    static Setup* s = new Setup();
    return *s;
}

// Posts per second of the bare loop, measured first in the same run.
double g_bareRate = 0;

double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Serves libcurl as both body and header callback. It has to return the full size * count, because
// libcurl takes any other count as a write error and ends the transfer.
size_t appendBytes(char* data, size_t size, size_t count, void* out) {
    auto* bytes = static_cast<std::vector<char>*>(out);
    bytes->insert(bytes->end(), data, data + size * count);
    return size * count;
}

// One transfer as a plain libcurl user writes it: a handle per request, the same options.
long bareTransfer(const std::string& url, const std::string* body, std::vector<char>& data) {
    std::vector<char> headers;
    // libcurl may write here during the transfer, so the buffer has to live as long as the handle
    // uses it.
    char error[CURL_ERROR_SIZE];
    CURL* curl = curl_easy_init();
    curl_slist* list = curl_slist_append(nullptr, kUserAgent);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, error);
    // Both limits are in seconds: 30 minutes for the whole transfer, 10 minutes for connecting.
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, 1800L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, 600L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, list);
    curl_easy_setopt(curl, CURLOPT_PROXY, "");
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, appendBytes);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &data);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, appendBytes);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &headers);
    if (body) {
        curl_easy_setopt(curl, CURLOPT_POST, 1L);
        // libcurl keeps this pointer without copying the bytes, so the body must stay unchanged
        // until curl_easy_perform returns. The size is given separately, so no terminating zero is
        // needed.
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body->data());
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(body->size()));
    }
    // Stays -1 when the transfer itself fails, so a caller's comparison with 200 covers network
    // errors as well as HTTP ones.
    long code = -1;
    if (curl_easy_perform(curl) == CURLE_OK) curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &code);
    // The handle refers to this list during the transfer, so it can be freed only after the
    // perform call.
    curl_slist_free_all(list);
    curl_easy_cleanup(curl);
    return code;
}

// Receives the answers of the client and lets the benchmark thread wait for each.
class Waiter : public engine::Ref {
public:
    // Keeps only the status and the byte count, not the body. Both are written under the lock
    // together with done, so a thread that sees done under the same lock also sees their new
    // values.
    void onResponse(QVHttpClient*, QVHttpResponse* response) {
        std::lock_guard<std::mutex> lock(mutex);
        code = response->getResponseCode();
        bytes = response->getResponseData()->size();
        done = true;
        condition.notify_one();
    }
    std::mutex mutex;
    std::condition_variable condition;
    bool done = false;
    long code = 0;
    size_t bytes = 0;
};

// Sends through the client and waits: on a condition for worker delivery, on the engine
// loop for main-thread delivery.
long clientTransfer(Waiter* waiter, QVHttpRequest::Type type, const std::string& url, const std::string* body,
                    QVHttpRequest::ThreadType thread, size_t* bytes = nullptr) {
    auto* request = new QVHttpRequest();
    request->setRequestType(type);
    request->setUrl(url.c_str());
    if (body) request->setRequestData(body->data(), static_cast<unsigned>(body->size()));
    request->setHeaders({kUserAgent});
    request->setResponseCallback(waiter, httpresponse_selector(Waiter::onResponse));
    request->setThreadType(thread);
    {
        // The flag is cleared before sending because one Waiter serves many requests. Cleared
        // after the send, it could wipe out an answer that had already arrived, and the wait below
        // would never end.
        std::lock_guard<std::mutex> lock(waiter->mutex);
        waiter->done = false;
    }
    QVHttpClient::getInstance()->send(request, thread);
    request->release();
    if (thread == QVHttpRequest::ThreadType::WORKER) {
        std::unique_lock<std::mutex> lock(waiter->mutex);
        // The predicate covers an answer that came before the wait began, as well as spurious
        // wake-ups.
        waiter->condition.wait(lock, [waiter] { return waiter->done; });
    } else {
        // Here the callback is run by the engine loop on this very thread, so blocking on the
        // condition would stop the delivery it waits for. Each round waits for queued main-thread
        // functions, with a five-second limit, then runs one frame with a step of 1/60 s.
        auto* director = engine::Director::getInstance();
        while (!waiter->done) {
            director->getScheduler()->waitForMainThreadFunctions(std::chrono::seconds(5));
            director->mainLoop(1.0f / 60);
        }
    }
    if (bytes) *bytes = waiter->bytes;
    return waiter->code;
}

// Reads the peak resident size. The prefix is six characters long, and std::stol skips the blanks
// after it and stops at the unit, so "VmHWM:   123456 kB" gives 123456. Returns -1 if the line is
// not found.
long peakKibibytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
    return -1;
}
long currentKibibytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    return -1;
}
// Lowers the high-water mark to the current size, so the next reading is this transfer's.
void resetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

void BM_BareCurlPost(benchmark::State& state) {
    std::string url = setup().server.url("/api/get/data");
    double seconds = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kPosts; ++i) {
            // A fresh vector for each request, so no capacity carries over from the previous
            // answer.
            std::vector<char> data;
            if (bareTransfer(url, &kBody, data) != 200) state.SkipWithError("bare POST failed");
        }
        seconds += secondsSince(start);
    }
    // Three iterations make 3,000 posts; if they took 1.5 s in all, the rate is 2,000 per second.
    g_bareRate = double(state.iterations() * kPosts) / seconds;
    state.SetItemsProcessed(state.iterations() * kPosts);
}

void clientPosts(benchmark::State& state, QVHttpRequest::ThreadType thread) {
    std::string url = setup().server.url("/api/get/data");
    auto* waiter = new Waiter();
    double seconds = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kPosts; ++i)
            if (clientTransfer(waiter, QVHttpRequest::Type::POST, url, &kBody, thread) != 200)
                state.SkipWithError("client POST failed");
        seconds += secondsSince(start);
    }
    waiter->release();
    state.SetItemsProcessed(state.iterations() * kPosts);
    // Against a bare rate of 2,000 per second, 3,000 client posts in 2 s give 1,500 / 2,000 =
    // 0.75. When the bare benchmark was filtered out the rate is still 0 and the counter is left
    // out.
    if (g_bareRate > 0) state.counters["vs_bare"] = double(state.iterations() * kPosts) / seconds / g_bareRate;
}

void BM_ClientPostOnWorker(benchmark::State& state) { clientPosts(state, QVHttpRequest::ThreadType::WORKER); }
void BM_ClientPostOnMainThread(benchmark::State& state) { clientPosts(state, QVHttpRequest::ThreadType::MAIN); }

void BM_BareCurlGet100MB(benchmark::State& state) {
    std::string url = setup().server.url("/big");
    for (auto _ : state) {
        long before = currentKibibytes();
        resetPeak();
        std::vector<char> data;
        if (bareTransfer(url, nullptr, data) != 200 || data.size() != kBigGet) state.SkipWithError("bare GET failed");
        // Each iteration overwrites the counter, so the last one is reported. With 60,000 KiB
        // before and a peak of 162,400 KiB it shows 100.
        state.counters["peak_MiB"] = double(peakKibibytes() - before) / 1024;
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(kBigGet));
}

void BM_ClientGet100MB(benchmark::State& state) {
    std::string url = setup().server.url("/big");
    auto* waiter = new Waiter();
    for (auto _ : state) {
        long before = currentKibibytes();
        resetPeak();
        size_t bytes = 0;
        // The left operand runs first and fills bytes, which the right one then compares; swapped,
        // the comparison would see the initial 0.
        if (clientTransfer(waiter, QVHttpRequest::Type::GET, url, nullptr, QVHttpRequest::ThreadType::MAIN, &bytes) !=
                200 ||
            bytes != kBigGet)
            state.SkipWithError("client GET failed");
        state.counters["peak_MiB"] = double(peakKibibytes() - before) / 1024;
    }
    waiter->release();
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(kBigGet));
}

} // namespace

// The time shown is for one iteration of 1,000 posts, so 500 ms means 0.5 ms a post. Real time is
// used because CPU time would leave out the waiting for the server.
BENCHMARK(BM_BareCurlPost)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_ClientPostOnWorker)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_ClientPostOnMainThread)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_BareCurlGet100MB)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_ClientGet100MB)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
