#include "LINE.h"

#include "Platform.h"

bool LINE::sendMessage(std::string text) {
    wrapURL(text);
    if (!Platform::isAppInstalled("LINE")) return false;
    return openURL(text, "LINEアプリをインストールしません");
}

void LINE::wrapURL(std::string& text) { text = "line://msg/text/" + text; }
