#pragma once
// The pictures of the content pack, made here: a pattern of two colours, written as PNG, and
// encrypted with the resource key and IV when the game decrypts the picture (isEncryptedPicture).

#include <cstdint>
#include <string>
#include <vector>

namespace contentpack {

struct ImageRecipe {
    std::string path; // relative to the content root, e.g. "chara/thumbnail/chara_01.png"
    int width = 0;
    int height = 0;
    uint32_t colors[2] = {0x000000ffu, 0xffffffffu}; // 0xRRGGBBAA
    std::string pattern = "gradient";                // see isKnownPattern
};

struct Pixels {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba; // rows from the top

    uint32_t at(int x, int y) const; // 0xRRGGBBAA
};

// "gradient" (first colour at the top, second at the bottom), "stripes" (horizontal bands of
// 8 rows), "checker" (squares of 8).
bool isKnownPattern(const std::string& pattern);

Pixels renderImage(const ImageRecipe& recipe);
// 8-bit RGBA PNG; empty when libpng refuses.
std::string encodePng(const Pixels& pixels);
// The pack's file for the picture.
// Opaque RGB at quality 90; the alpha channel is dropped.
std::string encodeJpeg(const Pixels& pixels);
// Pictures whose path ends in ".jpg" are JPEG files, all others PNG.
bool isJpegPath(const std::string& path);
std::string imageFile(const ImageRecipe& recipe);
// The game's own test (the path as the game passes it, before search paths).
bool isEncryptedPath(const std::string& path);
// Whether the pack's file of the picture is encrypted: where the game's own test says so, and
// every picture of an animation project (under "spritestudio/"), which the animation kit's
// decoder always decrypts.
bool isEncryptedPicture(const std::string& path);

} // namespace contentpack
