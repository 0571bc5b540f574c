#include "ColoredString.h"

#include <new>

#include "Print.h"

namespace {

const std::string kOpenTag = "<red>";
const std::string kCloseTag = "</red>";

// Characters by their lead bytes, as StrUtils::wordCount counts them, but over the whole
// text: a NUL byte is a character here too, so colours stay in step with the reader.
size_t countCharacters(const std::string& text, size_t from, size_t to) {
    size_t count = 0;
    for (size_t k = from; k < to; ++k) {
        if ((static_cast<unsigned char>(text[k]) & 0xC0) != 0x80) ++count;
    }
    return count;
}

} // namespace

ColoredString* ColoredString::createWithStringAndColors(const std::string& text,
                                                        const std::vector<engine::Color3B>& colors) {
    auto* coloredString = new (std::nothrow) ColoredString();
    if (coloredString && coloredString->initWithStringAndColors(text, colors)) {
        coloredString->autorelease();
        return coloredString;
    }
    delete coloredString;
    return nullptr;
}

bool ColoredString::initWithStringAndColors(const std::string& text, const std::vector<engine::Color3B>& colors) {
    if (countCharacters(text, 0, text.size()) != colors.size()) {
        Print::error("%s / 文字数と色情報のサイズが合っていません", __PRETTY_FUNCTION__);
    }
    _rawString = text;
    _colors = colors;
    return true;
}

// The same spans as a search for "<red>(.*?)</red>" (the dot stopping at line breaks), found
// by a scanner: a regular expression engine recurses per character and overflows on long text.
// Each search below only moves forward, so the whole parse is linear in the text.
ColoredString* ColoredString::parseMarkedUpString(const std::string& text) {
    std::string plain;
    plain.reserve(text.size());
    std::vector<engine::Color3B> colors;
    auto appendPiece = [&](size_t from, size_t to, const engine::Color3B& color) {
        plain.append(text, from, to - from);
        colors.insert(colors.end(), countCharacters(text, from, to), color);
    };

    size_t taken = 0;   // the text before this is already in the result
    size_t closeAt = 0; // the first close tag at or after the last place it was looked for
    size_t breakAt = 0; // the same for the first line break
    for (size_t start = text.find(kOpenTag); start != std::string::npos;) {
        size_t inner = start + kOpenTag.size();
        if (closeAt < inner) closeAt = text.find(kCloseTag, inner);
        if (breakAt < inner) breakAt = text.find_first_of("\r\n", inner);
        if (closeAt == std::string::npos) break; // nothing after this can close a span
        if (breakAt < closeAt) {
            // The line ends before the span would close: try the next opening tag.
            start = text.find(kOpenTag, start + 1);
            continue;
        }
        appendPiece(taken, start, engine::Color3B::BLACK);
        appendPiece(inner, closeAt, engine::Color3B::RED);
        taken = closeAt + kCloseTag.size();
        start = text.find(kOpenTag, taken);
    }
    appendPiece(taken, text.size(), engine::Color3B::BLACK);
    return createWithStringAndColors(plain, colors);
}

std::string ColoredString::getRawString() const { return _rawString; }

std::vector<engine::Color3B> ColoredString::getColors() const { return _colors; }
