// A resource run of 1,000 small archives served from loopback by the game-server double, on
// the HTTP worker (thread type 1), beside, in the same run:
//   - the bare libraries doing the same work: a fresh libcurl handle per archive (as the
//     transport makes one per transfer) writing the file, minizip unpacking it, the file
//     removed;
//   - the download and unpacking clients alone (DownloadClient, then ZipClient in its
//     completion), chained on the worker without the queue.
// The run's "outside" counter is the share of its time spent outside transfer and unpacking:
// the queue reads, the database writes, the progress and the chaining of the run itself.

#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <unzip.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "DownloadRun.h"
#include "TempDir.h"
#include "UtilClasses/CommonUtility.h"
#include "UtilClasses/DBHelper.h"
#include "UtilClasses/DownloadClient.h"
#include "UtilClasses/RequestError.h"
#include "UtilClasses/ResourceDBHelper.h"
#include "UtilClasses/ResourceDownloadClient.h"
#include "UtilClasses/ZipClient.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Scheduler.h"
#include "engine/Settings.h"
#include "gameserver/GameServer.h"

namespace {

// One iteration is a full run over this many archives, so the times printed are per 1,000.
constexpr int kArchives = 1000;
using Clock = std::chrono::steady_clock;

struct Setup {
    bnetest::TempDir dir;
    gameserver::GameServer server;
    // Runs parallel to names: the same index means the same archive in both.
    std::vector<std::string> urls;
    std::vector<std::string> names;
    size_t bytes = 0;

    Setup() {
        engine::Settings::setFilePath(dir / "settings.prefs");
        auto* files = engine::FileUtils::getInstance();
        files->setWritablePath(dir / "files/");
        files->setDefaultResourceRootPath(dir / "package/");
        files->setSearchPaths({dir / "files/"});
        engine::Director::getInstance();
        ResourceDBHelper::createDatabase();
        for (int i = 0; i < kArchives; ++i) {
            std::string name = "res_" + std::to_string(i) + ".zip";
            // Each archive holds one member of 200 equal letters under img/; archive 27 has
            // "img/27.txt" filled with 'b', as 27 % 26 is 1.
            std::string archive = bnetest::zipBytes(
                {bnetest::ZipMember("img/" + std::to_string(i) + ".txt", std::string(200, char('a' + i % 26)))});
            bytes += archive.size();
            server.serveFile("/res/" + name, archive);
            urls.push_back(server.url("/res/" + name));
            names.push_back(name);
        }
    }

