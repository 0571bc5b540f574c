#pragma once

// Story text with words marked "<red>...</red>": the plain text and one colour per character
// (as StrUtils::wordCount counts them), black outside the marks and red inside.

#include <string>
#include <vector>

#include "engine/Color.h"
#include "engine/Ref.h"

class ColoredString : public engine::Ref {
public:
    static ColoredString* createWithStringAndColors(const std::string& text,
                                                    const std::vector<engine::Color3B>& colors);
    // A span is the shortest text between "<red>" and "</red>" on one line; tags that close no
    // span stay in the text as characters.
    static ColoredString* parseMarkedUpString(const std::string& markedUpText);

    bool initWithStringAndColors(const std::string& text, const std::vector<engine::Color3B>& colors);

    virtual std::string getRawString() const;
    virtual std::vector<engine::Color3B> getColors() const;

private:
    std::string _rawString;
    std::vector<engine::Color3B> _colors;
};
