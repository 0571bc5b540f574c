/*
 * Builds label configurations from a single font path and looks text colours up in a fixed table.
 */
#include "FontUtils.h"

#include <iterator>

namespace {

const char* const kFontFile = "fonts/HMXG3.ttf";

// The position is the FontColor number, so both lists must keep the same order: TURQUOISE = 2 is
// the third row.
const engine::Color3B kFontColors[] = {
    {255, 255, 255}, // WHITE
    {0, 0, 0},       // BLACK
    {4, 191, 208},   // TURQUOISE
    {95, 49, 3},     // DARK_BROWN
    {125, 76, 14},   // BROWN
    {134, 88, 30},   // LIGHT_BROWN
    {255, 69, 128},  // PINK
    {116, 43, 157},  // PURPLE
    {102, 102, 102}, // GREY
    {255, 0, 0},     // RED
    {255, 200, 0},   // AMBER
};

} // namespace

engine::TTFConfig FontUtils::getConfig(int fontSize, FontType) {
    return engine::TTFConfig(kFontFile, static_cast<float>(fontSize), engine::GlyphCollection::DYNAMIC, nullptr, false,
                             0);
}

engine::TTFConfig FontUtils::getDefaultConfig() { return getConfig(32, REGULAR); }

engine::Color3B FontUtils::getFontColor3B(FontColor color) {
    int index = static_cast<int>(color);
    // A cast can put any int into the enum; -1 or 11 would otherwise read outside the eleven rows.
    if (index < 0 || index >= static_cast<int>(std::size(kFontColors))) return engine::Color3B::WHITE;
    return kFontColors[index];
}

engine::Color4B FontUtils::getFontColor(FontColor color) { return engine::Color4B(getFontColor3B(color), 255); }