    void fillQueue() const {
        // The queue entry and the creation time of an archive are written as a pair, and one
        // transaction covers all 2,000 writes.
        DBHelper::runInTransaction(ResourceDBHelper::DATABASE_NAME, [&] {
            for (int i = 0; i < kArchives; ++i) {
                ResourceDBHelper::addDownloadQue("chara", urls[i], "h", 300);
                ResourceDBHelper::addCreateTime(urls[i], 1700000000 + i);
            }
            return true;
        });
    }
};

Setup& setup() {
    // Created by whichever benchmark runs first and kept until the process ends, so they all fetch
    // from the same server.
    static Setup* s = new Setup();
    return *s;
}

// Runs frames until the flag is set, so that what the worker posts to the main thread is done.
void runUntil(const std::atomic<bool>& done) {
    auto* director = engine::Director::getInstance();
    // The flag is atomic because the worker sets it while this thread reads it.
    while (!done.load()) {
        // The wait is short because the flag can change on the worker with nothing posted here.
        // Time lost after the end stays small beside a run of 1,000 archives.
        director->getScheduler()->waitForMainThreadFunctions(std::chrono::milliseconds(1));
        director->mainLoop(1.0f / 60);
    }
    // One frame more, for functions the worker posted just before it set the flag; they run while
    // the caller's locals still exist.
    director->mainLoop(1.0f / 60);
}

// Seconds per iteration of each, measured in this run.
double g_bareSeconds = 0;
// Like g_bareSeconds, 0 until its benchmark has finished without an error; the counters that need
// it are left out until then.
double g_clientSeconds = 0;

// Takes the place of toFile when the file could not be opened. It reports all bytes as handled, as
// curl aborts a transfer on a smaller count.
size_t discard(char*, size_t size, size_t count, void*) { return size * count; }

size_t toFile(char* data, size_t size, size_t count, void* file) {
    // fwrite returns the number of items written, and the product turns it into bytes. After a
    // short write it falls below size * count, and curl ends the transfer with an error.
    return std::fwrite(data, size, count, static_cast<FILE*>(file)) * size;
}

// Returns true only if each member was written whole and the archive was then removed; on a
// failure the archive stays where it is.
bool bareUnzip(const std::string& archive, const std::string& folder) {
    unzFile zip = unzOpen(archive.c_str());
    if (!zip) return false;
    bool ok = unzGoToFirstFile(zip) == UNZ_OK;
    char name[256];
    char block[2048];
    while (ok) {
        unz_file_info info;
        ok = unzGetCurrentFileInfo(zip, &info, name, sizeof name, nullptr, 0, nullptr, 0) == UNZ_OK &&
             unzOpenCurrentFile(zip) == UNZ_OK;
        if (!ok) break;
        std::string path = folder + name;
        // fopen creates no folders, and the members lie under img/.
        CommonUtility::createDirectory((folder + "img").c_str());
        FILE* out = std::fopen(path.c_str(), "wb");
        // A member of 200 bytes takes two reads, one returning 200 and one returning 0. A negative
        // n is a read error and also ends the loop, which is why n is tested afterwards.
        int n = 0;
        while (out && (n = unzReadCurrentFile(zip, block, sizeof block)) > 0) std::fwrite(block, 1, size_t(n), out);
        if (out) std::fclose(out);
        // Closing a member that was read to its end is when minizip reports a checksum mismatch,
        // so its result counts too.
        ok = out && n == 0 && unzCloseCurrentFile(zip) == UNZ_OK;
        if (!ok) break;
        int next = unzGoToNextFile(zip);
        // The end of the list is the normal way out and leaves ok true; other codes than UNZ_OK
        // end the loop as failures.
        if (next == UNZ_END_OF_LIST_OF_FILE) break;
        ok = next == UNZ_OK;
    }
    unzClose(zip);
    // The archive is closed before it is removed, and && keeps it on disk if unpacking failed.
    return ok && std::remove(archive.c_str()) == 0;
}

void BM_BareCurlAndMinizip(benchmark::State& state) {
    Setup& s = setup();
    const std::string writable = CommonUtility::getWritablePath();
    const std::string folder = writable + "bare/";
    CommonUtility::createDirectory(folder.c_str());
    double seconds = 0;
    for (auto _ : state) {
        auto start = Clock::now();
        for (int i = 0; i < kArchives; ++i) {
            const std::string archive = writable + s.names[i];
            FILE* file = std::fopen(archive.c_str(), "wb");
            // Each handle is cleaned up after its transfer, so no connection is carried over to
            // the next archive.
            CURL* curl = curl_easy_init();
            curl_easy_setopt(curl, CURLOPT_URL, s.urls[i].c_str());
            // With no file to write to, the transfer still runs, and bareUnzip then fails on the
            // missing archive.
            curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, file ? toFile : discard);
            curl_easy_setopt(curl, CURLOPT_WRITEDATA, file);
            curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
            CURLcode result = curl_easy_perform(curl);
            curl_easy_cleanup(curl);
            // Closed before unpacking, since the last bytes may still sit in the stdio buffer and
            // would be missing from the archive.
            if (file) std::fclose(file);
            if (result != CURLE_OK || !bareUnzip(archive, folder)) {
                state.SkipWithError("a bare transfer or unpacking failed");
                // Leaves before the average is stored, so g_bareSeconds is not set from a failed
                // run.
                return;
            }
        }
        double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
        seconds += elapsed;
        // The time the report uses, as the benchmark is registered with UseManualTime.
        state.SetIterationTime(elapsed);
    }
    // Three iterations that took 2.4 s together give 0.8 s per 1,000 archives.
    g_bareSeconds = seconds / double(state.iterations());
    state.SetItemsProcessed(state.iterations() * kArchives);
}

// Downloads and unpacks archive i, then i + 1 from its completion, on the worker.
struct Chain {
    // Borrowed, not owned; the shared setup outlives the chain.
    const Setup* setup;
    std::string folder;
    std::atomic<bool> done{false};
    // A plain bool is enough: the worker writes it before it sets done, and the main thread reads
    // it after it has seen done.
    bool failed = false;

    // Returns without waiting for the transfer. The completions start archive i + 1, so one
    // archive is handled at a time.
    void start(int i) {
        DownloadClient* client = engine::createRetained<DownloadClient>();
        client->start(
            setup->urls[i].c_str(),
            [this, i](DownloadClient* downloaded, RequestError* error) {
                if (error) {
                    failed = true;
                    // Set on failure too, otherwise runUntil would wait forever. Nothing touches
                    // the chain after this, because the main thread may destroy it at once.
                    done = true;
                    return;
                }
                // Rebuilds the path where the download was saved from the file name in the URL: a
                // URL ending in /res/res_7.zip gives res_7.zip in the writable folder.
                const std::string archive =
                    CommonUtility::getWritablePath() + CommonUtility::getFileNameFromPath(downloaded->getUrl());
                ZipClient* zip = engine::createRetained<ZipClient>();
                zip->unzip(archive.c_str(), folder.c_str(), [this, i](ZipClient*, ZipClient::UnzipStatus status) {
                    if (status != ZipClient::UnzipStatus::SUCCESS) failed = true;
                    // Ends the chain on a failure or after the last archive, i = 999; failed is
                    // set ahead of done.
                    if (failed || i + 1 == kArchives) {
                        done = true;
                        return;
                    }
                    start(i + 1);
                });
                zip->release();
            },
            QVHttpRequest::ThreadType::WORKER);
        // Gives up the reference from createRetained while the transfer may still be going on, so
        // from here something else has to hold the client until its completion has run.
        client->release();
    }
};

