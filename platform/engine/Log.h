#pragma once
// The three log sinks of the platform: the Android log (priority + tag), the engine's own
// log, and the assertion log. Each line goes to standard error unless a LogCapture for its
// sink is alive, in which case the capture keeps it instead (tests read it back).

#include <cstdarg>
#include <string>
#include <vector>

namespace engine {

enum class LogSink { Android, Engine, Assert };

// Android log priorities, numbered as the platform numbers them.
enum AndroidLogPriority {
    ANDROID_LOG_VERBOSE = 2,
    ANDROID_LOG_DEBUG = 3,
    ANDROID_LOG_INFO = 4,
    ANDROID_LOG_WARN = 5,
    ANDROID_LOG_ERROR = 6,
    ANDROID_LOG_FATAL = 7,
};

struct LogLine {
    LogSink sink;
    int priority;        // Android priority; ANDROID_LOG_DEBUG for the engine log, FATAL for asserts
    std::string tag;     // "NativeEngine" on the Android sink by convention; "engine" / "assert" otherwise
    std::string message; // without a trailing line feed
};

// Stand-in for __android_log_print / __android_log_vprint.
void androidLog(int priority, const char* tag, const char* format, ...) __attribute__((format(printf, 3, 4)));
void androidLogV(int priority, const char* tag, const char* format, va_list args);

// The engine's log (one line per call).
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Formats like vsnprintf into a std::string of any length.
std::string formatV(const char* format, va_list args);
std::string format(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The text of an errno value, as strerror gives it, but safe on any thread.
std::string errnoText(int error);

// Collects the lines of the given sinks for as long as it lives. Captures nest; the newest
// capture of a sink receives its lines. Thread-safe.
class LogCapture {
public:
    explicit LogCapture(std::vector<LogSink> sinks = {LogSink::Android, LogSink::Engine, LogSink::Assert});
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<LogLine> lines() const;
    // True when some captured line contains the text.
    bool contains(const std::string& text) const;
    void clear();

private:
    friend void emitLine(LogSink, int, const char*, std::string);
    bool _wants(LogSink sink) const;
    std::vector<LogSink> _sinks;
    std::vector<LogLine> _lines;
};

// Writes one line to its sink (or to the capture that holds the sink).
void emitLine(LogSink sink, int priority, const char* tag, std::string message);

// Assertions. A failed check writes to the assertion log and calls the assertion handler,
// which aborts by default; tests may install one that records instead.
using AssertHandler = void (*)(const char* file, int line, const char* expression, const std::string& message);
AssertHandler setAssertHandler(AssertHandler handler);
void assertionFailed(const char* file, int line, const char* expression, const std::string& message);

} // namespace engine

// Active in builds with the debug tools (every preset but release), so that the tests see them.
#if defined(BNE_DEBUG_TOOLS)
#define ENGINE_ASSERT(cond, msg)                                                                                       \
    do {                                                                                                               \
        if (!(cond)) ::engine::assertionFailed(__FILE__, __LINE__, #cond, (msg));                                      \
    } while (0)
#else
#define ENGINE_ASSERT(cond, msg)                                                                                       \
    do {                                                                                                               \
    } while (0)
#endif
