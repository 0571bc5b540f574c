#pragma once

// Told by a UIGenerator after it has drawn a layout that came from the layout server.

#include "engine/Value.h"

class UIGeneratorInterface {
public:
    virtual ~UIGeneratorInterface() = default;
    virtual void JSONChangedCallback(engine::ValueMap& layout) = 0;
};
