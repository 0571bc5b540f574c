/*
 * Runs sprites that load their picture from a URL against a local HTTP server, with the cache
 * folder named through the Java side. Each test creates a sprite, waits for its request to end by
 * watching the reference count, then checks the picture's size and scale, the cache file and how
 * many requests the server saw. The server is shared by the whole suite, so its request log is
 * cleared before each test. Pictures of different sizes show which source a sprite was filled
 * from: cache, first download or second.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>

#include "BaseClasses/ASyncSprite.h"
#include "BaseClasses/Buttons/TouchableSprite.h"
#include "BaseClasses/ThumbnailSprite.h"
#include "GameServerTest.h"
#include "ImageFixtures.h"
#include "JvmTest.h"
#include "UiFixtures.h"
#include "UtilClasses/ASyncTextureLoader.h"
#include "engine/ClippingNode.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/InputInjector.h"
#include "engine/Scale9Sprite.h"
#include "engine/Scene.h"
#include "gameserver/GameServer.h"

using gameserver::Answer;

namespace {

// One flat colour, so equal sizes give equal bytes. That lets a test compare a cache file with a
// second call of png(40, 30).
std::string png(int width, int height) {
    return bnetest::encodePng(bnetest::makePixels(width, height, [](int, int) { return 0x3366CCFFu; }));
}

// URL pictures through the game-server double, their cache in a folder the Java side names.
class ASyncSpriteTest : public bnetest::JvmTest {
protected:
    void SetUp() override {
        JvmTest::SetUp();
        _server = s_server.get();
        // A failed ASSERT in SetUp keeps the test body from running, so no test waits for a server
        // that is not there.
        ASSERT_TRUE(_server->isRunning());
        _server->clearRequests();
        _cacheDir = _temp / "cache";
        engine::FileUtils::getInstance()->createDirectory(_cacheDir);
        // The folder has to be answered before getCacheFilePath is called below, as that path lies
        // inside it.
        bnetest::StandIns::answer("UtilityAndroid.getCachePath", _cacheDir);
        bnetest::writePicture(_package, ASyncSprite::LOADING_BACKGROUND, 64, 64);
        for (int i = 1; i <= 8; ++i)
            bnetest::writePicture(_package, "common/loading/icon/common_loading_icon_" + std::to_string(i) + ".png", 16,
                                  16);
        bnetest::writePicture(_package, ThumbnailSprite::DEFAULT_MASK, 64, 64);
        _server->answer("/pic.png", Answer::text(200, png(40, 30), "image/png"));
        _url = _server->url("/pic.png");
        _cacheFile = ASyncTextureLoader::getCacheFilePath(_url);
        scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene);
    }
    static void SetUpTestSuite() {
        // Built once and kept until the program exits; a test borrows it through the plain pointer
        // _server.
        if (!s_server) s_server = std::make_unique<gameserver::GameServer>();
    }
    static inline std::unique_ptr<gameserver::GameServer> s_server;

    // Runs until the sprite has given up the reference it held for its request: the scene (or
    // the test) holds the other one.
    void waitForCompletion(engine::Ref* sprite, unsigned int othersHolding = 1) {
        engine::test::runFrames(1);
        // While the request runs the count is one above othersHolding. A failed download gives its
        // reference back too, so this means finished, not succeeded.
        EXPECT_TRUE(bnetest::runUntilAnswered([&] { return sprite->getReferenceCount() == othersHolding; }));
    }
    // The spinner is the tagged background child, so its presence is the sign that no picture has
    // been shown yet.
    static bool spinning(engine::Node* sprite) {
        return sprite->getChildByTag(ASyncSprite::LOADING_BACKGROUND_TAG) != nullptr;
    }
    // stat follows links, so for a linked cache file this is the change time of the target.
    static time_t changeTime(const std::string& path) {
        struct stat st {};
        EXPECT_EQ(::stat(path.c_str(), &st), 0);
        return st.st_ctime;
    }
    // Makes the cache file look written 601 s ago or more: a link to a file of the system that
    // old (a change time cannot be set). Empty when there is none.
    std::string ageCacheFile() {
        for (const char* candidate : {"/usr/bin/env", "/bin/sh", "/etc/passwd"}) {
            struct stat st {};
            // 601 is the first age that counts as stale, because 600 is still fresh.
            if (::stat(candidate, &st) == 0 && std::time(nullptr) - st.st_ctime >= 601) {
                // symlink fails when the name already exists, so the real cache file has to go
                // first.
                std::remove(_cacheFile.c_str());
                EXPECT_EQ(::symlink(candidate, _cacheFile.c_str()), 0);
                return candidate;
            }
        }
        return "";
    }

    gameserver::GameServer* _server = nullptr;
    std::string _cacheDir, _url, _cacheFile;
    engine::Scene* scene = nullptr;
};

} // namespace

TEST_F(ASyncSpriteTest, TheSpinnerShowsUntilThePictureArrivesScaledToTheSize) {
    engine::Node* parent = engine::Node::create();
    // Gives the parent an opacity of its own, so the check after the download can tell that the
    // sprite took it over.
    parent->setOpacity(128);
    scene->addChild(parent);
    ASyncSprite* sprite = ASyncSprite::create(_url, {120, 90}, true);
    sprite->setAnchorPoint({0, 0});
    parent->addChild(sprite);

    ASSERT_TRUE(spinning(sprite));
    EXPECT_EQ(sprite->getContentSize(), engine::Size(120, 90));
    EXPECT_FLOAT_EQ(sprite->getScaleX(), 1);
    auto* background = static_cast<engine::Sprite*>(sprite->getChildByTag(ASyncSprite::LOADING_BACKGROUND_TAG));
    EXPECT_EQ(background->getLocalZOrder(), 101);
    // The 64 x 64 background is stretched to the requested size on each axis: 1.875 across and
    // 1.40625 up.
    EXPECT_FLOAT_EQ(background->getScaleX(), 120.0f / 64);
    EXPECT_FLOAT_EQ(background->getScaleY(), 90.0f / 64);
    EXPECT_EQ(background->getAnchorPoint(), engine::Vec2(0, 0));
    engine::Node* icon = background->getChildByTag(ASyncSprite::LOADING_ICON_TAG);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->getPosition(), engine::Vec2(32, 32));
    EXPECT_FLOAT_EQ(icon->getScale(), 0.4f);
    EXPECT_EQ(icon->getNumberOfRunningActions(), 1u);

    waitForCompletion(sprite);
    EXPECT_FALSE(spinning(sprite));
    // The content size becomes the picture's own 40 x 30, and the requested size is reached by
    // scale: 120 / 40 and 90 / 30 are both 3.
    EXPECT_EQ(sprite->getContentSize(), engine::Size(40, 30));
    EXPECT_FLOAT_EQ(sprite->getScaleX(), 3);
    EXPECT_FLOAT_EQ(sprite->getScaleY(), 3);
    EXPECT_EQ(sprite->getAnchorPoint(), engine::Vec2(0, 0));
    EXPECT_EQ(sprite->getOpacity(), 128);
    // The cache holds the bytes as the server sent them, not a re-encoded picture.
    EXPECT_EQ(bnetest::readFile(_cacheFile), png(40, 30));
    EXPECT_EQ(_server->requestCount(), 1u);
}

TEST_F(ASyncSpriteTest, TheCacheIsFreshForSixHundredSeconds) {
    // A probe file and a made-up current time test the limit without waiting: 600 s is still
    // fresh, 601 s is not. A missing file and a folder are never fresh.
    bnetest::writeFile(_cacheDir + "/probe", "x");
    const time_t written = changeTime(_cacheDir + "/probe");
    EXPECT_TRUE(ASyncSprite::isFreshCacheFile(_cacheDir + "/probe", written + 599));
    EXPECT_TRUE(ASyncSprite::isFreshCacheFile(_cacheDir + "/probe", written + 600));
    EXPECT_FALSE(ASyncSprite::isFreshCacheFile(_cacheDir + "/probe", written + 601));
    EXPECT_FALSE(ASyncSprite::isFreshCacheFile(_cacheDir + "/missing", written));
    EXPECT_FALSE(ASyncSprite::isFreshCacheFile(_cacheDir, written));

    ASyncSprite* first = ASyncSprite::create(_url, {80, 60}, true);
    scene->addChild(first);
    waitForCompletion(first);
    // Fresh: shown from the file at once, no request.
    ASyncSprite* cached = ASyncSprite::create(_url, {80, 60}, true);
    EXPECT_FALSE(spinning(cached));
    EXPECT_EQ(cached->getContentSize(), engine::Size(40, 30));
    EXPECT_FLOAT_EQ(cached->getScaleX(), 2);
    EXPECT_EQ(_server->requestCount(), 1u);

    // Stale: downloaded again, the file replaced, and the next fresh read shows the new picture.
    if (ageCacheFile().empty()) GTEST_SKIP() << "no file of the system is 601 s old";
    // A new size makes the second download distinguishable from the cached 40 x 30 picture.
    _server->answer("/pic.png", Answer::text(200, png(20, 10), "image/png"));
    ASyncSprite* stale = ASyncSprite::create(_url, {80, 60}, true);
    scene->addChild(stale);
    EXPECT_TRUE(spinning(stale));
    waitForCompletion(stale);
    EXPECT_EQ(_server->requestCount(), 2u);
    struct stat st {};
    // lstat looks at the link itself. A regular file here means the link was replaced, not written
    // through to the system file it pointed at.
    ASSERT_EQ(::lstat(_cacheFile.c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(bnetest::readFile(_cacheFile), png(20, 10));
    ASyncSprite* again = ASyncSprite::create(_url, {80, 60}, true);
    EXPECT_FALSE(spinning(again));
    EXPECT_EQ(again->getContentSize(), engine::Size(20, 10));
}

TEST_F(ASyncSpriteTest, WithoutTheCacheTheFolderIsNeverTouched) {
    // An 8 x 8 picture is planted in the cache: reading it would show in the sprite's size, and
    // writing would change its bytes.
    bnetest::writeFile(_cacheFile, png(8, 8));
    ASyncSprite* sprite = ASyncSprite::create(_url, {80, 60}, false);
    scene->addChild(sprite);
    EXPECT_TRUE(spinning(sprite));
    waitForCompletion(sprite);
    EXPECT_EQ(sprite->getContentSize(), engine::Size(40, 30));
    EXPECT_EQ(_server->requestCount(), 1u);
    EXPECT_EQ(bnetest::readFile(_cacheFile), png(8, 8));
    EXPECT_EQ(engine::FileUtils::getInstance()->listFiles(_cacheDir).size(), 1u);
}

TEST_F(ASyncSpriteTest, AFailedDownloadKeepsTheSpinner) {
    _server->answer("/gone.png", Answer::text(404, "not here"));
    _server->answer("/text.png", Answer::text(200, "this is no picture"));
    // Three ways to fail: an error status, a good status whose body is no picture, and a
    // connection that is refused.
    const std::string urls[] = {_server->url("/gone.png"), _server->url("/text.png"), _server->refusedUrl("/x.png")};
    for (const std::string& url : urls) {
        SCOPED_TRACE(url);
        ASyncSprite* sprite = ASyncSprite::create(url, {80, 60}, true);
        scene->addChild(sprite);
        waitForCompletion(sprite);
        EXPECT_TRUE(spinning(sprite));
        EXPECT_EQ(sprite->getContentSize(), engine::Size(80, 60));
    }
    // Neither the 404 body nor the text was stored, so a later create cannot take them for a fresh
    // picture.
    EXPECT_TRUE(engine::FileUtils::getInstance()->listFiles(_cacheDir).empty());

    // Without the spinner's picture nothing is downloaded.
    std::filesystem::remove(_package + ASyncSprite::LOADING_BACKGROUND);
    // Makes the engine forget that it found the background earlier; otherwise the deletion could
    // go unnoticed.
    engine::FileUtils::getInstance()->purgeCachedEntries();
    _server->clearRequests();
    ASyncSprite* bare = ASyncSprite::create(_url, {80, 60}, true);
    scene->addChild(bare);
    EXPECT_FALSE(spinning(bare));
    // Ten frames give a request time to show up. The count of 1 afterwards is the scene's, so no
    // reference was taken for a download.
    engine::test::runFrames(10);
    EXPECT_EQ(_server->requestCount(), 0u);
    EXPECT_EQ(bare->getReferenceCount(), 1u);
}

TEST_F(ASyncSpriteTest, ACompletionAfterRemovalFindsTheSpriteAlive) {
    engine::Node* parent = engine::Node::create();
    parent->setOpacity(50);
    scene->addChild(parent);
    ASyncSprite* sprite = ASyncSprite::create(_url, {80, 60}, true);
    // Stands in for the parent's reference after the removal, and is the one holder that
    // waitForCompletion expects by default.
    sprite->retain();
    parent->addChild(sprite);
    sprite->removeFromParent();
    waitForCompletion(sprite);
    EXPECT_FALSE(spinning(sprite));
    EXPECT_EQ(sprite->getContentSize(), engine::Size(40, 30));
    // With no parent at completion there is no opacity to take over, so the former parent's 50
    // must not appear.
    EXPECT_EQ(sprite->getOpacity(), 255);
    sprite->release();
}

TEST_F(ASyncSpriteTest, TouchableAndThumbnailPicturesFromUrls) {
    TouchableSprite* touchable = TouchableSprite::createWithUrl(_url, {80, 60}, true);
    ASSERT_NE(touchable, nullptr);
    touchable->setPosition(200, 200);
    scene->addChild(touchable);
    waitForCompletion(touchable);
    EXPECT_EQ(touchable->getNormalImagePath(), "");
    EXPECT_EQ(touchable->getTouchPriority(), 0);
    int taps = 0;
    touchable->setTouchEndCallback([&](engine::Ref*) { ++taps; });
    // The tap is 30 right of and 20 above the centre: inside the 80 x 60 shown, but outside the
    // unscaled 40 x 30. The touch area therefore has to follow the scale.
    engine::InputInjector::tap({230, 220});
    EXPECT_EQ(taps, 1);

    ThumbnailSprite* thumbnail = ThumbnailSprite::createWithUrl(_url, {100, 100}, true, "");
    ASSERT_NE(thumbnail, nullptr);
    thumbnail->setPosition(500, 500);
    scene->addChild(thumbnail);
    EXPECT_EQ(thumbnail->getContentSize(), engine::Size(100, 100));
    // The picture is not a direct child: the thumbnail holds the clipping node, and that node
    // holds the sprite.
    ASSERT_EQ(thumbnail->getChildrenCount(), 1u);
    auto* clipping = dynamic_cast<engine::ClippingNode*>(thumbnail->getChildren()[0]);
    ASSERT_NE(clipping, nullptr);
    EXPECT_EQ(clipping->getPosition(), engine::Vec2::ZERO);
    EXPECT_FLOAT_EQ(clipping->getAlphaThreshold(), 0.01f);
    auto* mask = dynamic_cast<engine::Scale9Sprite*>(clipping->getStencil());
    ASSERT_NE(mask, nullptr);
    EXPECT_EQ(mask->getContentSize(), engine::Size(100, 100));
    ASSERT_NE(thumbnail->getSprite(), nullptr);
    EXPECT_EQ(thumbnail->getSprite()->getParent(), clipping);
    // Shown from the fresh cache file, scaled to the thumbnail, centred on its origin.
    EXPECT_EQ(thumbnail->getSprite()->getContentSize(), engine::Size(40, 30));
    // Adds 10 where the other sprite adds 1, so the total tells which was hit: 1 + 10 = 11.
    thumbnail->setTouchEndCallback([&](engine::Ref*) { taps += 10; });
    engine::InputInjector::tap({520, 470});
    EXPECT_EQ(taps, 11);
    // The same point is tapped again, so an unchanged total can only come from the switch.
    thumbnail->setTouchEnable(false);
    engine::InputInjector::tap({520, 470});
    EXPECT_EQ(taps, 11);
}
