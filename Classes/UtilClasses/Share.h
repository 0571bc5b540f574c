#pragma once
// A share target for an invitation text: turns the text into a URL of its kind and asks the
// Java side to open it, with a message to show when nothing can. The text goes into the URL
// unchanged: the server sends it ready for it. Main thread.

#include <string>

#include "engine/Ref.h"

class Share : public engine::Ref {
public:
    // False when the URL could not be handed to the Java side.
    virtual bool sendMessage(std::string text) = 0;
    // Turns the text into the target's URL, in place.
    virtual void wrapURL(std::string& text) = 0;

    bool openURL(const std::string& url, const std::string& failureMessage);
};
