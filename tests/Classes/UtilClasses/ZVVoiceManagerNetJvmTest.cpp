// Voices end to end: the Java voice players on the JVM find voices by code through the URL
// provider ("voiceurl" answered by the double from its voices), download them from the double,
// decrypt them through the library and play them for their length on the engine's clock; the
// delegate hears ready, start and finish on the main thread. Also stopAll by status, the
// pre-download and its cache, broken files, and reports racing releases and discards.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "ApiServerJvmTest.h"
#include "GameServerTest.h"
#include "UtilClasses/UserConfig.h"
#include "UtilClasses/YfSecurity.h"
#include "UtilClasses/ZVVoiceManager.h"
#include "VoiceFixtures.h"
#include "engine/Director.h"
#include "engine/MainThread.h"
#include "gameserver/ApiEnvelope.h"
#include "gameserver/SampleApi.h"

using bnetest::StandIns;
using gameserver::ApiEnvelope;
using gameserver::FileFault;

namespace {

constexpr const char* kVoice = "PumoMp3VoiceWrapper.";
constexpr double kShort = 0.5;
constexpr double kLong = 3.0;

class ZVVoiceManagerNetJvmTest : public bnetest::ApiServerJvmTest {
protected:
    static void SetUpTestSuite() {
        ApiServerJvmTest::SetUpTestSuite();
        s_short = bnetest::voiceFile(kShort);
        s_long = bnetest::voiceFile(kLong);
    }

    void SetUp() override {
        ApiServerJvmTest::SetUp();
        if (HasFatalFailure()) return;
        // The voice server of the double: "voiceurl" answers these codes, their files are served.
        s_server->serveFile("/voice/v_short.mp3", s_short);
        s_server->serveFile("/voice/v_long.mp3", s_long);
        s_server->serveFile("/voice/v_broken.mp3", s_short);
        ApiEnvelope::Options options;
        options.paramKey = YfSecurity::getParamEncryptKey();
        _api = std::make_unique<ApiEnvelope>(
            *s_server, options,
            std::make_shared<gameserver::SampleApi>(std::map<std::string, std::string>{}, s_server->baseUrl(),
                                                    std::set<std::string>{"v_short", "v_long", "v_broken"}));
        // The Java players keep what they downloaded for the whole process.
        ZVVoiceManager::clearCache();
    }
    void TearDown() override {
        voices()->discardAll();
        bnetest::drainHttpWorker();
        ApiServerJvmTest::TearDown();
    }

    static ZVVoiceManager* voices() { return ZVVoiceManager::getInstance(); }
    bool heard(ZVVoicePlayer* player, const std::string& kind, double maxSeconds = 30) {
        return bnetest::runUntilAnswered(
            [&] {
                auto kinds = _delegate.kinds(player);
                return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
            },
            maxSeconds);
    }
    // When the delegate heard it about the player, on the engine's clock; -1 when it did not.
    double timeOf(ZVVoicePlayer* player, const std::string& kind) const {
        for (const auto& r : _delegate.reports())
            if (r.player == player && r.kind == kind) return r.time;
        return -1;
    }
    // The paths and actions the double was asked for, in order.
    std::vector<std::string> asked() const {
        std::vector<std::string> seen;
        for (const auto& request : s_server->requests()) seen.push_back(request.path);
        return seen;
    }
    std::vector<std::string> voiceRequests() const {
        std::vector<std::string> data;
        for (const gameserver::ApiCall& call : _api->calls())
            for (const auto& item : call.requests) data.push_back(item.action + " " + item.dataJson);
        return data;
    }

    static inline std::string s_short;
    static inline std::string s_long;
    bnetest::RecordingVoiceDelegate _delegate;
};

} // namespace

