/*
 * Keeps one reference on the coloured string, taken in init and given back in the destructor; the
 * text and colour getters read through to it.
 */
#include "AutoTypingText.h"

AutoTypingText* AutoTypingText::create(ColoredString* coloredString, WrapMode wrapMode) {
    return engine::createAutoreleased<AutoTypingText>(coloredString, wrapMode);
}

AutoTypingText::~AutoTypingText() {
    if (_coloredString) _coloredString->release();
}

bool AutoTypingText::init(ColoredString* coloredString, WrapMode wrapMode) {
    if (!coloredString || !engine::Node::init()) return false;
    // Retained before the old one is released, so repeating init with the same string cannot free
    // it.
    coloredString->retain();
    if (_coloredString) _coloredString->release();
    _coloredString = coloredString;
    _wrapMode = wrapMode;
    setCascadeOpacityEnabled(true);
    return true;
}

std::string AutoTypingText::getLineText() const { return _coloredString->getRawString(); }

std::vector<engine::Color3B> AutoTypingText::getColors() const { return _coloredString->getColors(); }
