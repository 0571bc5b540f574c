/*
 * Picks a sender and a share text by service, fills the invite code into the text and hands it
 * over. A sender that returns false leads to promptError, which builds a popup from a layout file
 * and wires its one button to hide it. The code and the texts both come from the user model
 * fetched in the constructor, so without a model the text passed on is empty.
 */
#include "Invitation.h"

#include "BaseClasses/Buttons/NinePatchTouchableSprite.h"
#include "BaseClasses/Buttons/TouchableSprite.h"
#include "BaseClasses/Popup.h"
#include "Models/ModelManager.h"
#include "Models/UserModel.h"
#include "UtilClasses/LINE.h"
#include "UtilClasses/Mail.h"
#include "UtilClasses/Print.h"
#include "UtilClasses/StrUtils.h"
#include "UtilClasses/Twitter.h"

Invitation::Invitation() {
    _userModel = ModelManager::getInstance()->getUserModel();
    if (_userModel) _inviteCode = _userModel->getInviteId();
}

Invitation::~Invitation() = default;

void Invitation::invite(invitationType type) {
    Share* sender = nullptr;
    std::string text;
    switch (type) {
    case invitationType::LINE:
        sender = LINE::create();
        if (_userModel) text = _userModel->getKVLineText();
        break;
    case invitationType::MAIL:
        sender = Mail::create();
        if (_userModel) text = _userModel->getKVMailText();
        break;
    case invitationType::TWITTER:
        sender = Twitter::create();
        if (_userModel) text = _userModel->getKVTwitterText();
        break;
    }
    // Null for a type that matched no case and for a create() that gave nothing; both are logged
    // with the numeric type and end here, without a popup.
    if (!sender) {
        Print::error("%s / 未対応の招待サービス: %d", __PRETTY_FUNCTION__, static_cast<int>(type));
        return;
    }
    // Placed after the switch so that the three services share it. With the code "AB12", "Use
    // INVITE_CODE" becomes "Use AB12"; a text without the placeholder goes out unchanged.
    FindAndReplace(text, INVITE_CODE_PLACEHOLDER, _inviteCode.c_str());
    if (!sender->sendMessage(text)) promptError(type);
}

void Invitation::promptError(invitationType type) {
    const char* message = nullptr;
    switch (type) {
    case invitationType::LINE: message = "LINEがインストール\nされていないようです。"; break;
    case invitationType::MAIL: message = "メールがインストール\nされていないようです。"; break;
    case invitationType::TWITTER: message = "Twitterがインストール\nされていないようです。"; break;
    }
    if (!message) {
        Print::error("%s / 未対応の招待サービス: %d", __PRETTY_FUNCTION__, static_cast<int>(type));
        return;
    }
    engine::ValueMap arguments;
    arguments["changeableHeight"] = 350;
    arguments["changeableWidth"] = 600;
    arguments["placeholders"] = engine::ValueVector{engine::Value(message)};
    Popup* popup = Popup::createFromJsonFile(ERROR_LAYOUT, true, arguments, false);
    engine::Node* content = popup ? popup->getContentLayer() : nullptr;
    engine::Node* button = content ? content->getChildByTag(ERROR_BUTTON_TAG) : nullptr;
    // The callback is set through the concrete class, so both button classes are tried. A cast of
    // null gives null, which lets the one test below cover a missing popup, content layer or
    // button.
    auto* ninePatch = dynamic_cast<NinePatchTouchableSprite*>(button);
    auto* touchable = dynamic_cast<TouchableSprite*>(button);
    // A popup without its button could never be closed and would take every touch.
    if (!ninePatch && !touchable) {
        Print::error("%s / 閉じるボタンがありません: %s", __PRETTY_FUNCTION__, ERROR_LAYOUT);
        return;
    }
    popup->show();
    popup->hideCloseButton();
    // The button lives in the popup, so the popup outlives the closure; a reference to it held
    // there would keep both alive for ever.
    auto close = [popup](engine::Ref*) { popup->hide(); };
    if (ninePatch) {
        ninePatch->setTouchEndCallback(close);
    } else {
        touchable->setTouchEndCallback(close);
    }
}

void Invitation::FindAndReplace(std::string& subject, const char* find, const char* replacement) const {
    StrUtils::ReplaceStringInPlace(subject, find, replacement);
}
