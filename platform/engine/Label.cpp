/*
 * Lays out text as lines of glyph boxes computed from the font size alone, and hands out a node
 * per letter on request. setString decodes the text to code points, and _codePoints, _glyphs and
 * _letters then share one index. Setters that affect the metrics end in relayout, which breaks the
 * lines, sets the content size and moves the letter nodes already made, in that order.
 * setTextColor and enableOutline only store their values.
 */
#include "engine/Label.h"

#include <algorithm>

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/TextMetrics.h"

namespace engine {

namespace {

// Slack for rounding in the summed advances, so that a character ending exactly at the wrap width
// is not pushed to the next line.
constexpr float kFitTolerance = 1e-3f;

bool isBlank(char32_t c) { return c == ' ' || c == '\t' || c == '\r' || c == 0x3000; }

} // namespace

// The label is autoreleased only after setUp succeeds, so on failure it can be deleted directly
// and the caller gets null.
Label* Label::make(const std::function<bool(Label*)>& setUp) {
    auto* label = new (std::nothrow) Label();
    if (label && label->init() && setUp(label)) {
        label->autorelease();
        return label;
    }
    delete label;
    return nullptr;
}

Label* Label::create() {
    return make([](Label*) { return true; });
}

Label* Label::createWithTTF(const TTFConfig& config, const std::string& text, TextHAlignment hAlignment,
                            int maxLineWidth) {
    return make([&](Label* label) {
        if (!label->setTTFConfig(config)) return false;
        label->_hAlignment = hAlignment;
        label->_maxLineWidth = static_cast<float>(std::max(0, maxLineWidth));
        label->setString(text);
        return true;
    });
}

Label* Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                            const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment) {
    return make([&](Label* label) {
        if (!label->setTTFConfig(TTFConfig(fontFile, fontSize))) return false;
        label->_hAlignment = hAlignment;
        label->_vAlignment = vAlignment;
        label->_labelWidth = std::max(0.0f, dimensions.width);
        label->_labelHeight = std::max(0.0f, dimensions.height);
        label->setString(text);
        return true;
    });
}

Label* Label::createWithSystemFont(const std::string& text, const std::string& fontName, float fontSize,
                                   const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment) {
    return make([&](Label* label) {
        label->_systemFontName = fontName;
        label->_systemFontSize = fontSize;
        label->_hAlignment = hAlignment;
        label->_vAlignment = vAlignment;
        label->_labelWidth = std::max(0.0f, dimensions.width);
        label->_labelHeight = std::max(0.0f, dimensions.height);
        label->setString(text);
        return true;
    });
}

// Set here rather than in init, so that a subclass constructed on its own lays out the same.
Label::Label() {
    _anchorPoint = Vec2::ANCHOR_MIDDLE;
    _cascadeOpacityEnabled = true;
}

Label::~Label() {
    for (Node* letter : _letters)
        if (letter) letter->release();
}

bool Label::init() { return true; }

bool Label::setTTFConfig(const TTFConfig& config) {
    // Checked before any member changes, which is how a failed call leaves the old font and layout
    // as they were.
    if (config.fontFilePath.empty() || !FileUtils::getInstance()->isFileExist(config.fontFilePath)) {
        log("Label: the font file \"%s\" was not found", config.fontFilePath.c_str());
        return false;
    }
    _ttfConfig = config;
    _systemFont = false;
    // An outline size of zero in the config leaves an outline set earlier in place.
    if (config.outlineSize > 0) _outlineSize = config.outlineSize;
    relayout();
    return true;
}

void Label::setSystemFontName(const std::string& fontName) {
    _systemFontName = fontName;
    _systemFont = true;
    relayout();
}

void Label::setSystemFontSize(float fontSize) {
    _systemFontSize = fontSize;
    relayout();
}

void Label::setString(const std::string& text) {
    // Setting the same text again keeps the letter nodes, with whatever visibility and colour they
    // were given.
    if (text == _text) return;
    dropLetters();
    _text = text;
    _codePoints = decodeUtf8(text);
    // dropLetters left this empty; it needs one slot per code point again before relayout and
    // getLetter index it.
    _letters.assign(_codePoints.size(), nullptr);
    relayout();
}

void Label::setTextColor(const Color4B& color) { _textColor = color; }

