#pragma once

// A button with a lighter press: grey and its pressed picture while pressed, without the
// shrink, the sound and the tint of its children that the plain button gives. Main thread only.

#include <string>

#include "BaseClasses/Buttons/TNXButton.h"

class GlobalNavigationButton : public TNXButton {
public:
    // A priority of 0 follows the drawing order. Null when the button's picture cannot be set up.
    static GlobalNavigationButton* create(const std::string& path, const std::string& pressedPath,
                                          const std::string& disabledPath, int priority);

    using TNXButton::init;
    bool init(const std::string& path, const std::string& pressedPath, const std::string& disabledPath, int priority);

    void touchBeganEffect() override;
    // Back to the saved place, white, and the normal picture again.
    void touchEndEffect() override;
    void touchCancelEffect() override;

    // White when enabling, grey when disabling, then the button's own.
    void setTouchEnable(bool enable);

private:
    engine::Vec2 _savedAnchorPoint;
    engine::Vec2 _savedPosition;
};
