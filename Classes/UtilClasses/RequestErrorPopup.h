#pragma once

// An error text with a back button that closes the popup. Nothing opens it yet.

#include <string>

#include "BaseClasses/Popup.h"

class RequestErrorPopup : public Popup {
public:
    static RequestErrorPopup* create(const std::string& message);

    RequestErrorPopup();
    ~RequestErrorPopup() override;

    using Popup::init;
    bool init(const std::string& message);
};
