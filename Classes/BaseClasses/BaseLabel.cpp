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
