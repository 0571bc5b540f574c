#pragma once

// A stepper: the value between a minus and a plus button, kept within a minimum and a maximum,
// changed by a step per touch and repeated ever faster while a button is held (one step at
// once, the next after 1 s, then after more than 0.35, 0.2 and 0.05 s, then one at every call
// of the 0.01 s repeat) until the touch ends. The look comes from a layout: the plus button
// 9999, the minus button 8888, the value label 10000 and the value field 1001. Main thread only.

#include <string>

#include "BaseClasses/NumberInputDelegate.h"
#include "engine/Geometry.h"
#include "engine/Node.h"

class TNXButton;

namespace engine {
class Label;
class Ref;
} // namespace engine

class NumberInput : public engine::Node {
public:
    static constexpr const char* DEFAULT_LAYOUT = "layout/number_input.json";
    static constexpr int PLUS_BUTTON_TAG = 9999;
    static constexpr int MINUS_BUTTON_TAG = 8888;
    static constexpr int VALUE_LABEL_TAG = 10000;
    static constexpr int VALUE_FIELD_TAG = 1001;
    static constexpr float DEFAULT_HEIGHT = 88;
    static constexpr float LONG_PRESS_DELAY = 1.0f;
    static constexpr float REPEAT_CALL_INTERVAL = 0.01f;
    static constexpr double FIRST_REPEAT_INTERVAL = 0.5;
    static constexpr double REPEAT_INTERVAL_DECREASE = 0.15;

    // The default layout at the size's width and a height of 88.
    static NumberInput* create(const engine::Size& size, int maximum, int step, int number, int minimum);
    // The layout as it is, at no size.
    static NumberInput* create(const std::string& layoutPath, int maximum, int step, int number, int minimum);

    NumberInput();
    ~NumberInput() override;

    using engine::Node::init;
    // size (-1, -1): the layout's own size. The value field then keeps its width.
    bool init(const std::string& layoutPath, const engine::Size& size, int maximum, int step, int number, int minimum);

    void setDelegate(NumberInputDelegate* delegate) { _delegate = delegate; }
    NumberInputDelegate* getDelegate() const { return _delegate; }

    // Outside the range too; the buttons follow.
    void setNumber(int number);
    int getNumber() const { return _number; }
    int getMaximum() const { return _maximum; }
    int getMinimum() const { return _minimum; }
    int getStep() const { return _step; }

    // One step, unless it would leave the range; the buttons follow.
    bool add();
    bool minus();
    // The next step up would pass the maximum / down the minimum (computed without overflow).
    bool isMax() const;
    bool isMinimum() const;
    // Enables or disables the button by isMax / isMinimum; true when it can be pressed.
    bool canPressPlusButton();
    bool canPressMinusButton();
    void refreshLabel();

    TNXButton* getPlusButton() const { return _plusButton; }
    TNXButton* getMinusButton() const { return _minusButton; }
    engine::Label* getValueLabel() const { return _valueLabel; }

    void touchBeganPlusBtn(engine::Ref* sender);
    void touchBeganMinusBtn(engine::Ref* sender);
    void didTapPlusBtn(engine::Ref* sender);
    void didTapMinusBtn(engine::Ref* sender);
    void setTrigger();
    void didLongPressingButton(float dt);
    void pressingButton(float dt);

private:
    // Seconds on the engine's clock: the repeat runs on the scheduler, so it is measured there.
    static double now();
    void stepHeld();
    void stopRepeating();

    NumberInputDelegate* _delegate = nullptr;
    int _number = 0;
    int _maximum = 0;
    int _minimum = 0;
    int _step = 0;
    double _lastStepTime = 0;
    double _repeatInterval = FIRST_REPEAT_INTERVAL;
    bool _isPlusHeld = false;
    TNXButton* _plusButton = nullptr; // children of the layout
    TNXButton* _minusButton = nullptr;
    engine::Label* _valueLabel = nullptr;
};
