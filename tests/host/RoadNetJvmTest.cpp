#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>

#include "JvmTest.h"
#include "TempDir.h"
#include "gameserver/PackServer.h"
#include "host/Road.h"

namespace {

// The host's road as bne-host runs it, in a data folder of the test's own; the road starts and
// ends the engine itself.
class RoadTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(bnetest::ensureJvm()); }

    struct Outcome {
        int status;
        std::string failure;
        std::vector<std::string> lines;
        bool has(const std::string& text) const {
            return std::any_of(lines.begin(), lines.end(),
                               [&](const std::string& l) { return l.find(text) != std::string::npos; });
        }
    };

    Outcome run(host::Options options) {
        options.dataDir = _data.path();
        options.fast = true;
        if (options.contentDir.empty()) options.contentDir = contentpack::kContentDir;
        std::FILE* out = std::fopen("/dev/null", "w");
        host::Transcript transcript(out, false);
        Outcome o;
        {
            host::Road road(options, transcript);
            o.status = road.run();
            o.failure = road.failure();
        }
        std::fclose(out);
        o.lines = transcript.lines();
        return o;
    }

    // The rows of a query on one of the road's databases, each row's columns joined by "|".
    std::vector<std::string> rows(const std::string& database, const std::string& sql) {
        std::vector<std::string> out;
        sqlite3* db = nullptr;
        if (sqlite3_open_v2((_data / ("files/" + database)).c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
            sqlite3_close(db);
            return out;
        }
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK) {
            while (sqlite3_step(statement) == SQLITE_ROW) {
                std::string row;
                for (int c = 0; c < sqlite3_column_count(statement); ++c) {
                    const unsigned char* text = sqlite3_column_text(statement, c);
                    row += (c ? "|" : "") + std::string(text ? reinterpret_cast<const char*>(text) : "NULL");
                }
                out.push_back(row);
            }
        }
        sqlite3_finalize(statement);
        sqlite3_close(db);
        return out;
    }

    bnetest::TempDir _data;
};

} // namespace

TEST_F(RoadTest, StartsTheDoubleTheJavaSideAndTheDatabases) {
    Outcome o = run({});
    EXPECT_EQ(o.status, 0) << o.failure;
    EXPECT_TRUE(o.has("engine: started headless"));
    EXPECT_TRUE(o.has("game server: the double in-process at http://127.0.0.1:"));
    EXPECT_TRUE(o.has("databases: NativeEngineApi.db and NativeEngineMasterManage.db open"));
    EXPECT_FALSE(bnetest::readFile(_data / "files/NativeEngineMasterManage.db").empty());
    EXPECT_FALSE(bnetest::readFile(_data / "files/NativeEngineApi.db").empty());
}

TEST_F(RoadTest, ABrokenPackEndsTheRoadWithItsReason) {
    bnetest::writeFile(_data / "content/pack.json", "{\"created_at\": 1}");
    host::Options options;
    options.contentDir = _data / "content";
    Outcome o = run(options);
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.failure, "the sample pack: pack.json: \"resources\" must be an array of resource types");
    EXPECT_TRUE(o.has("bne-host: failed: the sample pack:"));
}

TEST_F(RoadTest, LogsInAtTheTitleAndAtTheSplashAndFillsTheModels) {
    Outcome o = run({});
    ASSERT_EQ(o.status, 0) << o.failure;
    std::vector<std::string> expected = {
        "title: /api/set/data [top, allTitleVoiceUrl]",
        "  UpdateType 2 (the manifest changed)",
        "  user model: tutorial 9999 (finished), first login no; friend search code BNE00001; 2 title calls",
        "  manifest not fetched yet; 0 archives queued (0 B)",
        "  manifest hash ",
        "splash: /api/get/data [loginstamp, status]",
        "  user model: 小葵, character c01 (1), gold 100, point 50, 1 missions, login stamp 1",
    };
    for (const std::string& line : expected)
        EXPECT_TRUE(o.has(line)) << line;
    // Every answered action is recorded with the server's time.
    EXPECT_EQ(rows("NativeEngineApi.db", "select action from RequestInfo order by rowid"),
              (std::vector<std::string>{"top", "allTitleVoiceUrl", "loginstamp", "status"}));
    // The hash change was followed into the manifest: every archive of the resource types is
    // queued (the chapters are fetched on demand).
    EXPECT_EQ(rows("NativeEngineMasterManage.db", "select count(*) from MasterModelDownloadQue"),
              std::vector<std::string>{"9"});
}

TEST_F(RoadTest, AServerErrorEndsTheRoadWithItsText) {
    gameserver::PackServer server([] {
        contentpack::Pack pack;
        std::string error;
        EXPECT_TRUE(contentpack::buildPack(contentpack::kContentDir, pack, error)) << error;
        return pack;
    }());
    gameserver::ActionAnswer refused;
    refused.status = 503;
    refused.errorMessage = "伺服器維護中";
    server.api().script("status", refused);
    host::Options options;
    options.serverUrl = server.baseUrl();
    Outcome o = run(options);
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.failure, "伺服器維護中");
    // The splash gate's login asks for no error callback: the system shows its connection-error
    // dialog with the server's text, after the automatic retries (four sends in all).
    EXPECT_TRUE(o.has("dialog: 發生連線錯誤 / 伺服器維護中"));
    EXPECT_TRUE(o.has("bne-host: failed: 伺服器維護中"));
    size_t sends = 0;
    for (const auto& call : server.envelope().calls())
        sends += call.actions() == std::vector<std::string>{"loginstamp", "status"};
    EXPECT_EQ(sends, 4u);
}

TEST_F(RoadTest, NoServerEndsTheRoadWithTheResponseCode) {
    gameserver::GameServer refusing;
    host::Options options;
    options.serverUrl = refusing.refusedUrl("");
    while (options.serverUrl.back() == '/')
        options.serverUrl.pop_back();
    Outcome o = run(options);
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.failure, "the server did not answer (response code -1)");
}
