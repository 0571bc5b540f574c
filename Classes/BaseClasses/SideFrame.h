#pragma once

// One of the two pictures that fill the bands left free beside a screen scaled to keep the
// whole design visible. The pair belongs to the scene and is counted: every screen that uses it
// adds one, so consecutive such screens share one pair. Main thread.

#include <string>

#include "BaseClasses/Buttons/TouchableSprite.h"

class SideFrame : public TouchableSprite {
public:
    // No disabled picture; null on failure.
    static SideFrame* create(const std::string& path, int priority);

    virtual int getFrameRefCount() const { return _frameRefCount; }
    virtual void setFrameRefCount(int count) { _frameRefCount = count; }
    void incrementFrameRefCount() { ++_frameRefCount; }
    // A count already at 0 or below is reported, and taken one from all the same.
    void decrementFrameRefCount();

private:
    int _frameRefCount = 1;
};
