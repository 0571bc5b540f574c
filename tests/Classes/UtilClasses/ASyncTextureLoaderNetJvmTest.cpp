/*
 * Runs the texture loader against a local HTTP server and watches it from four sides: the results
 * its delegate receives, the number of requests, the files in the cache folder and the engine's
 * texture cache. Most tests go through `load`, which starts a download and runs the engine until
 * the result is in. Tests that are about timing or overlapping downloads call `loadImage`
 * directly. The server is shared by the suite, while the loader, the recorder and the cache folder
 * are set up for each test.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <ctime>
#include <memory>

#include "GameServerTest.h"
#include "ImageFixtures.h"
#include "JvmTest.h"
#include "UtilClasses/ASyncTextureLoader.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/TextureCache.h"
#include "gameserver/GameServer.h"

using gameserver::Answer;

namespace {

// The middle column is opaque green and the others are red, so the pixel at (1, 1) tells whether
// the picture was really decoded.
const bnetest::Pixels kPicture =
    bnetest::makePixels(3, 3, [](int x, int) { return x == 1 ? 0x00FF00FFu : 0xFF0000FFu; });

// Keeps every result in order of arrival, failures included as a null texture. The texture
// pointers are borrowed and hold no reference.
struct Recorder : ASyncTextureLoaderDelegate {
    struct Call {
        std::string url;
        engine::Texture2D* texture;
    };
    std::vector<Call> calls;
    void onFinishLoadImage(const std::string& url, engine::Texture2D* texture) override {
        calls.push_back({url, texture});
    }
};

// A loader's downloads through the game-server double, its cache in a folder the Java side names.
class ASyncTextureLoaderTest : public bnetest::JvmTest {
protected:
    void SetUp() override {
        JvmTest::SetUp();
        _server = s_server.get();
        ASSERT_TRUE(_server->isRunning());
        // The server outlives the single test, so its log is cleared to let each test count
        // requests from 0.
        _server->clearRequests();
        _cacheDir = _temp / "cache";
        engine::FileUtils::getInstance()->createDirectory(_cacheDir);
        // The loader takes its cache folder from this answer, so it has to be in place before the
        // first load.
        bnetest::StandIns::answer("UtilityAndroid.getCachePath", _cacheDir);
        _png = bnetest::encodePng(kPicture);
        _server->answer("/pic.png", Answer::text(200, _png, "image/png"));
        _loader = ASyncTextureLoader::create();
        _loader->retain();
        _loader->setDelegate(&_recorder);
    }
    void TearDown() override {
        // The recorder is a member of the fixture and dies with it. Detaching it first keeps a
        // late result from reaching it.
        _loader->setDelegate(nullptr);
        _loader->release();
        JvmTest::TearDown();
    }
    // One server for the binary (the double keeps the JVM's SIGPIPE handler, whichever starts
    // first).
    static void SetUpTestSuite() {
        // The check keeps the running server if the suite is set up again, for example with
        // repeated runs.
        if (!s_server) s_server = std::make_unique<gameserver::GameServer>();
    }
    static inline std::unique_ptr<gameserver::GameServer> s_server;

    // Loads and runs the engine until the delegate has heard `calls` results in all.
    void load(const std::string& url, bool useCache, size_t calls) {
        _loader->loadImage(url, useCache);
        // The count is a running total, so the second load of a test passes 2. A result already
        // delivered inside `loadImage` satisfies the condition as well.
        EXPECT_TRUE(bnetest::runUntilAnswered([&] { return _recorder.calls.size() >= calls; }));
    }
    time_t changeTime(const std::string& path) {
        struct stat st {};
        EXPECT_EQ(::stat(path.c_str(), &st), 0);
        // This is the time of the last status change, which cannot be set to a chosen value the
        // way a modification time can.
        return st.st_ctime;
    }

    gameserver::GameServer* _server = nullptr;
    std::string _cacheDir;
    std::string _png;
    Recorder _recorder;
    ASyncTextureLoader* _loader = nullptr;
};

} // namespace

TEST_F(ASyncTextureLoaderTest, TheCacheIsFreshFor600SecondsByTheWallClock) {
    std::string url = _server->url("/pic.png");
    // The file name is the whole URL with ":" written as %3A and "/" as %2F. The port varies from
    // run to run and is taken from the server.
    std::string cacheFile =
        _cacheDir + "/" + "http%3A%2F%2F127.0.0.1%3A" + std::to_string(_server->port()) + "%2Fpic.png";
    EXPECT_EQ(ASyncTextureLoader::getCacheFilePath(url), cacheFile);

    load(url, true, 1);
    ASSERT_NE(_recorder.calls[0].texture, nullptr);
    EXPECT_EQ(_recorder.calls[0].url, url);
    EXPECT_EQ(_recorder.calls[0].texture->getPixel(1, 1), engine::Color4B(0, 255, 0, 255));
    // The texture cache uses the path of the cache file as its key, not the URL.
    EXPECT_EQ(engine::Director::getInstance()->getTextureCache()->getTextureForKey(cacheFile),
              _recorder.calls[0].texture);
    // The file holds the downloaded bytes unchanged, not a picture encoded anew.
    EXPECT_EQ(bnetest::readFile(cacheFile), _png);
    EXPECT_EQ(_server->requestCount(), 1u);

    // The engine's clock plays no part: 601 s on it leave the file fresh.
    engine::Director::getInstance()->setClockTime(static_cast<double>(changeTime(cacheFile)) + 601);
    engine::test::runFrames(60);
    _loader->loadImage(url, true); // fresh: answered at once, from the file
    // No frame has run since the call, so the result must have been delivered inside `loadImage`.
    // The unchanged request count shows that the server was not asked.
    ASSERT_EQ(_recorder.calls.size(), 2u);
    EXPECT_NE(_recorder.calls[1].texture, nullptr);
    EXPECT_EQ(_server->requestCount(), 1u);

    // A file changed 601 s or more ago by the wall clock: no test can age a file's change time,
    // so the cache file becomes a link to a file of the system that is that old (its change
    // time is what the loader reads).
    std::string old;
    for (const char* candidate : {"/usr/bin/env", "/bin/sh", "/etc/passwd"}) {
        struct stat st {};
        if (::stat(candidate, &st) == 0 && std::time(nullptr) - st.st_ctime >= 601) {
            old = candidate;
            break;
        }
    }
    if (old.empty()) GTEST_SKIP() << "no file of the system is 601 s old";
    // `symlink` fails if the name already exists, so the picture has to go first.
    ASSERT_EQ(std::remove(cacheFile.c_str()), 0);
    // The link itself is new, but `stat` follows it and reports the old change time of its target.
    ASSERT_EQ(::symlink(old.c_str(), cacheFile.c_str()), 0);
    load(url, true, 3); // stale: downloaded again, and the link replaced by the picture
    EXPECT_NE(_recorder.calls[2].texture, nullptr);
    EXPECT_EQ(_server->requestCount(), 2u);
    struct stat st {};
    // `lstat` looks at the name itself. `stat` would follow a link that was still there and report
    // a regular file too.
    ASSERT_EQ(::lstat(cacheFile.c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(bnetest::readFile(cacheFile), _png);
}

TEST_F(ASyncTextureLoaderTest, WithoutTheCacheItAlwaysDownloadsAndWritesNoFile) {
    std::string url = _server->url("/pic.png");
    load(url, false, 1);
    load(url, false, 2);
    // The second load of the same URL is not served from the texture cache either.
    EXPECT_EQ(_server->requestCount(), 2u);
    EXPECT_TRUE(engine::FileUtils::getInstance()->listFiles(_cacheDir).empty());
    // Still keyed by the cache file's name.
    EXPECT_EQ(
        engine::Director::getInstance()->getTextureCache()->getTextureForKey(ASyncTextureLoader::getCacheFilePath(url)),
        _recorder.calls[1].texture);
}

TEST_F(ASyncTextureLoaderTest, FailedDownloadsAndBodiesThatAreNoPictureGiveNull) {
    _server->answer("/gone.png", Answer::text(404, "not here"));
    _server->answer("/text.png", Answer::text(200, "this is no picture"));
    // In order: an error status, a good status with a body that cannot be decoded, a refused
    // connection, a scheme other than HTTP, and an empty URL. Each one still reports to the
    // delegate with its own URL, so a caller is not left waiting.
    std::string urls[] = {_server->url("/gone.png"), _server->url("/text.png"), _server->refusedUrl("/x.png"),
                          "file:///etc/hostname", ""};
    for (size_t i = 0; i < std::size(urls); ++i) {
        SCOPED_TRACE(urls[i]);
        load(urls[i], true, i + 1);
        EXPECT_EQ(_recorder.calls[i].texture, nullptr);
        EXPECT_EQ(_recorder.calls[i].url, urls[i]);
    }
    // The text body arrived with status 200 but was not stored, so a later load cannot pick it up
    // as a cached picture.
    EXPECT_TRUE(engine::FileUtils::getInstance()->listFiles(_cacheDir).empty());
    EXPECT_FALSE(_loader->isLoading());
}

TEST_F(ASyncTextureLoaderTest, TwoLoadsAtOnceBothCompleteEachUnderItsOwnUrl) {
    // The delay keeps the first download under way while the second one for the same URL is
    // started.
    _server->answer("/slow.png", Answer::text(200, _png, "image/png").withDelay(std::chrono::milliseconds(100)));
    _server->answer("/other.png",
                    Answer::text(200,
                                 bnetest::encodePng(bnetest::makePixels(2, 1, [](int, int) { return 0x0000FFFFu; })),
                                 "image/png"));
    std::string slow = _server->url("/slow.png");
    _loader->loadImage(slow, true);
    _loader->loadImage(slow, true); // reported as a clash, sent all the same
    EXPECT_TRUE(bnetest::runUntilAnswered([&] { return _recorder.calls.size() >= 2; }));
    ASSERT_EQ(_recorder.calls.size(), 2u);
    EXPECT_NE(_recorder.calls[0].texture, nullptr);
    EXPECT_NE(_recorder.calls[1].texture, nullptr);
    EXPECT_EQ(_server->requestCount(), 2u);

    std::string other = _server->url("/other.png");
    // Without the cache the slow picture is downloaded again, although its file is fresh. It is
    // expected as the first result even though the other answer has no delay.
    _loader->loadImage(slow, false);
    _loader->loadImage(other, true);
    EXPECT_TRUE(bnetest::runUntilAnswered([&] { return _recorder.calls.size() >= 4; }));
    ASSERT_EQ(_recorder.calls.size(), 4u);
    EXPECT_EQ(_recorder.calls[2].url, slow);
    // The widths, 3 and 2, tell the two pictures apart, so a result delivered under the wrong URL
    // would be noticed.
    EXPECT_EQ(_recorder.calls[2].texture->getPixelsWide(), 3);
    EXPECT_EQ(_recorder.calls[3].url, other);
    EXPECT_EQ(_recorder.calls[3].texture->getPixelsWide(), 2);
    // The expected size comes from encoding the same 2 x 1 picture again. It applies when
    // /other.png was the last request to reach the server; otherwise 0 is expected.
    EXPECT_EQ(bnetest::readFile(ASyncTextureLoader::getCacheFilePath(other)).size(),
              _server->requests().back().path == "/other.png"
                  ? bnetest::encodePng(bnetest::makePixels(2, 1, [](int, int) { return 0x0000FFFFu; })).size()
                  : 0u);
    // This file dates from the first two loads; the load without the cache has left it in place.
    EXPECT_EQ(bnetest::readFile(ASyncTextureLoader::getCacheFilePath(slow)), _png);
}

TEST_F(ASyncTextureLoaderTest, CacheFileNamesArePlainNamesInTheCacheDirectory) {
    std::string base = _cacheDir + "/";
    // An empty path means that the URL gets no cache file. In the first row each "/" is encoded,
    // so the ".." parts stay inside one plain file name and cannot climb out of the folder. In the
    // last row the name would have 317 characters, 17 for the encoded start and 300 for the rest,
    // where Linux file systems commonly allow 255 bytes.
    struct Case {
        std::string url;
        std::string path;
    } cases[] = {
        {"http://h/a/../../b.png", base + "http%3A%2F%2Fh%2Fa%2F..%2F..%2Fb.png"},
        {"https://h/x?y=1&z=/", base + "https%3A%2F%2Fh%2Fx%3Fy%3D1%26z%3D%2F"},
        {"..", ""},
        {"file:///etc/passwd", ""},
        {"", ""},
        {"http://h/" + std::string(300, 'a'), ""}, // longer than a file name may be
    };
    for (const Case& c : cases) EXPECT_EQ(ASyncTextureLoader::getCacheFilePath(c.url), c.path) << c.url;

    // Without an answer from the Java side there is no cache directory (never the root).
    bnetest::StandIns::answer("UtilityAndroid.getCachePath", std::string());
    EXPECT_EQ(ASyncTextureLoader::getCacheFilePath("http://h/b.png"), "");
    // Asking for the cache without having a folder still downloads and delivers the picture.
    load(_server->url("/pic.png"), true, 1);
    EXPECT_NE(_recorder.calls[0].texture, nullptr);
}

TEST_F(ASyncTextureLoaderTest, ACacheThatCannotBeWrittenStillDeliversTheTexture) {
    bnetest::StandIns::answer("UtilityAndroid.getCachePath", _temp / "no/such/folder");
    load(_server->url("/pic.png"), true, 1);
    EXPECT_NE(_recorder.calls[0].texture, nullptr);
    // The loader does not create the missing parent folders on its own.
    EXPECT_FALSE(engine::FileUtils::getInstance()->isDirectoryExist(_temp / "no"));
}
