#pragma once
// Decoded pixel data. initWithImageData takes the bytes of an image file:
//   - our compressed-texture container: "BNEC", the big-endian uint32 length of the inflated
//     data, then a zlib stream of the image; or a gzip stream; either is inflated first (once:
//     an inflated container is not unwrapped again);
//   - then PNG (libpng) or JPEG (libjpeg) is decoded; TIFF, WebP, PVR, ETC, S3TC, ATITC and
//     anything else are reported with "unsupport image format!".
// Pixels are always kept as RGBA8888, rows from the top, not premultiplied; the render format
// tells what the source held (RGB888 for images without alpha). Images wider or higher than
// sizeLimit() (MAX_DIMENSION unless lowered), and inflated data larger than MAX_INFLATED_SIZE,
// are refused. Failures are logged to the engine log and return false; an image is safe to use
// from any thread on its own.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/Ref.h"

namespace engine {

// Pixel formats of textures, as the engine names them.
enum class PixelFormat {
    AUTO,
    RGBA8888,
    RGB888,
    RGB565,
    A8,
    I8,
    AI88,
    RGBA4444,
    RGB5A1,
    NONE,
};
const char* pixelFormatName(PixelFormat format);

class Image : public Ref {
public:
    enum class Format { JPG, PNG, TIFF, WEBP, PVR, ETC, S3TC, ATITC, TGA, RAW_DATA, UNKNOWN };

    static constexpr int MAX_DIMENSION = 8192;
    static constexpr size_t MAX_INFLATED_SIZE = size_t(256) << 20;

    // The largest width or height an image takes, for the whole process. A few bytes of JPEG
    // can declare a full-size progressive image, so a fuzzer lowers it to keep every input cheap.
    static int sizeLimit();
    // Clamped to [1, MAX_DIMENSION].
    static void setSizeLimit(int limit);

    Image();
    ~Image() override;

    // The whole file through the engine's file utilities, then initWithImageData.
    bool initWithImageFile(const std::string& path);
    bool initWithImageData(const unsigned char* data, ptrdiff_t dataLen);
    // RGBA8888 rows from the top, width * height * 4 bytes.
    bool initWithRawData(const unsigned char* data, ptrdiff_t dataLen, int width, int height, bool hasAlpha = true);

    unsigned char* getData() const { return _data.get(); }
    ptrdiff_t getDataLen() const { return _dataLen; }
    Format getFileType() const { return _fileType; }
    PixelFormat getRenderFormat() const { return _renderFormat; }
    int getWidth() const { return _width; }
    int getHeight() const { return _height; }
    bool hasAlpha() const { return _hasAlpha; }
    bool isPremultipliedAlpha() const { return false; }
    int getBitPerPixel() const { return 32; }

    // What the bytes are, by their first bytes (the containers are not looked into).
    static Format detectFormat(const unsigned char* data, size_t dataLen);
    static bool isCompressedContainer(const unsigned char* data, size_t dataLen);
    static bool isGzip(const unsigned char* data, size_t dataLen);

private:
    bool decode(const unsigned char* data, size_t dataLen);
    bool decodePng(const unsigned char* data, size_t dataLen);
    bool decodeJpeg(const unsigned char* data, size_t dataLen);
    bool allocate(int width, int height);

    std::unique_ptr<unsigned char[]> _data;
    ptrdiff_t _dataLen = 0;
    int _width = 0;
    int _height = 0;
    bool _hasAlpha = false;
    Format _fileType = Format::UNKNOWN;
    PixelFormat _renderFormat = PixelFormat::NONE;
};

} // namespace engine
