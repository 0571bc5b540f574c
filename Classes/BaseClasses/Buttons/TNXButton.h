#pragma once

// The standard button of every screen and popup: a touchable sprite with a pressed picture, a
// touch-sound kind and an optional centred text label. Main thread only.

#include <string>

#include "BaseClasses/Buttons/SEButtonTypeManager.h"
#include "BaseClasses/Buttons/TouchableSprite.h"

class TNXButton : public TouchableSprite {
public:
    // The pressed picture is the normal one, the disabled one defaults to it; drawing-order
    // touch priority, sound kind OK.
    static TNXButton* create(const std::string& path);
    static TNXButton* create(const std::string& normalPath, const std::string& pressedPath,
                             const std::string& disabledPath, int priority,
                             SEButtonTypeManager::SEButtonType seButtonType);

    TNXButton();
    ~TNXButton() override;

    using TouchableSprite::init;
    bool init(const std::string& normalPath, const std::string& pressedPath, const std::string& disabledPath,
              int priority, SEButtonTypeManager::SEButtonType seButtonType);

    virtual SEButtonTypeManager::SEButtonType getSEButtonType() { return _seButtonType; }
    virtual void setSEButtonType(SEButtonTypeManager::SEButtonType seButtonType) { _seButtonType = seButtonType; }

    const std::string& getPressedImagePath() const { return _pressedImagePath; }

    // A label of the game font with the text, centred on the button.
    void setLabel(const std::string& text, int fontSize);

protected:
    SEButtonTypeManager::SEButtonType _seButtonType = SEButtonTypeManager::OK;
    std::string _pressedImagePath;
};
