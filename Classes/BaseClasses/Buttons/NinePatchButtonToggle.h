#pragma once

// A two-state nine-patch button: the "on" or the "off" picture, its label black while on and
// white while off. A touch only reports to the owner, who decides and calls setStatus; the press
// effect is the nine-patch button's. Main thread only.

#include <functional>
#include <string>

#include "BaseClasses/Buttons/NinePatchTouchableSprite.h"

class NinePatchButtonToggle : public NinePatchTouchableSprite {
public:
    // Null when the picture of the state cannot be loaded.
    static NinePatchButtonToggle* create(const std::string& offPath, const std::string& onPath,
                                         const std::string& disabledPath, bool status, int priority,
                                         SEButtonTypeManager::SEButtonType seButtonType);

    NinePatchButtonToggle();
    ~NinePatchButtonToggle() override;

    using NinePatchTouchableSprite::init;
    // The label colour of the state is not applied here: there is no label yet.
    virtual bool init(const std::string& offPath, const std::string& onPath, const std::string& disabledPath,
                      bool status, int priority, SEButtonTypeManager::SEButtonType seButtonType);

    bool getStatus() const { return _status; }
    // A new state shows its picture and label colour.
    void setStatus(bool status);
    void updateStatus();
    // Kept for the owner; nothing here runs it.
    void setOnStateCallback(const std::function<bool()>& callback) { _onStateCallback = callback; }
    const std::function<bool()>& getOnStateCallback() const { return _onStateCallback; }

private:
    bool _status = false;
    std::string _offFileName;
    std::string _onFileName;
    std::function<bool()> _onStateCallback;
};
