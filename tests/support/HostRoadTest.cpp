/*
 * Runs a complete host road in a chosen data folder and collects its status, failure text, events
 * and transcript lines into an Outcome that outlives the road. Afterwards the databases and
 * unpacked files left in the folder can be read back, either row by row or as one Installed
 * snapshot. Two snapshots compare equal when the roads left the same content, so queries are
 * ordered and files are keyed by relative path.
 */
#include "HostRoadTest.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "JvmTest.h"

namespace fs = std::filesystem;

namespace bnetest {

void HostRoadTest::SetUp() { ASSERT_TRUE(ensureJvm()); }

host::Options HostRoadTest::scripted(const std::string& text) {
    host::Options options;
    // The counter gives each script its own file, 1.script, then 2.script, so options made earlier
    // in a test keep their text.
    options.scriptFile = _scripts.path() + "/" + std::to_string(++_scriptCount) + ".script";
    writeFile(options.scriptFile, text);
    return options;
}

std::vector<int> HostRoadTest::ids(const std::vector<host::RoadEvent>& events) {
    std::vector<int> found;
    found.reserve(events.size());
    for (const auto& event : events) found.push_back(event.id);
    return found;
}

bool HostRoadTest::Outcome::has(const std::string& text) const {
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& l) { return l.find(text) != std::string::npos; });
}

std::vector<host::RoadEvent> HostRoadTest::Outcome::eventsOf(host::RoadEvent::Kind kind) const {
    std::vector<host::RoadEvent> found;
    for (const auto& event : events)
        if (event.kind == kind) found.push_back(event);
    return found;
}

HostRoadTest::Outcome HostRoadTest::runIn(const TempDir& data, host::Options options,
                                          const host::Road::ProgressObserver& observer,
                                          const std::atomic<bool>* interrupt,
                                          const std::function<void(host::Road&, const host::RoadEvent&)>& listener) {
    // The data folder and the fast mode override whatever the caller set; the content folder is a
    // default for when none was given.
    options.dataDir = data.path();
    options.fast = true;
    if (options.contentDir.empty()) options.contentDir = contentpack::kContentDir;
    // The printed transcript is thrown away; the lines are read back from the Transcript object
    // instead.
    std::FILE* out = std::fopen("/dev/null", "w");
    host::Transcript transcript(out, false);
    Outcome o;
    {
        // The inner block ends the road before its output file is closed. The results are
        // therefore copied out inside the block, and the listener's reference to the road stays
        // valid for as long as the road can call it.
        host::Road road(options, transcript);
        road.setProgressObserver(observer);
        if (listener)
            road.setEventListener([&road, &listener](const host::RoadEvent& event) { listener(road, event); });
        o.status = road.run(interrupt);
        o.failure = road.failure();
        o.events = road.events();
    }
    std::fclose(out);
    o.lines = transcript.lines();
    return o;
}

std::vector<std::string> HostRoadTest::rowsIn(const TempDir& data, const std::string& database,
                                              const std::string& sql) {
    // A database that cannot be opened, a query that does not compile and a query without rows all
    // give an empty list. Read-only mode also keeps a missing database from being created by the
    // look at it.
    std::vector<std::string> out;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2((data / ("files/" + database)).c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        // SQLite usually hands out a handle even when opening fails, and it must be closed too;
        // closing null does nothing.
        sqlite3_close(db);
        return out;
    }
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK) {
        while (sqlite3_step(statement) == SQLITE_ROW) {
            std::string row;
            for (int c = 0; c < sqlite3_column_count(statement); ++c) {
                const unsigned char* text = sqlite3_column_text(statement, c);
                // The separator goes before every column but the first, so the values 3 and NULL
                // become "3|NULL". A null column reads the same as the text "NULL".
                row += (c ? "|" : "") + std::string(text ? reinterpret_cast<const char*>(text) : "NULL");
            }
            out.push_back(row);
        }
    }
    // The statement goes first, because sqlite3_close refuses a connection that still has one.
    // Finalizing null, after a failed prepare, is harmless.
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return out;
}

Installed HostRoadTest::installed(const TempDir& data) {
    Installed in;
    const char* db = "NativeEngineMasterManage.db";
    // Each query is sorted, since Installed compares the lists element by element and SQLite
    // promises no row order otherwise.
    in.typeTimes = rowsIn(data, db, "select type, timestamp from MaterModelLastUpdate order by type");
    in.chapterTimes =
        rowsIn(data, db, "select chapter_id, timestamp from MaterModelStoryLastUpdate order by chapter_id");
    in.queued = rowsIn(data, db, "select type, size from MasterModelDownloadQue order by type");
    in.createTimes = rowsIn(data, db, "select created_at from MasterModelCreateTime order by created_at");
    const fs::path root = data / "files";
    // Throws when the folder does not exist, so a road must have created it by now.
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file()) continue;
        std::string relative = entry.path().lexically_relative(root).generic_string();
        const std::string extension = entry.path().extension().string();
        // The manifest is matched by its whole relative path, so a version.json in a subfolder is
        // still recorded. The extension starts at the last dot: "a.db-wal" has ".db-wal", which is
        // why the WAL files are listed separately.
        if (relative == "version.json" || extension == ".db" || extension == ".db-wal" || extension == ".db-shm")
            continue;
        in.files[relative] = readFile(entry.path());
    }
    return in;
}

} // namespace bnetest
