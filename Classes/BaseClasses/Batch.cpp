/*
 * Draws a count in one of two forms on the same three nodes: a background sprite with a label and
 * a count picture as its children. init builds the nodes once and set then swaps textures, text
 * and visibility, so set and setColor need a finished init.
 */
#include "Batch.h"

#include <cstdio>
#include <string>

#include "UtilClasses/FontUtils.h"

namespace {

const char* const kSingleDigit = "common/batch/common_batch.png";
const char* const kDoubleDigits = "common/batch/common_batch_double_digits.png";
const char* const kTripleDigits = "common/batch/common_batch_triple_digits.png";
const char* const kHeart = "common/batch/common_batch_heart.png";
const char* const kHeartCountFormat = "common/batch/common_batch_number_%d.png";

} // namespace

Batch* Batch::create(int value, bool numberForm) {
    return engine::createAutoreleasedBy<Batch>([&](Batch* b) { return b->init(value, numberForm); });
}

Batch* Batch::createAtCornerOf(engine::Node* button) {
    Batch* batch = create(0, false);
    if (!batch) return nullptr;
    batch->setVisible(false);
    button->addChild(batch);
    const engine::Size size = button->getContentSize();
    // On a 100 x 80 button this is (88, 68). The background sits on the badge's origin by its
    // middle, so that point is the centre of the picture.
    batch->setPosition(size.width - CORNER_INSET, size.height - CORNER_INSET);
    return batch;
}

bool Batch::init(int value, bool numberForm) {
    if (!Node::init()) return false;
    _background = engine::Sprite::create();
    addChild(_background);
    // The label stays, fontless, when the font file is missing: the badge still works.
    _label = engine::Label::create();
    _label->setTTFConfig(FontUtils::getConfig(NUMBER_FONT_SIZE, FontUtils::REGULAR));
    _label->setHorizontalAlignment(engine::TextHAlignment::LEFT);
    _background->addChild(_label);
    _countImage = engine::Sprite::create();
    _background->addChild(_countImage);
    set(value, numberForm);
    return true;
}

void Batch::set(int value, bool numberForm) {
    if (numberForm) {
        // 7 takes the narrow background, 42 the double one, and 150 the widest with the text held
        // at "99". The texture is set first because the content size and the label's position are
        // read from it.
        _background->setTexture(value <= 9 ? kSingleDigit : value <= 99 ? kDoubleDigits : kTripleDigits);
        setContentSize(_background->getContentSize());
        _countImage->setVisible(false);
        _label->setVisible(true);
        const engine::Size& size = _background->getContentSize();
        _label->setString(value <= 99 ? std::to_string(value) : "99");
        _label->setPosition(size.width / 2, size.height / 2);
        return;
    }
    _background->setTexture(kHeart);
    setContentSize(_background->getContentSize());
    _label->setVisible(false);
    _countImage->setVisible(true);
    // There is no picture for a larger count, so the count image keeps its last content.
    if (value > LARGEST_HEART_COUNT) return;
    char path[64];
    std::snprintf(path, sizeof path, kHeartCountFormat, value);
    _countImage->setTexture(path);
    const engine::Size& size = _background->getContentSize();
    _countImage->setPosition(size.width / 2, size.height / 2);
}

void Batch::setColor(const engine::Color3B& color) {
    _label->setColor(color);
    _countImage->setColor(color);
    _background->setColor(color);
}
