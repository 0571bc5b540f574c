/*
 * Checks reference counts and destruction times of engine objects held by the autorelease pool, by
 * RefVector and RefMap, and by plain retain and release. An autoreleased object starts with one
 * reference that belongs to the pool, and running a frame drains it. The tests therefore read
 * counts first, then run a frame and compare the number of destroyed objects.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "EngineTest.h"
#include "engine/AutoreleasePool.h"
#include "engine/Director.h"
#include "engine/RefMap.h"
#include "engine/RefVector.h"
#include "engine/Scheduler.h"

namespace {

// A plain int without locking, which holds as long as Probes are destroyed on the main thread,
// even those created by workers.
int g_destroyed = 0;

class Probe : public engine::Ref {
public:
    ENGINE_CREATE_FUNC(Probe)
    bool init() { return true; }
    ~Probe() override { ++g_destroyed; }
};

// Its init fails, so both factory functions have to return null for it.
class Refusing : public engine::Ref {
public:
    bool init() { return false; }
};

class RefTest : public bnetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        g_destroyed = 0;
    }
};

} // namespace

TEST_F(RefTest, CreateAutoreleasesAndFailedInitGivesNull) {
    EXPECT_EQ(engine::createAutoreleased<Refusing>(), nullptr);
    Probe* p = Probe::create();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->getReferenceCount(), 1u);
    EXPECT_TRUE(engine::AutoreleasePool::getInstance()->contains(p));
    // The count goes to 2 here, the drain takes it back to 1, and the release below destroys the
    // object.
    p->retain();
    engine::test::runFrames(1);
    EXPECT_EQ(g_destroyed, 0);
    EXPECT_EQ(p->getReferenceCount(), 1u);
    p->release();
    EXPECT_EQ(g_destroyed, 1);
}

TEST_F(RefTest, CreateRetainedLeavesTheOneReferenceWithTheCaller) {
    EXPECT_EQ(engine::createRetained<Refusing>(), nullptr);
    Probe* p = nullptr;
    std::thread worker([&] { p = engine::createRetained<Probe>(); });
    // The join must come before p is read, since the worker writes it.
    worker.join();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->getReferenceCount(), 1u);
    EXPECT_FALSE(engine::AutoreleasePool::getInstance()->contains(p));
    engine::test::runFrames(1);
    EXPECT_EQ(g_destroyed, 0) << "a drain does not touch it";
    p->release();
    EXPECT_EQ(g_destroyed, 1);
}

TEST_F(RefTest, RefVectorCopiesReplacementAndErasure) {
    Probe* a = Probe::create();
    Probe* b = Probe::create();
    {
        engine::RefVector<Probe*> v;
        v.pushBack(a);
        v.pushBack(b);
        EXPECT_EQ(a->getReferenceCount(), 2u);
        {
            engine::RefVector<Probe*> copy = v;
            EXPECT_EQ(a->getReferenceCount(), 3u);
            EXPECT_EQ(b->getReferenceCount(), 3u);
            // The slot gives up a (3 to 2) and takes a second reference to b (3 to 4). The move
            // that follows hands both over without touching the counts, and the end of the scope
            // drops b to 2.
            copy.replace(0, b);
            EXPECT_EQ(a->getReferenceCount(), 2u);
            EXPECT_EQ(b->getReferenceCount(), 4u);
            engine::RefVector<Probe*> moved = std::move(copy);
            EXPECT_EQ(b->getReferenceCount(), 4u);
        }
        EXPECT_EQ(b->getReferenceCount(), 2u);
        v.eraseObject(a);
        EXPECT_EQ(a->getReferenceCount(), 1u);
        EXPECT_EQ(v.size(), 1u);
        v.pushBack(a);
        v.pushBack(a);
        // With true, all occurrences go: two pushes made the count 3, and it falls back to the
        // pool's 1.
        v.eraseObject(a, true);
        EXPECT_EQ(a->getReferenceCount(), 1u);
        v = engine::RefVector<Probe*>();
        EXPECT_EQ(b->getReferenceCount(), 1u);
    }
    engine::test::runFrames(1);
    EXPECT_EQ(g_destroyed, 2);
}

TEST_F(RefTest, RefMapInsertUnderExistingKeyReleasesOldValue) {
    Probe* a = Probe::create();
    Probe* b = Probe::create();
    engine::RefMap<int, Probe*> m;
    m.insert(1, a);
    EXPECT_EQ(a->getReferenceCount(), 2u);
    m.insert(1, a); // the same object again keeps one reference from the map
    EXPECT_EQ(a->getReferenceCount(), 2u);
    m.insert(1, b);
    EXPECT_EQ(a->getReferenceCount(), 1u);
    EXPECT_EQ(b->getReferenceCount(), 2u);
    {
        engine::RefMap<int, Probe*> copy = m;
        EXPECT_EQ(b->getReferenceCount(), 3u);
        copy.erase(1);
        EXPECT_EQ(b->getReferenceCount(), 2u);
        // Erasing an absent key reports 0 removed and leaves the counts alone.
        EXPECT_EQ(copy.erase(1), 0u);
    }
    m.insert(2, a);
    m.clear();
    EXPECT_EQ(a->getReferenceCount(), 1u);
    EXPECT_EQ(b->getReferenceCount(), 1u);
    engine::test::runFrames(1);
    EXPECT_EQ(g_destroyed, 2);
}

TEST_F(RefTest, AutoreleasedOnWorkersAreReleasedOnMainThreadAfterQueuedClosures) {
    constexpr int kThreads = 8, kPerThread = 200;
    std::vector<std::thread> threads;
    // Starts at -1 so that a closure that never ran differs from one that saw 0 destroyed. It is
    // captured by reference and must outlive the frame below.
    int destroyedWhenClosureRan = -1;
    threads.reserve(kThreads);
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([] {
            for (int i = 0; i < kPerThread; ++i) Probe::create();
        });
    for (auto& t : threads) t.join();
    engine::Director::getInstance()->getScheduler()->performOnMainThread(
        [&] { destroyedWhenClosureRan = g_destroyed; });
    // The worker threads have ended, yet their 1600 objects wait in the pool for the main thread's
    // next frame.
    EXPECT_EQ(g_destroyed, 0);
    engine::test::runFrames(1);
    // Within that frame queued closures run before the drain, so a closure can still use objects
    // autoreleased earlier.
    EXPECT_EQ(destroyedWhenClosureRan, 0);
    EXPECT_EQ(g_destroyed, kThreads * kPerThread);
    EXPECT_EQ(engine::AutoreleasePool::getInstance()->size(), 0u);
}
