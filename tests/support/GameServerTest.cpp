#include "GameServerTest.h"

#include <chrono>

#include "engine/Director.h"
#include "engine/MainThread.h"
#include "engine/Scheduler.h"

namespace bnetest {

namespace {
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
    engine::postToMainThread([] {});
}

void GameServerTest::SetUp() {
    EngineTest::SetUp();
    ASSERT_TRUE(_server.isRunning());
}

} // namespace bnetest
