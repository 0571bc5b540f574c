#pragma once
// Sharing by e-mail: a "mailto:" URL with the recipients, the subject and the text as body.

#include "Share.h"

class Mail : public Share {
public:
    ENGINE_CREATE_FUNC(Mail)
    bool init() { return true; }

    void setSubject(const std::string& subject) { _subject = subject; }
    // Kept, not sent: the body is the text given to sendMessage.
    void setBody(const std::string& body) { _body = body; }
    void setTo(const std::string& to) { _to = to; }
    void setCC(const std::string& cc) { _cc = cc; }
    void setBCC(const std::string& bcc) { _bcc = bcc; }

    // What openURL reports.
    bool sendMessage(std::string text) override;
    // "mailto:" + to + "?", then "&bcc=", "&cc=" and "&subject=" for those set, then "&body=" +
    // text.
    void wrapURL(std::string& text) override;

private:
    std::string _subject;
    std::string _body;
    std::string _to;
    std::string _cc;
    std::string _bcc;
};
