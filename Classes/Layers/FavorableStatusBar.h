#pragma once

// The calendar's two-sided affection gauge: value 1 (route "a") fills the left half from the
// middle outwards, value 2 (route "b") the right half; each number sits at its outer end and
// their sum in the middle. A value above 99 shows "MAX" in gold and fills its half. An
// animated update moves the shown values by one every 0.05 s until they arrive. Its images are
// frames of its own sheet, in the sprite-frame cache while a gauge lives. Main thread only.

#include "BaseClasses/BaseLabel.h"
#include "engine/LayerColor.h"
#include "engine/Scale9Sprite.h"

class FavorableStatusBar : public engine::LayerColor {
public:
    static constexpr const char* SPRITE_SHEET = "common/favorable_status_bar/favorable_status_bar.plist";
    static constexpr const char* ANIMATE_KEY = "FavorableStatusBar::animate";
    static constexpr float ANIMATION_INTERVAL = 0.05f;

    static FavorableStatusBar* create() { return engine::createAutoreleased<FavorableStatusBar>(); }

    ~FavorableStatusBar() override;
    bool init() override;

    using engine::LayerColor::update;
    // animate false: shows the targets at once; true: moves towards them step by step.
    void update(int target1, int target2, bool animate);
    void animate(float dt);
    void updateLabel();
    void updateBar();

private:
    BaseLabel* _value1Label = nullptr;
    BaseLabel* _value2Label = nullptr;
    BaseLabel* _totalLabel = nullptr;
    int _displayedValue1 = 0;
    int _displayedValue2 = 0;
    int _targetValue1 = 0;
    int _targetValue2 = 0;
    engine::Scale9Sprite* _bar1 = nullptr;
    engine::Scale9Sprite* _bar2 = nullptr;
};
