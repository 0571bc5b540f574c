// The resource manifest read from the writable folder and turned into queue rows.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "DatabaseTest.h"
#include "EvpOracle.h"
#include "Manifest.h"
#include "UtilClasses/DBHelper.h"
#include "UtilClasses/JsonUtils.h"
#include "UtilClasses/ResourceDBHelper.h"
#include "UtilClasses/ResourceDownloadClient.h"
#include "UtilClasses/YfSecurity.h"
#include "Values.h"
#include "engine/FileUtils.h"
#include "gameserver/ResourceCipher.h"

using bnetest::manifestArchive;
using bnetest::writeFile;
using engine::Value;
using engine::ValueMap;
using engine::ValueVector;
namespace v = bnetest::values;

namespace {

// Queue rows as "type url size hash created_at", in queue order.
std::vector<std::string> queue() {
    std::vector<std::string> out;
    for (const Value& row :
         DBHelper::executeSQL(ResourceDBHelper::DATABASE_NAME,
                              "select type, url, size, hash from MasterModelDownloadQue order by id", {})) {
        const ValueMap& r = row.asValueMap();
        std::string url = r.at("url").asString();
        out.push_back(r.at("type").asString() + " " + url + " " + r.at("size").asString() + " " +
                      r.at("hash").asString() + " " + std::to_string(ResourceDBHelper::getCreateTime(url)));
    }
    return out;
}

class ResourceManifestTest : public bnetest::DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        ResourceDBHelper::createDatabase();
    }
    void TearDown() override {
        YfSecurity::clearOverrides();
        DatabaseTest::TearDown();
    }
    void writeVersionFile(const std::string& bytes) {
        writeFile(_writable + ResourceDownloadClient::VERSION_FILE_NAME, bytes);
        engine::FileUtils::getInstance()->purgeCachedEntries();
    }
};

} // namespace

TEST_F(ResourceManifestTest, TheManifestIsDecryptedWithTheResourceKey) {
    ValueMap manifest = v::map({{"sound", v::V({manifestArchive("http://h/sound_1.zip", 10, 1234, "abc")})},
                                {"story", v::V({v::M({{"chapter_id", v::i(3)}, {"chapter_list", v::V({})}})})}});
    writeVersionFile(bnetest::encryptManifest(manifest));
    ValueMap read = ResourceDownloadClient::getVersionFileMap();
    ASSERT_EQ(read.size(), 2u);
    const ValueMap& archive = read.at("sound").asValueVector().at(0).asValueMap();
    EXPECT_EQ(archive.at("zip_url").asString(), "http://h/sound_1.zip");
    EXPECT_EQ(archive.at("zip_created_at").asInt(), 10);
    EXPECT_EQ(archive.at("zip_size").asInt(), 1234);
    EXPECT_EQ(read.at("story").asValueVector().at(0).asValueMap().at("chapter_id").asInt(), 3);
    EXPECT_EQ(ResourceDownloadClient::getVersionFileMap(), read) << "reading changes nothing";
}

TEST_F(ResourceManifestTest, NumbersReadAsTheNearestDoubleAsJsonTextDoes) {
    // Digits RapidJSON's quick number reading rounds to a neighbour of the nearest double.
    const std::string json = R"({"a":[4.9877e129,6.45e-235,0.24588471131021506867e-15,6.3367332855024274e211]})";
    writeVersionFile(bnetest::encryptManifestText(json));
    const ValueMap read = ResourceDownloadClient::getVersionFileMap();
    ASSERT_EQ(read.size(), 1u);
    const double nearest[] = {4.9877e129, 6.45e-235, 0.24588471131021506867e-15, 6.3367332855024274e211};
    const ValueVector& numbers = read.at("a").asValueVector();
    ASSERT_EQ(numbers.size(), 4u);
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(numbers[i].asDouble(), nearest[i]) << i;
    EXPECT_EQ(read, JsonUtils::getMapFromJsonString(json));
}

