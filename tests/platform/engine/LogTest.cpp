/*
 * Checks that log captures nest: a line the inner capture listens for stays with it, and a line
 * for another sink goes to the outer one.
 */
#include <gtest/gtest.h>

#include "engine/Log.h"

TEST(Log, CapturesBySinkAndNests) {
    engine::LogCapture outer;
    {
        engine::LogCapture inner({engine::LogSink::Android});
        engine::androidLog(engine::ANDROID_LOG_INFO, "NativeEngine", "hello %d", 7);
        engine::log("engine line %s", "x");
        auto lines = inner.lines();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].tag, "NativeEngine");
        EXPECT_EQ(lines[0].priority, engine::ANDROID_LOG_INFO);
        EXPECT_EQ(lines[0].message, "hello 7");
    }
    EXPECT_TRUE(outer.contains("engine line x"));
    EXPECT_FALSE(outer.contains("hello"));
    std::string longText(100000, 'z');
    engine::log("%s", longText.c_str());
    // Long messages arrive whole, all 100000 characters of them.
    EXPECT_EQ(outer.lines().back().message.size(), longText.size());
}
