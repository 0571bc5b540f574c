#pragma once

// The logging entry points of the whole system. In this build they accept their messages and
// write nothing; the Android log is reached through CommonUtility::log. Every format handed over
// starts with the calling function's signature and " / ".

#include <cstdarg>
#include <string>
#include <vector>

#include "engine/Geometry.h"

class Print {
public:
    static void log(const char* format, ...) __attribute__((format(printf, 1, 2)));
    static void logColor(int red, int green, int blue, const char* format, ...) __attribute__((format(printf, 4, 5)));
    static void error(const char* format, ...) __attribute__((format(printf, 1, 2)));

    static void size(const engine::Size& size, const std::string& label);
    static void point(const engine::Vec2& point, const std::string& label);
    static void rect(const engine::Rect& rect, const std::string& label);
    // The engine texture cache's description between two rules.
    static void dumpTextureCache();

    // One line of at most 16380 characters and a line feed to the Android log and the engine's
    // debug console. Nothing calls them in this build.
    static void output(const char* format, va_list args) __attribute__((format(printf, 1, 0)));
    static void outputColor(int red, int green, int blue, const char* format, va_list args)
        __attribute__((format(printf, 4, 0)));

    // Keeps the messages handed to log, logColor and error, formatted, for as long as it lives,
    // so that tests can read what the entry points drop (while one lives the formats are read,
    // so their arguments must match). Captures nest: the newest one receives. Thread-safe.
    class Capture {
    public:
        Capture();
        ~Capture();
        Capture(const Capture&) = delete;
        Capture& operator=(const Capture&) = delete;

        std::vector<std::string> lines() const;
        // True when some message contains the text.
        bool contains(const std::string& text) const;
        size_t count(const std::string& text) const;
        void clear();

    private:
        friend class Print;
        std::vector<std::string> _lines; // under the capture mutex
    };

private:
    static void capture(const char* format, va_list args) __attribute__((format(printf, 1, 0)));
};
