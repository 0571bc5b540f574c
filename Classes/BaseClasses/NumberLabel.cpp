/*
 * Builds a label from an integer in one pass: create() hands back an autoreleased label, or null
 * when allocation or the base initialisation fails.
 */
#include "NumberLabel.h"

#include <cstdint>
#include <new>
#include <string>

#include "UtilClasses/StrUtils.h"

NumberLabel* NumberLabel::create(int number, int fontSize) {
    auto* label = new (std::nothrow) NumberLabel();
    if (label && label->initLabel(number, fontSize)) {
        label->autorelease();
        return label;
    }
    delete label;
    return nullptr;
}

bool NumberLabel::initLabel(int number, int /*fontSize*/) {
    if (!engine::Label::init()) return false;
    const bool negative = number < 0;
    // Widened, so that the most negative int has a magnitude too.
    const int64_t magnitude = negative ? -static_cast<int64_t>(number) : number;
    setSystemFontName("HiraKakuProN-W6");
    setSystemFontSize(40);
    setAnchorPoint(engine::Vec2(1, 0.5f));
    setHorizontalAlignment(engine::TextHAlignment::RIGHT);
    // The sign stays out of the grouping, which sees digits only: -123456 is split as "123456" and
    // becomes "-123,456".
    setString((negative ? "-" : "") + StrUtils::formatString(std::to_string(magnitude), 3, ","));
    return true;
}
