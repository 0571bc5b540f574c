/*
 * Walks a private copy of the text, with _position at the next character's lead byte.
 */
#include "UTF8StringReader.h"

#include <new>

UTF8StringReader* UTF8StringReader::createWithString(const std::string& text) {
    auto* reader = new (std::nothrow) UTF8StringReader();
    if (reader && reader->initWithString(text)) {
        reader->autorelease();
        return reader;
    }
    // Deleting null is harmless, so this covers a failed allocation too.
    delete reader;
    return nullptr;
}

UTF8StringReader::~UTF8StringReader() = default;

bool UTF8StringReader::initWithString(const std::string& text) {
    _text = text;
    _position = 0;
    return true;
}

std::string UTF8StringReader::nextChar() {
    if (_position >= _text.size()) return "";
    auto lead = static_cast<unsigned char>(_text[_position]);
    size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    std::string character = _text.substr(_position, length);
    // May pass the end when the last character is cut short; substr clamps, and the next call
    // returns "".
    _position += length;
    return character;
}
