#include "BaseImage.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "CommonUtility.h"
#include "Print.h"
#include "YfSecurity.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/TextureCache.h"

namespace {

// The list's expressions use literal characters, ".", "\d" and "+" only, and are searched for
// by stepping a set of states along the path: std::regex's matcher recurses once per character
// it takes, and a long path (tens of thousands of characters on the main thread, far fewer on a
// small worker stack) overflowed the stack.
struct Step {
    enum Kind { LITERAL, ANY, DIGIT } kind = LITERAL;
    char literal = 0;
    bool repeat = false; // "+": one or more
};
using Pattern = std::vector<Step>;

Pattern compile(const std::string& expression) {
    Pattern steps;
    for (size_t i = 0; i < expression.size(); ++i) {
        Step step;
        if (expression[i] == '.') {
            step.kind = Step::ANY;
        } else if (expression[i] == '\\' && i + 1 < expression.size()) {
            ++i;
            step.kind = expression[i] == 'd' ? Step::DIGIT : Step::LITERAL;
            step.literal = expression[i];
        } else {
            step.literal = expression[i];
        }
        if (i + 1 < expression.size() && expression[i + 1] == '+') {
            step.repeat = true;
            ++i;
        }
        steps.push_back(step);
    }
    return steps;
}

bool takes(const Step& step, char c) {
    switch (step.kind) {
    case Step::ANY: return c != '\n' && c != '\r'; // ECMAScript's "." on bytes
    case Step::DIGIT: return c >= '0' && c <= '9';
    case Step::LITERAL: break;
    }
    return c == step.literal;
}

// Whether the pattern occurs anywhere in the text: state k means k steps are done.
bool found(const Pattern& steps, const std::string& text) {
    const size_t done = steps.size();
    if (done == 0) return true;
    const bool literalStart = steps[0].kind == Step::LITERAL && !steps[0].repeat;
    std::vector<char> now(done + 1, 0), next(done + 1, 0);
    bool underWay = false; // a state beyond the start is active
    for (size_t i = 0; i < text.size(); ++i) {
        // With nothing under way, only the first step's character can start anything.
        if (!underWay && literalStart) {
            i = text.find(steps[0].literal, i);
            if (i == std::string::npos) return false;
        }
        now[0] = 1; // a match may start at every character
        std::fill(next.begin(), next.end(), 0);
        underWay = false;
        for (size_t k = 0; k < done; ++k) {
            if (!now[k] || !takes(steps[k], text[i])) continue;
            next[k + 1] = 1;
            if (steps[k].repeat) next[k] = 1;
            underWay = true;
        }
        if (next[done]) return true;
        now.swap(next);
    }
    return false;
}

const std::vector<Pattern>& encryptedPathPatterns() {
    // Built once for the process and only read afterwards, so threads share them.
    static const std::vector<Pattern> patterns = [] {
        std::vector<Pattern> compiled;
        for (const std::string& expression : BaseImage::getEncryptDataRegexList())
            compiled.push_back(compile(expression));
        return compiled;
    }();
    return patterns;
}

} // namespace

BaseImage::BaseImage() = default;
BaseImage::~BaseImage() = default;

std::vector<std::string> BaseImage::getEncryptDataRegexList() {
    return {
        "chara/thumbnail/.+",       "chara/thumbnail/.+/.+",
        "event_chara/thumbnail/.+", "story_image/image/chara/.+",
        "story_image/image/bg/.+",  "story_image/image/cutin/.+",
        "still/thumbnail/.+",       "top/.+",
        "md/tutorial/\\d+/.+",      "spritestudio/effect/.+",
        "spritestudio/gacha/.+",    "spritestudio/vsLesson/.+",
    };
}

bool BaseImage::isEncryptedPath(const std::string& path) {
    for (const Pattern& pattern : encryptedPathPatterns())
        if (found(pattern, path)) return true;
    return false;
}

bool BaseImage::initWithImageFile(const std::string& path) {
    std::vector<uint8_t> data = engine::FileUtils::getInstance()->getDataFromFile(path);
    if (data.empty() || data.size() > INT_MAX) return false;
    int length = static_cast<int>(data.size());
    if (!isEncryptedPath(path)) return initWithImageData(data.data(), length);

    Print::log("%s / 復号化を開始 : %s", __PRETTY_FUNCTION__, path.c_str());
    char* plain = nullptr;
    int plainLength =
        CommonUtility::decryptByAES(YfSecurity::getResourceEncryptKey(), YfSecurity::getResourceEncryptIV(), length,
                                    reinterpret_cast<const char*>(data.data()), plain);
    bool decoded = initWithImageData(reinterpret_cast<const unsigned char*>(plain), plainLength);
    std::free(plain);
    Print::log("%s / free %d bytes", __PRETTY_FUNCTION__, plainLength);
    return decoded;
}

bool BaseImage::initWithImageData(const unsigned char* bytes, int length) {
    return engine::Image::initWithImageData(bytes, length);
}

engine::Texture2D* BaseImage::addTexture(const std::string& path) {
    auto* image = new (std::nothrow) BaseImage();
    if (!image) return nullptr;
    image->initWithImageFile(path);
    engine::Texture2D* texture = engine::Director::getInstance()->getTextureCache()->addImage(image, path);
    image->release();
    return texture;
}
