// The ids that stand for voice players, their delegates and pre-download callbacks on the Java
// side: never 0, never used twice, and finding nothing once dropped.

#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <thread>
#include <vector>

#include "UtilClasses/ZVVoiceDelegate.h"
#include "UtilClasses/ZvVoiceHandleRegistry.h"

namespace {

// Stand-ins by address only: the registry never touches what it names.
ZVVoicePlayer* fakePlayer(int n) {
    const uintptr_t address = 0x1000 + 16 * static_cast<uintptr_t>(n);
    return reinterpret_cast<ZVVoicePlayer*>(address); // NOLINT(performance-no-int-to-ptr)
}

} // namespace

TEST(ZvVoiceHandleRegistryTest, IdsFindWhatTheyNameUntilRemoved) {
    ZVVoiceDelegate delegate;
    const int64_t player = ZvVoiceHandleRegistry::addPlayer(fakePlayer(1));
    const int64_t other = ZvVoiceHandleRegistry::addPlayer(fakePlayer(2));
    const int64_t delegateId = ZvVoiceHandleRegistry::addDelegate(&delegate, player);
    EXPECT_NE(player, 0);
    EXPECT_NE(player, other);
    EXPECT_EQ(ZvVoiceHandleRegistry::findPlayer(player), fakePlayer(1));
    EXPECT_EQ(ZvVoiceHandleRegistry::findPlayer(other), fakePlayer(2));
    EXPECT_EQ(ZvVoiceHandleRegistry::findPlayer(0), nullptr);
    EXPECT_EQ(ZvVoiceHandleRegistry::findPlayer(delegateId), nullptr) << "a delegate id names no player";

    // A delegate is found only as the player's it was registered for.
    EXPECT_EQ(ZvVoiceHandleRegistry::findDelegate(delegateId, player), &delegate);
    EXPECT_EQ(ZvVoiceHandleRegistry::findDelegate(delegateId, other), nullptr);
    EXPECT_EQ(ZvVoiceHandleRegistry::findDelegate(player, player), nullptr);

    ZvVoiceHandleRegistry::remove(delegateId);
    EXPECT_EQ(ZvVoiceHandleRegistry::findDelegate(delegateId, player), nullptr);
    ZvVoiceHandleRegistry::remove(player);
    EXPECT_EQ(ZvVoiceHandleRegistry::findPlayer(player), nullptr);
    EXPECT_EQ(ZvVoiceHandleRegistry::findPlayer(other), fakePlayer(2));
    ZvVoiceHandleRegistry::remove(0);
    ZvVoiceHandleRegistry::remove(player);

    // A new registration of the same address gets a new id; the old one stays dead.
    const int64_t again = ZvVoiceHandleRegistry::addPlayer(fakePlayer(1));
    EXPECT_GT(again, delegateId);
    EXPECT_EQ(ZvVoiceHandleRegistry::findPlayer(player), nullptr);
    ZvVoiceHandleRegistry::remove(again);
    ZvVoiceHandleRegistry::remove(other);
}

TEST(ZvVoiceHandleRegistryTest, ACallbackIsTakenOnce) {
    int runs = 0;
    const int64_t id = ZvVoiceHandleRegistry::addCallback([&runs](bool ok) { runs += ok ? 1 : 10; });
    EXPECT_EQ(ZvVoiceHandleRegistry::findPlayer(id), nullptr);
    auto callback = ZvVoiceHandleRegistry::takeCallback(id);
    ASSERT_NE(callback, nullptr);
    (*callback)(true);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(ZvVoiceHandleRegistry::takeCallback(id), nullptr);
    EXPECT_EQ(ZvVoiceHandleRegistry::takeCallback(0), nullptr);
    EXPECT_EQ(ZvVoiceHandleRegistry::takeCallback(id + 1000), nullptr);
}

TEST(ZvVoiceHandleRegistryTest, ThreadsRegisterLookUpAndTakeAtOnce) {
    constexpr int kThreads = 8;
    constexpr int kRounds = 500;
    std::atomic<int> ran{0};
    std::vector<std::vector<int64_t>> ids(kThreads);
    std::vector<std::thread> threads;
    threads.reserve(kThreads);
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t, &ran, &ids] {
            ZVVoiceDelegate delegate;
            for (int i = 0; i < kRounds; ++i) {
                const int64_t player = ZvVoiceHandleRegistry::addPlayer(fakePlayer(t));
                const int64_t delegateId = ZvVoiceHandleRegistry::addDelegate(&delegate, player);
                const int64_t callback = ZvVoiceHandleRegistry::addCallback([&ran](bool) { ++ran; });
                if (ZvVoiceHandleRegistry::findPlayer(player) != fakePlayer(t)) ADD_FAILURE() << "player lost";
                if (ZvVoiceHandleRegistry::findDelegate(delegateId, player) != &delegate) ADD_FAILURE() << "lost";
                if (auto run = ZvVoiceHandleRegistry::takeCallback(callback)) (*run)(true);
                ZvVoiceHandleRegistry::remove(delegateId);
                ZvVoiceHandleRegistry::remove(player);
                ids[t].insert(ids[t].end(), {player, delegateId, callback});
            }
        });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(ran.load(), kThreads * kRounds);
    std::set<int64_t> all;
    for (const auto& list : ids) all.insert(list.begin(), list.end());
    EXPECT_EQ(all.size(), size_t{kThreads * kRounds * 3}) << "every id is new";
    EXPECT_EQ(all.count(0), 0u);
}

TEST(ZvVoiceHandleRegistryTest, AReservedIdFindsItsPlayerOnceBoundAndOnlyOnce) {
    int64_t reserved = 0;
    // Taken on another thread, as a web page's prepare takes it.
    std::thread([&] { reserved = ZvVoiceHandleRegistry::reservePlayer(); }).join();
    EXPECT_NE(reserved, 0);
    EXPECT_EQ(ZvVoiceHandleRegistry::findPlayer(reserved), nullptr) << "nothing before it is bound";
    EXPECT_GT(ZvVoiceHandleRegistry::addPlayer(fakePlayer(3)), reserved) << "never handed out again";

    EXPECT_TRUE(ZvVoiceHandleRegistry::bindPlayer(fakePlayer(4), reserved));
    EXPECT_EQ(ZvVoiceHandleRegistry::findPlayer(reserved), fakePlayer(4));
    EXPECT_FALSE(ZvVoiceHandleRegistry::bindPlayer(fakePlayer(5), reserved)) << "bound once";
    EXPECT_EQ(ZvVoiceHandleRegistry::findPlayer(reserved), fakePlayer(4));
    ZvVoiceHandleRegistry::remove(reserved);
    EXPECT_EQ(ZvVoiceHandleRegistry::findPlayer(reserved), nullptr);

    // Ids never reserved, and a reservation forgotten before its player came, bind nothing.
    const int64_t forgotten = ZvVoiceHandleRegistry::reservePlayer();
    ZvVoiceHandleRegistry::remove(forgotten);
    const int64_t player = ZvVoiceHandleRegistry::addPlayer(fakePlayer(6));
    for (int64_t id : {int64_t{0}, forgotten, player, player + 1000}) {
        EXPECT_FALSE(ZvVoiceHandleRegistry::bindPlayer(fakePlayer(7), id)) << id;
    }
    EXPECT_EQ(ZvVoiceHandleRegistry::findPlayer(player), fakePlayer(6));
    ZvVoiceHandleRegistry::remove(player);
}
