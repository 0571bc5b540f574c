#pragma once

// Hands a coloured string back one character at a time with the character's colour; an empty
// character, in black, marks the end. Works on copies: the coloured string is not retained.

#include <string>
#include <vector>

#include "ColoredString.h"
#include "engine/Color.h"
#include "engine/Ref.h"

class ColoredUTF8StringReader : public engine::Ref {
public:
    struct ColoredChar {
        std::string character;
        engine::Color3B color = engine::Color3B::BLACK;

        bool empty() const { return character.empty(); }
    };

    static ColoredUTF8StringReader* createWithColoredString(const ColoredString* coloredString);
    bool initWithColoredString(const ColoredString* coloredString);
    ColoredChar nextChar();

    virtual ~ColoredUTF8StringReader();

private:
    std::string _text;
    std::vector<engine::Color3B> _colors;
    size_t _position = 0;
    size_t _characterIndex = 0;
};
