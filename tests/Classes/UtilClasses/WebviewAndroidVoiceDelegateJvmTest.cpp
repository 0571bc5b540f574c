// The web pages' voices: prepared, played and released through the web view controller's
// exports on a Java thread, by handles that die with the voice, while the voice manager works
// on the main thread; what becomes of a voice reaches the page's Java side first, then the voice
// is released and the music turned up on the main thread.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "JvmTest.h"
#include "SoundFixtures.h"
#include "UtilClasses/PlaySound.h"
#include "UtilClasses/SoundManager.h"
#include "UtilClasses/UserConfig.h"
#include "UtilClasses/WebView.h"
#include "UtilClasses/WebViewAndroidManager.h"
#include "UtilClasses/WebviewAndroidVoiceDelegate.h"
#include "UtilClasses/ZVVoiceManager.h"
#include "UtilClasses/ZVVoicePlayer.h"
#include "engine/AudioEngine.h"
#include "engine/MainThread.h"

using bnetest::JavaValue;
using bnetest::StandIns;
using engine::test::runFrames;

namespace {

// Prefix of the calls going to the page's Java side; told() appends the method name to it.
constexpr const char* kPage = "WebViewController.";

class WebviewAndroidVoiceDelegateJvmTest : public bnetest::JvmTest {
protected:
    void SetUp() override {
        JvmTest::SetUp();
        // The Java players here never load: their voices are not on any server.
        StandIns::fail("PumoMp3VoiceWrapper.prepare", "not loaded in this test");
        WebView::setWebView(&_webView);
    }
    void TearDown() override {
        // The voices go first because they point to the delegate, which is destroyed next, and
        // discarding them may still notify the page through it.
        voices()->discardAll();
        WebviewAndroidVoiceDelegate::destroyInstance();
        WebView::setWebView(nullptr);
        acceptJvmOutput();
        JvmTest::TearDown();
    }
    static ZVVoiceManager* voices() { return ZVVoiceManager::getInstance(); }

    // Runs one export on a Java thread named "page" and blocks until it returns. No frame runs
    // meanwhile, so whatever the export queued for the main thread is still pending when the
    // caller goes on, and the tests can look at the state before and after runFrames.
    static JavaValue page(const std::string& method, const std::vector<JavaValue>& args = {}) {
        auto call = bnetest::JavaThreadCall::start("page", WebViewAndroidManager::CONTROLLER_CLASS_NAME, method, args);
        call.wait();
        EXPECT_EQ(call.error(), "") << method;
        return call.result();
    }
    static int64_t prepare(const std::string& code) {
        JavaValue handle = page("prepareVoiceByVoiceCodeAndURL", {code, std::string()});
        // Anything but a 64-bit result becomes 0, the value that names no voice, so a failed call
        // shows up in the handle checks.
        return std::holds_alternative<int64_t>(handle) ? std::get<int64_t>(handle) : 0;
    }
    // The handles the page was told about through the static, oldest first.
    static std::vector<int64_t> told(const std::string& method) {
        std::vector<int64_t> handles;
        // The handle is the first argument of each of these notifications; a differently typed one
        // would throw and fail the test.
        for (const auto& call : StandIns::calls(kPage + method)) handles.push_back(std::get<int64_t>(call.args.at(0)));
        return handles;
    }
    static float music() { return engine::AudioEngine::getInstance()->getBackgroundMusicVolume(); }
    // Music at full volume, turned down under a voice.
    void musicTurnedDown() {
        bnetest::writePackSounds(_package);
        SoundManager::getInstance()->setMasterBgmVolume(1);
        SoundManager::getInstance()->playBgmWithFilePath("sound/bgm/YF_MAIN_THEME.mp3", 0, 1.0f);
        // The music gets its frames to start before it is turned down, and the 120 frames after
        // that let the fade run to its end.
        runFrames(40);
        voices()->turnDownPlayingBgmVolume(ZVVoiceManager::BGM_TURN_DOWN_VOLUME);
        runFrames(120);
        // This failing assertion leaves only the helper, not the test that called it. The small
        // margin allows for float rounding at the end of the fade.
        ASSERT_LE(music(), 0.05f + 1e-4f);
    }

    WebView _webView;
};

} // namespace

