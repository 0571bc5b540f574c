// The host's road for a pack of 200 archives (40 MB, noise pictures on an encrypted path, two
// of them story chapters) served by the in-process double on loopback, split into its parts and
// set beside the bare libraries doing the same work in one run:
//   BM_BareTransfer   libcurl fetching every archive into memory, one after the other
//   BM_BareUnpack     minizip unpacking every archive file into a folder
//   BM_BareDecrypt    EVP decrypting and libpng decoding every encrypted picture
//   BM_BareTransferEachConnected  the same transfers, a connection for each, as the game's
//                     HTTP client makes them
//   BM_BareCommits    one durable SQLite transaction an archive, the queue's floor
//   BM_HostRoad       the host's whole road (bne-host --fast) against that server, each of
//                     its steps timed: the resource run and the chapter run (transfer,
//                     unpacking, the queue and the database), and the inspection of what they
//                     installed (every picture read as the game reads it: decrypted, decoded)
// The road's own time beyond the sum of the three is its bookkeeping (requests, manifest,
// queue and database, delegates, the frame loop).

#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <png.h>
#include <sqlite3.h>
#include <unzip.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "EvpOracle.h"
#include "TempDir.h"
#include "UtilClasses/YfSecurity.h"
#include "contentpack/Synthetic.h"
#include "gameserver/PackServer.h"
#include "host/Road.h"

namespace {

constexpr int kArchives = 200;
constexpr size_t kBytes = 40u * 1024 * 1024;
constexpr int kChapters = 2;

// The synthetic archives, with the sample pack's answers to the start-up actions.
contentpack::Pack benchPack() {
    contentpack::Pack pack = contentpack::syntheticPack(kArchives, kBytes, kChapters);
    contentpack::Pack sample;
    std::string error;
    if (contentpack::buildPack(contentpack::kContentDir, sample, error)) pack.answers = sample.answers;
    return pack;
}

struct Fixture {
    bnetest::TempDir temp;
    contentpack::Pack pack = contentpack::syntheticPack(kArchives, kBytes, kChapters);
    gameserver::PackServer server{benchPack()};
    size_t bytes = 0;

    Fixture() {
        for (const auto& archive : pack.archives) {
            bytes += archive.bytes.size();
            bnetest::writeFile(temp / ("archives/" + archive.name), archive.bytes);
        }
    }
};

Fixture& fixture() {
    static Fixture* f = new Fixture();
    return *f;
}

size_t append(char* data, size_t size, size_t count, void* out) {
    static_cast<std::string*>(out)->append(data, size * count);
    return size * count;
}

// One archive fetched whole on the handle; false when it did not come whole.
bool fetch(CURL* curl, const std::string& url, size_t bytes) {
    std::string body;
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROXY, "");
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, append);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
    return curl_easy_perform(curl) == CURLE_OK && body.size() == bytes;
}

void BM_BareTransfer(benchmark::State& state) {
    Fixture& f = fixture();
    CURL* curl = curl_easy_init();
    for (auto _ : state) {
        for (const auto& archive : f.pack.archives)
            if (!fetch(curl, f.server.archiveUrl(archive.name), archive.bytes.size()))
                state.SkipWithError("transfer failed");
    }
    curl_easy_cleanup(curl);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * f.bytes));
}
BENCHMARK(BM_BareTransfer)->Unit(benchmark::kMillisecond)->UseRealTime();