void Label::setAlignment(TextHAlignment h, TextVAlignment v) {
    _hAlignment = h;
    _vAlignment = v;
    relayout();
}

void Label::setHorizontalAlignment(TextHAlignment alignment) {
    _hAlignment = alignment;
    relayout();
}

void Label::setVerticalAlignment(TextVAlignment alignment) {
    _vAlignment = alignment;
    relayout();
}

void Label::setMaxLineWidth(float width) {
    _maxLineWidth = std::max(0.0f, width);
    relayout();
}

void Label::setDimensions(float width, float height) {
    _labelWidth = std::max(0.0f, width);
    _labelHeight = std::max(0.0f, height);
    relayout();
}

void Label::setLineHeight(float height) {
    _lineHeight = std::max(0.0f, height);
    relayout();
}

float Label::getLineHeight() const { return _lineHeight > 0 ? _lineHeight : getFontSize(); }

void Label::setAdditionalKerning(float space) {
    _additionalKerning = space;
    relayout();
}

void Label::enableOutline(const Color4B& color, int size) {
    _outlineColor = color;
    _outlineSize = size;
}

// ---- layout ----

void Label::breakLines() {
    _lines.clear();
    _glyphs.assign(_codePoints.size(), Glyph{});
    const size_t n = _codePoints.size();
    if (n == 0) return;
    const float fontSize = getFontSize();
    const float kerning = _additionalKerning;
    const float wrap = _labelWidth > 0 ? _labelWidth : _maxLineWidth;
    auto advance = [&](char32_t c) { return isEastAsianWide(c) ? fontSize : fontSize / 2; };
    // Needs j of at least 1, since it looks at the character before. A break never falls in front
    // of a blank, so blanks stay at the end of the line they follow.
    auto breakBefore = [&](size_t j) {
        const char32_t prev = _codePoints[j - 1], c = _codePoints[j];
        return !isBlank(c) && (isBlank(prev) || isEastAsianWide(c) || isEastAsianWide(prev));
    };
    auto addLine = [&](size_t begin, size_t end) {
        const int index = static_cast<int>(_lines.size());
        float pen = 0, width = 0;
        for (size_t i = begin; i < end; ++i) {
            const char32_t c = _codePoints[i];
            const float a = advance(c);
            Glyph& g = _glyphs[i];
            g.x = pen;
            g.advance = a;
            if (!isBlank(c)) {
                g.line = index;
                // Measured up to the last character that is not blank, without the kerning after
                // it. At font size 20 and kerning 2, "ab " puts b at 12 and gives a width of 22,
                // although the pen ends at 36.
                width = pen + a;
            }
            pen += a + kerning;
        }
        _lines.push_back(Line{begin, end, width});
    };

    size_t paragraph = 0;
    for (;;) {
        size_t end = paragraph;
        while (end < n && _codePoints[end] != '\n') ++end;
        // An empty paragraph still takes a line. For "a\n" the second paragraph starts and ends at
        // 2, the text length, so the label has two lines.
        if (paragraph == end) addLine(paragraph, end);
        for (size_t start = paragraph; start < end;) {
            float pen = 0;
            size_t lastBreak = 0; // 0: none (a line never breaks before its first character)
            size_t j = start;
            for (; j < end; ++j) {
                const char32_t c = _codePoints[j];
                // Recorded before the width test, so the character that overflows can itself be
                // the first of the next line.
                if (j > start && breakBefore(j)) lastBreak = j;
                const float a = advance(c);
                // Blanks never overflow; they may hang past the edge. The j > start test lets the
                // first character stay however wide it is, so each pass takes at least one
                // character and the loop ends.
                if (wrap > 0 && j > start && !isBlank(c) && pen + a > wrap + kFitTolerance) break;
                pen += a + kerning;
            }
            // With font size 20 and a wrap width of 35, "ab cd" overflows at c (30 + 10 = 40); the
            // last break is 3, so the lines are "ab " and "cd". With a width of 25, "abcd" has no
            // break and is cut at j = 2.
            const size_t stop = j == end ? end : (lastBreak > start ? lastBreak : j);
            addLine(start, stop);
            start = stop;
        }
        if (end == n) break;
        paragraph = end + 1;
    }
}

