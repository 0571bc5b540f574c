/*
 * A number field with plus and minus buttons that step once on touch and then repeat, faster and
 * faster, while held. A touch steps at once and arms a one-shot timer; that timer starts a polling
 * one, which steps whenever enough time has passed, until the touch ends or is cancelled. Each
 * change of the number also updates which buttons can be pressed. The delegate hears of steps made
 * by touch, not of setNumber.
 */
#include "NumberInput.h"

#include <cstdint>
#include <new>

#include "BaseClasses/Buttons/TNXButton.h"
#include "BaseClasses/UIGenerator.h"
#include "UtilClasses/StrUtils.h"
#include "engine/Director.h"
#include "engine/Label.h"

namespace {

constexpr const char* kLongPressKey = "didLongPressingButton";
constexpr const char* kRepeatKey = "pressingButton";

} // namespace

NumberInput* NumberInput::create(const engine::Size& size, int maximum, int step, int number, int minimum) {
    auto* input = new (std::nothrow) NumberInput();
    // Only the width of the given size counts; the height is replaced by the default layout's own.
    if (input &&
        input->init(DEFAULT_LAYOUT, engine::Size(size.width, DEFAULT_HEIGHT), maximum, step, number, minimum)) {
        input->autorelease();
        return input;
    }
    delete input;
    return nullptr;
}

NumberInput* NumberInput::create(const std::string& layoutPath, int maximum, int step, int number, int minimum) {
    auto* input = new (std::nothrow) NumberInput();
    if (input && input->init(layoutPath, engine::Size(-1, -1), maximum, step, number, minimum)) {
        input->autorelease();
        return input;
    }
    delete input;
    return nullptr;
}

NumberInput::NumberInput() = default;
NumberInput::~NumberInput() = default;

bool NumberInput::init(const std::string& layoutPath, const engine::Size& size, int maximum, int step, int number,
                       int minimum) {
    if (!engine::Node::init()) return false;
    _number = number;
    _maximum = maximum;
    _minimum = minimum;
    _step = step;

    // A size of -1 by -1 means none was given: the layout then gets no size arguments and the
    // value field keeps its width.
    const bool sized = size.width != -1 || size.height != -1;
    engine::ValueMap arguments;
    if (sized) {
        arguments["changeableWidth"] = engine::Value(size.width);
        arguments["changeableHeight"] = engine::Value(size.height);
    }
    UIGenerator* layout = UIGenerator::create(layoutPath, arguments, false);
    if (!layout) return false;
    addChild(layout);

    // A layout may lack any of the tagged parts: the cast then gives null, and each later use
    // checks for it.
    _plusButton = dynamic_cast<TNXButton*>(layout->getChildByTag(PLUS_BUTTON_TAG));
    if (_plusButton) {
        _plusButton->setTouchBeganCallback([this](engine::Ref* sender) { touchBeganPlusBtn(sender); });
        _plusButton->setTouchEndCallback([this](engine::Ref* sender) { didTapPlusBtn(sender); });
        // Cancel is handled like the end of a touch; otherwise the number would go on stepping
        // after the touch was lost.
        _plusButton->setTouchCancelCallback([this](engine::Ref* sender) { didTapPlusBtn(sender); });
    }
    _minusButton = dynamic_cast<TNXButton*>(layout->getChildByTag(MINUS_BUTTON_TAG));
    if (_minusButton) {
        _minusButton->setTouchBeganCallback([this](engine::Ref* sender) { touchBeganMinusBtn(sender); });
        _minusButton->setTouchEndCallback([this](engine::Ref* sender) { didTapMinusBtn(sender); });
        _minusButton->setTouchCancelCallback([this](engine::Ref* sender) { didTapMinusBtn(sender); });
    }
    _valueLabel = dynamic_cast<engine::Label*>(layout->getChildByTag(VALUE_LABEL_TAG));

    engine::Node* field = layout->getChildByTag(VALUE_FIELD_TAG);
    if (sized && field) {
        float buttons = (_plusButton ? _plusButton->getContentSize().width : 0) +
                        (_minusButton ? _minusButton->getContentSize().width : 0);
        // The field takes what the buttons leave, less 20: a width of 400 with two buttons of 60
        // gives 260.
        field->setContentSize(engine::Size(size.width - buttons - 20, field->getContentSize().height));
    }

    refreshLabel();
    canPressMinusButton();
    canPressPlusButton();
    return true;
}