TEST_F(ResourceManifestTest, AManifestThatCannotBeReadGivesAnEmptyMap) {
    const std::string json = R"({"sound":[]})";
    const std::string otherKey = bnetest::fromHex("00112233445566778899aabbccddeeff");
    std::string cipher = bnetest::encryptManifestText(json);
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"plain JSON", json},
        {"another key", gameserver::encryptResource(json, otherKey, YfSecurity::getResourceEncryptIV())},
        {"cut inside a block", cipher.substr(0, cipher.size() - 5)},
        {"not JSON", bnetest::encryptManifestText("<html>maintenance</html>")},
        {"a JSON list", bnetest::encryptManifestText(R"([{"sound":[]}])")},
        {"empty file", ""},
        {"too deep", bnetest::encryptManifestText(R"({"a":)" + std::string(600, '[') + std::string(600, ']') + "}")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeVersionFile(c.bytes);
        EXPECT_TRUE(ResourceDownloadClient::getVersionFileMap().empty());
    }
    std::remove((_writable + ResourceDownloadClient::VERSION_FILE_NAME).c_str());
    engine::FileUtils::getInstance()->purgeCachedEntries();
    EXPECT_TRUE(ResourceDownloadClient::getVersionFileMap().empty()) << "missing";
}

TEST_F(ResourceManifestTest, OnlyArchivesNewerThanTheInstalledTimeOfTheirTypeAreQueued) {
    ResourceDBHelper::updateTimeByType("sound", 100);
    ResourceDBHelper::updateTimeByType("chara", 50);
    ValueMap manifest = v::map({
        {"sound",
         v::V({manifestArchive("http://h/s/equal.zip", 100), manifestArchive("http://h/s/newer.zip", 101, 11, "n1"),
               manifestArchive("http://h/s/older.zip", 99), manifestArchive("http://h/s/newest.zip", 500, 12, "n2")})},
        {"chara", v::V({manifestArchive("http://h/c/a.zip", 51, 21, "c1")})},
        // Never unpacked: everything with a positive time.
        {"newtype", v::V({manifestArchive("http://h/n/a.zip", 1, 31, "t1"), manifestArchive("http://h/n/zero.zip", 0),
                          manifestArchive("http://h/n/negative.zip", -5)})},
        // Chapters are downloaded on demand, never queued.
        {"story",
         v::V({v::M({{"chapter_id", v::i(1)}, {"chapter_list", v::V({manifestArchive("http://h/st/1.zip", 9)})}})})},
        {"otherstory",
         v::V({v::M({{"chapter_id", v::i(2)}, {"chapter_list", v::V({manifestArchive("http://h/os/2.zip", 9)})}})})},
        // A type is one folder name.
        {"", v::V({manifestArchive("http://h/x/empty.zip", 9)})},
        {".", v::V({manifestArchive("http://h/x/dot.zip", 9)})},
        {"..", v::V({manifestArchive("http://h/x/dotdot.zip", 9)})},
        {"../sound", v::V({manifestArchive("http://h/x/up.zip", 9)})},
        {"a/b", v::V({manifestArchive("http://h/x/nested.zip", 9)})},
        // Nor one of the client's own names at the top of the writable folder.
        {"NativeEngineApi.db-journal", v::V({manifestArchive("http://h/x/journal.zip", 9)})},
        {"version.json.download", v::V({manifestArchive("http://h/x/staged.zip", 9)})},
        {"temp_download", v::V({manifestArchive("http://h/x/staging.zip", 9)})},
        // Not a list: nothing.
        {"broken", v::s("zip")},
    });
    ResourceDownloadClient::addDownloadQueByInfo(&manifest);

    std::vector<std::string> rows = queue();
    std::sort(rows.begin(), rows.end());
    EXPECT_EQ(rows, (std::vector<std::string>{
                        "chara http://h/c/a.zip 21 c1 51",
                        "newtype http://h/n/a.zip 31 t1 1",
                        "sound http://h/s/newer.zip 11 n1 101",
                        "sound http://h/s/newest.zip 12 n2 500",
                    }));
    // Within a type the list order stays.
    std::vector<std::string> sound;
    for (const Value& r : ResourceDBHelper::getDownloadQue(ResourceDownloadClient::ALL))
        if (r.asValueMap().at("type").asString() == "sound") sound.push_back(r.asValueMap().at("url").asString());
    EXPECT_EQ(sound, (std::vector<std::string>{"http://h/s/newer.zip", "http://h/s/newest.zip"}));
    ResourceDownloadClient::addDownloadQueByInfo(nullptr);
}

