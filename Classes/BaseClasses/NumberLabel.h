#pragma once

// A right-aligned label of an integer with thousands separators ("1,234,567", "-1,234"), in
// the system font "HiraKakuProN-W6" at size 40, anchored at its right middle.

#include "engine/Label.h"

class NumberLabel : public engine::Label {
public:
    // The font size is not used: the label is always 40.
    static NumberLabel* create(int number, int fontSize);

    using engine::Label::init;
    bool initLabel(int number, int fontSize);
};
