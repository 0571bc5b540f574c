/*
 * Encodes a single-colour RGBA picture as a PNG in memory through libpng's simplified API.
 */
#include "Pictures.h"

#include <png.h>

#include <cstdint>
#include <vector>

#include "FuzzTarget.h"

namespace bnefuzz {

std::string pngPicture(int width, int height) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGBA;
    const std::vector<uint32_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height), 0xFF8FB5E8u);
    png_alloc_size_t size = 0;
    // With a null buffer libpng only reports the size needed. The second call fills the string and
    // sets size to the bytes written, to which resize trims it.
    FUZZ_CHECK(png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr));
    std::string bytes(size, '\0');
    FUZZ_CHECK(png_image_write_to_memory(&image, bytes.data(), &size, 0, pixels.data(), 0, nullptr));
    bytes.resize(size);
    return bytes;
}

} // namespace bnefuzz
