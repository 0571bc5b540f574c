/*
 * Turns the text into a web share address and passes it to openURL with a message.
 */
#include "Twitter.h"

bool Twitter::sendMessage(std::string text) {
    wrapURL(text);
    return openURL(text, "Twitter is not installed.");
}

void Twitter::wrapURL(std::string& text) { text = std::string(WEB_SHARE_ADDRESS) + "intent/tweet?text=" + text; }

void Twitter::wrapTwitterURL(std::string& text) { text = "twitter://" + text; }
