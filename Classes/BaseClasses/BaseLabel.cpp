/*
 * Creates TrueType labels and turns markup line breaks into real ones whenever text is set. The
 * shortening in setAbbrForLine sets its trial texts through the same setString, so they are
 * measured just as they will be shown.
 */
#include "BaseLabel.h"

#include "UtilClasses/StrUtils.h"
#include "engine/FileUtils.h"

BaseLabel* BaseLabel::createWithTTF(const engine::TTFConfig& config, const std::string& text,
                                    engine::TextHAlignment hAlignment, int maxLineWidth) {
    auto* label = new (std::nothrow) BaseLabel();
    if (!label) return nullptr;
    if (!label->init() || !engine::FileUtils::getInstance()->isFileExist(config.fontFilePath) ||
        !label->setTTFConfig(config)) {
        delete label;
        return nullptr;
    }
    label->setString(text);
    label->setHorizontalAlignment(hAlignment);
    label->setMaxLineWidth(static_cast<float>(maxLineWidth));
    label->autorelease();
    return label;
}

void BaseLabel::setString(const std::string& text) {
    std::string converted = text;
    StrUtils::ReplaceStringInPlace(converted, "<br />", "\n");
    StrUtils::ReplaceStringInPlace(converted, "<BR>", "\n");
    StrUtils::ReplaceStringInPlace(converted, "<br>", "\n");
    engine::Label::setString(converted);
}

void BaseLabel::setAbbrForLine(int lineLimit, const std::string& suffix) {
    const std::string text = getString();
    int lines = 0;
    int height = 0;
    std::string best;
    bool overflow = false;
    const int count = StrUtils::wordCount(text.c_str());
    for (int i = 0; i < count; ++i) {
        const std::string prefix = text.substr(0, StrUtils::getStringCount(i, text.c_str()));
        setString(prefix + suffix);
        // A trial counts a line only when the laid-out label grew.
        if (static_cast<float>(height) < getContentSize().height) {
            height = static_cast<int>(getContentSize().height);
            ++lines;
        }
        if (lines > lineLimit) {
            overflow = true;
            break;
        }
        // Reached only by a trial within the limit, so after a break it holds the longest prefix
        // that fitted. It is empty if the first trial failed, and the suffix then stands alone.
        best = prefix;
    }
    setString(overflow ? best + suffix : text);
}
