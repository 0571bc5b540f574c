#include <gtest/gtest.h>

#include <cstdio>

#include "UtilClasses/Print.h"
#include "engine/Log.h"

// The system's log entry points write nothing in this build, whatever they are handed.
TEST(PrintTest, EntryPointsWriteNothing) {
    engine::LogCapture capture;
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();

    Print::log("%s / %d", "static void F()", 42);
    Print::logColor(255, 0, 0, "%s", "red");
    Print::error("%s / %s", "static void F()", "失敗");
    Print::size(engine::Size(3, 4), "size");
    Print::point(engine::Vec2(1, 2), "point");
    Print::rect(engine::Rect(0, 0, 10, 20), "rect");
    // Through pointers the compiler cannot check the formats: arguments that do not match are
    // never read.
    void (*log)(const char*, ...) = &Print::log;
    void (*error)(const char*, ...) = &Print::error;
    log("%s %s %n %d");
    error("%s", 1);
    log(nullptr);

    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_TRUE(capture.lines().empty());
}
