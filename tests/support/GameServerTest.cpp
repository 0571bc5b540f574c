#include "GameServerTest.h"

#include <atomic>
#include <chrono>

#include "engine/Director.h"
#include "engine/Scheduler.h"

namespace bnetest {

namespace {
// The engine of the running test, for threads that must not create one.
std::atomic<engine::Scheduler*> g_scheduler{nullptr};
constexpr std::chrono::milliseconds kSlice{50};
} // namespace

bool runUntilAnswered(const std::function<bool()>& predicate, double maxSeconds) {
    engine::Scheduler* scheduler = engine::Director::getInstance()->getScheduler();
    return engine::test::runUntil(
        [&] {
            if (predicate()) return true;
            scheduler->waitForMainThreadFunctions(kSlice);
            return false;
        },
        maxSeconds);
}

void wakeMainLoop() {
    if (engine::Scheduler* scheduler = g_scheduler.load()) scheduler->performOnMainThread([] {});
}

void GameServerTest::SetUp() {
    EngineTest::SetUp();
    ASSERT_TRUE(_server.isRunning());
    g_scheduler = engine::Director::getInstance()->getScheduler();
}

void GameServerTest::TearDown() {
    g_scheduler = nullptr;
    EngineTest::TearDown();
}

} // namespace bnetest
