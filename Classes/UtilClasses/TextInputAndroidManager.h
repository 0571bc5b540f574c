#pragma once
// The Java half of TextInput: each function calls one method of the activity, which keeps the
// native fields by tag. A missing activity or method makes the call do nothing (getText gives
// ""). Main thread.

#include <cstdint>
#include <string>

#include "engine/Color.h"
#include "engine/Geometry.h"
#include "engine/Label.h"

class TextInputAndroidManager {
public:
    TextInputAndroidManager() = delete;

    // Opens a field over the rectangle of design points, scaled to the screen's pixels.
    static void show(int32_t tag, const engine::Rect& rect, const std::string& placeholder, int fontSize,
                     const engine::Color4B& color, engine::TextHAlignment alignment, bool flag);
    static void remove(int32_t tag);
    static std::string getText(int32_t tag);
    static void setText(int32_t tag, const std::string& text);
    static void setHidden(int32_t tag, bool hidden);
    static void setFontColor(int32_t tag, const engine::Color4B& color);
    static void setWrapEnabled(int32_t tag, bool wrap);
    static void setTextInputIsEnable(int32_t tag, bool enabled);
    // Every field at once.
    static void hideAll(bool hide);

    // The colour as Java's ARGB integer: alpha << 24 | red << 16 | green << 8 | blue.
    static int32_t toArgb(const engine::Color4B& color);
    // 0 left, 1 centre, 2 right; anything else 0.
    static int32_t toAlignment(engine::TextHAlignment alignment);
};
