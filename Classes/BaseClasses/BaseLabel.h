#pragma once

// The toolkit's TrueType label: every text set on it has the markup line breaks "<br />",
// "<BR>" and "<br>" (exactly so written) turned into real ones. Main thread only.

#include <string>

#include "engine/Label.h"

class BaseLabel : public engine::Label {
public:
    // Null, and nothing logged, when the font file is on no search path or the engine refuses
    // the configuration. A maximum line width of 0 breaks lines only at line breaks.
    static BaseLabel* createWithTTF(const engine::TTFConfig& config, const std::string& text,
                                    engine::TextHAlignment hAlignment, int maxLineWidth);

    void setString(const std::string& text) override;
    // Shortens the text so that, laid out with the label's font and line width, it takes at
    // most lineLimit lines, ending in the suffix when it had to be cut; a text that fits stays
    // whole. Measures the label itself once per character, so the cost grows with the square
    // of the length; cuts only between characters.
    virtual void setAbbrForLine(int lineLimit, const std::string& suffix);
};
