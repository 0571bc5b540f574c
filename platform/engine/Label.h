#pragma once
// Text labels with deterministic metrics (nothing is rasterised headless):
//   - a character's advance is the font size for East Asian wide and full-width characters and
//     half the font size for every other one, plus the additional kerning between letters;
//   - the line height is the font size unless set;
//   - "\n" always breaks; with a wrap width (the dimension width when set, else the maximum
//     line width; 0 wraps only at "\n") a line breaks before the character that would cross it,
//     at the last break opportunity on the line: after a blank, or on either side of a wide
//     character; a word longer than the line breaks between its characters, and a character
//     wider than the line stands alone on its line. Blanks where a line breaks are not measured;
//   - content size: the dimensions when set (the width grows to hold a character wider than
//     it), else the widest line by the number of lines times the line height. Empty text has
//     no lines; a text ending in "\n" ends with an empty line;
//   - lines are aligned left, centred or right in the content width, and top, centre or bottom
//     in the content height.
// Blanks are the space, tab, carriage return and ideographic space (U+3000).
// Letters are indexed by code point (blanks and "\n" included). getLetter gives a node for a
// letter with a glyph, made on first use and placed over the letter (anchor in the middle, the
// letter's advance by the line height); it can be shown, hidden and coloured. Blanks and line
// breaks have none. A new text drops the letter nodes of the old one.
//
// The text colour is the glyphs' colour, apart from the node's colour; letter nodes start in it.
// Opacity cascades from the label to its letters; colour does not, so a coloured letter shows
// its own colour.

#include <functional>
#include <string>
#include <vector>

#include "engine/LabelProtocol.h"
#include "engine/Node.h"
#include "engine/TTFConfig.h"

namespace engine {

enum class TextHAlignment { LEFT, CENTER, RIGHT };
enum class TextVAlignment { TOP, CENTER, BOTTOM };

class Label : public Node, public LabelProtocol {
public:
    // An empty label in the system font at size 12.
    static Label* create();
    // Null (and a log line) when the font file is found along no search path. A maximum line
    // width of 0 wraps only at "\n".
    static Label* createWithTTF(const TTFConfig& config, const std::string& text,
                                TextHAlignment hAlignment = TextHAlignment::LEFT, int maxLineWidth = 0);
    static Label* createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                                const Size& dimensions = Size::ZERO, TextHAlignment hAlignment = TextHAlignment::LEFT,
                                TextVAlignment vAlignment = TextVAlignment::TOP);
    // System fonts are names, not files: creation does not fail on the name.
    static Label* createWithSystemFont(const std::string& text, const std::string& fontName, float fontSize,
                                       const Size& dimensions = Size::ZERO,
                                       TextHAlignment hAlignment = TextHAlignment::LEFT,
                                       TextVAlignment vAlignment = TextVAlignment::TOP);

    Label();
    ~Label() override;
    bool init() override;

    // False (and a log line) when the font file is not found; the label keeps its font then.
    virtual bool setTTFConfig(const TTFConfig& config);
    const TTFConfig& getTTFConfig() const { return _ttfConfig; }
    bool isSystemFont() const { return _systemFont; }
    virtual void setSystemFontName(const std::string& fontName);
    const std::string& getSystemFontName() const { return _systemFontName; }
    virtual void setSystemFontSize(float fontSize);
    float getSystemFontSize() const { return _systemFontSize; }
    // The size the metrics use: the TTF size, or the system font size.
    float getFontSize() const { return _systemFont ? _systemFontSize : _ttfConfig.fontSize; }

    void setString(const std::string& text) override;
    const std::string& getString() const override { return _text; }
    // Code points.
    int getStringLength() const { return static_cast<int>(_codePoints.size()); }
    int getStringNumLines() const { return static_cast<int>(_lines.size()); }

    void setTextColor(const Color4B& color);
    const Color4B& getTextColor() const { return _textColor; }

    void setAlignment(TextHAlignment h) { setHorizontalAlignment(h); }
    void setAlignment(TextHAlignment h, TextVAlignment v);
    void setHorizontalAlignment(TextHAlignment alignment);
    TextHAlignment getHorizontalAlignment() const { return _hAlignment; }
    void setVerticalAlignment(TextVAlignment alignment);
    TextVAlignment getVerticalAlignment() const { return _vAlignment; }

    // Used when no dimension width is set; 0 wraps only at "\n".
    void setMaxLineWidth(float width);
    float getMaxLineWidth() const { return _maxLineWidth; }
    // 0 for either means "from the text".
    void setDimensions(float width, float height);
    Size getDimensions() const { return Size(_labelWidth, _labelHeight); }
    void setWidth(float width) { setDimensions(width, _labelHeight); }
    float getWidth() const { return _labelWidth; }
    void setHeight(float height) { setDimensions(_labelWidth, height); }
    float getHeight() const { return _labelHeight; }
    // 0 means the font size.
    void setLineHeight(float height);
    float getLineHeight() const;
    void setAdditionalKerning(float space);
    float getAdditionalKerning() const { return _additionalKerning; }

    // Look only, kept as state.
    void setClipMarginEnabled(bool enabled) { _clipMargin = enabled; }
    bool isClipMarginEnabled() const { return _clipMargin; }
    void enableOutline(const Color4B& color, int size = -1);
    int getOutlineSize() const { return _outlineSize; }
    const Color4B& getOutlineColor() const { return _outlineColor; }

    // The node of a letter (see above), or null for blanks, line breaks and indices out of range.
    virtual Node* getLetter(int index);

protected:
    void appendDumpFields(std::string& line) const override;
    bool dumpsChild(const Node* child) const override;

private:
    struct Glyph {
        int line = -1; // -1: no glyph (blank or "\n")
        float x = 0;   // from the line's left edge
        float advance = 0;
    };
    struct Line {
        size_t begin, end; // code points, end exclusive
        float width;
    };

    static Label* make(const std::function<bool(Label*)>& setUp);
    void relayout();
    void breakLines();
    void placeLetter(int index, Node* letter) const;
    Vec2 lineOrigin(int line) const;
    void dropLetters();

    std::string _text;
    std::u32string _codePoints;
    TTFConfig _ttfConfig;
    bool _systemFont = true;
    std::string _systemFontName = "Helvetica";
    float _systemFontSize = 12;
    Color4B _textColor = Color4B::WHITE;
    TextHAlignment _hAlignment = TextHAlignment::LEFT;
    TextVAlignment _vAlignment = TextVAlignment::TOP;
    float _maxLineWidth = 0;
    float _labelWidth = 0, _labelHeight = 0;
    float _lineHeight = 0;
    float _additionalKerning = 0;
    bool _clipMargin = false;
    int _outlineSize = 0;
    Color4B _outlineColor = Color4B::BLACK;

    std::vector<Glyph> _glyphs; // one per code point
    std::vector<Line> _lines;
    std::vector<Node*> _letters; // by code point; retained; null where none was asked for
};

} // namespace engine
