#pragma once

// The TrueType configuration of every label (one font file, any size) and the shared palette
// of text colours by number. Static functions only.

#include "engine/Color.h"
#include "engine/TTFConfig.h"

class FontUtils {
public:
    // Every type selects the same font file.
    enum FontType : int {
        REGULAR = 0,
        BOLD = 1,
    };

    // Numbers outside the table give white.
    enum FontColor : int {
        WHITE = 0,
        BLACK = 1,
        TURQUOISE = 2,
        DARK_BROWN = 3,
        BROWN = 4,
        LIGHT_BROWN = 5,
        PINK = 6,
        PURPLE = 7,
        GREY = 8,
        RED = 9,
        AMBER = 10,
    };

    static engine::TTFConfig getConfig(int fontSize, FontType type = REGULAR);
    static engine::TTFConfig getDefaultConfig();
    static engine::Color3B getFontColor3B(FontColor color);
    // Always opaque.
    static engine::Color4B getFontColor(FontColor color);
};
