#pragma once

// A button described in data: its kind, label and bottom margin. Nothing builds one yet.

#include <string>

#include "engine/Ref.h"
#include "engine/Value.h"

class ButtonModel : public engine::Ref {
public:
    static ButtonModel* createWithValueMap(const engine::ValueMap& button);
    // Every key is required; a missing one is logged and its field keeps its default.
    bool initWithValueMap(const engine::ValueMap& button);

    int getType() const { return _type; }
    std::string getText() const { return _text; }
    int getMarginBottom() const { return _marginBottom; }

private:
    int _type = -1;
    std::string _text;
    int _marginBottom = -1;
};
