/*
 * Turns the bytes of an image file into RGBA pixels, four bytes each, held by the Image.
 * initWithImageData unwraps at most one compressed layer into a temporary buffer, and decode picks
 * the PNG or JPEG path from the leading bytes. Both paths read the header first, let allocate
 * check the size and reserve the pixels, then read the rows into them. The C libraries report
 * errors by longjmp, so the reader structs live in the decode methods, outside the functions that
 * may be jumped out of, and their destructors free the library state on each way out.
 */
#include "engine/Image.h"

#include <jpeglib.h>
#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <csetjmp>
#include <cstring>
#include <new>
#include <vector>

#include "engine/FileUtils.h"
#include "engine/Log.h"

namespace engine {

// There is no default case, so a compiler that checks switches can point out a format added
// without a name. NONE and values outside the enum both give "NONE".
const char* pixelFormatName(PixelFormat format) {
    switch (format) {
    case PixelFormat::AUTO: return "AUTO";
    case PixelFormat::RGBA8888: return "RGBA8888";
    case PixelFormat::RGB888: return "RGB888";
    case PixelFormat::RGB565: return "RGB565";
    case PixelFormat::A8: return "A8";
    case PixelFormat::I8: return "I8";
    case PixelFormat::AI88: return "AI88";
    case PixelFormat::RGBA4444: return "RGBA4444";
    case PixelFormat::RGB5A1: return "RGB5A1";
    case PixelFormat::NONE: break;
    }
    return "NONE";
}

namespace {

constexpr unsigned char kPngSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr unsigned char kContainerMagic[] = {'B', 'N', 'E', 'C'};
constexpr size_t kContainerHeader = 8;

// The size test comes first, so memcmp does not read past the end: looking for four bytes at
// offset 44 needs at least 48 bytes of data.
bool startsWith(const unsigned char* data, size_t size, const void* prefix, size_t length, size_t at = 0) {
    return size >= at + length && std::memcmp(data + at, prefix, length) == 0;
}

using Buffer = std::unique_ptr<unsigned char[]>;

// Gives null instead of throwing when memory runs out, so callers must test the result. The bytes
// are not initialised.
Buffer allocateBytes(size_t size) { return Buffer(new (std::nothrow) unsigned char[size]); }

// The container: "BNEC", big-endian length, zlib stream of exactly that many bytes.
bool inflateContainer(const unsigned char* data, size_t size, Buffer& out, size_t& outSize) {
    if (size < kContainerHeader) {
        log("Image: compressed container too short (%zu bytes)", size);
        return false;
    }
    // The casts keep a top byte of 0x80 or more from being shifted into the sign of an int. Length
    // bytes 00 00 10 00 give 4096.
    uint32_t declared = (uint32_t(data[4]) << 24) | (uint32_t(data[5]) << 16) | (uint32_t(data[6]) << 8) | data[7];
    // Checked before allocating, so a header alone cannot request more than the cap.
    if (declared == 0 || declared > Image::MAX_INFLATED_SIZE) {
        log("Image: compressed container declares %u bytes", declared);
        return false;
    }
    out = allocateBytes(declared);
    if (!out) return false;
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK) return false;
    stream.next_in = const_cast<Bytef*>(data + kContainerHeader);
    stream.avail_in = static_cast<uInt>(size - kContainerHeader);
    stream.next_out = out.get();
    stream.avail_out = declared;
    // One call has to finish the stream, as the output buffer has exactly the declared size. A
    // longer stream stops without Z_STREAM_END and a shorter one produces too little; the test
    // below refuses both. Bytes after the end of the stream are ignored.
    int result = inflate(&stream, Z_FINISH);
    size_t produced = stream.total_out;
    inflateEnd(&stream);
    if (result != Z_STREAM_END || produced != declared) {
        log("Image: compressed container does not inflate to its %u bytes (zlib %d, %zu bytes)", declared, result,
            produced);
        return false;
    }
    outSize = produced;
    return true;
}

bool inflateGzip(const unsigned char* data, size_t size, Buffer& out, size_t& outSize) {
    z_stream stream{};
    // Adding 16 to the window bits makes zlib expect a gzip header and trailer instead of its own.
    if (inflateInit2(&stream, 16 + MAX_WBITS) != Z_OK) return false;
    stream.next_in = const_cast<Bytef*>(data);
    stream.avail_in = static_cast<uInt>(size);
    std::vector<unsigned char> bytes;
    // The first guess is four times the input, between 4096 bytes and the cap: 500 bytes of input
    // start with 4096, and 10000 start with 40000. The buffer then doubles whenever it is full.
    size_t capacity = std::min(std::max<size_t>(size * 4, 4096), Image::MAX_INFLATED_SIZE);
    int result = Z_OK;
    while (result == Z_OK) {
        if (bytes.size() == stream.total_out) {
            // Leaves result at Z_OK, which the test after the loop treats as a failure, so output
            // that outgrows the cap is refused rather than cut.
            if (bytes.size() >= Image::MAX_INFLATED_SIZE) break;
            bytes.resize(bytes.empty() ? capacity : std::min(bytes.size() * 2, Image::MAX_INFLATED_SIZE));
        }
        // Set again on each pass because resize may have moved the buffer.
        stream.next_out = bytes.data() + stream.total_out;
        stream.avail_out = static_cast<uInt>(bytes.size() - stream.total_out);
        // When the input ends early, a call that can make no progress returns Z_BUF_ERROR, which
        // ends the loop.
        result = inflate(&stream, Z_NO_FLUSH);
    }
    size_t produced = stream.total_out;
    inflateEnd(&stream);
    if (result != Z_STREAM_END) {
        log("Image: gzip data does not inflate (zlib %d after %zu bytes)", result, produced);
        return false;
    }
    // At least one byte, so that an empty result still has a buffer; decode then rejects it as an
    // unknown format.
    out = allocateBytes(produced ? produced : 1);
    if (!out) return false;
    std::memcpy(out.get(), bytes.data(), produced);
    outSize = produced;
    return true;
}

// ---- PNG ----
// libpng reports errors by longjmp: the functions that call it hold no C++ object that needs
// destruction, and everything they fill lives in the caller.

struct PngReader {
    // The destructor also copes with a reader whose setup stopped halfway: without png there is
    // nothing to free, and a missing info is passed as null.
    png_structp png = nullptr;
    png_infop info = nullptr;
    const unsigned char* data = nullptr;
    size_t size = 0;
    size_t offset = 0;
    char message[160] = "";

