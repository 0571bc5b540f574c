#pragma once
// Pictures made in a test, the wrappers the engine inflates, and independent decodes of real
// files (libpng's simplified reader, plain libjpeg) to compare the engine's decoding with.

#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class Node;
class Sprite;
struct Color3B;
} // namespace engine

namespace bnetest {

struct Pixels {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;       // rows from the top
    uint32_t at(int x, int y) const; // 0xRRGGBBAA
};

// A w x h picture from a function of the pixel position giving 0xRRGGBBAA.
template <class F> Pixels makePixels(int w, int h, F colour) {
    Pixels p{w, h, std::vector<uint8_t>(size_t(w) * h * 4)};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint32_t c = colour(x, y);
            uint8_t* o = p.rgba.data() + (size_t(y) * w + x) * 4;
            o[0] = uint8_t(c >> 24), o[1] = uint8_t(c >> 16), o[2] = uint8_t(c >> 8), o[3] = uint8_t(c);
        }
    return p;
}

// The node drawn into a w x h render texture, read back upright.
Pixels drawNode(engine::Node* node, int w, int h);
// A w x h sprite of one colour and no texture, anchored at its lower-left corner.
engine::Sprite* solidSprite(float w, float h, const engine::Color3B& colour);

// PNG bytes (8-bit RGBA, or RGB when withAlpha is false).
std::string encodePng(const Pixels& pixels, bool withAlpha = true);
std::string gzipBytes(const std::string& data);
// "BNEC", the big-endian inflated length, the zlib stream.
std::string compressedContainer(const std::string& data, uint32_t declaredLength = 0);

// Independent decodes to RGBA rows from the top; empty on failure.
Pixels decodePngOracle(const std::string& bytes);
Pixels decodeJpegOracle(const std::string& bytes);

std::string readBinaryFile(const std::string& path);

// Real pictures from Debian packages installed by scripts/setup.
namespace realfiles {
inline const char* kIconRgba = "/usr/share/icons/Adwaita/48x48/legacy/face-smile.png";
inline const char* kPalettePng = "/usr/share/gitweb/static/git-logo.png";
inline const char* kGrayPng = "/usr/share/doc/imagemagick-6-common/html/images/black.png";
inline const char* kGray8Png = "/usr/share/doc/imagemagick-6-common/html/images/objects.png";
inline const char* kJpeg = "/usr/share/doc/imagemagick-6-common/html/images/rose.jpg";
inline const char* kProgressiveJpeg = "/usr/share/doc/imagemagick-6-common/html/images/wizard.jpg";
} // namespace realfiles

} // namespace bnetest
