// Decrypting and decoding an encrypted 2048 x 2048 PNG as the game does (BaseImage from a file on
// an encrypted path, and from bytes already in memory) against the sum of the bare libraries on
// the same bytes: an EVP AES-128-CBC decryption into a malloc'd buffer, then a libpng decode into
// RGBA rows with the same transforms. Compare BM_BaseImage* with BM_BareEvpThenLibpng (which is
// the sum of BM_BareEvp and BM_BareLibpng) in one run. Also the encrypted-path check per call,
// compiled once, against building the twelve expressions on every call.

#include <benchmark/benchmark.h>
#include <openssl/evp.h>
#include <png.h>

#include <cstdlib>
#include <cstring>
#include <regex>
#include <string>
#include <vector>

#include "EvpOracle.h"
#include "ImageFixtures.h"
#include "TempDir.h"
#include "UtilClasses/BaseImage.h"
#include "UtilClasses/CommonUtility.h"
#include "UtilClasses/YfSecurity.h"
#include "engine/FileUtils.h"

namespace {

// Times the engine's picture loading and the bare library calls over one generated PNG, which
// fixture() encodes, encrypts and writes to disk once. bareDecrypt hands its caller a malloc'd
// buffer to free, and bareDecode reads such a buffer through readSource, so the two can be timed
// together or apart. The path-check benchmarks at the end use no picture; they cycle through
// kPaths.
constexpr int kSide = 2048;

struct Fixture {
    bnetest::TempDir temp;
    std::string png;
    std::string cipher;
    // Relative to the resource root. The constructor writes the file under package/ and sets that
    // directory as the root, so the same string serves for writing and for loading.
    std::string path = "chara/thumbnail/big.png";

    Fixture() {
        // Smooth gradients with some noise: about as compressible as an illustration.
        uint32_t seed = 12345;
        // The generator starts from a fixed seed and its state runs on from pixel to pixel, so the
        // picture does not depend on the clock or on a random device.
        bnetest::Pixels pixels = bnetest::makePixels(kSide, kSide, [&](int x, int y) -> uint32_t {
            seed = seed * 1103515245u + 12345u;
            uint32_t noise = (seed >> 16) & 0x0F;
            // The noise is 0 to 15 and goes into the first and third bytes; the last is constantly
            // 0xFF. For x = 80, y = 160 and noise 5 the bytes are 15, 20, 20 and 255, giving
            // 0x0F1414FF. The masks make sums wrap: 255 + 15 becomes 14 instead of spilling into
            // the next byte.
            return (uint32_t((x / 8 + noise) & 0xFF) << 24) | (uint32_t((y / 8) & 0xFF) << 16) |
                   (uint32_t(((x + y) / 16 + noise) & 0xFF) << 8) | 0xFF;
        });
        png = bnetest::encodePng(pixels);
        // Uses the same key and IV that the decrypting benchmarks fetch, so the two sides have to
        // stay in step.
        cipher =
            bnetest::evpCbc(true, YfSecurity::getResourceEncryptKey(), YfSecurity::getResourceEncryptIV(), png, true);
        bnetest::writeFile(temp / ("package/" + path), cipher);
        auto* files = engine::FileUtils::getInstance();
        files->setDefaultResourceRootPath(temp / "package/");
        files->setWritablePath(temp / "files/");
        files->setSearchPaths({temp / "files/"});
    }
};

// The first call does the slow encoding and encryption. Each benchmark calls it before its timed
// loop, so that work is not measured.
Fixture& fixture() {
    static Fixture* f = new Fixture();
    return *f;
}

void BM_BaseImageFromEncryptedFile(benchmark::State& state) {
    Fixture& f = fixture();
    for (auto _ : state) {
        auto* image = new BaseImage();
        bool ok = image->initWithImageFile(f.path);
        benchmark::DoNotOptimize(ok);
        if (!ok) state.SkipWithError("the picture did not decode");
        image->release();
    }
    // Throughput counts encrypted input bytes, not decoded pixels, as in the other benchmarks here
    // that report it.
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(f.cipher.size()));
}

// The same without the file read: decryption through the AES entry point, then the image.
void BM_BaseImageFromEncryptedBytes(benchmark::State& state) {
    Fixture& f = fixture();
    for (auto _ : state) {
        // The call receives this pointer and sets it to the plain text, which is freed with
        // std::free once the image has been initialised from it.
        char* plain = nullptr;
        int n = CommonUtility::decryptByAES(YfSecurity::getResourceEncryptKey(), YfSecurity::getResourceEncryptIV(),
                                            int(f.cipher.size()), f.cipher.data(), plain);
        auto* image = new BaseImage();
        bool ok = image->initWithImageData(reinterpret_cast<const unsigned char*>(plain), n);
        benchmark::DoNotOptimize(ok);
        std::free(plain);
        image->release();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(f.cipher.size()));
}

unsigned char* bareDecrypt(const std::string& cipher, int* plainLength) {
    std::string key = YfSecurity::getResourceEncryptKey(), iv = YfSecurity::getResourceEncryptIV();
    // The 16 spare bytes are one AES block, the most that EVP_DecryptUpdate may write beyond its
    // input length.
    auto* out = static_cast<unsigned char*>(std::malloc(cipher.size() + 16));
    EVP_CIPHER_CTX* context = EVP_CIPHER_CTX_new();
    EVP_DecryptInit_ex(context, EVP_aes_128_cbc(), nullptr, reinterpret_cast<const unsigned char*>(key.data()),
                       reinterpret_cast<const unsigned char*>(iv.data()));
    int written = 0, last = 0;
    EVP_DecryptUpdate(context, out, &written, reinterpret_cast<const unsigned char*>(cipher.data()),
                      int(cipher.size()));
    // Update holds back the last block, and this call strips its padding and writes the rest after
    // the bytes already there. For 1,008 encrypted bytes holding 1,000 plain ones, Update gives
    // 992 and this gives 8.
    EVP_DecryptFinal_ex(context, out + written, &last);
    EVP_CIPHER_CTX_free(context);
    *plainLength = written + last;
    return out;
}

