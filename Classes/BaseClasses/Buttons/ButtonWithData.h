#pragma once

// A node that carries the value map of a button built from a layout, kept beside the button.

#include "BaseClasses/Buttons/TNXButton.h"
#include "engine/Node.h"
#include "engine/Value.h"

class ButtonWithData : public engine::Node {
public:
    static ButtonWithData* create();

    virtual engine::ValueMap getButtonData() { return _buttonData; }
    virtual void setButtonData(const engine::ValueMap& data) { _buttonData = data; }
    // Nothing sets it: null.
    TNXButton* getDisplayButton() const { return _displayButton; }

private:
    engine::ValueMap _buttonData;
    TNXButton* _displayButton = nullptr; // not owned
};