TEST_F(WebviewAndroidVoiceDelegateJvmTest, APreparedHandleComesAtOnceAndNamesTheVoiceMadeOnTheMainThread) {
    page("initVoiceDelegate");
    // The page may initialise more than once, and the delegate must still be usable after the
    // second call.
    page("initVoiceDelegate");
    WebviewAndroidVoiceDelegate* delegate = WebviewAndroidVoiceDelegate::getInstance();
    ASSERT_NE(delegate, nullptr);

    const int64_t handle = prepare("c01_st_0001");
    EXPECT_NE(handle, 0);
    EXPECT_EQ(ZVVoiceManager::getListSize(), 0) << "no voice is made on the Java thread";
    // The handle is given out before its voice exists, so until the next frame a lookup finds
    // nothing and callers must expect null.
    EXPECT_EQ(ZVVoicePlayer::getPlayerByHandle(handle), nullptr);
    runFrames(1);
    ZVVoicePlayer* player = ZVVoicePlayer::getPlayerByHandle(handle);
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->getDelegate(), delegate);
    EXPECT_EQ(ZVVoiceManager::getListSize(), 1);
    ASSERT_EQ(StandIns::calls("PumoMp3VoiceWrapper.<init>").size(), 1u);
    // The Java player is built with the same handle, which lets both sides name the voice by one
    // number.
    EXPECT_EQ(StandIns::calls("PumoMp3VoiceWrapper.<init>")[0].args.at(3), JavaValue(handle));

    // Play stops the page's other voices first; stop and release follow on the main thread.
    StandIns::answer("PumoMp3VoiceWrapper.getStatusInt", int32_t{3});
    const int64_t other = prepare("c01_st_0002");
    runFrames(1);
    page("playVoice", {handle});
    EXPECT_TRUE(StandIns::calls("PumoMp3VoiceWrapper.play").empty());
    runFrames(1);
    EXPECT_EQ(StandIns::calls("PumoMp3VoiceWrapper.play").size(), 1u);
    // The two stops cover the other voice and also the one about to play, since both report that
    // they are playing.
    EXPECT_EQ(StandIns::calls("PumoMp3VoiceWrapper.stop").size(), 2u) << "every playing voice stopped";
    page("stopVoice", {other});
    runFrames(1);
    EXPECT_EQ(StandIns::calls("PumoMp3VoiceWrapper.stop").size(), 3u);
    page("releaseVoice", {handle});
    // The release is only queued, so both voices are still listed until the frame runs.
    EXPECT_EQ(ZVVoiceManager::getListSize(), 2);
    runFrames(1);
    EXPECT_EQ(ZVVoiceManager::getListSize(), 1);
    EXPECT_EQ(ZVVoicePlayer::getPlayerByHandle(handle), nullptr);

    // A released handle and 0 do nothing.
    for (int64_t stale : {handle, int64_t{0}}) {
        page("playVoice", {stale});
        page("stopVoice", {stale});
        page("releaseVoice", {stale});
    }
    runFrames(1);
    EXPECT_EQ(StandIns::calls("PumoMp3VoiceWrapper.play").size(), 1u);
    EXPECT_EQ(StandIns::calls("PumoMp3VoiceWrapper.stop").size(), 3u);
    EXPECT_EQ(ZVVoiceManager::getListSize(), 1);

    // Stopping every voice goes to the main thread too.
    page("stopAllVoice");
    EXPECT_EQ(StandIns::calls("PumoMp3VoiceWrapper.stop").size(), 3u);
    runFrames(1);
    // Only the second voice is left, so stopping all of them adds one stop to the three before.
    EXPECT_EQ(StandIns::calls("PumoMp3VoiceWrapper.stop").size(), 4u);
}

TEST_F(WebviewAndroidVoiceDelegateJvmTest, WithVoiceOffThePageHearsReadyAndThenFinishAndTheVoiceIsReleased) {
    page("initVoiceDelegate");
    UserConfig::getInstance()->setVoiceSound(false);
    const int64_t handle = prepare("c01_st_0001");
    runFrames(1);
    // With voices switched off the page still gets its ready call, so a page waiting for it can
    // carry on to playVoice.
    EXPECT_EQ(told("voicePlayerGetReadyToPlay"), std::vector<int64_t>{handle}) << "refused, announced as ready";
    page("playVoice", {handle});
    runFrames(1);
    EXPECT_EQ(told("voicePlayerDidFinishPlaying"), std::vector<int64_t>{handle});
    // The page is told in one frame and the release is queued for the next, so the handle is still
    // valid while the page handles the finish.
    EXPECT_NE(ZVVoicePlayer::getPlayerByHandle(handle), nullptr) << "released on the next frame";
    runFrames(1);
    EXPECT_EQ(ZVVoicePlayer::getPlayerByHandle(handle), nullptr);
    EXPECT_EQ(ZVVoiceManager::getListSize(), 0);
}