// The number is taken as it is, without clamping. With a maximum of 10 and a step of 1, setting 15
// shows 15 and disables plus, while minus can still lead back.
void NumberInput::setNumber(int number) {
    _number = number;
    refreshLabel();
    canPressMinusButton();
    canPressPlusButton();
}

// Adds a whole step or nothing: with a maximum of 10 and a step of 3, 8 stays 8 because 11 would
// pass it. The label is left to the caller.
bool NumberInput::add() {
    if (isMax()) return false;
    _number += _step;
    canPressMinusButton();
    canPressPlusButton();
    return true;
}

bool NumberInput::minus() {
    if (isMinimum()) return false;
    _number -= _step;
    canPressMinusButton();
    canPressPlusButton();
    return true;
}

// Compared in 64 bits, because number plus step could overflow an int near its limit.
bool NumberInput::isMax() const { return static_cast<int64_t>(_maximum) < static_cast<int64_t>(_number) + _step; }

bool NumberInput::isMinimum() const { return static_cast<int64_t>(_number) - _step < static_cast<int64_t>(_minimum); }

bool NumberInput::canPressPlusButton() {
    bool can = !isMax();
    if (_plusButton && _plusButton->isTouchEnable() != can) _plusButton->setTouchEnable(can);
    return can;
}

bool NumberInput::canPressMinusButton() {
    bool can = !isMinimum();
    if (_minusButton && _minusButton->isTouchEnable() != can) _minusButton->setTouchEnable(can);
    return can;
}

void NumberInput::refreshLabel() {
    if (_valueLabel) _valueLabel->setString(StrUtils::intToString(_number));
}

void NumberInput::touchBeganPlusBtn(engine::Ref* /*sender*/) {
    if (add()) {
        // Called before the label is refreshed, so a number the delegate sets here is the one
        // shown.
        if (_delegate) _delegate->numberInputValueChanged(this, NumberInputDelegate::PLUS);
        refreshLabel();
    }
    _isPlusHeld = true;
    // Armed even when the step was refused. The direction is stored first because the timers read
    // it.
    setTrigger();
}

void NumberInput::touchBeganMinusBtn(engine::Ref* /*sender*/) {
    if (minus()) {
        if (_delegate) _delegate->numberInputValueChanged(this, NumberInputDelegate::MINUS);
        refreshLabel();
    }
    _isPlusHeld = false;
    setTrigger();
}

void NumberInput::didTapPlusBtn(engine::Ref* /*sender*/) { stopRepeating(); }

void NumberInput::didTapMinusBtn(engine::Ref* /*sender*/) { stopRepeating(); }

void NumberInput::setTrigger() {
    _lastStepTime = now();
    // Every press starts again at the slow pace, whatever speed the last one reached.
    _repeatInterval = FIRST_REPEAT_INTERVAL;
    scheduleOnce([this](float dt) { didLongPressingButton(dt); }, LONG_PRESS_DELAY, kLongPressKey);
}

void NumberInput::didLongPressingButton(float /*dt*/) {
    unschedule(kLongPressKey);
    schedule([this](float dt) { pressingButton(dt); }, REPEAT_CALL_INTERVAL, kRepeatKey);
}

void NumberInput::pressingButton(float /*dt*/) {
    const double time = now();
    // The timer fires more often than it steps; calls that come too early change nothing.
    if (!(time - _lastStepTime > _repeatInterval)) return;
    // Each gap is shorter than the last by the same amount. Once the interval falls below zero
    // every call steps, so REPEAT_CALL_INTERVAL bounds the speed.
    _repeatInterval -= REPEAT_INTERVAL_DECREASE;
    stepHeld();
    refreshLabel();
    _lastStepTime = time;
}

// At a limit add() or minus() returns false, so the timer runs on without calling the delegate.
void NumberInput::stepHeld() {
    if (_isPlusHeld) {
        if (add() && _delegate) _delegate->numberInputValueChanged(this, NumberInputDelegate::PLUS);
    } else {
        if (minus() && _delegate) _delegate->numberInputValueChanged(this, NumberInputDelegate::MINUS);
    }
}

// The release may come before or after the long press has fired, so both timers are removed. The
// two buttons share these keys.
void NumberInput::stopRepeating() {
    unschedule(kRepeatKey);
    unschedule(kLongPressKey);
}

double NumberInput::now() { return engine::Director::getInstance()->getTotalTime(); }
