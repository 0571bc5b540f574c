/*
 * Walks a UTF-8 text and its colour list in step: one call cuts a character off by its lead byte,
 * pairs it with the colour at the same index and moves both positions on.
 */
#include "ColoredUTF8StringReader.h"

#include <new>

ColoredUTF8StringReader* ColoredUTF8StringReader::createWithColoredString(const ColoredString* coloredString) {
    auto* reader = new (std::nothrow) ColoredUTF8StringReader();
    if (reader && reader->initWithColoredString(coloredString)) {
        reader->autorelease();
        return reader;
    }
    delete reader;
    return nullptr;
}

ColoredUTF8StringReader::~ColoredUTF8StringReader() = default;

bool ColoredUTF8StringReader::initWithColoredString(const ColoredString* coloredString) {
    if (!coloredString) return false;
    _text = coloredString->getRawString();
    _colors = coloredString->getColors();
    _position = 0;
    _characterIndex = 0;
    return true;
}

ColoredUTF8StringReader::ColoredChar ColoredUTF8StringReader::nextChar() {
    if (_position >= _text.size()) return {};
    auto lead = static_cast<unsigned char>(_text[_position]);
    // A lead byte of 0xE3 fails the first three tests and gives 3. substr stops at the end of the
    // text, so a character cut short there comes back shorter.
    size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead >= 0xF0 ? 4 : 3;
    ColoredChar next;
    next.character = _text.substr(_position, length);
    // Only a string built from a short colour list (or broken UTF-8) runs out of colours.
    if (_characterIndex < _colors.size()) next.color = _colors[_characterIndex];
    _position += length;
    ++_characterIndex;
    return next;
}
