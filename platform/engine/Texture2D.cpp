#include "engine/Texture2D.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>
#include <unordered_map>

#include "engine/Log.h"

namespace engine {

namespace {

PixelFormat g_defaultAlphaPixelFormat = PixelFormat::RGBA8888;
std::atomic<GLuint> g_nextName{1};

// The value a channel of `bits` bits gives back for an 8-bit value, rounded.
uint8_t keepBits(uint8_t value, int bits) {
    int levels = (1 << bits) - 1;
    int stored = (value * levels + 127) / 255;
    return static_cast<uint8_t>((stored * 255 + levels / 2) / levels);
}

uint8_t luminance(const uint8_t* p) {
    return static_cast<uint8_t>((p[0] * 299 + p[1] * 587 + p[2] * 114 + 500) / 1000);
}

} // namespace

namespace {

std::mutex g_namesMutex;
std::unordered_map<GLuint, const Texture2D*>& textureNames() {
    static std::unordered_map<GLuint, const Texture2D*> byName;
    return byName;
}

} // namespace

Texture2D::Texture2D() : _name(g_nextName.fetch_add(1)) {
    std::lock_guard<std::mutex> lock(g_namesMutex);
    textureNames()[_name] = this;
}

Texture2D::~Texture2D() {
    std::lock_guard<std::mutex> lock(g_namesMutex);
    textureNames().erase(_name);
}

const Texture2D* Texture2D::forName(GLuint name) {
    std::lock_guard<std::mutex> lock(g_namesMutex);
    auto it = textureNames().find(name);
    return it == textureNames().end() ? nullptr : it->second;
}

void Texture2D::setDefaultAlphaPixelFormat(PixelFormat format) {
    g_defaultAlphaPixelFormat =
        format == PixelFormat::AUTO || format == PixelFormat::NONE ? PixelFormat::RGBA8888 : format;
}

PixelFormat Texture2D::getDefaultAlphaPixelFormat() { return g_defaultAlphaPixelFormat; }

bool Texture2D::initWithImage(Image* image, PixelFormat format) {
    if (!image || !image->getData()) {
        log("Texture2D: no image data");
        return false;
    }
    if (format == PixelFormat::AUTO || format == PixelFormat::NONE)
        format = image->hasAlpha() ? g_defaultAlphaPixelFormat : PixelFormat::RGB888;
    return initWithData(image->getData(), image->getDataLen(), format, image->getWidth(), image->getHeight(),
                        Size(float(image->getWidth()), float(image->getHeight())));
}

bool Texture2D::initWithData(const void* rgba, ptrdiff_t dataLen, PixelFormat format, int pixelsWide, int pixelsHigh,
                             const Size& contentSize) {
    if (pixelsWide <= 0 || pixelsHigh <= 0 || pixelsWide > Image::MAX_DIMENSION || pixelsHigh > Image::MAX_DIMENSION) {
        log("Texture2D: %d x %d is outside the supported size", pixelsWide, pixelsHigh);
        return false;
    }
    size_t size = size_t(pixelsWide) * size_t(pixelsHigh) * 4;
    if (rgba && dataLen < static_cast<ptrdiff_t>(size)) {
        log("Texture2D: %td bytes for %d x %d pixels", dataLen, pixelsWide, pixelsHigh);
        return false;
    }
    if (rgba)
        _pixels.assign(static_cast<const uint8_t*>(rgba), static_cast<const uint8_t*>(rgba) + size);
    else
        _pixels.assign(size, 0);
    _pixelsWide = pixelsWide;
    _pixelsHigh = pixelsHigh;
    _contentSize = contentSize;
    _pixelFormat = format == PixelFormat::AUTO || format == PixelFormat::NONE ? PixelFormat::RGBA8888 : format;
    _hasMipmaps = false;
    quantize();
    return true;
}

void Texture2D::quantize() {
    uint8_t* p = _pixels.data();
    uint8_t* end = p + _pixels.size();
    switch (_pixelFormat) {
    case PixelFormat::RGB888:
        for (; p < end; p += 4) p[3] = 255;
        break;
    case PixelFormat::RGB565:
        for (; p < end; p += 4) {
            p[0] = keepBits(p[0], 5), p[1] = keepBits(p[1], 6), p[2] = keepBits(p[2], 5);
            p[3] = 255;
        }
        break;
    case PixelFormat::RGBA4444:
        for (; p < end; ++p) *p = keepBits(*p, 4);
        break;
    case PixelFormat::RGB5A1:
        for (; p < end; p += 4) {
            p[0] = keepBits(p[0], 5), p[1] = keepBits(p[1], 5), p[2] = keepBits(p[2], 5);
            p[3] = p[3] >= 128 ? 255 : 0;
        }
        break;
    case PixelFormat::A8:
        for (; p < end; p += 4) p[0] = p[1] = p[2] = 0;
        break;
    case PixelFormat::I8:
        for (; p < end; p += 4) {
            p[0] = p[1] = p[2] = luminance(p);
            p[3] = 255;
        }
        break;
    case PixelFormat::AI88:
        for (; p < end; p += 4) p[0] = p[1] = p[2] = luminance(p);
        break;
    default: break;
    }
}

unsigned int Texture2D::getBitsPerPixelForFormat() const {
    switch (_pixelFormat) {
    case PixelFormat::RGBA8888: return 32;
    case PixelFormat::RGB888: return 24;
    case PixelFormat::RGB565:
    case PixelFormat::AI88:
    case PixelFormat::RGBA4444:
    case PixelFormat::RGB5A1: return 16;
    case PixelFormat::A8:
    case PixelFormat::I8: return 8;
    default: return 0;
    }
}

void Texture2D::setAntiAliasTexParameters() {
    _params.minFilter = _hasMipmaps ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR;
    _params.magFilter = GL_LINEAR;
}

void Texture2D::setAliasTexParameters() {
    _params.minFilter = _hasMipmaps ? GL_NEAREST_MIPMAP_NEAREST : GL_NEAREST;
    _params.magFilter = GL_NEAREST;
}

Color4B Texture2D::getPixel(int x, int y) const {
    if (_pixels.empty()) return Color4B(0, 0, 0, 0);
    x = std::clamp(x, 0, _pixelsWide - 1);
    y = std::clamp(y, 0, _pixelsHigh - 1);
    const uint8_t* p = _pixels.data() + (size_t(y) * _pixelsWide + x) * 4;
    return Color4B(p[0], p[1], p[2], p[3]);
}

std::string Texture2D::getDescription() const {
    return format("<Texture2D | Name = %u | Dimensions = %d x %d | Format = %s>", _name, _pixelsWide, _pixelsHigh,
                  pixelFormatName(_pixelFormat));
}

} // namespace engine
