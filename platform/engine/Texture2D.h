#pragma once
// A texture as the engine keeps it: pixel size, content size in points (one point a pixel
// headless), pixel format and GL parameters, and a software copy of its pixels (RGBA8888, rows
// from the top of the picture) that the software renderer samples. A format of lower precision
// than RGBA8888 rounds the stored pixels to that precision, as the GPU would.
// Textures are made and used on the main thread.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Color.h"
#include "engine/GL.h"
#include "engine/Geometry.h"
#include "engine/Image.h"
#include "engine/Ref.h"

namespace engine {

class Texture2D : public Ref {
public:
    using PixelFormat = engine::PixelFormat;

    struct TexParams {
        GLenum minFilter = GL_LINEAR;
        GLenum magFilter = GL_LINEAR;
        GLenum wrapS = GL_CLAMP_TO_EDGE;
        GLenum wrapT = GL_CLAMP_TO_EDGE;
        bool operator==(const TexParams& o) const {
            return minFilter == o.minFilter && magFilter == o.magFilter && wrapS == o.wrapS && wrapT == o.wrapT;
        }
    };

    Texture2D();
    ~Texture2D() override;

    // AUTO: the default alpha pixel format for images with alpha, RGB888 for the others.
    bool initWithImage(Image* image, PixelFormat format = PixelFormat::AUTO);
    // RGBA8888 rows from the top; pixelsWide * pixelsHigh * 4 bytes (null: transparent black).
    bool initWithData(const void* rgba, ptrdiff_t dataLen, PixelFormat format, int pixelsWide, int pixelsHigh,
                      const Size& contentSize);

    int getPixelsWide() const { return _pixelsWide; }
    int getPixelsHigh() const { return _pixelsHigh; }
    Size getContentSize() const { return _contentSize; }
    Size getContentSizeInPixels() const { return Size(float(_pixelsWide), float(_pixelsHigh)); }
    PixelFormat getPixelFormat() const { return _pixelFormat; }
    const char* getStringForFormat() const { return pixelFormatName(_pixelFormat); }
    unsigned int getBitsPerPixelForFormat() const;
    bool hasPremultipliedAlpha() const { return false; }
    bool hasMipmaps() const { return _hasMipmaps; }
    // A number unique to this texture in the process (the GL name on the phone).
    GLuint getName() const { return _name; }
    // The live texture of that name, or null (what a bound GL name draws from).
    static const Texture2D* forName(GLuint name);

    void setTexParameters(const TexParams& params) { _params = params; }
    const TexParams& getTexParameters() const { return _params; }
    void setAntiAliasTexParameters();
    void setAliasTexParameters();
    void generateMipmap() { _hasMipmaps = true; }

    // The pixels, RGBA8888, rows from the top; (x, y) from the top-left, clamped to the edges.
    const std::vector<uint8_t>& getPixels() const { return _pixels; }
    std::vector<uint8_t>& mutablePixels() { return _pixels; }
    Color4B getPixel(int x, int y) const;

    // The cache key it is held under in the texture cache ("" when it is in none).
    const std::string& getCacheKey() const { return _cacheKey; }
    void setCacheKey(const std::string& key) { _cacheKey = key; }

    std::string getDescription() const;

    // The format textures of images with alpha get under AUTO. Main thread.
    static void setDefaultAlphaPixelFormat(PixelFormat format);
    static PixelFormat getDefaultAlphaPixelFormat();

private:
    void quantize();

    std::vector<uint8_t> _pixels;
    int _pixelsWide = 0;
    int _pixelsHigh = 0;
    Size _contentSize;
    PixelFormat _pixelFormat = PixelFormat::NONE;
    TexParams _params;
    bool _hasMipmaps = false;
    GLuint _name = 0;
    std::string _cacheKey;
};

} // namespace engine