TEST_F(ZVVoiceManagerNetJvmTest, AVoiceKnownByItsCodeIsFoundFetchedDecryptedAndPlayedForItsLength) {
    ZVVoicePlayer* player = voices()->prepare("v_short", "", &_delegate);
    ASSERT_TRUE(heard(player, "ready"));
    EXPECT_EQ(voiceRequests(), std::vector<std::string>{R"(voiceurl {"codes":["v_short"]})"});
    EXPECT_EQ(asked(), (std::vector<std::string>{"/api/get/data", "/voice/v_short.mp3"}));
    EXPECT_EQ(voices()->getStatus(player), 2);

    voices()->play(player, true);
    ASSERT_TRUE(heard(player, "start"));
    EXPECT_EQ(voices()->getStatus(player), 3);
    ASSERT_TRUE(heard(player, "finish"));
    EXPECT_EQ(_delegate.kinds(), (std::vector<std::string>{"ready", "start", "finish"}));
    for (const auto& r : _delegate.reports()) EXPECT_TRUE(r.onMainThread) << r.kind;
    // It played for the file's length on the engine's clock (the encoder pads a frame or two).
    const double played = timeOf(player, "finish") - timeOf(player, "start");
    EXPECT_GE(played, kShort - 1.0 / 60);
    EXPECT_LE(played, kShort + 0.25);
    EXPECT_EQ(voices()->getStatus(player), 4);

    // Played again, from the prepared file: nothing more is downloaded.
    voices()->play(player, false);
    ASSERT_TRUE(bnetest::runUntilAnswered([&] { return _delegate.kinds(player).size() == 5; }));
    EXPECT_EQ(_delegate.kinds(player), (std::vector<std::string>{"ready", "start", "finish", "start", "finish"}));
    EXPECT_EQ(asked().size(), 2u);
}

TEST_F(ZVVoiceManagerNetJvmTest, AVoiceWithItsUrlIsFetchedWithoutAskingForIt) {
    ZVVoicePlayer* player = voices()->prepare("", s_server->url("/voice/v_long.mp3"), &_delegate);
    ASSERT_TRUE(heard(player, "ready"));
    EXPECT_TRUE(voiceRequests().empty());
    EXPECT_EQ(asked(), std::vector<std::string>{"/voice/v_long.mp3"});
}

TEST_F(ZVVoiceManagerNetJvmTest, VoicesThatCannotBePreparedFail) {
    // Unknown to the server; not found; another file's bytes; encrypted under another key.
    s_server->setFileFault("/voice/v_broken.mp3", FileFault::WrongBytes);
    ZVVoicePlayer* unknown = voices()->prepare("v_unknown", "", &_delegate);
    ZVVoicePlayer* missing = voices()->prepare("v_gone", s_server->url("/voice/v_gone.mp3"), &_delegate);
    ZVVoicePlayer* wrong = voices()->prepare("v_broken", "", &_delegate);
    ZVVoicePlayer* refused = voices()->prepare("v_refused", s_server->refusedUrl("/v.mp3"), &_delegate);
    ZVVoicePlayer* local = voices()->prepare("v_local", "file:///etc/hostname", &_delegate);
    for (ZVVoicePlayer* player : {unknown, missing, wrong, refused, local}) {
        ASSERT_TRUE(heard(player, "fail"));
        EXPECT_EQ(_delegate.kinds(player), std::vector<std::string>{"fail"});
        EXPECT_EQ(voices()->getStatus(player), 5);
    }
    YfSecurity::overrideKey(YfSecurity::KeyType::ResourceEncryptKey, std::string(16, 'k'));
    ZVVoicePlayer* otherKey = voices()->prepare("v_short", "", &_delegate);
    EXPECT_TRUE(heard(otherKey, "fail"));
    YfSecurity::clearOverrides();

    // Playing one that failed ends at once.
    voices()->play(wrong, false);
    EXPECT_TRUE(heard(wrong, "finish"));
    EXPECT_EQ(_delegate.kinds(wrong), (std::vector<std::string>{"fail", "finish"}));
}

TEST_F(ZVVoiceManagerNetJvmTest, StopAllStopsOnlyWhatPlays) {
    UserConfig::getInstance()->setVoiceSound(false);
    ZVVoicePlayer* idle = voices()->prepare("v_short", "", nullptr);
    UserConfig::getInstance()->setVoiceSound(true);
    ZVVoicePlayer* failed = voices()->prepare("v_unknown", "", &_delegate);
    ZVVoicePlayer* playing = voices()->prepare("v_long", "", &_delegate);
    ASSERT_TRUE(heard(failed, "fail"));
    ASSERT_TRUE(heard(playing, "ready"));
    voices()->play(playing, false);
    ASSERT_TRUE(heard(playing, "start"));
    EXPECT_EQ(voices()->getStatus(idle), 0);
    EXPECT_EQ(voices()->getStatus(failed), 5);
    EXPECT_EQ(voices()->getStatus(playing), 3);

    const double stoppedAt = engine::Director::getInstance()->getTotalTime();
    voices()->stopAll();
    std::vector<std::string> stopped;
    for (const auto& call : StandIns::calls(std::string(kVoice) + "stop"))
        stopped.push_back(std::get<std::string>(call.args[0]));
    EXPECT_EQ(stopped, std::vector<std::string>{"v_long"});
    EXPECT_EQ(ZVVoiceManager::getListSize(), 3);
    // The stopped voice ends now, not after its length.
    ASSERT_TRUE(heard(playing, "finish"));
    EXPECT_LT(timeOf(playing, "finish") - stoppedAt, 0.5);
    EXPECT_EQ(voices()->getStatus(playing), 4);
    EXPECT_EQ(voices()->getStatus(idle), 0);
}

