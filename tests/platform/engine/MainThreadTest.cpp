#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

#include "EngineTest.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/MainThread.h"
#include "engine/Ref.h"

namespace {

class MainThreadTest : public bnetest::EngineTest {};

class Counted : public engine::Ref {};

int g_asserts = 0;
void countingAssert(const char*, int, const char*, const std::string&) { ++g_asserts; }

} // namespace

// A worker late for an engine that went: its work and its release are dropped, and it makes
// no director of its own.
TEST_F(MainThreadTest, APostFromAWorkerAfterTheDirectorIsDestroyedDoesNothingAndLogs) {
    auto* held = new Counted();
    held->retain(); // the worker's reference
    engine::Director::destroyInstance();
    auto old = engine::setAssertHandler(countingAssert);
    g_asserts = 0;
    engine::LogCapture log({engine::LogSink::Engine, engine::LogSink::Assert});
    std::atomic<bool> ran{false};
    bool posted = true;
    engine::Director* made = nullptr;
    std::thread([&] {
        posted = engine::postToMainThread([&ran] { ran = true; });
        engine::releaseOnMainThread(held);
        made = engine::Director::getInstance();
    }).join();
    engine::setAssertHandler(old);

    EXPECT_FALSE(posted);
    EXPECT_TRUE(log.contains("postToMainThread: no director; the work is dropped"));
    EXPECT_EQ(held->getReferenceCount(), 2u) << "released off the main thread";
    EXPECT_EQ(made, nullptr);
    EXPECT_EQ(engine::Director::peekInstance(), nullptr) << "a worker made a director";
#if defined(BNE_DEBUG_TOOLS)
    EXPECT_EQ(g_asserts, 1);
#endif
    EXPECT_TRUE(log.contains("none is made off the main thread"));

    // The next engine, on the main thread, runs nothing of it.
    engine::Director::getInstance();
    engine::test::runFrames(2);
    EXPECT_FALSE(ran.load());
    EXPECT_TRUE(engine::isMainThread());
    held->release();
    held->release();
}
