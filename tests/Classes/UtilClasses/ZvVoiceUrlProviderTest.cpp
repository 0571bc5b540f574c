// The voice URL lookup without a Java side or a server: what it does before it sends, callers on
// other threads waiting for the main loop, and a call without an engine. Runs under tsan.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "EngineTest.h"
#include "GameServerTest.h"
#include "UtilClasses/ZvVoiceUrlProvider.h"
#include "engine/Director.h"
#include "engine/Scheduler.h"

namespace {

struct Outcome {
    std::unordered_map<std::string, std::string> urls;
    bool success = true;
    std::string message = "unset";
};

Outcome lookUp(const std::vector<std::string>& codes) {
    Outcome o;
    o.urls = ZvVoiceUrlProvider::getUrlsByVoiceCodes(codes, &o.success, &o.message);
    return o;
}

class ZvVoiceUrlProviderTest : public bnetest::EngineTest {
protected:
    static engine::Scheduler* scheduler() { return engine::Director::getInstance()->getScheduler(); }
};

} // namespace

TEST_F(ZvVoiceUrlProviderTest, NothingIsAskedWithoutACode) {
    const struct {
        std::vector<std::string> codes;
        bool success;
    } cases[] = {
        {{}, true},
        {{""}, false},
        {{"", ""}, false},
    };
    for (const auto& c : cases) {
        // On the main thread too: these never wait.
        Outcome o = lookUp(c.codes);
        EXPECT_EQ(o.success, c.success) << c.codes.size();
        EXPECT_EQ(o.message, "");
        EXPECT_TRUE(o.urls.empty());
    }
    EXPECT_EQ(scheduler()->pendingMainThreadFunctions(), 0u);
    // Null outputs are allowed.
    EXPECT_TRUE(ZvVoiceUrlProvider::getUrlsByVoiceCodes({}, nullptr, nullptr).empty());
    EXPECT_EQ(ZvVoiceUrlProvider::getUrlByVoiceCode("", nullptr, nullptr), "");
}

TEST_F(ZvVoiceUrlProviderTest, OnTheMainThreadItFailsAtOnce) {
    Outcome o = lookUp({"c01_title_01"});
    EXPECT_FALSE(o.success);
    EXPECT_EQ(o.message, ZvVoiceUrlProvider::ERROR_MAIN_THREAD);
    EXPECT_EQ(scheduler()->pendingMainThreadFunctions(), 0u) << "nothing was posted";
}

TEST_F(ZvVoiceUrlProviderTest, WaitingThreadsGetTheirAnswersFromTheMainLoop) {
    std::atomic<int> finished{0};
    std::vector<Outcome> outcomes(2);
    std::vector<std::thread> callers;
    callers.reserve(2);
    for (int i = 0; i < 2; ++i) {
        callers.emplace_back([i, &outcomes, &finished] {
            outcomes[static_cast<size_t>(i)] = lookUp({"v" + std::to_string(i)});
            ++finished;
            bnetest::wakeMainLoop();
        });
    }
    // Both requests wait in the main thread's queue; nothing answers them until a frame runs.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (scheduler()->pendingMainThreadFunctions() < 2 && std::chrono::steady_clock::now() < until)
        scheduler()->waitForMainThreadFunctions(std::chrono::milliseconds(50));
    ASSERT_EQ(scheduler()->pendingMainThreadFunctions(), 2u);
    EXPECT_EQ(finished.load(), 0);

    // Without a Java side there is no server address: each request fails, and each caller hears
    // its own failure from the completion, not the time-out.
    ASSERT_TRUE(bnetest::runUntilAnswered([&] { return finished.load() == 2; }));
    for (auto& caller : callers) caller.join();
    for (const Outcome& o : outcomes) {
        EXPECT_FALSE(o.success);
        EXPECT_NE(o.message, ZvVoiceUrlProvider::ERROR_TIMEOUT);
        EXPECT_TRUE(o.urls.empty());
    }
    ASSERT_TRUE(bnetest::drainHttpWorker());
}

TEST_F(ZvVoiceUrlProviderTest, WithoutAnEngineACallEndsAtOnce) {
    engine::Director::destroyInstance();
    Outcome late;
    std::thread([&late] { late = lookUp({"v"}); }).join();
    EXPECT_FALSE(late.success);
    EXPECT_EQ(late.message, ZvVoiceUrlProvider::ERROR_TIMEOUT);
    EXPECT_TRUE(late.urls.empty());
}
