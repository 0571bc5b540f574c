#ifndef __PRINT_H__
#define __PRINT_H__

// The logging entry points of the whole system. In this build they accept their messages and
// write nothing; the Android log is reached through CommonUtility::log.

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
};

#endif
