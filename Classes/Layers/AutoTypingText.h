#pragma once

// One laid-out line of a story text: its coloured string and how the line was closed.

#include <string>
#include <vector>

#include "UtilClasses/ColoredString.h"
#include "engine/Color.h"
#include "engine/Node.h"

class AutoTypingText : public engine::Node {
public:
    enum WrapMode : int {
        // Closed by a line break, by the width or by the end of the text.
        WRAP_NORMAL = 1,
        // Closed by a no-start character hanging past the width; drawn with letter spacing -1.
        WRAP_HANGING = 2,
    };

    static AutoTypingText* create(ColoredString* coloredString, WrapMode wrapMode);

    AutoTypingText() = default;
    ~AutoTypingText() override;
    using engine::Node::init;
    bool init(ColoredString* coloredString, WrapMode wrapMode);

    std::string getLineText() const;
    std::vector<engine::Color3B> getColors() const;
    virtual WrapMode getWrapMode() const { return _wrapMode; }

private:
    ColoredString* _coloredString = nullptr; // retained
    WrapMode _wrapMode = WRAP_NORMAL;
};
