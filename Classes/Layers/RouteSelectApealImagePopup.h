#pragma once

// The picture of one ending, with a back button and a choose button; the frame's own close
// button closes it with no result. Main thread only.

#include <string>

#include "BaseClasses/Popup.h"

class TNXButton;

class RouteSelectApealImagePopup : public Popup {
public:
    enum CallbackType : int {
        NONE = 0,
        BACK = 1,
        SELECT = 2,
    };

    // "calendar/calendar/apealView/<character>_<route>_apeal.png" on the appeal popup's frame.
    static RouteSelectApealImagePopup* create(const std::string& charaCd, const std::string& route);

    using Popup::init;
    bool init(const std::string& charaCd, const std::string& route);

    int getCallbackType() const { return _callbackType; }
    // 1 for route "a", 2 for any other letter; 0 before initialisation.
    int getSelectedRoot() const { return _selectedRoot; }
    TNXButton* getBackButton() const { return _backButton; }
    TNXButton* getSelectButton() const { return _selectButton; }

private:
    int _callbackType = NONE;
    int _selectedRoot = 0;
    TNXButton* _backButton = nullptr;   // child of the content layer
    TNXButton* _selectButton = nullptr; // child of the content layer
};