void BM_DownloadAndZipClients(benchmark::State& state) {
    Setup& s = setup();
    double seconds = 0;
    for (auto _ : state) {
        // Lives on the stack while the worker's callbacks point at it, so the iteration has to
        // wait for done before it ends. A new chain per iteration also starts with both flags
        // false.
        Chain chain{&s, CommonUtility::getWritablePath() + "clients/"};
        auto start = Clock::now();
        chain.start(0);
        runUntil(chain.done);
        double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
        seconds += elapsed;
        state.SetIterationTime(elapsed);
        if (chain.failed) {
            state.SkipWithError("a download or unpacking failed");
            return;
        }
    }
    g_clientSeconds = seconds / double(state.iterations());
    // Bare time over client time: 0.8 s against 1.0 s reads 0.8, and below 1 the clients are the
    // slower ones.
    if (g_bareSeconds > 0) state.counters["vs_bare"] = g_bareSeconds / g_clientSeconds;
    state.SetItemsProcessed(state.iterations() * kArchives);
}

void BM_ResourceRun(benchmark::State& state) {
    Setup& s = setup();
    double seconds = 0;
    bnetest::RunRecorder recorder;
    for (auto _ : state) {
        // The run empties the queue, so it is filled again for each iteration, before the clock
        // starts.
        s.fillQueue();
        ResourceDownloadClient* client = ResourceDownloadClient::create();
        client->setDelegate(&recorder);
        // The completion refers to this local; runUntil keeps the iteration from ending before it
        // is set.
        std::atomic<bool> done{false};
        auto start = Clock::now();
        client->download([&] { done = true; }, QVHttpRequest::ThreadType::WORKER, ResourceDownloadClient::ALL);
        runUntil(done);
        double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
        seconds += elapsed;
        state.SetIterationTime(elapsed);
        // The completion alone does not prove success, so the queue is counted: 0 means that no
        // archive was left behind.
        if (ResourceDBHelper::getCountDownloadQue(ResourceDownloadClient::ALL) != 0) {
            state.SkipWithError("archives left in the queue");
            return;
        }
    }
    double perRun = seconds / double(state.iterations());
    if (g_bareSeconds > 0) state.counters["vs_bare"] = g_bareSeconds / perRun;
    // With 1.0 s for the clients alone and 1.25 s for the run, 1 - 1.0 / 1.25 = 0.2, so a fifth of
    // the run went elsewhere. It turns negative if the run was the faster one.
    if (g_clientSeconds > 0) state.counters["outside"] = 1.0 - g_clientSeconds / perRun;
    state.SetItemsProcessed(state.iterations() * kArchives);
}

// The run's database work alone for the same 1,000 archives: the queue read before each
// archive, the type lookup and the one transaction that records it.
void BM_QueueBookkeeping(benchmark::State& state) {
    Setup& s = setup();
    for (auto _ : state) {
        state.PauseTiming();
        s.fillQueue();
        state.ResumeTiming();
        auto start = Clock::now();
        for (int i = 0; i < kArchives; ++i) {
            // Reads the head of the queue afresh for each archive; the removal below is what makes
            // the next pass see the next one.
            const std::string url =
                ResourceDBHelper::getFirstDownloadQue(ResourceDownloadClient::ALL).at("url").asString();
            // Looked up before the transaction takes the URL out of the queue.
            const std::string type = ResourceDBHelper::getTypeFromDownloadUrl(url);
            DBHelper::runInTransaction(ResourceDBHelper::DATABASE_NAME, [&] {
                ResourceDBHelper::removeDownloadQue(url);
                // Uses the creation time before the next line removes it.
                ResourceDBHelper::updateTimeByType(type, ResourceDBHelper::getCreateTime(url));
                ResourceDBHelper::removeCreateTime(url);
                return true;
            });
        }
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    }
    state.SetItemsProcessed(state.iterations() * kArchives);
}

} // namespace

BENCHMARK(BM_QueueBookkeeping)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
// These three have to stay in this order: the clients divide by the bare time and the run by both,
// and a time not yet measured leaves its counter out.
BENCHMARK(BM_BareCurlAndMinizip)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_DownloadAndZipClients)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ResourceRun)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
