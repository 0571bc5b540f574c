/*
 * Checks the director's frame loop, its sizes and the life of its scenes. Tests hang timers and
 * queued work on the scheduler, run a counted number of frames and compare how often each ran,
 * which separates pausing, stopping and ending. Scene changes are followed through a global string
 * to which a tracing scene appends each step of its life, so order is checked along with
 * occurrence.
 */
#include <gtest/gtest.h>

#include <string>

#include "EngineTest.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/MainThread.h"
#include "engine/Scene.h"
#include "engine/Scheduler.h"

#include <thread>

using engine::Director;

namespace {

class DirectorTest : public bnetest::EngineTest {};

// Global because scenes write to it from their destructors, which can run after the function that
// made them has returned. Tests clear it before the part they compare.
std::string g_events;

class TracingScene : public engine::Scene {
public:
    // The scene is handed over autoreleased: whoever runs it has to hold it, or it goes with the
    // next frame.
    static TracingScene* create(const char* name) {
        auto* s = new TracingScene();
        s->_name = name;
        s->autorelease();
        return s;
    }
    void onEnter() override {
        Scene::onEnter();
        g_events += _name + ".enter ";
    }
    void onEnterTransitionDidFinish() override { g_events += _name + ".finish "; }
    void onExit() override {
        Scene::onExit();
        g_events += _name + ".exit ";
    }
    void cleanup() override { g_events += _name + ".cleanup "; }
    ~TracingScene() override { g_events += _name + ".deleted "; }

private:
    std::string _name;
};

int g_asserts = 0;
// Stands in for the assert handler so that a failed check is counted and the test can go on.
void countingAssert(const char*, int, const char*, const std::string&) { ++g_asserts; }

} // namespace

// Pausing stops timers but neither the clock nor the work queue: after 3 running and 2 paused
// frames the timer has run 3 times and the frame count is 5.
TEST_F(DirectorTest, ClockFramesAndPause) {
    auto* d = Director::getInstance();
    int timerRuns = 0, queued = 0;
    // With an interval of 0 the timer runs once per frame, so its count equals the number of
    // frames that ran timers.
    d->getScheduler()->schedule([&](float) { ++timerRuns; }, this, 0, false, "t");
    engine::test::runFrames(3);
    EXPECT_EQ(d->getTotalFrames(), 3u);
    EXPECT_NEAR(d->getTotalTime(), 3.0 / 60, 1e-6);
    d->pause();
    d->getScheduler()->performOnMainThread([&] { ++queued; });
    engine::test::runFrames(2);
    EXPECT_EQ(timerRuns, 3);
    EXPECT_EQ(queued, 1); // the queue runs while paused
    EXPECT_EQ(d->getTotalFrames(), 5u);
    d->resume();
    engine::test::runFrames(1);
    EXPECT_EQ(timerRuns, 4);
}

// Ending takes effect after the current frame. The timer still gets its one run in that frame, and
// later frames run neither timers nor queued work.
TEST_F(DirectorTest, EndFinishesTheFrameThatAsksAndRunsNothingAfter) {
    auto* d = Director::getInstance();
    int timerRuns = 0;
    // Outlives the test's body: the engine's teardown still runs what was posted.
    static int queued;
    queued = 0;
    d->getScheduler()->schedule([&](float) { ++timerRuns; }, this, 0, false, "t");
    d->getScheduler()->performOnMainThread([d] {
        d->end();
        // Asked from inside the frame: what the frame has left still runs.
        d->getScheduler()->performOnMainThread([] { ++queued; });
    });
    EXPECT_FALSE(d->isEnded());
    engine::test::runFrames(1);
    EXPECT_TRUE(d->isEnded());
    EXPECT_EQ(timerRuns, 1);
    EXPECT_EQ(queued, 0); // posted while the queue drained: the next frame's, which never runs

    engine::test::runFrames(3);
    EXPECT_EQ(timerRuns, 1);
    EXPECT_EQ(queued, 0);
    // The clock still moves, so that a wait on it ends.
    EXPECT_EQ(d->getTotalFrames(), 4u);
    // The condition is never true, so this returns only because the clock reaches the limit of 1
    // second; with a frozen clock it would not come back.
    EXPECT_FALSE(engine::test::runUntil([] { return false; }, 1.0));
}

