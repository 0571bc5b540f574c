#pragma once

// Asks the player to update the application; its button opens the store page and the popup
// stays open. Nothing opens it yet.

#include <string>

#include "BaseClasses/Popup.h"

class AppUpdatePopup : public Popup {
public:
    // The settings-store key of the store page used when no URL is given.
    static constexpr const char* STORE_URL_KEY = "BNE_STORE_URL";
    static constexpr const char* DEFAULT_STORE_URL =
        "https://play.google.com/store/apps/details?id=org.brivel.nativeengine";

    static AppUpdatePopup* create(std::string storeUrl);
    static bool isExist() { return s_isExist; }

    AppUpdatePopup();
    ~AppUpdatePopup() override;

    using Popup::init;
    bool init(std::string storeUrl);

private:
    inline static bool s_isExist = false;
};
