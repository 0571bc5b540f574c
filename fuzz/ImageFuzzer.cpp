// Image bytes through the engine's decoding (PNG, JPEG, the compressed-texture container, gzip)
// and through the decrypting loaders: BaseImage on an encrypted path and the animation kit's
// decoder. The first byte picks the road; the rest is the image, or a path for the path test.

#include <cstdlib>
#include <cstring>
#include <string>

#include "EncryptedInput.h"
#include "FuzzTarget.h"
#include "Sandbox.h"
#include "UtilClasses/BaseImage.h"
#include "UtilClasses/SSImageDecoder.h"
#include "engine/AutoreleasePool.h"
#include "engine/Image.h"
#include "engine/Log.h"

namespace {

// A path the encrypted-path list holds.
const char* const kEncryptedName = "story_image/image/bg/fuzz.png";

// A hundred bytes of JPEG can declare a full-size progressive image: seconds of decoding and a
// gigabyte held by the copies below. Sizes beyond this are refused on the same branch.
constexpr int kSizeLimit = 1024;

void setUp() {
    bnefuzz::Sandbox::get();
    engine::Image::setSizeLimit(kSizeLimit);
}

// A decoded image is whole: its size in bounds and every pixel byte there to read.
void checkDecoded(const engine::Image& image, bool decoded) {
    if (!decoded) return;
    FUZZ_CHECK(image.getWidth() > 0 && image.getWidth() <= kSizeLimit);
    FUZZ_CHECK(image.getHeight() > 0 && image.getHeight() <= kSizeLimit);
    FUZZ_CHECK(image.getDataLen() == static_cast<ptrdiff_t>(image.getWidth()) * image.getHeight() * 4);
    FUZZ_CHECK(image.getData() != nullptr);
    unsigned sum = 0;
    for (ptrdiff_t i = 0; i < image.getDataLen(); ++i) sum += image.getData()[i];
    (void)sum;
}

bool samePixels(const engine::Image& a, const engine::Image& b) {
    return a.getWidth() == b.getWidth() && a.getHeight() == b.getHeight() && a.getDataLen() == b.getDataLen() &&
           std::memcmp(a.getData(), b.getData(), static_cast<size_t>(a.getDataLen())) == 0;
}

// The list's expressions read out by hand: a literal folder, then (for md/tutorial/) digits
// and a slash, then at least one character that is no line break, as "." takes it.
bool encryptedByHand(const std::string& path) {
    static const char* const prefixes[] = {"chara/thumbnail/",
                                           "event_chara/thumbnail/",
                                           "story_image/image/chara/",
                                           "story_image/image/bg/",
                                           "story_image/image/cutin/",
                                           "still/thumbnail/",
                                           "top/",
                                           "spritestudio/effect/",
                                           "spritestudio/gacha/",
                                           "spritestudio/vsLesson/"};
    auto anyCharAt = [&](size_t at) { return at < path.size() && path[at] != '\n' && path[at] != '\r'; };
    for (const char* prefix : prefixes) {
        for (size_t at = path.find(prefix); at != std::string::npos; at = path.find(prefix, at + 1)) {
            if (anyCharAt(at + std::strlen(prefix))) return true;
        }
    }
    const std::string tutorial = "md/tutorial/";
    for (size_t at = path.find(tutorial); at != std::string::npos; at = path.find(tutorial, at + 1)) {
        size_t i = at + tutorial.size(), digits = i;
        while (i < path.size() && path[i] >= '0' && path[i] <= '9') ++i;
        // The digits run up to the slash: "\d+/" can match no other way.
        if (i > digits && i < path.size() && path[i] == '/' && anyCharAt(i + 1)) return true;
    }
    return false;
}

} // namespace

BNE_FUZZ_TARGET(image, setUp) {
    const engine::LogCapture quiet({engine::LogSink::Android, engine::LogSink::Engine});
    bnefuzz::Input input(data, size);
    const int road = input.byte() % 4;
    const std::string bytes = input.rest();
    const auto* raw = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::string file = bnefuzz::Sandbox::get().writable() + kEncryptedName;

    if (road == 3) {
        // No longer path can name a file (the unit tests take much longer ones).
        const std::string path = bytes.substr(0, 4096);
        FUZZ_CHECK(BaseImage::isEncryptedPath(path) == encryptedByHand(path));
        return;
    }

    engine::Image plain;
    const bool decoded = plain.initWithImageData(raw, static_cast<ptrdiff_t>(bytes.size()));
    checkDecoded(plain, decoded);
    BaseImage base;
    FUZZ_CHECK(base.initWithImageData(raw, static_cast<int>(bytes.size())) == decoded);

    if (road == 1) {
        // Encrypted as the game's files are, it decodes to the very same pixels.
        bnefuzz::writeFile(file, bnefuzz::encryptedResource(bytes));
        BaseImage fromFile;
        const bool fileDecoded = fromFile.initWithImageFile(kEncryptedName);
        FUZZ_CHECK(fileDecoded == (decoded && !bytes.empty()));
        if (fileDecoded) FUZZ_CHECK(samePixels(fromFile, plain));
        engine::Image* kit = SSImageDecoder().decryptImageFile(file);
        FUZZ_CHECK((kit != nullptr) == (decoded && !bytes.empty()));
        if (kit) {
            FUZZ_CHECK(samePixels(*kit, plain));
            kit->release();
        }
    } else if (road == 2) {
        // The bytes as they are, on an encrypted path: decrypted into whatever they give.
        bnefuzz::writeFile(file, bytes);
        BaseImage fromFile;
        checkDecoded(fromFile, fromFile.initWithImageFile(kEncryptedName));
        if (engine::Image* kit = SSImageDecoder().decryptImageFile(file)) {
            checkDecoded(*kit, true);
            kit->release();
        }
    }
    engine::AutoreleasePool::getInstance()->clear();
}
