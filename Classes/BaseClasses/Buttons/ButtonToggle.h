#pragma once

// A two-picture button for on/off choices. A tap does not switch it: its owner decides in the
// end callback and calls setStatus. While on it claims touches only when its on-state callback
// allows them. Main thread only.

#include <functional>
#include <string>

#include "BaseClasses/Buttons/TNXButton.h"
#include "engine/Label.h"

class ButtonToggle : public TNXButton {
public:
    using OnStateCallback = std::function<bool()>;

    static ButtonToggle* create(const std::string& offPath, const std::string& onPath, const std::string& disabledPath,
                                bool status, int priority, SEButtonTypeManager::SEButtonType seButtonType);

    using TNXButton::init;
    virtual bool init(const std::string& offPath, const std::string& onPath, const std::string& disabledPath,
                      bool status, int priority, SEButtonTypeManager::SEButtonType seButtonType);

    bool isTouchValid() override;
    void touchBeganEffect() override;
    // Both play the sound of the kind: the minus sound for Cancel, the plus sound for any other.
    void touchEndEffect() override;
    void touchCancelEffect() override;

    bool getStatus() const { return _status; }
    void setStatus(bool status);
    void setOnStateCallback(const OnStateCallback& callback) { _onStateCallback = callback; }
    // The child with tag 100, when it is a label.
    engine::Label* getLabel() const;

private:
    // Shows the picture of the status and colours the label by it.
    void updateStatus();

    bool _status = false;
    std::string _offImagePath;
    std::string _onImagePath;
    OnStateCallback _onStateCallback;
    engine::Vec2 _savedAnchorPoint = engine::Vec2::ANCHOR_MIDDLE;
    engine::Vec2 _savedPosition;
};
