#pragma once

// What the player sees while the game server is in maintenance: the title, the message and the
// date or period, with no button at all. The API client shows at most one (isExist).

#include <string>

#include "BaseClasses/Popup.h"

class MaintenancePopup : public Popup {
public:
    // Null when the template popup cannot be built.
    static MaintenancePopup* create(std::string title, std::string message, const std::string& date);
    // Whether the most recently constructed or destroyed maintenance popup exists.
    static bool isExist() { return s_isExist; }

    MaintenancePopup();
    ~MaintenancePopup() override;

    using Popup::init;
    // An empty title or message shows the default one; the date is shown as it came.
    bool init(std::string title, std::string message, const std::string& date);

private:
    inline static bool s_isExist = false;
};
