#include "Mail.h"

bool Mail::sendMessage(std::string text) {
    wrapURL(text);
    return openURL(text, "");
}

void Mail::wrapURL(std::string& text) {
    std::string url = "mailto:" + _to + "?";
    if (!_bcc.empty()) url += "&bcc=" + _bcc;
    if (!_cc.empty()) url += "&cc=" + _cc;
    if (!_subject.empty()) url += "&subject=" + _subject;
    url += "&body=" + text;
    text = std::move(url);
}
