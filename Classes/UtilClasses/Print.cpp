#include "Print.h"

// Nothing is formatted: the arguments are accepted and dropped, whatever they are.
void Print::log(const char*, ...) {}
void Print::logColor(int, int, int, const char*, ...) {}
void Print::error(const char*, ...) {}

void Print::size(const engine::Size& size, const std::string& label) {
    Print::log("%s: width = %f, height = %f", label.c_str(), static_cast<double>(size.width),
               static_cast<double>(size.height));
}

void Print::point(const engine::Vec2& point, const std::string& label) {
    Print::log("%s: x = %f, y = %f", label.c_str(), static_cast<double>(point.x), static_cast<double>(point.y));
}

void Print::rect(const engine::Rect& rect, const std::string& label) {
    Print::log("%s: getMinX = %f, getMaxX = %f, getMinY = %f, getMaxY = %f", label.c_str(),
               static_cast<double>(rect.getMinX()), static_cast<double>(rect.getMaxX()),
               static_cast<double>(rect.getMinY()), static_cast<double>(rect.getMaxY()));
}