// With a fixed width the scale is the frame's width over 750, and the visible height is the
// frame's height divided by that scale. For 1080 x 2340 the scale is 1.44 and 2340 / 1.44 = 1625.
TEST_F(DirectorTest, DesignResolutionFixedWidthGivesVisibleSizeForTheFrame) {
    struct Case {
        float frameW, frameH, visibleW, visibleH;
    } cases[] = {
        {750, 1334, 750, 1334},  {1080, 1920, 750, 1334}, // 1920 / 1.44 = 1333.3, rounded up
        {1080, 2340, 750, 1625},                          // a tall phone shows more height
        {1536, 2048, 750, 1000},                          // a tablet shows less
        {375, 667, 750, 1334},
    };
    auto* d = Director::getInstance();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.frameW) + "x" + std::to_string(c.frameH));
        d->setFrameSize(c.frameW, c.frameH);
        d->setDesignResolutionSize(750, 1334, engine::ResolutionPolicy::FIXED_WIDTH);
        EXPECT_EQ(d->getVisibleSize(), engine::Size(c.visibleW, c.visibleH));
        EXPECT_EQ(d->getWinSize(), engine::Size(c.visibleW, c.visibleH));
        EXPECT_EQ(d->getVisibleOrigin(), engine::Vec2::ZERO);
        EXPECT_FLOAT_EQ(d->getScaleX(), c.frameW / 750);
    }
}

TEST_F(DirectorTest, RunningSceneLifecycleAndReplaceWithoutTransition) {
    g_events.clear();
    auto* d = Director::getInstance();
    d->runWithScene(TracingScene::create("a"));
    EXPECT_EQ(g_events, "a.enter a.finish ");
    // Running a frame lets go of the reference left by create, so that what is deleted later
    // depends on the director.
    engine::test::runFrames(1);
    g_events.clear();
    d->replaceScene(TracingScene::create("b"));
    // Without a transition the old scene is left and cleaned up before the new one enters. It is
    // not deleted inside the call; that waits for the next frame.
    EXPECT_EQ(g_events, "a.exit a.cleanup b.enter b.finish ");
    engine::test::runFrames(1);
    EXPECT_EQ(g_events, "a.exit a.cleanup b.enter b.finish a.deleted ");
    g_events.clear();
    // No frame follows here: destroying the director must leave, clean up and delete the running
    // scene within the call.
    Director::destroyInstance();
    EXPECT_EQ(g_events, "b.exit b.cleanup b.deleted ");
}

TEST_F(DirectorTest, MainThreadCheckAssertsOffTheMainThread) {
#if !defined(BNE_DEBUG_TOOLS)
    GTEST_SKIP() << "the check is compiled out without the debug tools";
#endif
    auto old = engine::setAssertHandler(countingAssert);
    g_asserts = 0;
    engine::LogCapture capture({engine::LogSink::Assert});
    EXPECT_TRUE(engine::isMainThread());
    // The join comes before the count is read and the old handler put back. It orders the other
    // thread's write before the read, so a plain int is enough.
    std::thread([] { Director::getInstance()->getScheduler()->scheduleOnce([](float) {}, nullptr, 0, "x"); }).join();
    engine::setAssertHandler(old);
    EXPECT_EQ(g_asserts, 1);
    EXPECT_TRUE(capture.contains("not on the main thread"));
}

// Stopping holds back more than pausing does: queued work waits as well as timers. It is kept, not
// dropped, and runs in the first frame after the restart.
TEST_F(DirectorTest, AStoppedFrameLoopOnlyMovesTheClockUntilStartedAgain) {
    auto* d = Director::getInstance();
    int timerRuns = 0, queued = 0;
    d->getScheduler()->schedule([&](float) { ++timerRuns; }, this, 0, false, "t");
    d->stopAnimation();
    EXPECT_FALSE(d->isAnimating());
    d->getScheduler()->performOnMainThread([&] { ++queued; });
    engine::test::runFrames(2);
    EXPECT_EQ(timerRuns, 0);
    EXPECT_EQ(queued, 0);
    EXPECT_EQ(d->getTotalFrames(), 2u);
    d->startAnimation();
    engine::test::runFrames(1);
    EXPECT_EQ(timerRuns, 1);
    EXPECT_EQ(queued, 1);
}

TEST_F(DirectorTest, TheOpenGLViewIsMadeOnceWithItsName) {
    auto* d = Director::getInstance();
    EXPECT_FALSE(d->hasOpenGLView());
    d->createOpenGLView("Some View");
    EXPECT_TRUE(d->hasOpenGLView());
    EXPECT_EQ(d->getOpenGLViewName(), "Some View");
}