TEST_F(WebviewAndroidVoiceDelegateJvmTest, AFinishedVoiceIsToldFirstThenReleasedAndTheMusicTurnedUp) {
    musicTurnedDown();
    page("initVoiceDelegate");
    const int64_t handle = prepare("c01_st_0001");
    runFrames(1);
    ZVVoicePlayer* player = ZVVoicePlayer::getPlayerByHandle(handle);
    ASSERT_NE(player, nullptr);
    WebviewAndroidVoiceDelegate* delegate = WebviewAndroidVoiceDelegate::getInstance();

    // The delegate is called directly because the Java players in these tests never load and would
    // not report a start or a finish themselves.
    delegate->voicePlayerWillStartPlaying(player);
    EXPECT_EQ(told("voicePlayerWillStartPlaying"), std::vector<int64_t>{handle});

    // A native voice still listed keeps the music down.
    ZVVoicePlayer* native = voices()->prepare("c01_st_0002", "", nullptr);
    delegate->voicePlayerDidFinishPlaying(player);
    EXPECT_EQ(told("voicePlayerDidFinishPlaying"), std::vector<int64_t>{handle});
    EXPECT_EQ(ZVVoiceManager::getListSize(), 2) << "the page hears it before the release";
    runFrames(1);
    EXPECT_EQ(ZVVoicePlayer::getPlayerByHandle(handle), nullptr);
    // As many frames as the earlier fade took, so music wrongly turned up would be well above the
    // limit by now.
    runFrames(120);
    EXPECT_LE(music(), 0.05f + 1e-4f);

    // The last voice: up to half.
    voices()->releaseHandle(native);
    const int64_t last = prepare("c01_st_0003");
    runFrames(1);
    delegate->voicePlayerDidFinishPlaying(ZVVoicePlayer::getPlayerByHandle(last));
    runFrames(120);
    // The music returns to half volume and not to the full volume it had before the voices.
    EXPECT_NEAR(music(), 0.5f, 1e-4);
}

TEST_F(WebviewAndroidVoiceDelegateJvmTest, AFailedVoiceIsReleasedWithoutTurningTheMusicUp) {
    musicTurnedDown();
    page("initVoiceDelegate");
    const int64_t handle = prepare("c01_st_0001");
    runFrames(1);
    WebviewAndroidVoiceDelegate::getInstance()->voicePlayerDidFailToPrepare(ZVVoicePlayer::getPlayerByHandle(handle));
    EXPECT_EQ(told("voicePlayerDidFailToPrepare"), std::vector<int64_t>{handle});
    // The page hears of the failure at once, while the voice stays listed until a later frame
    // releases it.
    EXPECT_EQ(ZVVoiceManager::getListSize(), 1);
    runFrames(120);
    EXPECT_EQ(ZVVoiceManager::getListSize(), 0);
    // No voice is left here, just as in the finished case, but the music stays down: a failure
    // does not bring it back even when the list is empty.
    EXPECT_LE(music(), 0.05f + 1e-4f);
}

TEST_F(WebviewAndroidVoiceDelegateJvmTest, DiscardingEveryVoiceTellsThePageAndLeavesItsHandlesDead) {
    const int64_t before = prepare("c01_st_0001");
    runFrames(1);
    ASSERT_NE(ZVVoicePlayer::getPlayerByHandle(before), nullptr);
    // A voice takes the delegate that exists when it is made. Calling initVoiceDelegate afterwards
    // is therefore too late for this one, and a page has to do it before preparing.
    EXPECT_EQ(ZVVoicePlayer::getPlayerByHandle(before)->getDelegate(), nullptr) << "no delegate made yet";

    page("initVoiceDelegate");
    runFrames(1);
    const int64_t handle = prepare("c01_st_0002");
    runFrames(1);
    voices()->discardAll();
    // Two voices were listed, but the page gets a single notice for all of them.
    EXPECT_EQ(StandIns::calls(std::string(kPage) + "onAllVoicesDiscarded").size(), 1u);
    page("playVoice", {handle});
    runFrames(1);
    // The discarded handle finds no voice, so the page's late play request never reaches a Java
    // player.
    EXPECT_TRUE(StandIns::calls("PumoMp3VoiceWrapper.play").empty());
    EXPECT_EQ(ZVVoiceManager::getListSize(), 0);
}

TEST_F(WebviewAndroidVoiceDelegateJvmTest, TheVolumeIsReadAndSetOnTheJavaThreadAndChangedOnTheMainThread) {
    page("setVoiceVolume", {int32_t{40}});
    // No frame has run, so setVoiceVolume took effect on the calling thread.
    EXPECT_EQ(voices()->getVolume(), 40);
    EXPECT_EQ(page("getVoiceVolume"), JavaValue(int32_t{40}));
    page("changeVoiceVolume", {int32_t{70}});
    // changeVoiceVolume only queues the new value: 40 is still in force here, and 70 arrives with
    // the next frame.
    EXPECT_EQ(voices()->getVolume(), 40);
    runFrames(1);
    EXPECT_EQ(voices()->getVolume(), 70);
    page("clearVoiceCache");
    ASSERT_EQ(StandIns::calls("PumoMp3VoiceWrapper.clearCache").size(), 1u);
    // Clearing the cache goes straight to Java on the calling thread, with no frame needed.
    EXPECT_EQ(StandIns::calls("PumoMp3VoiceWrapper.clearCache")[0].thread, "page");
    // The manager is a shared instance and TearDown does not reset its volume, so it is set here
    // to keep 70 from carrying over to other tests.
    voices()->setVolume(100);
}