TEST_F(ZVVoiceManagerNetJvmTest, PlayingWithStopOthersStopsTheVoiceThatPlays) {
    ZVVoicePlayer* first = voices()->prepare("v_long", "", &_delegate);
    ZVVoicePlayer* second = voices()->prepare("v_short", "", &_delegate);
    ASSERT_TRUE(heard(first, "ready"));
    ASSERT_TRUE(heard(second, "ready"));
    voices()->play(first, false);
    ASSERT_TRUE(heard(first, "start"));
    voices()->play(second, true);
    ASSERT_TRUE(heard(second, "finish"));
    ASSERT_TRUE(heard(first, "finish"));
    EXPECT_LT(timeOf(first, "finish"), timeOf(second, "finish"));
    EXPECT_LT(timeOf(first, "finish") - timeOf(first, "start"), kLong / 2);
}

TEST_F(ZVVoiceManagerNetJvmTest, APreDownloadFetchesOnceAndPreparesComeFromItsCache) {
    std::vector<bool> results;
    std::mutex mutex;
    bool offMain = false;
    voices()->fetchVoices({"v_short", "v_long", "v_short", ""}, [&](bool ok) {
        std::lock_guard<std::mutex> lock(mutex);
        results.push_back(ok);
        offMain = !engine::isMainThread();
        bnetest::wakeMainLoop();
    });
    auto done = [&] {
        std::lock_guard<std::mutex> lock(mutex);
        return !results.empty();
    };
    ASSERT_TRUE(bnetest::runUntilAnswered(done));
    {
        std::lock_guard<std::mutex> lock(mutex);
        EXPECT_EQ(results, std::vector<bool>{true});
        EXPECT_TRUE(offMain);
    }
    EXPECT_EQ(voiceRequests(), std::vector<std::string>{R"(voiceurl {"codes":["v_short","v_long"]})"});
    const size_t downloads = asked().size();
    EXPECT_EQ(downloads, 3u);

    ZVVoicePlayer* player = voices()->prepare("v_long", "", &_delegate);
    ASSERT_TRUE(heard(player, "ready"));
    EXPECT_EQ(asked().size(), downloads) << "prepared from the cache";

    // A code the server does not know fails the pre-download; after clearing the cache the
    // voice is fetched again.
    results.clear();
    voices()->fetchVoices({"v_unknown"}, [&](bool ok) {
        std::lock_guard<std::mutex> lock(mutex);
        results.push_back(ok);
        bnetest::wakeMainLoop();
    });
    ASSERT_TRUE(bnetest::runUntilAnswered(done));
    EXPECT_EQ(results, std::vector<bool>{false});
    ZVVoiceManager::clearCache();
    ZVVoicePlayer* again = voices()->prepare("v_long", "", &_delegate);
    ASSERT_TRUE(heard(again, "ready"));
    EXPECT_EQ(asked().back(), "/voice/v_long.mp3");
}

TEST_F(ZVVoiceManagerNetJvmTest, ReportsRacingReleasesAndDiscardsReachNobody) {
    const std::string url = s_server->url("/voice/v_short.mp3");
    for (int round = 0; round < 3; ++round) {
        _delegate.clear();
        // Released while its Java player downloads, decrypts and reports.
        std::vector<ZVVoicePlayer*> kept;
        for (int i = 0; i < 12; ++i) {
            ZVVoicePlayer* player = voices()->prepare("", url, &_delegate);
            if (i % 2 == 0) {
                voices()->releaseHandle(player);
            } else {
                kept.push_back(player);
            }
        }
        ASSERT_TRUE(bnetest::runUntilAnswered([&] { return _delegate.count() >= kept.size(); }));
        engine::test::runFrames(5);
        for (const auto& r : _delegate.reports()) {
            EXPECT_NE(std::find(kept.begin(), kept.end(), r.player), kept.end()) << "a released voice reported";
            EXPECT_EQ(r.kind, "ready");
        }
        // Discarded while they play: nothing after the discard, now or when they would have ended.
        for (ZVVoicePlayer* player : kept) voices()->play(player, false);
        engine::test::runFrames(2);
        voices()->discardAll();
        const size_t heardBefore = _delegate.count();
        engine::test::runFrames(60);
        bnetest::runUntilAnswered([] { return false; }, 1.0);
        EXPECT_EQ(_delegate.count(), heardBefore);
    }
}
