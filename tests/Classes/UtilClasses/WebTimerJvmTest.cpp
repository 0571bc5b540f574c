// Web timers: the Java side is asked to start and cancel them; an expiry reported from a Java
// thread reaches the delegate filed under its key on the main thread, once.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "JvmTest.h"
#include "UtilClasses/WebTimer.h"
#include "UtilClasses/WebView.h"
#include "UtilClasses/WebViewAndroidManager.h"
#include "engine/MainThread.h"

using bnetest::JavaValue;
using bnetest::StandIns;
using engine::test::runFrames;

namespace {

struct Timers : WebTimerDelegate {
    std::vector<std::string> expired;
    bool offMainThread = false;
    std::function<void(const std::string&)> onExpiry;
    void timeoutWebTimer(const std::string& key) override {
        expired.push_back(key);
        offMainThread |= !engine::isMainThread();
        if (onExpiry) onExpiry(key);
    }
};

class WebTimerJvmTest : public bnetest::JvmTest {
protected:
    void SetUp() override {
        JvmTest::SetUp();
        WebView::setWebView(&_webView);
    }
    void TearDown() override {
        for (const char* key : {"day", "other"}) WebTimer::cancelTimer(key);
        WebView::setWebView(nullptr);
        JvmTest::TearDown();
    }
    // The expiry as the Java side reports it, on its own thread; delivered at the next frame.
    static void expire(const std::string& key) {
        auto call = bnetest::JavaThreadCall::start("web-timer", WebViewAndroidManager::CONTROLLER_CLASS_NAME,
                                                   "timeoutWebTimer", {key});
        call.wait();
        EXPECT_EQ(call.error(), "");
    }
    static std::vector<std::vector<JavaValue>> javaCalls(const std::string& method) {
        std::vector<std::vector<JavaValue>> out;
        for (const auto& call : StandIns::calls("WebViewController." + method)) out.push_back(call.args);
        return out;
    }

    WebView _webView;
};

} // namespace

TEST_F(WebTimerJvmTest, ExpiryReachesTheDelegateOnTheMainThreadOnce) {
    Timers timers;
    WebTimer::setTimer("day", 3600000, &timers);
    EXPECT_EQ(javaCalls("setWebTimer"), (std::vector<std::vector<JavaValue>>{{"day", int32_t{3600000}}}));

    expire("day");
    EXPECT_TRUE(timers.expired.empty()) << "nothing reaches the delegate on the Java thread";
    runFrames(1);
    EXPECT_EQ(timers.expired, std::vector<std::string>{"day"});
    EXPECT_FALSE(timers.offMainThread);

    // The key is gone: a second expiry calls nobody, and cancelling it only reaches the Java side.
    expire("day");
    runFrames(1);
    EXPECT_EQ(timers.expired.size(), 1u);
    WebTimer::cancelTimer("day");
    EXPECT_EQ(javaCalls("cancelWebTimer"), (std::vector<std::vector<JavaValue>>{{"day"}}));
}

TEST_F(WebTimerJvmTest, ASecondSetReplacesTheDelegateAndACancelledTimerCallsNobody) {
    Timers first, second;
    WebTimer::setTimer("day", 1000, &first);
    WebTimer::setTimer("day", 2000, &second);
    EXPECT_EQ(javaCalls("setWebTimer").size(), 2u);
    WebTimer::timeout("day");
    EXPECT_TRUE(first.expired.empty());
    EXPECT_EQ(second.expired, std::vector<std::string>{"day"});

    WebTimer::setTimer("day", 1000, &first);
    WebTimer::setTimer("other", 1000, &second);
    WebTimer::cancelTimer("day");
    WebTimer::timeout("day");
    WebTimer::timeout("unknown");
    EXPECT_TRUE(first.expired.empty());
    WebTimer::timeout("other");
    EXPECT_EQ(second.expired, (std::vector<std::string>{"day", "other"}));
}

TEST_F(WebTimerJvmTest, TheDelegateIsCalledBeforeTheKeyGoesAndMayArmItAgain) {
    // Inside its expiry the key is still filed: an expiry reported meanwhile reaches it too.
    Timers nested;
    nested.onExpiry = [&](const std::string& key) {
        if (nested.expired.size() == 1) WebTimer::timeout(key);
    };
    WebTimer::setTimer("day", 1000, &nested);
    WebTimer::timeout("day");
    EXPECT_EQ(nested.expired, (std::vector<std::string>{"day", "day"}));
    WebTimer::timeout("day");
    EXPECT_EQ(nested.expired.size(), 2u);

    // Set again inside its own expiry: kept for the next one.
    Timers rearming;
    rearming.onExpiry = [&](const std::string& key) {
        if (rearming.expired.size() == 1) WebTimer::setTimer(key, 500, &rearming);
    };
    WebTimer::setTimer("day", 1000, &rearming);
    WebTimer::timeout("day");
    WebTimer::timeout("day");
    WebTimer::timeout("day");
    EXPECT_EQ(rearming.expired, (std::vector<std::string>{"day", "day"}));
    EXPECT_EQ(javaCalls("setWebTimer").size(), 3u);

    // Cancelled inside its expiry: gone.
    Timers cancelling;
    cancelling.onExpiry = [](const std::string& key) { WebTimer::cancelTimer(key); };
    WebTimer::setTimer("other", 1000, &cancelling);
    WebTimer::timeout("other");
    WebTimer::timeout("other");
    EXPECT_EQ(cancelling.expired, std::vector<std::string>{"other"});
}

TEST_F(WebTimerJvmTest, ATimerWithoutADelegateIsForgottenOnExpiry) {
    WebTimer::setTimer("day", 10, nullptr);
    WebTimer::timeout("day");
    Timers timers;
    WebTimer::setTimer("other", 10, &timers);
    WebTimer::timeout("other");
    EXPECT_EQ(timers.expired, std::vector<std::string>{"other"});
}
