#pragma once

// A long text in a fixed rectangle: a wrapped label in the game font (8 points narrower than
// the rectangle) scrolling vertically in a CustomScrollView with edge gradients, starting at
// the top of the text. Main thread only.

#include <string>

#include "engine/Color.h"
#include "engine/Node.h"

class BaseLabel;

class ScrollableTextView : public engine::Node {
public:
    static constexpr float WRAP_MARGIN = 8;

    // In the default colour, FontUtils' colour 3.
    static ScrollableTextView* create(const std::string& text, engine::Rect rect, int fontSize);
    static ScrollableTextView* create(const std::string& text, engine::Rect rect, int fontSize, engine::Color3B color);

    using engine::Node::init;
    bool init(const std::string& text, engine::Rect rect, int fontSize);
    // False when the node or the label cannot be made.
    bool init(const std::string& text, engine::Rect rect, int fontSize, engine::Color3B color);

    // For callers that restyle it.
    BaseLabel* getLabel() const { return _label; }

private:
    BaseLabel* _label = nullptr; // the scroll view's content
};
