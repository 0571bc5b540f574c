#pragma once

// What the two server-base screens share: the current base in a label (tag 111), a button that
// restores the default, four named environments and the typed address. Each screen says which
// base it reads and writes.

#if defined(BNE_DEBUG_TOOLS)

#include <string>

#include "Debug/LayerDebugBase.h"

class LayerDebugUrl : public LayerDebugBase {
public:
    static constexpr int TAG_VALUE_LABEL = 111;
    static constexpr int PRESET_COUNT = 4;

    bool init() override;

    // The value label shows the current base again.
    void _redraw();
    // The end of an edit: the text, empty or not, goes to the setter.
    void applyInput(const std::string& text);

protected:
    virtual std::string currentBase() = 0;
    virtual void setBase(const std::string& url) = 0;
    virtual void restoreBase() = 0;
    // The settings key of preset 1 to 4.
    virtual std::string presetKey(int preset) const = 0;
    // After preset 1 to 4 was set.
    virtual void didSetPreset(int preset) { (void)preset; }

private:
    void _setPreset(int preset);
};

#endif
