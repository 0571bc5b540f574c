/*
 * Turns an image recipe into the bytes of a picture file. imageFile drives the steps: renderImage
 * paints an RGBA buffer, the path selects JPEG or PNG, and isEncryptedPicture decides whether the
 * result goes through encryptResource. Failure travels as emptiness: a recipe without a positive
 * size gives a Pixels of size zero, the encoders answer that with an empty string, and imageFile
 * passes it on.
 */
#include "contentpack/Images.h"

#include <png.h>
// libjpeg's header needs the standard types first.
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <jpeglib.h>

#include "UtilClasses/BaseImage.h"
#include "contentpack/Manifest.h"

namespace contentpack {

namespace {

// Index 0 is red and 3 is alpha: for 0x11223344, index 1 shifts by 16 and the cast keeps 0x22.
uint8_t channel(uint32_t color, int index) { return static_cast<uint8_t>(color >> (24 - 8 * index)); }

// Mixes each channel apart in whole numbers, so nothing carries from one into the next. From
// 0x000000ff to 0xffffffff at step 1 of 2, a colour channel is 0 + 255 * 1 / 2 = 127, giving
// 0x7f7f7fff.
uint32_t blend(uint32_t a, uint32_t b, int step, int steps) {
    // A picture one row high arrives with steps = 0, which would divide by zero below.
    if (steps <= 0) return a;
    uint32_t out = 0;
    for (int c = 0; c < 4; ++c) {
        int value = channel(a, c) + (channel(b, c) - channel(a, c)) * step / steps;
        out |= static_cast<uint32_t>(value) << (24 - 8 * c);
    }
    return out;
}

} // namespace

uint32_t Pixels::at(int x, int y) const {
    const uint8_t* p = rgba.data() + (static_cast<size_t>(y) * width + x) * 4;
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

bool isKnownPattern(const std::string& pattern) {
    return pattern == "gradient" || pattern == "stripes" || pattern == "checker";
}

Pixels renderImage(const ImageRecipe& recipe) {
    Pixels pixels;
    if (recipe.width <= 0 || recipe.height <= 0) return pixels;
    pixels.width = recipe.width;
    pixels.height = recipe.height;
    pixels.rgba.resize(static_cast<size_t>(recipe.width) * recipe.height * 4);
    for (int y = 0; y < recipe.height; ++y) {
        for (int x = 0; x < recipe.width; ++x) {
            // In a checker, pixel (8, 8) gives (1 + 1) % 2 = 0, the same colour as (0, 0). A
            // pattern name other than the two tested here is drawn as the gradient.
            uint32_t color;
            if (recipe.pattern == "stripes")
                color = recipe.colors[(y / 8) % 2];
            else if (recipe.pattern == "checker")
                color = recipe.colors[(x / 8 + y / 8) % 2];
            else
                color = blend(recipe.colors[0], recipe.colors[1], y, recipe.height - 1);
            uint8_t* p = pixels.rgba.data() + (static_cast<size_t>(y) * recipe.width + x) * 4;
            for (int c = 0; c < 4; ++c) p[c] = channel(color, c);
        }
    }
    return pixels;
}

std::string encodePng(const Pixels& pixels) {
    if (pixels.width <= 0 || pixels.height <= 0) return {};
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(pixels.width);
    image.height = static_cast<png_uint_32>(pixels.height);
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    // Without a buffer libpng only works out the size; the second call writes and sets size to the
    // bytes really used.
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, pixels.rgba.data(), 0, nullptr)) return {};
    std::string bytes(size, '\0');
    if (!png_image_write_to_memory(&image, bytes.data(), &size, 0, pixels.rgba.data(), 0, nullptr)) {
        png_image_free(&image);
        return {};
    }
    bytes.resize(size);
    return bytes;
}

std::string encodeJpeg(const Pixels& pixels) {
    if (pixels.width <= 0 || pixels.height <= 0) return {};
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(pixels.width);
    info.image_height = static_cast<JDIMENSION>(pixels.height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // The defaults depend on in_color_space and would overwrite a quality set earlier, so this
    // call stands between the two.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 90, TRUE);
    jpeg_start_compress(&info, TRUE);
    std::vector<unsigned char> row(static_cast<size_t>(pixels.width) * 3);
    while (info.next_scanline < info.image_height) {
        const uint8_t* rgba = pixels.rgba.data() + static_cast<size_t>(info.next_scanline) * pixels.width * 4;
        for (int x = 0; x < pixels.width; ++x)
            for (int c = 0; c < 3; ++c) row[static_cast<size_t>(x) * 3 + c] = rgba[x * 4 + c];
        JSAMPROW rows[] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    // The buffer and its size are final only after jpeg_finish_compress. libjpeg allocated it with
    // malloc, so it is copied and then freed here.
    std::string bytes(reinterpret_cast<const char*>(buffer), size);
    std::free(buffer);
    return bytes;
}

bool isJpegPath(const std::string& path) { return path.size() >= 4 && path.compare(path.size() - 4, 4, ".jpg") == 0; }

std::string imageFile(const ImageRecipe& recipe) {
    const Pixels pixels = renderImage(recipe);
    std::string picture = isJpegPath(recipe.path) ? encodeJpeg(pixels) : encodePng(pixels);
    // Checked before encrypting, because PKCS#7 padding turns even empty input into a full block
    // and the failure would look like a file.
    if (picture.empty()) return {};
    return isEncryptedPicture(recipe.path) ? encryptResource(picture) : picture;
}

bool isEncryptedPath(const std::string& path) { return BaseImage::isEncryptedPath(path); }

bool isEncryptedPicture(const std::string& path) {
    return isEncryptedPath(path) || path.rfind("spritestudio/", 0) == 0;
}

} // namespace contentpack
