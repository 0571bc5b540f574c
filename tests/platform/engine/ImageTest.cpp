/*
 * Feeds encoded bytes to Image and checks the pixels, format and log lines that result. Most
 * inputs are built in memory by the fixture helpers, so the expected pixels are known exactly;
 * files from elsewhere are compared with a second decoder. Decoded ties one decode to a scope, and
 * LogCapture must be opened before it because decoding happens in its constructor. The size limit
 * is static state of Image, so the test that lowers it also has to put it back.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "EngineTest.h"
#include "ImageFixtures.h"
#include "engine/Image.h"
#include "engine/Log.h"

using bnetest::Pixels;
using engine::Image;

namespace {

// Keeps the image for one test and releases it after.
struct Decoded {
    // Declared before ok on purpose: members are initialised in this order, and the initialiser of
    // ok already calls image.
    Image* image = new Image();
    bool ok = false;
    explicit Decoded(const std::string& bytes)
        : ok(image->initWithImageData(reinterpret_cast<const unsigned char*>(bytes.data()),
                                      static_cast<ptrdiff_t>(bytes.size()))) {}
    // Drops the one reference made by new. A copied Decoded would release the same image a second
    // time.
    ~Decoded() { image->release(); }
    // Meant for a successful decode, since a failed one leaves getData() null. The bytes are
    // copied, so the result outlives the image.
    Pixels pixels() const {
        return {image->getWidth(), image->getHeight(),
                std::vector<uint8_t>(image->getData(), image->getData() + image->getDataLen())};
    }
};

// Colours are written as 0xRRGGBBAA. The four quarters differ, so a flipped or mirrored picture is
// noticed. The two that are not opaque reveal premultiplied colour: the green would become
// 0x00800080 and the transparent white would turn to 0.
const Pixels kQuarters = bnetest::makePixels(4, 2, [](int x, int y) -> uint32_t {
    if (y == 0) return x < 2 ? 0xFF0000FF : 0x00FF0080; // top: red, half-transparent green
    return x < 2 ? 0x0000FFFF : 0xFFFFFF00;             // bottom: blue, transparent white
});

} // namespace

TEST(ImageTest, DecodesAPngMadeHereToItsPixelsInEveryWrapper) {
    std::string png = bnetest::encodePng(kQuarters);
    struct Case {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"plain", png},
        {"gzip", bnetest::gzipBytes(png)},
        {"container", bnetest::compressedContainer(png)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Decoded d(c.bytes);
        ASSERT_TRUE(d.ok);
        // The reported type is that of the picture inside, not of the gzip or container layer
        // around it.
        EXPECT_EQ(d.image->getFileType(), Image::Format::PNG);
        EXPECT_TRUE(d.image->hasAlpha());
        EXPECT_EQ(d.image->getRenderFormat(), engine::PixelFormat::RGBA8888);
        EXPECT_EQ(d.pixels().rgba, kQuarters.rgba);
    }
}

TEST(ImageTest, AnOpaquePngIsRgb888WithFullAlpha) {
    Decoded d(bnetest::encodePng(kQuarters, false));
    ASSERT_TRUE(d.ok);
    EXPECT_FALSE(d.image->hasAlpha());
    EXPECT_EQ(d.image->getRenderFormat(), engine::PixelFormat::RGB888);
    EXPECT_EQ(d.pixels().at(0, 0), 0xFF0000FFu);
    // This pixel is transparent white, 0xFFFFFF00, in the source. Encoded without alpha it comes
    // back as 0xFFFFFFFF: the decoded data still has four bytes per pixel, with the last one
    // filled in as 255.
    EXPECT_EQ(d.pixels().at(3, 1), 0xFFFFFFFFu);
}

// Pictures that nobody here made, of several PNG kinds and two JPEG kinds, against an independent
// decode of the same bytes.
TEST(ImageTest, RealFilesDecodeAsTheLibrariesOwnReadersDecodeThem) {
    // A width of 0 means that no fixed size is given and the picture is compared with the second
    // decoder alone. The alpha column is checked for PNG cases.
    struct Case {
        const char* path;
        Image::Format format;
        bool alpha;
        int width, height;
    } cases[] = {
        {bnetest::realfiles::kIconRgba, Image::Format::PNG, true, 48, 48},
        {bnetest::realfiles::kPalettePng, Image::Format::PNG, false, 72, 27},
        {bnetest::realfiles::kGrayPng, Image::Format::PNG, false, 64, 64},
        {bnetest::realfiles::kGray8Png, Image::Format::PNG, false, 256, 171},
        {bnetest::realfiles::kJpeg, Image::Format::JPG, false, 70, 46},
        {bnetest::realfiles::kProgressiveJpeg, Image::Format::JPG, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        std::string bytes = bnetest::readBinaryFile(c.path);
        ASSERT_FALSE(bytes.empty()) << "scripts/setup installs this file";
        Decoded d(bytes);
        ASSERT_TRUE(d.ok);
        EXPECT_EQ(d.image->getFileType(), c.format);
        Pixels expected =
            c.format == Image::Format::JPG ? bnetest::decodeJpegOracle(bytes) : bnetest::decodePngOracle(bytes);
        // Stops if the second decoder itself failed, as its empty result would be no standard to
        // compare with.
        ASSERT_GT(expected.width, 0);
        if (c.width) {
            EXPECT_EQ(d.image->getWidth(), c.width);
            EXPECT_EQ(d.image->getHeight(), c.height);
        }
        if (c.format == Image::Format::PNG) {
            EXPECT_EQ(d.image->hasAlpha(), c.alpha);
        }
        EXPECT_EQ(d.image->getWidth(), expected.width);
        EXPECT_EQ(d.image->getHeight(), expected.height);
        // Compared inside EXPECT_TRUE so that a mismatch does not print both buffers; at 256 x 171
        // each holds 175,104 bytes.
        EXPECT_TRUE(d.pixels().rgba == expected.rgba);
    }
}

TEST(ImageTest, BadDataIsRefusedWithALogLine) {
    std::string png = bnetest::encodePng(kQuarters);
    std::string container = bnetest::compressedContainer(png);
    // One pixel beyond the largest dimension allowed, and a single row high to keep the fixture
    // small.
    std::string wide =
        bnetest::encodePng(bnetest::makePixels(Image::MAX_DIMENSION + 1, 1, [](int, int) { return 0u; }));
    // 48 zero bytes with the mark at offset 44, so its four characters end exactly at the end of
    // the data.
    std::string header44(48, '\0');
    std::memcpy(&header44[44], "PVR!", 4);
    // Inputs with zero bytes inside are built with an explicit length, because a plain literal
    // would end at the first zero. The container cases are off by one byte either way, so a
    // declared size has to match exactly.
    struct Case {
        const char* name;
        std::string bytes;
        const char* log;
    } cases[] = {
        {"empty", "", "no data to decode"},
        {"random bytes", "\x13\x37\xC0\xDE random bytes that are no image", "unsupport image format!"},
        {"TIFF", std::string("II*\0rest", 8), "unsupport image format!"},
        {"WebP", std::string("RIFF\x10\0\0\0WEBPVP8 ", 16), "unsupport image format!"},
        {"PVR v3", "PVR\x03 and more", "unsupport image format!"},
        {"PVR v2", header44, "unsupport image format!"},
        {"ETC", "PKM 10", "unsupport image format!"},
        {"S3TC", "DDS |", "unsupport image format!"},
        {"ATITC", "\xABKTX 11\xBB\r\n\x1A\n....", "unsupport image format!"},
        {"PNG cut in its data", png.substr(0, png.size() / 2), "PNG decoding failed"},
        {"PNG cut in its header", png.substr(0, 20), "PNG decoding failed"},
        {"PNG too wide", wide, "PNG decoding failed"},
        {"container longer than declared", bnetest::compressedContainer(png, uint32_t(png.size() - 1)),
         "does not inflate"},
        {"container shorter than declared", bnetest::compressedContainer(png, uint32_t(png.size() + 1)),
         "does not inflate"},
        {"container declaring 4 GiB", bnetest::compressedContainer(png, 0xFFFFFFFFu), "declares"},
        {"container cut short", container.substr(0, container.size() - 8), "does not inflate"},
        {"container header only", std::string("BNEC\0\0", 6), "too short"},
        {"gzip cut short", bnetest::gzipBytes(png).substr(0, 30), "gzip data does not inflate"},
        {"JPEG cut in its header", bnetest::readBinaryFile(bnetest::realfiles::kJpeg).substr(0, 40),
         "JPEG decoding failed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::LogCapture capture({engine::LogSink::Engine});
        Decoded d(c.bytes);
        EXPECT_FALSE(d.ok);
        EXPECT_TRUE(capture.contains(c.log)) << (capture.lines().empty() ? "" : capture.lines()[0].message);
        // A refused image must not expose a partly decoded buffer, even when decoding had already
        // begun, as with the PNG cut in its data.
        EXPECT_EQ(d.image->getData(), nullptr);
    }
}

namespace {

// A progressive JPEG of side x side in 128 bytes: its one scan ends at once and libjpeg fills
// the rest, so only the declared size bounds what decoding it costs.
std::string tinyProgressiveJpeg(uint16_t side) {
    // The length field is big-endian and counts its own two bytes but not the marker. A body of 65
    // bytes therefore gets 67, written as 0x00 0x43.
    auto segment = [](unsigned char marker, const std::string& body) {
        const size_t length = body.size() + 2;
        return std::string{'\xFF', char(marker), char(length >> 8), char(length & 0xFF)} + body;
    };
    // The high byte comes first: 8192 becomes 0x20 0x00. The braces build a string of exactly two
    // characters, so a zero byte is kept.
    const std::string sideBytes{char(side >> 8), char(side & 0xFF)};
    std::string jpeg = "\xFF\xD8";
    // With markers and lengths the four segments take 69, 19, 22 and 14 bytes; the two-byte start
    // and end marks bring the total to 128, whatever the side.
    jpeg += segment(0xDB, std::string(1, '\0') + std::string(64, '\x01'));
    jpeg += segment(0xC2, "\x08" + sideBytes + sideBytes + std::string("\x03\x01\x11\0\x02\x11\0\x03\x11\0", 10));
    jpeg += segment(0xC4, std::string("\0\x01", 2) + std::string(16, '\0'));
    jpeg += segment(0xDA, std::string("\x03\x01\0\x02\0\x03\0\0\0\0", 10));
    return jpeg + "\xFF\xD9";
}

} // namespace

TEST(ImageTest, ALoweredSizeLimitRefusesLargerImagesBeforeDecodingThem) {
    // The limit applies to the whole process. A destructor restores it even when an ASSERT leaves
    // the test early; otherwise later tests would decode under the lowered limit.
    struct Restore {
        ~Restore() { Image::setSizeLimit(Image::MAX_DIMENSION); }
    } restore;
    ASSERT_EQ(Image::sizeLimit(), Image::MAX_DIMENSION);
    {
        // Shows that the handmade JPEG does decode, so its refusal below is due to its size and
        // not to its form.
        Decoded small(tinyProgressiveJpeg(64));
        ASSERT_TRUE(small.ok);
        EXPECT_EQ(small.image->getWidth(), 64);
    }
    Image::setSizeLimit(32);
    // At four bytes per pixel, 8192 x 8192 would need 256 MiB, all declared by a 128-byte file.
    // The PNG goes over the limit by a single pixel in width.
    struct Case {
        const char* name;
        std::string bytes;
        const char* log;
    } cases[] = {
        {"JPEG", tinyProgressiveJpeg(8192), "8192 x 8192 is outside the supported size"},
        {"PNG", bnetest::encodePng(bnetest::makePixels(33, 1, [](int, int) { return 0u; })), "PNG decoding failed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::LogCapture capture({engine::LogSink::Engine});
        Decoded d(c.bytes);
        EXPECT_FALSE(d.ok);
        EXPECT_TRUE(capture.contains(c.log));
    }
    // The limit is inclusive: 32 x 32 passes where 33 x 1 did not.
    Decoded atLimit(bnetest::encodePng(bnetest::makePixels(32, 32, [](int, int) { return 0u; })));
    EXPECT_TRUE(atLimit.ok);
    // Values out of range are clamped instead of rejected: 0 is raised to 1, and 1 << 20 is
    // brought down to MAX_DIMENSION.
    Image::setSizeLimit(0);
    EXPECT_EQ(Image::sizeLimit(), 1);
    Image::setSizeLimit(1 << 20);
    EXPECT_EQ(Image::sizeLimit(), Image::MAX_DIMENSION);
}

TEST(ImageTest, NullBytesAreNoImage) {
    engine::LogCapture capture({engine::LogSink::Engine});
    auto* image = new Image();
    // The length claims ten bytes, so the refusal has to come from the pointer check and not from
    // an empty size.
    EXPECT_FALSE(image->initWithImageData(nullptr, 10));
    EXPECT_TRUE(capture.contains("no data to decode"));
    image->release();
}

TEST(ImageTest, DetectsFormatsByTheirFirstBytes) {
    // Two bytes of a JPEG are too few to name the format, while the longer prefix is enough. TIFF
    // is recognised here although decoding it is refused, so a known format does not promise a
    // decodable one.
    struct Case {
        std::string bytes;
        Image::Format format;
    } cases[] = {
        {"\x89PNG\r\n\x1A\n", Image::Format::PNG},
        {"\xFF\xD8\xFF\xE0", Image::Format::JPG},
        {std::string("MM\0*", 4), Image::Format::TIFF},
        {"\xFF\xD8", Image::Format::UNKNOWN},
        {"", Image::Format::UNKNOWN},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Image::detectFormat(reinterpret_cast<const unsigned char*>(c.bytes.data()), c.bytes.size()), c.format)
            << c.bytes;
}

// Reading by file name goes through the search paths, which need the engine fixture; the tests
// above decode from memory and do without it.
class ImageFileTest : public bnetest::EngineTest {};

TEST_F(ImageFileTest, ReadsAFileThroughTheSearchPaths) {
    bnetest::writeFile(_package + "md/pic/quarters.png", bnetest::encodePng(kQuarters));
    auto* image = new Image();
    EXPECT_TRUE(image->initWithImageFile("pic/quarters.png"));
    EXPECT_EQ(image->getWidth(), 4);
    // The same object is used again after a success, so a missing file has to be reported as
    // failure even when an earlier picture was loaded.
    EXPECT_FALSE(image->initWithImageFile("pic/missing.png"));
    image->release();
}