void Label::relayout() {
    breakLines();
    float widest = 0;
    for (const Line& line : _lines) widest = std::max(widest, line.width);
    const float width = _labelWidth > 0 ? std::max(_labelWidth, widest) : widest;
    const float height = _labelHeight > 0 ? _labelHeight : static_cast<float>(_lines.size()) * getLineHeight();
    // Must come after breakLines, which supplies the widths and line count, and before the letters
    // are placed, because lineOrigin aligns within _contentSize.
    Node::setContentSize(Size(width, height));
    for (size_t i = 0; i < _letters.size(); ++i)
        if (_letters[i]) placeLetter(static_cast<int>(i), _letters[i]);
}

// Gives the lower-left corner of a line, with y pointing up. For a height of 100 and two lines of
// 20 the block is 40: top alignment puts the lines at 80 and 60, centre at 50 and 30, bottom at 20
// and 0. The line index must be valid, as it is used unchecked.
Vec2 Label::lineOrigin(int line) const {
    const float lineHeight = getLineHeight();
    const float block = static_cast<float>(_lines.size()) * lineHeight;
    float top = _contentSize.height;
    if (_vAlignment == TextVAlignment::CENTER)
        top = (_contentSize.height + block) / 2;
    else if (_vAlignment == TextVAlignment::BOTTOM)
        top = block;
    const float free = _contentSize.width - _lines[static_cast<size_t>(line)].width;
    float x = 0;
    if (_hAlignment == TextHAlignment::CENTER)
        x = free / 2;
    else if (_hAlignment == TextHAlignment::RIGHT)
        x = free;
    return Vec2(x, top - static_cast<float>(line + 1) * lineHeight);
}

void Label::placeLetter(int index, Node* letter) const {
    const Glyph& g = _glyphs[static_cast<size_t>(index)];
    // A blank or line break has line -1, which lineOrigin could not index.
    if (g.line < 0) return;
    const float lineHeight = getLineHeight();
    const Vec2 origin = lineOrigin(g.line);
    letter->setContentSize(Size(g.advance, lineHeight));
    // The anchor is the middle of the letter, so half the advance and half the line height are
    // added to reach the centre of its box.
    letter->setPosition(origin.x + g.x + g.advance / 2, origin.y + lineHeight / 2);
}

Node* Label::getLetter(int index) {
    if (index < 0 || static_cast<size_t>(index) >= _glyphs.size() || _glyphs[static_cast<size_t>(index)].line < 0)
        return nullptr;
    // A reference to the slot, so the node made below is stored in _letters and later calls return
    // the same one.
    Node*& letter = _letters[static_cast<size_t>(index)];
    if (!letter) {
        letter = Node::create();
        // The label's own reference, apart from the one held as a child: the pointer in _letters
        // stays valid even if someone removes the letter from the label. dropLetters or the
        // destructor releases it.
        letter->retain();
        letter->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
        // Copied once, when the node is made; a later setTextColor does not reach letters that
        // already exist.
        letter->setColor(Color3B(_textColor.r, _textColor.g, _textColor.b));
        placeLetter(index, letter);
        addChild(letter);
    }
    return letter;
}

void Label::dropLetters() {
    std::vector<Node*> letters;
    // The nodes are moved out first, so anything that runs during removeChild finds no stale
    // pointers in _letters.
    letters.swap(_letters);
    for (Node* letter : letters) {
        if (!letter) continue;
        // A letter that was removed or moved to another parent is left where it is; only the
        // label's reference is given up.
        if (letter->getParent() == this) removeChild(letter, true);
        letter->release();
    }
}

void Label::appendDumpFields(std::string& line) const {
    appendDumpQuoted(line, "text", _text);
    int glyphs = 0, shown = 0;
    bool anyLetter = false;
    for (size_t i = 0; i < _glyphs.size(); ++i) {
        if (_glyphs[i].line < 0) continue;
        ++glyphs;
        if (_letters[i]) anyLetter = true;
        // A glyph without a node counts as shown. For "ab c" with only b's node made and hidden,
        // the field reads letters=2/3; if no node was ever made, it is left out.
        if (!_letters[i] || _letters[i]->isVisible()) ++shown;
    }
    if (anyLetter) line += " letters=" + std::to_string(shown) + "/" + std::to_string(glyphs);
}

// Letter nodes are kept out of the dump as children, since appendDumpFields sums them up in its
// count.
bool Label::dumpsChild(const Node* child) const {
    return std::find(_letters.begin(), _letters.end(), child) == _letters.end();
}

} // namespace engine
