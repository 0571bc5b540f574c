// The clock of the Java stand-ins: a Java thread's wait is rung by the engine's scheduler once
// its seconds have passed on the engine's clock, and dropped when the engine ends.

#include <gtest/gtest.h>

#include <chrono>

#include "JvmTest.h"
#include "engine/Director.h"
#include "engine/Scheduler.h"
#include "jni/JniHelper.h"

using engine::JniHelper;

namespace {

constexpr const char* kClock = "org/brivel/nativeengine/EngineClock";
constexpr const char* kWait = "org/brivel/nativeengine/EngineClock$Wait";

class EngineClockJvmTest : public bnetest::JvmTest {
protected:
    static engine::JniGlobalRef newWait() {
        auto wait = JniHelper::newObject(kWait, "()V");
        return engine::JniGlobalRef(JniHelper::getEnv(), wait.get());
    }
    static bool isOver(const engine::JniGlobalRef& wait) {
        return JniHelper::callMethod<bool>(wait.get(), kWait, "isOver", "()Z");
    }
    static bool isDropped(const engine::JniGlobalRef& wait) {
        return JniHelper::callMethod<bool>(wait.get(), kWait, "isDropped", "()Z");
    }
    // A Java thread that has the engine ring the wait after the seconds and blocks on it.
    static bnetest::JavaThreadCall waitOnJavaThread(double seconds, jobject wait) {
        return bnetest::runOnJavaThread("clock", [seconds, wait] {
            JniHelper::callStaticMethod(kClock, "ringAfter", "(DLorg/brivel/nativeengine/EngineClock$Wait;)V", seconds,
                                        wait);
            JniHelper::callMethod(wait, kWait, "await", "()V");
        });
    }
    // Waits (real time) until the main thread has the Java thread's post.
    static bool posted() {
        engine::Scheduler* scheduler = engine::Director::getInstance()->getScheduler();
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (scheduler->pendingMainThreadFunctions() == 0 && std::chrono::steady_clock::now() < until)
            scheduler->waitForMainThreadFunctions(std::chrono::milliseconds(50));
        return scheduler->pendingMainThreadFunctions() > 0;
    }
};

} // namespace

TEST_F(EngineClockJvmTest, AWaitIsRungAfterItsSecondsOfTheEnginesClock) {
    engine::JniGlobalRef wait = newWait();
    bnetest::JavaThreadCall call = waitOnJavaThread(1.0, wait.get());
    ASSERT_TRUE(posted());
    engine::test::runFrames(1); // the timer is made here and counts from the next frame
    engine::test::runFrames(59);
    EXPECT_FALSE(isOver(wait));
    EXPECT_FALSE(call.done());
    engine::test::runFrames(1);
    EXPECT_TRUE(isOver(wait));
    EXPECT_FALSE(isDropped(wait)) << "its time passed";
    call.wait();
    EXPECT_EQ(call.error(), "");
}

TEST_F(EngineClockJvmTest, TheEndOfTheEngineRingsEveryWait) {
    engine::JniGlobalRef timed = newWait();
    engine::JniGlobalRef queued = newWait();
    bnetest::JavaThreadCall first = waitOnJavaThread(5.0, timed.get());
    ASSERT_TRUE(posted());
    engine::test::runFrames(1);
    bnetest::JavaThreadCall second = waitOnJavaThread(5.0, queued.get());
    ASSERT_TRUE(posted());
    engine::Director::destroyInstance();
    first.wait();
    second.wait();
    EXPECT_TRUE(isOver(timed));
    EXPECT_TRUE(isOver(queued));
    EXPECT_TRUE(isDropped(timed));
    EXPECT_TRUE(isDropped(queued));

    // Without an engine a wait is rung at once.
    engine::JniGlobalRef alone = newWait();
    waitOnJavaThread(5.0, alone.get()).wait();
    EXPECT_TRUE(isOver(alone));
    EXPECT_TRUE(isDropped(alone));
}
