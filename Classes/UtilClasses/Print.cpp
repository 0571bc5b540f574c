/*
 * Formats log lines and hands them either to test captures or to the real outputs. log, logColor
 * and error reach only the newest live Capture and return at once when there is none, while output
 * and outputColor write to CommonUtility and the engine log. The list of captures and their lines
 * are guarded by one mutex, with an atomic count beside it for the quick test. The size, point,
 * rect and texture helpers all go through log.
 */
#include "Print.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <mutex>

#include "CommonUtility.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/TextureCache.h"

namespace {

// The line buffer of the output routines: 16380 characters and the zero byte.
constexpr size_t kLineBuffer = 16381;

std::string formatLine(const char* format, va_list args) {
    char line[kLineBuffer];
    const int length = format ? std::vsnprintf(line, sizeof line, format, args) : 0;
    // vsnprintf returns the length the full text would have had, so it is cut to what the buffer
    // holds: 20000 characters give 16380. A null format or a formatting error gives just the line
    // break.
    std::string text(line, length > 0 ? std::min(static_cast<size_t>(length), sizeof line - 1) : 0);
    return text + "\n";
}

std::mutex& captureMutex() {
    // Built on first use, so a capture or log call made while other static objects are being set
    // up finds it ready.
    static std::mutex mutex;
    return mutex;
}
// The live captures, newest last; under captureMutex.
std::vector<Print::Capture*>& captures() {
    static std::vector<Print::Capture*> list;
    return list;
}
// Read without the mutex, so that the entry points cost nothing while no test listens.
std::atomic<int> captureCount{0};

} // namespace

// Formatted only while a capture listens; otherwise the arguments are dropped.
void Print::log(const char* format, ...) {
    if (captureCount.load(std::memory_order_relaxed) == 0) return;
    va_list args;
    va_start(args, format);
    capture(format, args);
    va_end(args);
}
void Print::logColor(int, int, int, const char* format, ...) {
    if (captureCount.load(std::memory_order_relaxed) == 0) return;
    va_list args;
    va_start(args, format);
    capture(format, args);
    va_end(args);
}
void Print::error(const char* format, ...) {
    if (captureCount.load(std::memory_order_relaxed) == 0) return;
    va_list args;
    va_start(args, format);
    capture(format, args);
    va_end(args);
}

void Print::capture(const char* format, va_list args) {
    // Formatting happens before the lock is taken, so the mutex is held only for storing the line.
    const std::string line = format ? engine::formatV(format, args) : std::string();
    std::lock_guard<std::mutex> lock(captureMutex());
    // Looked at again under the mutex, because the last capture may have ended since the entry
    // point read the count. With nested captures only the innermost gets the line.
    if (!captures().empty()) captures().back()->_lines.push_back(line);
}

Print::Capture::Capture() {
    std::lock_guard<std::mutex> lock(captureMutex());
    captures().push_back(this);
    captureCount.fetch_add(1);
}

Print::Capture::~Capture() {
    std::lock_guard<std::mutex> lock(captureMutex());
    // Removes this capture wherever it stands in the list, so captures need not end in the reverse
    // order of their creation.
    std::erase(captures(), this);
    captureCount.fetch_sub(1);
}

std::vector<std::string> Print::Capture::lines() const {
    std::lock_guard<std::mutex> lock(captureMutex());
    // Returns a copy made under the lock, which later log calls do not change.
    return _lines;
}

// Takes no lock itself: count does, and locking a std::mutex twice on one thread is not allowed.
bool Print::Capture::contains(const std::string& text) const { return count(text) > 0; }

size_t Print::Capture::count(const std::string& text) const {
    std::lock_guard<std::mutex> lock(captureMutex());
    // Counts lines, not occurrences: a line holding the text twice counts once, and an empty text
    // matches every line.
    return static_cast<size_t>(std::count_if(
        _lines.begin(), _lines.end(), [&](const std::string& line) { return line.find(text) != std::string::npos; }));
}

void Print::Capture::clear() {
    std::lock_guard<std::mutex> lock(captureMutex());
    _lines.clear();
}

void Print::size(const engine::Size& size, const std::string& label) {
    // __PRETTY_FUNCTION__ names this helper and not its caller, so the label is what tells calls
    // apart.
    Print::log("%s / %s: width = %f, height = %f", __PRETTY_FUNCTION__, label.c_str(), static_cast<double>(size.width),
               static_cast<double>(size.height));
}

void Print::point(const engine::Vec2& point, const std::string& label) {
    Print::log("%s / %s: x = %f, y = %f", __PRETTY_FUNCTION__, label.c_str(), static_cast<double>(point.x),
               static_cast<double>(point.y));
}

void Print::rect(const engine::Rect& rect, const std::string& label) {
    Print::log("%s / %s: getMinX = %f, getMaxX = %f, getMinY = %f, getMaxY = %f", __PRETTY_FUNCTION__, label.c_str(),
               static_cast<double>(rect.getMinX()), static_cast<double>(rect.getMaxX()),
               static_cast<double>(rect.getMinY()), static_cast<double>(rect.getMaxY()));
}

void Print::dumpTextureCache() {
    Print::log("%s / =====================TextureCache====================", __PRETTY_FUNCTION__);
    // The texture list is built before log is entered, so it is put together even when no capture
    // listens.
    Print::log("%s / %s", __PRETTY_FUNCTION__,
               engine::Director::getInstance()->getTextureCache()->getCachedTextureInfo().c_str());
    Print::log("%s / =====================================================", __PRETTY_FUNCTION__);
}

void Print::output(const char* format, va_list args) {
    // A va_list can be walked only once, so the text is made here and both outputs share it.
    const std::string line = formatLine(format, args);
    CommonUtility::log(line.c_str());
    // Passed as an argument to "%s", so that a percent sign in the finished text is not read as a
    // conversion.
    engine::log("%s", line.c_str());
}

// Differs from output only in handing the three colour values to CommonUtility; the engine log
// gets the text without them.
void Print::outputColor(int red, int green, int blue, const char* format, va_list args) {
    const std::string line = formatLine(format, args);
    CommonUtility::logColor(red, green, blue, line.c_str());
    engine::log("%s", line.c_str());
}
