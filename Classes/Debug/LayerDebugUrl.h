#pragma once

// What the two server-base screens share: the current base in a label (tag 111), a button that
// restores the default, four named environments and an edit box for a typed address. Each screen
// says which base it reads and writes.

#if defined(BNE_DEBUG_TOOLS)

#include <string>

#include "Debug/LayerDebugBase.h"
#include "engine/EditBox.h"

class LayerDebugUrl : public LayerDebugBase, private engine::EditBoxDelegate {
public:
    static constexpr int TAG_VALUE_LABEL = 111;
    static constexpr int PRESET_COUNT = 4;
    static constexpr const char* INPUT_BACKGROUND =
        "md/common/nine_patch/nine_patch_background/input/nine_patch_background_input_round_25.png";
    static constexpr const char* INPUT_PLACEHOLDER = "ここに入力してください";
    static constexpr int INPUT_MAX_LENGTH = 100;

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
    void editBoxEditingDidEnd(engine::EditBox* editBox) override;
    void _setPreset(int preset);
};

#endif
