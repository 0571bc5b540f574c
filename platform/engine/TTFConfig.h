#pragma once
// The configuration of a TrueType label: font file, size, glyph set, distance field, outline.

#include <string>

namespace engine {

enum class GlyphCollection { DYNAMIC, NEHE, ASCII, CUSTOM };

struct TTFConfig {
    std::string fontFilePath;
    float fontSize = 12;
    GlyphCollection glyphs = GlyphCollection::DYNAMIC;
    const char* customGlyphs = nullptr;
    bool distanceFieldEnabled = false;
    int outlineSize = 0;

    TTFConfig(const std::string& filePath = "", float size = 12,
              GlyphCollection glyphCollection = GlyphCollection::DYNAMIC, const char* custom = nullptr,
              bool useDistanceField = false, int outline = 0)
        : fontFilePath(filePath), fontSize(size), glyphs(glyphCollection), customGlyphs(custom),
          distanceFieldEnabled(useDistanceField), outlineSize(outline) {}
};

} // namespace engine
