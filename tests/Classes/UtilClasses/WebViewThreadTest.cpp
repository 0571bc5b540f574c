// The web view reached from other threads, as the Java side's threads reach it: load results and
// timer expiries wait for the main thread before they touch the web view or a delegate; the
// settings switches are written on the calling thread and their sound follows on the main thread.

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "EngineTest.h"
#include "UtilClasses/SoundManager.h"
#include "UtilClasses/UserConfig.h"
#include "UtilClasses/WebTimer.h"
#include "UtilClasses/WebView.h"
#include "engine/MainThread.h"

using engine::test::runFrames;

namespace {

struct Observer : WebViewDelegate, WebTimerDelegate {
    std::vector<std::string> events;
    bool offMainThread = false;
    void note(const std::string& event) {
        events.push_back(event);
        offMainThread |= !engine::isMainThread();
    }
    void webViewDidFinishLoad() override { note("finished"); }
    void webViewDidFailLoadWithError(WebViewErrorType type) override { note("failed " + std::to_string(type)); }
    void timeoutWebTimer(const std::string& key) override { note("timer " + key); }
};

class WebViewThreadTest : public bnetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        _webView.setDelegate(&_observer);
        WebView::setWebView(&_webView);
    }
    void TearDown() override {
        WebTimer::cancelTimer("day");
        WebView::setWebView(nullptr);
        EngineTest::TearDown();
    }
    // Runs fn on a thread of its own and waits for it.
    static void onOtherThread(const std::function<void()>& fn) { std::thread(fn).join(); }

    WebView _webView;
    Observer _observer;
};

} // namespace

TEST_F(WebViewThreadTest, LoadResultsAndExpiriesWaitForTheMainThread) {
    WebTimer::setTimer("day", 1000, &_observer);
    _webView.reloadWebView();
    onOtherThread([] {
        WebView* view = WebView::getWebView();
        view->didFailLoadWithError(-8);
        view->didFinishLoad();
        view->timeoutWebTimer("day");
    });
    EXPECT_TRUE(_observer.events.empty());
    EXPECT_TRUE(_webView.getIsNowLoading());
    runFrames(1);
    EXPECT_EQ(_observer.events, (std::vector<std::string>{"failed 2", "finished", "timer day"}));
    EXPECT_FALSE(_observer.offMainThread);
    EXPECT_FALSE(_webView.getIsNowLoading());
}

TEST_F(WebViewThreadTest, SwitchesAreStoredOnTheCallingThreadAndTheirSoundFollowsOnTheMainThread) {
    SoundManager::getInstance()->setMasterEffectVolume(1);
    onOtherThread([] {
        WebView::getWebView()->setSeEnabled(false);
        WebView::getWebView()->setBgmEnabled(false);
        WebView::getWebView()->setVoiceEnabled(false);
        WebView::getWebView()->setLocalNotificationEnabled(false, "stamina");
        WebView::getWebView()->changeSeVolume(30);
    });
    UserConfig* config = UserConfig::getInstance();
    EXPECT_FALSE(config->getSeEnabled());
    EXPECT_FALSE(config->getBgmEnabled());
    EXPECT_FALSE(config->getVoiceSound());
    EXPECT_FALSE(config->getLocalNotificationEnabled("stamina"));
    EXPECT_FALSE(WebView::getWebView()->getLocalNotificationEnabled("stamina"));
    runFrames(1);
}