    ~PngReader() {
        if (png) png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    }
};

void pngRead(png_structp png, png_bytep out, png_size_t length) {
    auto* reader = static_cast<PngReader*>(png_get_io_ptr(png));
    // Since offset never passes size, the subtraction cannot wrap, whereas offset + length could.
    // png_error does not return, so the copy below is not reached with too little data.
    if (length > reader->size - reader->offset) png_error(png, "data ends early");
    std::memcpy(out, reader->data + reader->offset, length);
    reader->offset += length;
}

// libpng requires that an error handler not return. The text is saved in the reader first, then
// control goes back to the setjmp of the read function in progress.
void pngError(png_structp png, png_const_charp message) {
    auto* reader = static_cast<PngReader*>(png_get_error_ptr(png));
    std::snprintf(reader->message, sizeof reader->message, "%s", message ? message : "");
    png_longjmp(png, 1);
}

void pngWarning(png_structp, png_const_charp) {}

bool pngReadHeader(PngReader& r, png_uint_32& width, png_uint_32& height, bool& hasAlpha) {
    // Each function that calls libpng sets its own jump point, because one set in a function that
    // has returned may no longer be jumped to.
    if (setjmp(png_jmpbuf(r.png))) return false;
    png_set_read_fn(r.png, &r, pngRead);
    const auto limit = static_cast<png_uint_32>(Image::sizeLimit());
    // Set before png_read_info, so libpng itself rejects an oversized header, before any pixel
    // memory is reserved.
    png_set_user_limits(r.png, limit, limit);
    png_read_info(r.png, r.info);
    int depth = 0, colorType = 0;
    png_get_IHDR(r.png, r.info, &width, &height, &depth, &colorType, nullptr, nullptr, nullptr);
    bool transparency = png_get_valid(r.png, r.info, PNG_INFO_tRNS) != 0;
    hasAlpha = (colorType & PNG_COLOR_MASK_ALPHA) != 0 || transparency;
    // From here the source layout is brought to four 8-bit channels. A 4-bit gray image without
    // transparency is widened to one byte, spread to three, and given a filler of 0xFF as its
    // fourth; a palette image with tRNS becomes RGB plus an alpha taken from that chunk.
    if (colorType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(r.png);
    if (colorType == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(r.png);
    if (transparency) png_set_tRNS_to_alpha(r.png);
    if (depth == 16) png_set_scale_16(r.png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(r.png);
    if (!hasAlpha) png_set_filler(r.png, 0xFF, PNG_FILLER_AFTER);
    // Has to be on before png_read_update_info, so that png_read_image can put together the passes
    // of an interlaced image.
    png_set_interlace_handling(r.png);
    png_read_update_info(r.png, r.info);
    // The caller spaces its rows width * 4 bytes apart, so any other row size would make libpng
    // write outside them. A width of 100 must give 400.
    return png_get_rowbytes(r.png, r.info) == size_t(width) * 4;
}

// The row table belongs to the caller: a vector created here would not be destroyed properly if
// libpng jumped.
bool pngReadRows(PngReader& r, png_bytepp rows) {
    if (setjmp(png_jmpbuf(r.png))) return false;
    png_read_image(r.png, rows);
    return true;
}

// ---- JPEG ----

struct JpegReader {
    // The struct must stay where it is once set up, because info points to errors and, through
    // client_data, to the reader itself.
    jpeg_decompress_struct info{};
    jpeg_error_mgr errors{};
    jmp_buf jump;
    bool created = false;
    char message[JMSG_LENGTH_MAX] = "";

    ~JpegReader() {
        if (created) jpeg_destroy_decompress(&info);
    }
};

// Replaces libjpeg's default handler, which would end the process. It must not return either, so
// it saves the text and jumps.
void jpegErrorExit(j_common_ptr info) {
    auto* reader = static_cast<JpegReader*>(info->client_data);
    (*info->err->format_message)(info, reader->message);
    longjmp(reader->jump, 1);
}

// Drops warnings that libjpeg would otherwise print to stderr.
void jpegOutputMessage(j_common_ptr) {}

bool jpegReadHeader(JpegReader& r, const unsigned char* data, size_t size) {
    // Fills in the default handlers, so the two replacements must follow it. All of this precedes
    // jpeg_create_decompress, which can already raise an error.
    r.info.err = jpeg_std_error(&r.errors);
    r.errors.error_exit = jpegErrorExit;
    r.errors.output_message = jpegOutputMessage;
    r.info.client_data = &r;
    if (setjmp(r.jump)) return false;
    jpeg_create_decompress(&r.info);
    r.created = true;
    jpeg_mem_src(&r.info, data, static_cast<unsigned long>(size));
    jpeg_read_header(&r.info, TRUE);
    // Set after jpeg_read_header, which chooses a default colour space of its own. This
    // libjpeg-turbo format writes the fourth byte as opaque alpha.
    r.info.out_color_space = JCS_EXT_RGBA;
    // Fills output_width and output_height before decompression starts, as the caller needs them
    // to allocate the pixels.
    jpeg_calc_output_dimensions(&r.info);
    return true;
}

bool jpegReadRows(JpegReader& r, unsigned char* pixels) {
    // Renews the jump point, since the one from jpegReadHeader ended with that function.
    if (setjmp(r.jump)) return false;
    jpeg_start_decompress(&r.info);
    size_t stride = size_t(r.info.output_width) * 4;
    while (r.info.output_scanline < r.info.output_height) {
        // jpeg_read_scanlines advances output_scanline, so the target row is worked out afresh on
        // each pass.
        JSAMPROW row = pixels + stride * r.info.output_scanline;
        jpeg_read_scanlines(&r.info, &row, 1);
    }
    jpeg_finish_decompress(&r.info);
    return true;
}

} // namespace

Image::Image() = default;
Image::~Image() = default;

namespace {
// Relaxed access is enough, because the number stands alone and no other data is published through
// it.
std::atomic<int> sizeLimitValue{Image::MAX_DIMENSION};
} // namespace

int Image::sizeLimit() { return sizeLimitValue.load(std::memory_order_relaxed); }

void Image::setSizeLimit(int limit) {
    // 0 becomes 1 and 10000 becomes 8192.
    sizeLimitValue.store(std::clamp(limit, 1, MAX_DIMENSION), std::memory_order_relaxed);
}

// The lengths are passed explicitly because some signatures contain a zero byte, where a string
// comparison would stop. Only PNG and JPG lead to a decoder; for the rest, decode logs and fails
// just as for UNKNOWN.
Image::Format Image::detectFormat(const unsigned char* data, size_t size) {
    if (!data) return Format::UNKNOWN;
    if (startsWith(data, size, kPngSignature, sizeof kPngSignature)) return Format::PNG;
    if (size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF) return Format::JPG;
    if (startsWith(data, size, "II*\0", 4) || startsWith(data, size, "MM\0*", 4)) return Format::TIFF;
    if (startsWith(data, size, "RIFF", 4) && startsWith(data, size, "WEBP", 4, 8)) return Format::WEBP;
    if (startsWith(data, size, "PVR\3", 4) || startsWith(data, size, "PVR!", 4, 44)) return Format::PVR;
    if (startsWith(data, size, "PKM ", 4)) return Format::ETC;
    if (startsWith(data, size, "DDS ", 4)) return Format::S3TC;
    if (startsWith(data, size, "\xABKTX 11\xBB\r\n\x1A\n", 12)) return Format::ATITC;
    return Format::UNKNOWN;
}

bool Image::isCompressedContainer(const unsigned char* data, size_t size) {
    return data && startsWith(data, size, kContainerMagic, sizeof kContainerMagic);
}

bool Image::isGzip(const unsigned char* data, size_t size) {
    return data && size >= 2 && data[0] == 0x1F && data[1] == 0x8B;
}

bool Image::initWithImageFile(const std::string& path) {
    std::vector<uint8_t> bytes = FileUtils::getInstance()->getDataFromFile(path);
    // An empty file and one that yields no data look the same here, and neither is logged by this
    // method.
    if (bytes.empty()) return false;
    return initWithImageData(bytes.data(), static_cast<ptrdiff_t>(bytes.size()));
}

bool Image::initWithImageData(const unsigned char* data, ptrdiff_t dataLen) {
    if (!data || dataLen <= 0) {
        log("Image: no data to decode");
        return false;
    }
    auto size = static_cast<size_t>(dataLen);
    Buffer inflated;
    size_t inflatedSize = 0;
    if (isCompressedContainer(data, size)) {
        if (!inflateContainer(data, size, inflated, inflatedSize)) return false;
        // The inflated buffer only has to last for this call, since the decoders write their
        // pixels into the image's own memory.
        return decode(inflated.get(), inflatedSize);
    }
    if (isGzip(data, size)) {
        if (!inflateGzip(data, size, inflated, inflatedSize)) return false;
        return decode(inflated.get(), inflatedSize);
    }
    return decode(data, size);
}

bool Image::initWithRawData(const unsigned char* data, ptrdiff_t dataLen, int width, int height, bool hasAlpha) {
    // allocate comes last, so a bad argument leaves the current pixels alone. A 2 x 3 image needs
    // 24 bytes, and any beyond that are ignored.
    if (!data || width <= 0 || height <= 0 || dataLen < ptrdiff_t(width) * height * 4 || !allocate(width, height))
        return false;
    std::memcpy(_data.get(), data, static_cast<size_t>(_dataLen));
    _fileType = Format::RAW_DATA;
    _hasAlpha = hasAlpha;
    // Clearing hasAlpha changes only the labels; the fourth byte of each pixel is copied as it is.
    _renderFormat = hasAlpha ? PixelFormat::RGBA8888 : PixelFormat::RGB888;
    return true;
}

bool Image::decode(const unsigned char* data, size_t size) {
    switch (detectFormat(data, size)) {
    case Format::PNG: return decodePng(data, size);
    case Format::JPG: return decodeJpeg(data, size);
    default: log("unsupport image format!"); return false;
    }
}

bool Image::allocate(int width, int height) {
    const int limit = sizeLimit();
    // The limit also bounds the product below: 8192 x 8192 x 4 is 256 MiB, which fits even a
    // 32-bit size_t.
    if (width <= 0 || height <= 0 || width > limit || height > limit) {
        log("Image: %d x %d is outside the supported size", width, height);
        return false;
    }
    size_t size = size_t(width) * size_t(height) * 4;
    // Frees the pixels of an earlier image at once; the new ones hold no defined values until a
    // decoder or copy fills them.
    _data = allocateBytes(size);
    if (!_data) {
        log("Image: out of memory for %d x %d", width, height);
        return false;
    }
    _width = width;
    _height = height;
    _dataLen = static_cast<ptrdiff_t>(size);
    return true;
}

bool Image::decodePng(const unsigned char* data, size_t size) {
    PngReader reader;
    reader.data = data;
    reader.size = size;
    reader.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &reader, pngError, pngWarning);
    if (reader.png) reader.info = png_create_info_struct(reader.png);
    if (!reader.info) return false;
    png_uint_32 width = 0, height = 0;
    bool alpha = false;
    // allocate runs only if the header was accepted, when both sizes are within the limit and fit
    // an int.
    if (!pngReadHeader(reader, width, height, alpha) || !allocate(static_cast<int>(width), static_cast<int>(height))) {
        // The message is empty when no libpng error occurred, as when allocate or the row size
        // check refused the image.
        log("Image: PNG decoding failed: %s", reader.message[0] ? reader.message : "unusable header");
        _data.reset();
        return false;
    }
    std::vector<png_bytep> rows(height);
    // libpng wants one pointer per row: at width 100, row 2 starts at byte 800.
    for (png_uint_32 y = 0; y < height; ++y) rows[y] = _data.get() + size_t(y) * width * 4;
    if (!pngReadRows(reader, rows.data())) {
        log("Image: PNG decoding failed: %s", reader.message);
        // Some rows may already be written, so the partial picture is dropped and its sizes go
        // back to zero.
        _data.reset();
        _dataLen = _width = _height = 0;
        return false;
    }
    _hasAlpha = alpha;
    _fileType = Format::PNG;
    _renderFormat = alpha ? PixelFormat::RGBA8888 : PixelFormat::RGB888;
    return true;
}

bool Image::decodeJpeg(const unsigned char* data, size_t size) {
    JpegReader reader;
    if (!jpegReadHeader(reader, data, size) ||
        !allocate(static_cast<int>(reader.info.output_width), static_cast<int>(reader.info.output_height))) {
        log("Image: JPEG decoding failed: %s", reader.message[0] ? reader.message : "unusable header");
        return false;
    }
    if (!jpegReadRows(reader, _data.get())) {
        log("Image: JPEG decoding failed: %s", reader.message);
        _data.reset();
        _dataLen = _width = _height = 0;
        return false;
    }
    // Known without asking the file, as JPEG carries no alpha; the stored alpha bytes are filler.
    _hasAlpha = false;
    _fileType = Format::JPG;
    _renderFormat = PixelFormat::RGB888;
    return true;
}

} // namespace engine
