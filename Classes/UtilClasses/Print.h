#pragma once

// The logging entry points of the whole system. In this build they accept their messages and
// write nothing; the Android log is reached through CommonUtility::log. Every format handed over
// starts with the calling function's signature and " / ".

#include <cstdarg>
#include <string>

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
};
