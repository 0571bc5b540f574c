/*
 * Lets tests on a simulated clock wait for work done by other threads in real time. The main
 * thread sleeps in short slices that a posted closure can end, and a frame follows each slice to
 * run what was posted.
 */
#include "GameServerTest.h"

#include <chrono>

#include "UtilClasses/QVHttpClient.h"
#include "engine/Director.h"
#include "engine/MainThread.h"
#include "engine/Scheduler.h"

namespace bnetest {

namespace {
// The longest real wait per frame. The default 30 simulated seconds are about 1800 frames, so a
// wait that nothing cuts short lasts about 90 real seconds.
constexpr std::chrono::milliseconds kSlice{50};
// Real time: the worker waits on sockets, not on the simulated clock.
constexpr std::chrono::seconds kWorkerDrain{30};
} // namespace

bool runUntilAnswered(const std::function<bool()>& predicate, double maxSeconds) {
    engine::Scheduler* scheduler = engine::Director::getInstance()->getScheduler();
    return engine::test::runUntil(
        [&] {
            if (predicate()) return true;
            scheduler->waitForMainThreadFunctions(kSlice);
            // False even if a closure has arrived: it takes a frame to run it, and the predicate
            // is asked again after that.
            return false;
        },
        maxSeconds);
}

void wakeMainLoop() {
    engine::postToMainThread([] {});
}

bool drainHttpWorker() {
    bool idle = QVHttpClient::getInstance()->waitUntilIdle(kWorkerDrain);
    engine::test::runFrames(1);
    return idle;
}

void GameServerTest::SetUp() {
    EngineTest::SetUp();
    ASSERT_TRUE(_server.isRunning());
}

} // namespace bnetest
