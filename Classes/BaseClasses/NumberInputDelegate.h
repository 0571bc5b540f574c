#pragma once

class NumberInput;

// Told after every step of a NumberInput that changed its value; the new value is its
// getNumber().
class NumberInputDelegate {
public:
    enum Direction : int {
        PLUS = 0,
        MINUS = 1,
    };

    virtual ~NumberInputDelegate() = default;
    virtual void numberInputValueChanged(NumberInput* input, int direction) {
        (void)input;
        (void)direction;
    }
};
