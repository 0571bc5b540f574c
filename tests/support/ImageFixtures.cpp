/*
 * Produces pictures and compressed data for tests and decodes PNG and JPEG without the engine's
 * own decoders. Everything meets in Pixels, four bytes per pixel in RGBA order with no gap between
 * rows, so a drawn node, a made picture and a decoded file can be compared directly. Encoders
 * return byte strings.
 */
#include "ImageFixtures.h"

#include <jpeglib.h>
#include <png.h>
#include <zlib.h>

#include <csetjmp>
#include <cstring>
#include <fstream>
#include <iterator>

#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/RenderTexture.h"
#include "engine/Sprite.h"

namespace bnetest {

uint32_t Pixels::at(int x, int y) const {
    // No bounds check: x and y must lie inside the picture. In a picture 4 wide, the pixel (1, 2)
    // starts at byte (2 * 4 + 1) * 4 = 36.
    const uint8_t* p = rgba.data() + (size_t(y) * width + x) * 4;
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

Pixels drawNode(engine::Node* node, int w, int h) {
    auto* target = engine::RenderTexture::create(w, h);
    // Starts from transparent black, so pixels the node does not cover read as 0.
    target->beginWithClear(0, 0, 0, 0);
    node->visit();
    target->end();
    engine::Image* image = target->newImage();
    // The pixels are copied before the image is released, since its buffer goes with it.
    Pixels p{w, h, std::vector<uint8_t>(image->getData(), image->getData() + image->getDataLen())};
    image->release();
    return p;
}

engine::Sprite* solidSprite(float w, float h, const engine::Color3B& colour) {
    engine::Sprite* sprite = engine::Sprite::create();
    sprite->setTextureRect(engine::Rect(0, 0, w, h));
    sprite->setColor(colour);
    sprite->setAnchorPoint(engine::Vec2::ZERO);
    return sprite;
}

std::string encodePng(const Pixels& pixels, bool withAlpha) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(pixels.width);
    image.height = static_cast<png_uint_32>(pixels.height);
    image.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> rgb;
    const void* source = pixels.rgba.data();
    if (!withAlpha) {
        image.format = PNG_FORMAT_RGB;
        // Copies three bytes of every four and drops the alpha, so a translucent pixel keeps its
        // stored colour and is not blended.
        for (size_t i = 0; i < pixels.rgba.size(); i += 4) rgb.insert(rgb.end(), &pixels.rgba[i], &pixels.rgba[i] + 3);
        source = rgb.data();
    }
    png_alloc_size_t size = 0;
    // With a null buffer libpng just reports the size needed; the second call writes. The row
    // stride of 0 tells it that the rows are tightly packed.
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, source, 0, nullptr)) return {};
    std::string out(size, '\0');
    if (!png_image_write_to_memory(&image, out.data(), &size, 0, source, 0, nullptr)) return {};
    out.resize(size);
    return out;
}

std::string gzipBytes(const std::string& data) {
    z_stream s{};
    // Adding 16 to the window bits makes zlib write a gzip header and trailer instead of its own.
    deflateInit2(&s, 9, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    std::string out(deflateBound(&s, data.size()) + 32, '\0');
    s.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    s.avail_in = static_cast<uInt>(data.size());
    s.next_out = reinterpret_cast<Bytef*>(out.data());
    s.avail_out = static_cast<uInt>(out.size());
    // One call finishes the stream because the buffer is at least deflateBound long.
    deflate(&s, Z_FINISH);
    out.resize(s.total_out);
    deflateEnd(&s);
    return out;
}

std::string compressedContainer(const std::string& data, uint32_t declaredLength) {
    // Goes in as the buffer's capacity and comes back from compress2 as the compressed length.
    uLongf size = compressBound(data.size());
    std::string z(size, '\0');
    compress2(reinterpret_cast<Bytef*>(z.data()), &size, reinterpret_cast<const Bytef*>(data.data()), data.size(), 9);
    z.resize(size);
    // Zero means the true length; any other value is written as given, so a header can disagree
    // with its stream. A length of 300 is written as the bytes 00 00 01 2C.
    uint32_t n = declaredLength ? declaredLength : static_cast<uint32_t>(data.size());
    std::string out = "BNEC";
    for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((n >> shift) & 0xFF);
    return out + z;
}

Pixels decodePngOracle(const std::string& bytes) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return {};
    // Set before PNG_IMAGE_SIZE, which depends on it. Palette and gray files are expanded to RGBA
    // by libpng as well.
    image.format = PNG_FORMAT_RGBA;
    Pixels p{int(image.width), int(image.height), std::vector<uint8_t>(PNG_IMAGE_SIZE(image))};
    // libpng frees its own state both when this succeeds and when it fails, so no separate cleanup
    // is needed.
    if (!png_image_finish_read(&image, nullptr, p.rgba.data(), 0, nullptr)) return {};
    return p;
}

namespace {
// The libjpeg manager must stay the first member: the error handler gets a pointer to it and casts
// that to the whole struct.
struct JpegFail {
    jpeg_error_mgr mgr;
    jmp_buf jump;
};
// An error_exit handler must not return to libjpeg, whose default one ends the process. The jump
// goes back to the setjmp in the decoder.
void jpegFail(j_common_ptr info) { longjmp(reinterpret_cast<JpegFail*>(info->err)->jump, 1); }
} // namespace

Pixels decodeJpegOracle(const std::string& bytes) {
    jpeg_decompress_struct info{};
    JpegFail fail{};
    info.err = jpeg_std_error(&fail.mgr);
    // Replaced after jpeg_std_error has filled in the defaults, and before the first call that
    // could report an error.
    fail.mgr.error_exit = jpegFail;
    Pixels p;
    std::vector<uint8_t> rgb;
    if (setjmp(fail.jump)) {
        jpeg_destroy_decompress(&info);
        return {};
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    jpeg_read_header(&info, TRUE);
    // jpeg_read_header sets a default colour space, so the choice has to come after it and before
    // decompression starts.
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    p.width = int(info.output_width);
    p.height = int(info.output_height);
    rgb.resize(size_t(p.width) * p.height * 3);
    // jpeg_read_scanlines advances output_scanline, which both ends the loop and places the next
    // row.
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = rgb.data() + size_t(info.output_scanline) * p.width * 3;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    // JPEG has no alpha, so each pixel becomes opaque to match the RGBA layout.
    for (size_t i = 0; i < rgb.size(); i += 3) p.rgba.insert(p.rgba.end(), {rgb[i], rgb[i + 1], rgb[i + 2], 255});
    return p;
}

// A file that cannot be opened gives an empty string, the same as an empty file.
std::string readBinaryFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace bnetest
