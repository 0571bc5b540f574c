/*
 * Pins down when scheduled callbacks run: in which frame, in what order within it, and how timers
 * gather time. Callbacks mostly note the current frame number or a label, and the tests compare
 * the list after stepping a fixed number of 1/60 s frames. The last three tests cover closures
 * posted to the main thread, from it or from other threads, which wait in a queue until a frame
 * drains it.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "EngineTest.h"
#include "engine/Director.h"
#include "engine/Scheduler.h"

using engine::test::runFrames;

namespace {

class SchedulerTest : public bnetest::EngineTest {
protected:
    engine::Scheduler* scheduler() { return engine::Director::getInstance()->getScheduler(); }
    uint64_t frame() { return engine::Director::getInstance()->getTotalFrames(); }
    // Only the addresses matter, as the identity of a target; the values are not read.
    int a = 0, b = 0; // targets
};

} // namespace

TEST_F(SchedulerTest, UpdateScheduledInFrameNFirstRunsInNPlusOne) {
    std::vector<uint64_t> ran;
    uint64_t scheduledIn = 0;
    // With delay 0 this fires in frame 1. The update it registers there has to wait for the next
    // tick, so four frames give runs in 2, 3 and 4.
    scheduler()->scheduleOnce(
        [&](float) {
            scheduledIn = frame();
            scheduler()->scheduleUpdate(&a, 0, false, [&](float) { ran.push_back(frame()); });
        },
        &b, 0, "k");
    runFrames(4);
    ASSERT_EQ(scheduledIn, 1u);
    EXPECT_EQ(ran, (std::vector<uint64_t>{2, 3, 4}));

    // Between frames counts as the last frame: the next tick runs it.
    std::vector<uint64_t> ran2;
    scheduler()->scheduleUpdate(&b, 0, false, [&](float) { ran2.push_back(frame()); });
    runFrames(1);
    EXPECT_EQ(ran2, (std::vector<uint64_t>{5}));
}

TEST_F(SchedulerTest, UpdatesRunByPriorityThenTimersThenQueue) {
    std::string order;
    int c = 0;
    scheduler()->scheduleUpdate(&a, 5, false, [&](float) { order += "u5 "; });
    scheduler()->scheduleUpdate(&b, -3, false, [&](float) { order += "u-3 "; });
    // Registered last of the updates but run first: the system priority sorts before -3, and the
    // order of registration does not count between different priorities.
    scheduler()->scheduleUpdate(&c, engine::Scheduler::PRIORITY_SYSTEM, false, [&](float) { order += "sys "; });
    // Target a already has an update; a keyed timer on the same target exists beside it.
    scheduler()->schedule([&](float) { order += "timer "; }, &a, 0, false, "t");
    scheduler()->performOnMainThread([&] { order += "queue"; });
    runFrames(1);
    EXPECT_EQ(order, "sys u-3 u5 timer queue");
}

TEST_F(SchedulerTest, LongTickFiresOncePerElapsedIntervalInOrder) {
    std::vector<std::string> fired;
    scheduler()->schedule([&](float dt) { fired.push_back(dt == 0.5f ? "a5" : "a?"); }, &a, 0.5f, false, "a");
    scheduler()->schedule([&](float) { fired.push_back("b"); }, &b, 1.0f, false, "b");
    runFrames(1); // made between frames: they gather time from this frame on
    EXPECT_TRUE(fired.empty());
    // With the 1/60 s of the first frame about 2.017 s have gathered, which holds four intervals
    // of 0.5 s and two of 1 s. Each timer catches up fully before the next one starts, so the
    // firings are not interleaved by time, and each call gets its interval as dt, not the length
    // of the tick.
    engine::Director::getInstance()->mainLoop(2.0f);
    EXPECT_EQ(fired, (std::vector<std::string>{"a5", "a5", "a5", "a5", "b", "b"}));
}

TEST_F(SchedulerTest, IntervalsOnTheSimulatedClockAreExact) {
    std::vector<uint64_t> fired;
    scheduler()->schedule([&](float) { fired.push_back(frame()); }, &a, 1.0f, false, "t");
    runFrames(121);
    // Made before frame 1, it gathers 1/60 s a frame from frame 1 on.
    EXPECT_EQ(fired, (std::vector<uint64_t>{60, 120}));

    std::vector<uint64_t> fades;
    scheduler()->schedule([&](float) { fades.push_back(frame()); }, &b, 0.05f, false, "fade");
    runFrames(7);
    // 0.05 s is three frames. Made after frame 121, the timer gathers in 122, 123 and 124 and
    // fires there, then again in 127; the seven frames end at 128.
    EXPECT_EQ(fades, (std::vector<uint64_t>{124, 127}));
}

TEST_F(SchedulerTest, RepeatAndDelay) {
    std::vector<uint64_t> fired;
    // Fires after 0.1 s, then every 0.05 s, two more times.
    scheduler()->schedule([&](float) { fired.push_back(frame()); }, &a, 0.05f, 2, 0.1f, false, "r");
    runFrames(30);
    // 0.1 s is six frames and 0.05 s three. The repeat count of 2 comes on top of the first
    // firing, so there are three in all, after which the timer removes itself.
    EXPECT_EQ(fired, (std::vector<uint64_t>{6, 9, 12}));
    EXPECT_FALSE(scheduler()->isScheduled("r", &a));

    std::vector<uint64_t> once;
    scheduler()->scheduleOnce([&](float) { once.push_back(frame()); }, &a, 0, "once");
    runFrames(3);
    EXPECT_EQ(once, (std::vector<uint64_t>{31}));
}

// A timer is identified by its target and key together: "k" on a is replaced, while "k" on b is a
// separate timer.
TEST_F(SchedulerTest, KeyedOneShotScheduledAgainReplacesTheFirst) {
    std::vector<std::string> fired;
    scheduler()->scheduleOnce([&](float) { fired.push_back("first"); }, &a, 0.5f, "k");
    runFrames(10);
    scheduler()->scheduleOnce([&](float) { fired.push_back("second"); }, &a, 0.5f, "k");
    scheduler()->scheduleOnce([&](float) { fired.push_back("other target"); }, &b, 0.5f, "k");
    // The first timer would have fired in frame 30. The second starts from zero after frame 10 and
    // fires in frame 40, well inside these 60 frames.
    runFrames(60);
    EXPECT_EQ(fired, (std::vector<std::string>{"second", "other target"}));
}

TEST_F(SchedulerTest, UnscheduleDuringCallbacksIsSafe) {
    int aRuns = 0, bRuns = 0, selfRuns = 0;
    scheduler()->schedule(
        [&](float) {
            ++aRuns;
            scheduler()->unschedule("b", &b);        // a later timer of this frame
            scheduler()->unscheduleAllForTarget(&a); // itself
        },
        &a, 0, false, "a");
    // Registered after the timer on a, so it is removed before its turn comes in frame 1 and does
    // not run at all.
    scheduler()->schedule([&](float) { ++bRuns; }, &b, 0, false, "b");
    int c = 0;
    scheduler()->scheduleUpdate(&c, 0, false, [&](float) {
        ++selfRuns;
        scheduler()->unscheduleUpdate(&c);
    });
    // A timer that replaces itself from its callback fires again in later frames only.
    int replaced = 0;
    // A named std::function, so that the closure can pass itself on. It refers to the variable by
    // reference, which must therefore outlive the frames that run it.
    std::function<void(float)> again = [&](float) {
        ++replaced;
        if (replaced < 3) scheduler()->scheduleOnce(again, &c, 0, "again");
    };
    scheduler()->scheduleOnce(again, &c, 0, "again");
    runFrames(5);
    EXPECT_EQ(aRuns, 1);
    EXPECT_EQ(bRuns, 0);
    EXPECT_EQ(selfRuns, 1);
    EXPECT_EQ(replaced, 3);
}

TEST_F(SchedulerTest, PausedTargetsGatherNoTime) {
    int fired = 0, updates = 0;
    scheduler()->schedule([&](float) { ++fired; }, &a, 0.5f, true, "t");
    // The pause belongs to the target and not to the single callback: the timer above was
    // scheduled as paused, so this update stays silent too although it passes false.
    scheduler()->scheduleUpdate(&a, 0, false, [&](float) { ++updates; });
    runFrames(60);
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(updates, 0);
    scheduler()->resumeTarget(&a);
    runFrames(30);
    // Thirty frames make exactly one interval of 0.5 s, so nothing was carried over from the 60
    // paused frames.
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(updates, 30);
}

TEST_F(SchedulerTest, PerformOnMainThreadKeepsEachThreadsOrder) {
    constexpr int kThreads = 8, kPerThread = 1000;
    std::vector<std::vector<int>> seen(kThreads);
    std::atomic<bool> go{false};
    std::vector<std::thread> threads;
    threads.reserve(kThreads);
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            while (!go) std::this_thread::yield();
            // The closures run on the thread that steps the frames, so the lists in seen need no
            // lock although eight threads post.
            for (int i = 0; i < kPerThread; ++i)
                engine::Director::getInstance()->getScheduler()->performOnMainThread(
                    [&seen, t, i] { seen[t].push_back(i); });
        });
    go = true;
    // Drain while the threads post: each frame takes what has arrived.
    size_t total = 0;
    while (total < size_t(kThreads) * kPerThread) {
        runFrames(1);
        total = 0;
        for (auto& s : seen) total += s.size();
    }
    // Joined before the ASSERT checks, which may leave the test early: destroying a thread that is
    // still joinable ends the process.
    for (auto& t : threads) t.join();
    for (int t = 0; t < kThreads; ++t) {
        ASSERT_EQ(seen[t].size(), size_t(kPerThread));
        for (int i = 0; i < kPerThread; ++i) ASSERT_EQ(seen[t][i], i);
    }
}

TEST_F(SchedulerTest, ClosurePostedDuringTheDrainRunsNextFrame) {
    std::vector<uint64_t> ran;
    scheduler()->performOnMainThread([&] {
        ran.push_back(frame());
        // A closure posted while the queue is being drained is left for the next frame, so one
        // that posts itself again cannot keep a frame from ending.
        scheduler()->performOnMainThread([&] { ran.push_back(frame()); });
    });
    runFrames(1);
    EXPECT_EQ(ran, (std::vector<uint64_t>{1}));
    runFrames(1);
    EXPECT_EQ(ran, (std::vector<uint64_t>{1, 2}));
}

TEST_F(SchedulerTest, WaitForMainThreadFunctionsWakesOnAPostFromAnotherThread) {
    // A timeout of 0 only asks whether anything is queued.
    EXPECT_FALSE(scheduler()->waitForMainThreadFunctions(std::chrono::milliseconds(0)));
    bool ran = false;
    std::thread poster([&] { scheduler()->performOnMainThread([&] { ran = true; }); });
    // The bound only keeps a broken build from hanging; the post ends the wait.
    EXPECT_TRUE(scheduler()->waitForMainThreadFunctions(std::chrono::seconds(30)));
    poster.join();
    // Waiting does not take anything from the queue: it still reports the closure here, until the
    // next frame runs it.
    EXPECT_TRUE(scheduler()->waitForMainThreadFunctions(std::chrono::milliseconds(0)));
    runFrames(1);
    EXPECT_TRUE(ran);
    EXPECT_FALSE(scheduler()->waitForMainThreadFunctions(std::chrono::milliseconds(0)));
}