TEST(ResourceTypeNameTest, APlainNameThatIsNoneOfTheClientsOwn) {
    const struct {
        std::string name;
        bool type;
    } cases[] = {
        {"sound", true},
        {"story_image", true},
        {"sound.zip", true},
        {"chara", true},
        {".hidden", true},
        {"", false},
        {".", false},
        {"..", false},
        {"a/b", false},
        {std::string("a\0b", 3), false},
        {"NativeEngineApi.db", false},
        {"NativeEngineApi.db-journal", false},
        {"NativeEngineApi.db-wal", false},
        {"NativeEngineApi.db-shm", false},
        {"NativeEngineMasterManage.db", false},
        {"NativeEngineMasterManage.db-journal", false},
        {"version.json", false},
        {"version.json.download", false},
        {"version.json.download.tmp-Ab12Cd", false},
        {"story", false},
        {"otherstory", false},
        {"temp_sound", false},
        {"temp_download", false},
        {"cookieFile.txt", false},
        {"cache", false},
    };
    for (const auto& c : cases) EXPECT_EQ(ResourceDownloadClient::isResourceTypeName(c.name), c.type) << c.name;
}

TEST_F(ResourceManifestTest, ArchiveListsAreFilteredInOrderWithSignedTimes) {
    ValueVector entries{manifestArchive("a", 5), manifestArchive("b", -1),
                        manifestArchive("c", 6), v::M({{"zip_url", v::s("no time")}}),
                        v::s("not an entry"),    v::M({{"zip_created_at", v::d(7.9)}, {"zip_url", v::s("double")}})};
    auto urls = [&](int since) {
        std::vector<std::string> out;
        for (const Value& e : ResourceDownloadClient::getDownloadResourceInfoList(since, entries))
            out.push_back(e.asValueMap().at("zip_url").asString());
        return out;
    };
    EXPECT_EQ(urls(5), (std::vector<std::string>{"c", "double"}));
    EXPECT_EQ(urls(0), (std::vector<std::string>{"a", "c", "double"}));
    EXPECT_EQ(urls(-2), (std::vector<std::string>{"a", "b", "c", "no time", "", "double"}));
    EXPECT_TRUE(urls(7).empty());
}

TEST_F(ResourceManifestTest, ARebuildReplacesTheWholeQueueAndStoresUrlAndHash) {
    ResourceDBHelper::addDownloadQue("sound", "http://h/s/stale.zip", "old", 1);
    ResourceDBHelper::addCreateTime("http://h/s/stale.zip", 1);
    ResourceDBHelper::updateTimeByType("sound", 200);
    ValueMap manifest = v::map({{"sound", v::V({manifestArchive("http://h/s/stale.zip", 150),
                                                manifestArchive("http://h/s/fresh.zip", 250, 5, "f")})}});
    EXPECT_TRUE(ResourceDownloadClient::replaceDownloadQue(manifest, "http://h/version.json", "hash-2"));
    EXPECT_EQ(queue(), (std::vector<std::string>{"sound http://h/s/fresh.zip 5 f 250"}));
    EXPECT_EQ(ResourceDBHelper::getCreateTime("http://h/s/stale.zip"), 0);
    EXPECT_EQ(ResourceDBHelper::getResourceUrl(), "http://h/version.json");
    EXPECT_EQ(ResourceDownloadClient::getLatestHash(), "hash-2");

    // Without the file nothing is stored and the rebuild says so.
    ResourceDBHelper::deleteDatabase();
    EXPECT_FALSE(ResourceDownloadClient::replaceDownloadQue(manifest, "u", "hash-3"));
}