// A read cursor over bytes that it does not own; they have to outlive the decode.
struct Source {
    const unsigned char* data;
    size_t size, offset;
};

// libpng calls this for each piece it needs, starting with the signature, and the offset carries
// the position between calls.
void readSource(png_structp png, png_bytep out, png_size_t length) {
    auto* s = static_cast<Source*>(png_get_io_ptr(png));
    std::memcpy(out, s->data + s->offset, length);
    s->offset += length;
}

// A plain libpng decode to RGBA rows, with the transforms the engine asks for.
bool bareDecode(const unsigned char* data, size_t size) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    unsigned char* pixels = nullptr;
    std::vector<png_bytep> rows;
    Source source{data, size, 0};
    // libpng reports errors by jumping back to this point with a nonzero result, so it has to be
    // set before the reading calls below. A failed decode then ends as false.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        std::free(pixels);
        return false;
    }
    png_set_read_fn(png, &source, readSource);
    png_read_info(png, info);
    png_uint_32 w = png_get_image_width(png, info), h = png_get_image_height(png, info);
    int colorType = png_get_color_type(png, info);
    if (colorType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    // An RGB pixel gets an opaque fourth byte, matching the four bytes a pixel that the rows below
    // assume. colorType is still the file's own type, so a palette picture takes both this step
    // and the one above.
    if (!(colorType & PNG_COLOR_MASK_ALPHA)) png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    // Has to follow the transforms, since it applies them to the row layout before any row is
    // read.
    png_read_update_info(png, info);
    // One block for the whole picture: 2048 * 2048 * 4 = 16,777,216 bytes. The cast comes first so
    // that the product is computed as size_t.
    pixels = static_cast<unsigned char*>(std::malloc(size_t(w) * h * 4));
    rows.resize(h);
    // Row y starts y * w * 4 bytes into the block, so at a width of 2048 row 1 begins at byte
    // 8,192.
    for (png_uint_32 y = 0; y < h; ++y) rows[y] = pixels + size_t(y) * w * 4;
    png_read_image(png, rows.data());
    // The pixels are freed without being read, so this keeps the compiler from treating them as
    // unused.
    benchmark::DoNotOptimize(pixels);
    png_destroy_read_struct(&png, &info, nullptr);
    std::free(pixels);
    return true;
}

void BM_BareEvpThenLibpng(benchmark::State& state) {
    Fixture& f = fixture();
    for (auto _ : state) {
        int n = 0;
        unsigned char* plain = bareDecrypt(f.cipher, &n);
        bool ok = bareDecode(plain, size_t(n));
        benchmark::DoNotOptimize(ok);
        std::free(plain);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(f.cipher.size()));
}

void BM_BareEvp(benchmark::State& state) {
    Fixture& f = fixture();
    for (auto _ : state) {
        int n = 0;
        unsigned char* plain = bareDecrypt(f.cipher, &n);
        benchmark::DoNotOptimize(plain);
        std::free(plain);
    }
}

// Starts from the PNG as it was before encryption, so no decryption time is included.
void BM_BareLibpng(benchmark::State& state) {
    Fixture& f = fixture();
    for (auto _ : state)
        benchmark::DoNotOptimize(bareDecode(reinterpret_cast<const unsigned char*>(f.png.data()), f.png.size()));
}

// Both path benchmarks take these in turn, the sixth call returning to the first. Their figures
// are averages over this mix, so changing the list changes both.
const std::vector<std::string> kPaths = {
    "story_image/image/chara/ab_cd_ef_gh_ij.png",
    "common/button/common_button_ok.png",
    "md/tutorial/12/page_3.png",
    "loading/loading_simple_atlas.png",
    "spritestudio/vsLesson/image/background_2.jpg",
};

void BM_EncryptedPathCompiledOnce(benchmark::State& state) {
    size_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(BaseImage::isEncryptedPath(kPaths[i++ % kPaths.size()]));
}

// The check as it was before: the twelve expressions built for every file.
void BM_EncryptedPathBuiltPerCall(benchmark::State& state) {
    size_t i = 0;
    for (auto _ : state) {
        const std::string& path = kPaths[i++ % kPaths.size()];
        bool found = false;
        // Stops at the first match, so the cost depends on how early a path matches; one that
        // matches nothing compiles the whole list.
        for (const std::string& expression : BaseImage::getEncryptDataRegexList())
            if (std::regex_search(path, std::regex(expression))) {
                found = true;
                break;
            }
        benchmark::DoNotOptimize(found);
    }
}

} // namespace

// No iteration count is fixed here, so Google Benchmark chooses how often each loop runs.
BENCHMARK(BM_BaseImageFromEncryptedFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BaseImageFromEncryptedBytes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareEvpThenLibpng)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareEvp)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareLibpng)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EncryptedPathCompiledOnce);
BENCHMARK(BM_EncryptedPathBuiltPerCall);
