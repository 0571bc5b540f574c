/*
 * Formats log messages and routes each to the newest live LogCapture that wants its sink, or to
 * stderr if there is none. One mutex guards the capture list, the captured lines and the assert
 * handler. Text is formatted before the mutex is taken, and the assert handler runs after it is
 * released.
 */
#include "engine/Log.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace engine {

namespace {

// Built on first use, so logging also works from the constructors of other static objects.
std::mutex& logMutex() {
    static std::mutex m;
    return m;
}

// Newest capture last.
std::vector<LogCapture*>& captures() {
    static std::vector<LogCapture*> c;
    return c;
}

char priorityLetter(int priority) {
    switch (priority) {
    case ANDROID_LOG_VERBOSE: return 'V';
    case ANDROID_LOG_DEBUG: return 'D';
    case ANDROID_LOG_INFO: return 'I';
    case ANDROID_LOG_WARN: return 'W';
    case ANDROID_LOG_ERROR: return 'E';
    case ANDROID_LOG_FATAL: return 'F';
    default: return '?';
    }
}

void defaultAssertHandler(const char*, int, const char*, const std::string&) { std::abort(); }

AssertHandler g_assertHandler = defaultAssertHandler;

} // namespace

std::string formatV(const char* format, va_list args) {
    char small[512];
    va_list copy;
    // The first vsnprintf uses up its argument list, so it gets a copy and args stays fresh for a
    // second pass.
    va_copy(copy, args);
    int n = std::vsnprintf(small, sizeof small, format, copy);
    va_end(copy);
    if (n < 0) return {};
    // n leaves out the terminating zero: 511 characters fit the buffer, 512 take the second pass.
    if (static_cast<size_t>(n) < sizeof small) return std::string(small, n);
    std::string out(static_cast<size_t>(n), '\0');
    // The extra byte is the string's own terminator, which vsnprintf overwrites with another zero.
    std::vsnprintf(out.data(), out.size() + 1, format, args);
    return out;
}

std::string format(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string s = formatV(format, args);
    va_end(args);
    return s;
}

std::string errnoText(int error) {
    char buffer[128];
    // The GNU strerror_r: the text is in the buffer or in a constant of the library.
    return ::strerror_r(error, buffer, sizeof buffer);
}

void emitLine(LogSink sink, int priority, const char* tag, std::string message) {
    while (!message.empty() && message.back() == '\n') message.pop_back();
    std::lock_guard<std::mutex> lock(logMutex());
    auto& cs = captures();
    // Searched from the newest, so an inner capture takes a line before an outer one does. The
    // message is moved only on the path that returns, which keeps it intact for the stderr
    // fallback.
    for (auto it = cs.rbegin(); it != cs.rend(); ++it) {
        if ((*it)->_wants(sink)) {
            (*it)->_lines.push_back({sink, priority, tag ? tag : "", std::move(message)});
            return;
        }
    }
    std::fprintf(stderr, "%c/%s: %s\n", priorityLetter(priority), tag ? tag : "", message.c_str());
}

void androidLogV(int priority, const char* tag, const char* format, va_list args) {
    emitLine(LogSink::Android, priority, tag, formatV(format, args));
}

void androidLog(int priority, const char* tag, const char* format, ...) {
    va_list args;
    va_start(args, format);
    androidLogV(priority, tag, format, args);
    va_end(args);
}

void log(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string s = formatV(format, args);
    va_end(args);
    emitLine(LogSink::Engine, ANDROID_LOG_DEBUG, "engine", std::move(s));
}

LogCapture::LogCapture(std::vector<LogSink> sinks) : _sinks(std::move(sinks)) {
    std::lock_guard<std::mutex> lock(logMutex());
    captures().push_back(this);
}

// The list holds raw pointers, so the capture must leave it before its memory goes. It is removed
// by value, so captures may end in any order.
LogCapture::~LogCapture() {
    std::lock_guard<std::mutex> lock(logMutex());
    auto& cs = captures();
    cs.erase(std::remove(cs.begin(), cs.end(), this), cs.end());
}

// Called by emitLine with the mutex held; locking it here as well would deadlock, as std::mutex is
// not recursive.
bool LogCapture::_wants(LogSink sink) const { return std::find(_sinks.begin(), _sinks.end(), sink) != _sinks.end(); }

// Returns a copy made under the lock, so the caller can walk it while other threads go on logging.
std::vector<LogLine> LogCapture::lines() const {
    std::lock_guard<std::mutex> lock(logMutex());
    return _lines;
}

bool LogCapture::contains(const std::string& text) const {
    std::lock_guard<std::mutex> lock(logMutex());
    return std::any_of(_lines.begin(), _lines.end(),
                       [&](const LogLine& l) { return l.message.find(text) != std::string::npos; });
}

void LogCapture::clear() {
    std::lock_guard<std::mutex> lock(logMutex());
    _lines.clear();
}

AssertHandler setAssertHandler(AssertHandler handler) {
    std::lock_guard<std::mutex> lock(logMutex());
    AssertHandler old = g_assertHandler;
    // Null brings back the default handler, which aborts. The returned old handler can be passed
    // in again to restore it.
    g_assertHandler = handler ? handler : defaultAssertHandler;
    return old;
}

void assertionFailed(const char* file, int line, const char* expression, const std::string& message) {
    emitLine(LogSink::Assert, ANDROID_LOG_FATAL, "assert",
             format("Assert failed: %s (%s:%d) %s", message.c_str(), file, line, expression));
    AssertHandler handler;
    {
        std::lock_guard<std::mutex> lock(logMutex());
        // Copied under the lock and called outside it, so a handler may itself log or call
        // setAssertHandler without deadlock. If the handler returns, so does this function.
        handler = g_assertHandler;
    }
    handler(file, line, expression, message);
}

} // namespace engine
