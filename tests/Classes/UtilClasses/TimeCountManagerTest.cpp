#include <gtest/gtest.h>

#include <climits>

#include "UtilClasses/TimeCountManager.h"

namespace {

long g_ticks = 0;

class TimeCountManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_ticks = 1000;
        TimeCountManager::setClock([] { return g_ticks; });
    }
    void TearDown() override { TimeCountManager::setClock(nullptr); }

    static TimeCountManager* counters() { return TimeCountManager::getInstance(); }
};

} // namespace

TEST_F(TimeCountManagerTest, MeasuresFromTheFirstStartInWholeMilliseconds) {
    counters()->startTimeCounter("InitializeGame");
    EXPECT_EQ(counters()->getStartTime("InitializeGame"), 1000);
    g_ticks += 5000;
    counters()->startTimeCounter("InitializeGame"); // already running: no effect
    EXPECT_EQ(counters()->getStartTime("InitializeGame"), 1000);
    g_ticks += 2999;
    EXPECT_EQ(counters()->finishTimeCounter("InitializeGame"), 7); // 7999 ticks
    EXPECT_EQ(counters()->finishTimeCounter("InitializeGame"), -1);
    EXPECT_EQ(counters()->getStartTime("InitializeGame"), -1);

    // A finished name starts again.
    counters()->startTimeCounter("InitializeGame");
    g_ticks += 2999;
    EXPECT_EQ(counters()->finishTimeCounter("InitializeGame"), 2);
}

TEST_F(TimeCountManagerTest, NamesAreIndependentAndUnknownOnesGiveMinusOne) {
    EXPECT_EQ(counters()->getStartTime("never started"), -1);
    EXPECT_EQ(counters()->finishTimeCounter("never started"), -1);
    counters()->startTimeCounter("https://example.test/a.zip");
    g_ticks += 1000;
    counters()->startTimeCounter("sound");
    g_ticks += 999;
    EXPECT_EQ(counters()->finishTimeCounter("sound"), 0);
    EXPECT_EQ(counters()->finishTimeCounter("https://example.test/a.zip"), 1);
}

TEST_F(TimeCountManagerTest, AClockPastTheIntRangeStillMeasures) {
    g_ticks = static_cast<long>(INT_MAX) - 500;
    counters()->startTimeCounter("GetUserInfo");
    g_ticks += 3000;
    EXPECT_EQ(counters()->finishTimeCounter("GetUserInfo"), 3);
}

TEST(TimeCountManagerClockTest, RunsOnTheProcessorClock) {
    TimeCountManager::getInstance()->startTimeCounter("NewUserInitialization");
    EXPECT_GE(TimeCountManager::getInstance()->getStartTime("NewUserInitialization"), 0);
    EXPECT_GE(TimeCountManager::getInstance()->finishTimeCounter("NewUserInitialization"), 0);
}
