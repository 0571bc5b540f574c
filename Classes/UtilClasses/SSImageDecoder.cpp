/*
 * Reads a whole encrypted texture file, decrypts it with AES into a heap buffer and decodes that
 * buffer into an engine image. decryptImageFile runs these steps in order and returns null at the
 * first one that fails.
 */
#include "SSImageDecoder.h"

#include <climits>
#include <cstdlib>

#include "CommonUtility.h"
#include "Print.h"
#include "YfSecurity.h"
#include "engine/FileUtils.h"
#include "engine/Image.h"

SSImageDecoder* SSImageDecoder::create() { return engine::createAutoreleased<SSImageDecoder>(); }

bool SSImageDecoder::init() { return true; }

std::vector<uint8_t> SSImageDecoder::getFileContent(const std::string& path) {
    return engine::FileUtils::getInstance()->getDataFromFile(path);
}

engine::Image* SSImageDecoder::decryptImageFile(std::string path) {
    std::vector<uint8_t> data = getFileContent(path);
    char* plain = nullptr;
    int plainLength = -1;
    // The decryption takes its length as an int, so a file above INT_MAX bytes is refused rather
    // than narrowed to a wrong size. It then fails like an empty file, with plain still null.
    if (!data.empty() && data.size() <= INT_MAX)
        plainLength = CommonUtility::decryptByAES(YfSecurity::getResourceEncryptKey(),
                                                  YfSecurity::getResourceEncryptIV(), static_cast<int>(data.size()),
                                                  reinterpret_cast<const char*>(data.data()), plain);
    if (!plain) {
        Print::error("%s / SpriteStudio リソース復号失敗：%s", __PRETTY_FUNCTION__, path.c_str());
        return nullptr;
    }
    // The kit makes a texture of whatever comes back: an image that did not decode is no image.
    auto* image = new (std::nothrow) engine::Image();
    bool decoded = image && image->initWithImageData(reinterpret_cast<const unsigned char*>(plain), plainLength);
    // Freed before the result is tested, so the failure path and the success path both give the
    // buffer back.
    std::free(plain);
    if (!decoded) {
        if (image) image->release();
        return nullptr;
    }
    return image;
}
