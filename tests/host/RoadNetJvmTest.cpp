#include <gtest/gtest.h>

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

    bnetest::TempDir _data;
};

} // namespace

TEST_F(RoadTest, StartsTheDoubleTheJavaSideAndTheDatabases) {
    Outcome o = run({});
    EXPECT_EQ(o.status, 0) << o.failure;
    EXPECT_TRUE(o.has("engine: started headless"));
    EXPECT_TRUE(o.has("game server: the double in-process at http://127.0.0.1:"));
    EXPECT_TRUE(o.has("databases: NativeEngineApi.db open"));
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
