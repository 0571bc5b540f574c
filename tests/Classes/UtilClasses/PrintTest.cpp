/*
 * Checks the two sides of Print: the entry points, such as log and error, which write nothing, and
 * the va_list routines output and outputColor, which write to both the Android log and the
 * engine's console. LogCapture watches those two sinks, while Print::Capture collects the messages
 * that the entry points drop.
 */
#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

#include "EngineTest.h"
#include "UtilClasses/Print.h"
#include "engine/Director.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/TextureCache.h"

namespace {

class PrintTest : public bnetest::EngineTest {};

// Print::output takes a va_list, which only a variadic function can build, hence this wrapper. The
// attribute has the compiler check the format against the arguments at each call.
void output(const char* format, ...) __attribute__((format(printf, 1, 2)));
void output(const char* format, ...) {
    va_list args;
    va_start(args, format);
    Print::output(format, args);
    va_end(args);
}

void outputColor(const char* format, ...) __attribute__((format(printf, 1, 2)));
void outputColor(const char* format, ...) {
    va_list args;
    va_start(args, format);
    Print::outputColor(255, 0, 0, format, args);
    va_end(args);
}

} // namespace

// The system's log entry points write nothing in this build, whatever they are handed.
TEST_F(PrintTest, EntryPointsWriteNothing) {
    // Puts a 4 x 4 picture, 64 bytes at four a pixel, into the cache, so that dumpTextureCache has
    // an entry it could report.
    auto* image = new engine::Image();
    ASSERT_TRUE(image->initWithRawData(std::vector<uint8_t>(4 * 4 * 4, 0xff).data(), 64, 4, 4));
    engine::Director::getInstance()->getTextureCache()->addImage(image, "white.png");
    image->release();

    // The captures begin only after the texture is loaded, so output from that step could not be
    // mistaken for Print's.
    engine::LogCapture capture;
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();

    Print::log("%s / %d", "static void F()", 42);
    Print::logColor(255, 0, 0, "%s", "red");
    Print::error("%s / %s", "static void F()", "失敗");
    Print::size(engine::Size(3, 4), "size");
    Print::point(engine::Vec2(1, 2), "point");
    Print::rect(engine::Rect(0, 0, 10, 20), "rect");
    Print::dumpTextureCache();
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

TEST_F(PrintTest, OutputRoutinesWriteOneLineToTheAndroidLogAndTheConsole) {
    engine::LogCapture capture;
    output("%s / %d件", "void F()", 3);
    outputColor("赤 %s", "red");
    // A message holds at most 16380 characters: this one fills it, and the "cut" that follows is
    // dropped.
    const std::string longest(16380, 'x');
    output("%s%s", longest.c_str(), "cut");
    // A null format still writes a line, an empty one, to both sinks.
    output(nullptr);

    const auto lines = capture.lines();
    const std::pair<engine::LogSink, std::string> expected[] = {
        {engine::LogSink::Android, "void F() / 3件"},
        {engine::LogSink::Engine, "void F() / 3件"},
        {engine::LogSink::Android, "赤 red"},
        {engine::LogSink::Engine, "赤 red"},
        {engine::LogSink::Android, longest},
        {engine::LogSink::Engine, longest},
        {engine::LogSink::Android, ""},
        {engine::LogSink::Engine, ""},
    };
    // Has to be an ASSERT, as the loop below indexes expected by the number of captured lines.
    ASSERT_EQ(lines.size(), std::size(expected));
    for (size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(lines[i].sink, expected[i].first);
        EXPECT_EQ(lines[i].message, expected[i].second);
        if (lines[i].sink == engine::LogSink::Android) {
            EXPECT_EQ(lines[i].tag, "NativeEngine");
            EXPECT_EQ(lines[i].priority, engine::ANDROID_LOG_DEBUG);
        }
    }
}

TEST_F(PrintTest, ACaptureKeepsTheDroppedMessagesFormatted) {
    engine::LogCapture sinks;
    // No Print::Capture exists yet, so this message is lost and must not turn up in outer.
    Print::log("%s / nobody listens", "void F()");
    Print::Capture outer;
    Print::log("%s / %d件", "void F()", 3);
    {
        // While inner lives it alone receives the messages; outer takes over again when inner goes
        // out of scope and never sees these two.
        Print::Capture inner;
        Print::error("%s / 失敗", "void G()");
        Print::logColor(0, 0, 255, "%s", "blue");
        EXPECT_EQ(inner.lines(), (std::vector<std::string>{"void G() / 失敗", "blue"}));
    }
    Print::log(nullptr);
    EXPECT_EQ(outer.lines(), (std::vector<std::string>{"void F() / 3件", ""}));
    EXPECT_TRUE(outer.contains("3件"));
    EXPECT_EQ(outer.count("void"), 1u);
    outer.clear();
    EXPECT_TRUE(outer.lines().empty());
    // Still nothing written anywhere.
    EXPECT_TRUE(sinks.lines().empty());
}
