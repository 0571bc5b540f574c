// The download queue rebuilt from a manifest of 5,000 archives in 25 resource types (every one
// newer than what is installed), beside the bare SQLite library doing the same writes with
// prepared statements in one transaction, in the same run; and the manifest read: the file
// decrypted and parsed into a value map.

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "Manifest.h"
#include "TempDir.h"
#include "UtilClasses/DBHelper.h"
#include "UtilClasses/ResourceDBHelper.h"
#include "UtilClasses/ResourceDownloadClient.h"
#include "engine/FileUtils.h"

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;

namespace {

// Archive i belongs to type i % 25, so each type gets 5000 / 25 = 200 archives; archive 27, for
// example, goes to type2.
constexpr int kArchives = 5000;
constexpr int kTypes = 25;

struct Setup {
    bnetest::TempDir dir;
    ValueMap manifest;

    Setup() {
        auto* files = engine::FileUtils::getInstance();
        files->setWritablePath(dir / "files/");
        files->setSearchPaths({dir / "files/"});
        for (int i = 0; i < kArchives; ++i) {
            std::string type = "type" + std::to_string(i % kTypes);
            std::string url =
                "https://cdn.example.test/resource/" + type + "/" + type + "_" + std::to_string(i) + ".zip";
            // Indexing the map creates a null value the first time a type is met, which is turned
            // into an empty list. Archive 3 does that for type3, and archive 28 is then appended
            // to the same list.
            Value& list = manifest[type];
            if (list.isNull()) list = ValueVector();
            // The creation times are distinct and stay below 2,147,483,647, so they fit the 32-bit
            // integers in which both rebuilds handle them.
            list.asValueVector().push_back(
                bnetest::manifestArchive(url, 1700000000 + i, 100000 + i, "5d41402abc4b2a76b9719d911017c592"));
        }
        // Comes after the writable path is set, so that the database is created with the temporary
        // folder in place.
        ResourceDBHelper::createDatabase();
        FILE* out = std::fopen((dir / "files/version.json").c_str(), "wb");
        // The same map the rebuilds receive in memory is stored encrypted, for
        // BM_GetVersionFileMap to read back.
        std::string bytes = bnetest::encryptManifest(manifest);
        std::fwrite(bytes.data(), 1, bytes.size(), out);
        std::fclose(out);
    }
};

Setup& setup() {
    // Shared by the three benchmarks, which only read the manifest. It is not deleted, so its
    // folder and databases outlast the repeated calls made while iteration counts are chosen.
    static Setup* s = new Setup();
    return *s;
}

// Rebuilds per second of the bare library, measured first in the same run.
double g_bareRate = 0;

double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_BareSqlite_QueueRebuild(benchmark::State& state) {
    const std::string path = setup().dir / "Bare.db";
    // An earlier call of this function leaves its file in the shared folder, and there the create
    // statements would fail on tables that already exist.
    std::remove(path.c_str());
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    // As durable as the game's databases: WAL, synchronous NORMAL.
    sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;", nullptr, nullptr, nullptr);
    // MaterModelLastUpdate stays empty, so nothing counts as installed. MaterModelInfo gets its
    // row 1 here because the loop only updates it.
    sqlite3_exec(db,
                 "create table MasterModelDownloadQue(id integer primary key autoincrement, type text, url text, "
                 "hash text, size integer);"
                 "create table MasterModelCreateTime(id integer primary key autoincrement, url text, "
                 "created_at integer);"
                 "create table MaterModelInfo(id integer primary key, resource_url text, resource_hash text);"
                 "create table MaterModelLastUpdate(type text primary key, timestamp integer);"
                 "insert into MaterModelInfo(id) values(1);",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt *que, *created, *since, *info;
    // Prepared once, outside the timing; the loop only binds, steps and resets.
    sqlite3_prepare_v2(db, "insert into MasterModelDownloadQue(type, url, hash, size) values(?, ?, ?, ?)", -1, &que,
                       nullptr);
    sqlite3_prepare_v2(db, "insert into MasterModelCreateTime(url, created_at) values(?, ?)", -1, &created, nullptr);
    sqlite3_prepare_v2(db, "select timestamp from MaterModelLastUpdate where type = ?", -1, &since, nullptr);
    sqlite3_prepare_v2(db, "update MaterModelInfo set resource_url = ?, resource_hash = ? where id = 1", -1, &info,
                       nullptr);
    const ValueMap& manifest = setup().manifest;
    double seconds = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        // Opens the one transaction that holds the whole rebuild and empties both tables, so each
        // iteration writes the same 10,000 rows: 5,000 in the queue and 5,000 creation times.
        sqlite3_exec(db, "begin; delete from MasterModelDownloadQue; delete from MasterModelCreateTime;", nullptr,
                     nullptr, nullptr);
        for (const auto& [type, entries] : manifest) {
            sqlite3_bind_text(since, 1, type.c_str(), -1, SQLITE_TRANSIENT);
            // Without a row for the type, installed is 0. The oldest archive, at 1700000000, is
            // above that and gets queued.
            int installed = sqlite3_step(since) == SQLITE_ROW ? sqlite3_column_int(since, 0) : 0;
            // A stepped statement has to be reset before its parameters can be bound again for the
            // next type.
            sqlite3_reset(since);
            for (const Value& entry : entries.asValueVector()) {
                const ValueMap& archive = entry.asValueMap();
                // An archive exactly as old as the installed one is skipped; only a later time
                // queues it.
                if (archive.at("zip_created_at").asInt() <= installed) continue;
                std::string url = archive.at("zip_url").asString();
                std::string hash = archive.at("zip_hash").asString();
                // Bindings survive a reset, while url and hash end with this pass.
                // SQLITE_TRANSIENT makes SQLite keep its own copy, so no binding is left pointing
                // at freed text.
                sqlite3_bind_text(que, 1, type.c_str(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_text(que, 2, url.c_str(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_text(que, 3, hash.c_str(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_int(que, 4, archive.at("zip_size").asInt());
                sqlite3_step(que);
                sqlite3_reset(que);
                sqlite3_bind_text(created, 1, url.c_str(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_int(created, 2, archive.at("zip_created_at").asInt());
                sqlite3_step(created);
                sqlite3_reset(created);
            }
        }
        // String literals live as long as the program, so SQLITE_STATIC can do without the copy.
        sqlite3_bind_text(info, 1, "https://cdn.example.test/version.json", -1, SQLITE_STATIC);
        sqlite3_bind_text(info, 2, "hash", -1, SQLITE_STATIC);
        sqlite3_step(info);
        sqlite3_reset(info);
        // Inside the timed part, as the commit is where the transaction's writes are made to
        // count.
        sqlite3_exec(db, "commit;", nullptr, nullptr, nullptr);
        seconds += secondsSince(start);
    }
    // Statements are finalized first, because sqlite3_close refuses to close a connection that
    // still has open ones.
    for (sqlite3_stmt* s : {que, created, since, info}) sqlite3_finalize(s);
    sqlite3_close(db);
    state.SetItemsProcessed(state.iterations() * kArchives);
    // Ten rebuilds in 0.5 s give 20 per second. A later call overwrites the figure, so the last
    // measurement is the one compared.
    g_bareRate = double(state.iterations()) / seconds;
}

void BM_ReplaceDownloadQue(benchmark::State& state) {
    const ValueMap& manifest = setup().manifest;
    double seconds = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        if (!ResourceDownloadClient::replaceDownloadQue(manifest, "https://cdn.example.test/version.json", "hash"))
            state.SkipWithError("rebuild failed");
        seconds += secondsSince(start);
    }
    // A ratio of rates: 12 rebuilds per second against 20 for the bare library reads 0.6, and 1
    // means equal speed.
    if (g_bareRate > 0) state.counters["vs_bare"] = double(state.iterations()) / seconds / g_bareRate;
    // Checked after many rebuilds in a row, so it also shows that they replace the queue: if they
    // added to it, two iterations would leave 10,000 entries.
    if (ResourceDBHelper::getCountDownloadQue(ResourceDownloadClient::ALL) != kArchives)
        state.SkipWithError("not every archive was queued");
    state.SetItemsProcessed(state.iterations() * kArchives);
}

void BM_GetVersionFileMap(benchmark::State& state) {
    // Called for its effect: it writes the encrypted manifest that the loop reads.
    setup();
    for (auto _ : state) {
        ValueMap read = ResourceDownloadClient::getVersionFileMap();
        // The top level of the map has one key per type, so a complete read yields 25 entries, not
        // 5,000.
        if (read.size() != kTypes) state.SkipWithError("manifest unreadable");
        benchmark::DoNotOptimize(read);
    }
    state.SetItemsProcessed(state.iterations() * kArchives);
}

} // namespace

// Has to stay ahead of BM_ReplaceDownloadQue: benchmarks run in the order of registration, and
// vs_bare is left out while the bare rate is 0.
BENCHMARK(BM_BareSqlite_QueueRebuild)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReplaceDownloadQue)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GetVersionFileMap)->Unit(benchmark::kMillisecond);
