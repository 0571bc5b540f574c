/*
 * Pins the font configuration and the colour table that FontUtils hands out. Regular and bold
 * share one font file, and a colour number outside the table falls back to white.
 */
#include <gtest/gtest.h>

#include "UtilClasses/FontUtils.h"

using engine::Color3B;

TEST(FontUtilsTest, OneFontFileAtTheSizeAsked) {
    engine::TTFConfig regular = FontUtils::getConfig(24, FontUtils::REGULAR);
    engine::TTFConfig bold = FontUtils::getConfig(24, FontUtils::BOLD);
    // Both styles go through the same checks, so giving bold a file of its own has to change this
    // test.
    for (const engine::TTFConfig* config : {&regular, &bold}) {
        EXPECT_EQ(config->fontFilePath, "fonts/HMXG3.ttf");
        EXPECT_EQ(config->fontSize, 24.0f);
        EXPECT_EQ(config->glyphs, engine::GlyphCollection::DYNAMIC);
        EXPECT_EQ(config->customGlyphs, nullptr);
        EXPECT_FALSE(config->distanceFieldEnabled);
        EXPECT_EQ(config->outlineSize, 0);
    }
    engine::TTFConfig byDefault = FontUtils::getDefaultConfig();
    EXPECT_EQ(byDefault.fontFilePath, "fonts/HMXG3.ttf");
    EXPECT_EQ(byDefault.fontSize, 32.0f);
}

TEST(FontUtilsTest, ThePalette) {
    const Color3B table[] = {
        {255, 255, 255}, {0, 0, 0},      {4, 191, 208},   {95, 49, 3}, {125, 76, 14}, {134, 88, 30},
        {255, 69, 128},  {116, 43, 157}, {102, 102, 102}, {255, 0, 0}, {255, 200, 0},
    };
    // The index is also the enum value, so reordering the enum breaks this loop. Its 11 rows cover
    // 0 to 10.
    for (int n = 0; n < 11; ++n) {
        auto color = static_cast<FontUtils::FontColor>(n);
        EXPECT_EQ(FontUtils::getFontColor3B(color), table[n]) << n;
        EXPECT_EQ(FontUtils::getFontColor(color), engine::Color4B(table[n], 255)) << n;
    }
    // 11 is the first number past the table. The smallest int is written as a subtraction because
    // 2147483648 does not fit an int.
    for (int n : {11, -1, 1000, -2147483647 - 1}) {
        auto color = static_cast<FontUtils::FontColor>(n);
        EXPECT_EQ(FontUtils::getFontColor3B(color), Color3B::WHITE) << n;
        EXPECT_EQ(FontUtils::getFontColor(color), engine::Color4B::WHITE) << n;
    }
    EXPECT_EQ(FontUtils::getFontColor3B(FontUtils::LIGHT_BROWN), Color3B(134, 88, 30));
    EXPECT_EQ(FontUtils::getFontColor(FontUtils::RED), engine::Color4B(255, 0, 0, 255));
}