// As the game's HTTP client fetches: a connection of its own for every archive.
void BM_BareTransferEachConnected(benchmark::State& state) {
    Fixture& f = fixture();
    for (auto _ : state) {
        for (const auto& archive : f.pack.archives) {
            CURL* curl = curl_easy_init();
            if (!fetch(curl, f.server.archiveUrl(archive.name), archive.bytes.size()))
                state.SkipWithError("transfer failed");
            curl_easy_cleanup(curl);
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * f.bytes));
}
BENCHMARK(BM_BareTransferEachConnected)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BareUnpack(benchmark::State& state) {
    Fixture& f = fixture();
    std::vector<char> block(64 * 1024); // as ZipClient reads
    for (auto _ : state) {
        std::string out = f.temp / "unpacked/";
        for (const auto& archive : f.pack.archives) {
            unzFile zip = unzOpen64((f.temp / ("archives/" + archive.name)).c_str());
            for (int s = unzGoToFirstFile(zip); s == UNZ_OK; s = unzGoToNextFile(zip)) {
                char name[256];
                unzGetCurrentFileInfo64(zip, nullptr, name, sizeof name, nullptr, 0, nullptr, 0);
                std::filesystem::path target = out + name;
                std::filesystem::create_directories(target.parent_path());
                std::FILE* file = std::fopen(target.c_str(), "wb");
                unzOpenCurrentFile(zip);
                for (int n; (n = unzReadCurrentFile(zip, block.data(), static_cast<unsigned>(block.size()))) > 0;)
                    std::fwrite(block.data(), 1, static_cast<size_t>(n), file);
                unzCloseCurrentFile(zip);
                std::fclose(file);
            }
            unzClose(zip);
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * f.bytes));
}
BENCHMARK(BM_BareUnpack)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BareDecrypt(benchmark::State& state) {
    Fixture& f = fixture();
    const std::string key = YfSecurity::getResourceEncryptKey();
    const std::string iv = YfSecurity::getResourceEncryptIV();
    std::vector<uint8_t> rgba;
    for (auto _ : state) {
        for (const auto& archive : f.pack.archives) {
            if (archive.chapterId > 0) continue;
            for (const auto& entry : archive.entries) {
                std::string png = bnetest::evpCbc(false, key, iv, entry.data, true);
                png_image image{};
                image.version = PNG_IMAGE_VERSION;
                if (!png_image_begin_read_from_memory(&image, png.data(), png.size())) {
                    state.SkipWithError("not a picture");
                    continue;
                }
                image.format = PNG_FORMAT_RGBA;
                rgba.resize(PNG_IMAGE_SIZE(image));
                png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr);
            }
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * f.bytes));
}
BENCHMARK(BM_BareDecrypt)->Unit(benchmark::kMillisecond)->UseRealTime();

// The run's bookkeeping at its floor: one SQLite transaction an archive on a database file
// (the row out of the queue, its type's time, its creation time out), as durable as the game's
// (WAL, synchronous NORMAL).
void BM_BareCommits(benchmark::State& state) {
    Fixture& f = fixture();
    for (auto _ : state) {
        state.PauseTiming();
        bnetest::TempDir folder;
        sqlite3* db = nullptr;
        sqlite3_open((folder / "queue.db").c_str(), &db);
        sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;", nullptr, nullptr, nullptr);
        sqlite3_exec(db,
                     "create table queue(id integer primary key autoincrement, url text, type text, size integer);"
                     "create table times(type text primary key, timestamp integer);"
                     "create table created(url text, created_at integer);",
                     nullptr, nullptr, nullptr);
        sqlite3_exec(db, "begin", nullptr, nullptr, nullptr);
        for (const auto& archive : f.pack.archives) {
            std::string url = f.server.archiveUrl(archive.name);
            sqlite3_exec(db, ("insert into queue(url, type, size) values('" + url + "', 'story_image', 1);").c_str(),
                         nullptr, nullptr, nullptr);
            sqlite3_exec(db, ("insert into created values('" + url + "', 1);").c_str(), nullptr, nullptr, nullptr);
        }
        sqlite3_exec(db, "commit", nullptr, nullptr, nullptr);
        state.ResumeTiming();
        for (const auto& archive : f.pack.archives) {
            std::string url = f.server.archiveUrl(archive.name);
            const std::string where = " where url = '" + url + "';";
            const std::string sql = "begin; delete from queue" + where +
                                    " insert or replace into times values('story_image', 1);"
                                    " delete from created" +
                                    where + " commit;";
            if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) state.SkipWithError("sqlite");
        }
        state.PauseTiming();
        sqlite3_close(db);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BareCommits)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_HostRoad(benchmark::State& state) {
    Fixture& f = fixture();
    std::map<std::string, double> steps;
    double total = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto data = std::make_unique<bnetest::TempDir>();
        host::Options options;
        options.fast = true;
        options.dataDir = data->path();
        options.serverUrl = f.server.baseUrl();
        std::FILE* out = std::fopen("/dev/null", "w");
        state.ResumeTiming();
        {
            host::Transcript transcript(out, false);
            host::Road road(options, transcript);
            auto start = std::chrono::steady_clock::now();
            if (road.run() != 0) state.SkipWithError(road.failure().c_str());
            total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            for (const auto& [step, seconds] : road.stepTimes()) steps[step] += seconds;
        }
        state.PauseTiming();
        std::fclose(out);
        data.reset();
        state.ResumeTiming();
    }
    const double n = static_cast<double>(state.iterations());
    // Milliseconds an iteration.
    state.counters["road_ms"] = 1000 * total / n;
    state.counters["resources_ms"] = 1000 * steps["resource download"] / n;
    state.counters["chapters_ms"] = 1000 * steps["chapter download"] / n;
    state.counters["inspect_ms"] = 1000 * steps["installed content"] / n;
    state.counters["logins_ms"] = 1000 * (steps["title login"] + steps["splash login"]) / n;
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * f.bytes));
}
BENCHMARK(BM_HostRoad)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace
