#pragma once

// Hands out the characters of a UTF-8 text one at a time, forwards only, cut by their lead
// byte as UnicodeData cuts them; an empty text once the end is reached.

#include <string>

#include "engine/Ref.h"

class UTF8StringReader : public engine::Ref {
public:
    static UTF8StringReader* createWithString(const std::string& text);
    bool initWithString(const std::string& text);
    std::string nextChar();

    virtual ~UTF8StringReader();

private:
    std::string _text;
    size_t _position = 0;
};
