#include "BaseImage.h"

#include <climits>
#include <cstdlib>
#include <regex>

#include "CommonUtility.h"
#include "Print.h"
#include "YfSecurity.h"
#include "engine/FileUtils.h"

namespace {

const std::vector<std::regex>& encryptedPathPatterns() {
    // Compiled once for the process; std::regex is only read by regex_search, so threads share it.
    static const std::vector<std::regex> patterns = [] {
        std::vector<std::regex> compiled;
        for (const std::string& expression : BaseImage::getEncryptDataRegexList())
            compiled.emplace_back(expression, std::regex::ECMAScript | std::regex::optimize);
        return compiled;
    }();
    return patterns;
}

} // namespace

BaseImage::BaseImage() = default;
BaseImage::~BaseImage() = default;

std::vector<std::string> BaseImage::getEncryptDataRegexList() {
    return {
        "chara/thumbnail/.+",
        "chara/thumbnail/.+/.+",
        "event_chara/thumbnail/.+",
        "story_image/image/chara/.+",
        "story_image/image/bg/.+",
        "story_image/image/cutin/.+",
        "still/thumbnail/.+",
        "top/.+",
        "md/tutorial/\\d+/.+",
        "spritestudio/effect/.+",
        "spritestudio/gacha/.+",
        "spritestudio/vsLesson/.+",
    };
}

bool BaseImage::isEncryptedPath(const std::string& path) {
    for (const std::regex& pattern : encryptedPathPatterns())
        if (std::regex_search(path, pattern)) return true;
    return false;
}

bool BaseImage::initWithImageFile(const std::string& path) {
    std::vector<uint8_t> data = engine::FileUtils::getInstance()->getDataFromFile(path);
    if (data.empty() || data.size() > INT_MAX) return false;
    int length = static_cast<int>(data.size());
    if (!isEncryptedPath(path)) return initWithImageData(data.data(), length);

    Print::log("%s / 復号化を開始 : %s", __PRETTY_FUNCTION__, path.c_str());
    char* plain = nullptr;
    int plainLength = CommonUtility::decryptByAES(YfSecurity::getResourceEncryptKey(),
                                                  YfSecurity::getResourceEncryptIV(), length,
                                                  reinterpret_cast<const char*>(data.data()), plain);
    bool decoded = initWithImageData(reinterpret_cast<const unsigned char*>(plain), plainLength);
    std::free(plain);
    Print::log("%s / free %d bytes", __PRETTY_FUNCTION__, plainLength);
    return decoded;
}

bool BaseImage::initWithImageData(const unsigned char* bytes, int length) {
    return engine::Image::initWithImageData(bytes, length);
}
