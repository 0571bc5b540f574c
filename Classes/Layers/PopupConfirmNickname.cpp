/*
 * Builds a two-button question around a nickname and turns the button pressed into a flag. Both
 * buttons come from one lambda in init and differ only in text, side and flag value. A press
 * stores the flag, hides the popup and, for yes, also posts the name. The flag starts out false,
 * the value that stands for yes, so it means something only after a press.
 */
#include "PopupConfirmNickname.h"

#include "BaseClasses/Buttons/TNXButton.h"
#include "UtilClasses/FontUtils.h"
#include "UtilClasses/Request.h"
#include "UtilClasses/TNXHttpClientApi.h"
#include "engine/Label.h"

namespace {

constexpr int kFontSize = 28;
constexpr float kTextWidth = 480;
constexpr float kQuestionLineHeight = 28;
constexpr int kButtonFontSize = 22;

} // namespace

PopupConfirmNickname* PopupConfirmNickname::create(const std::string& nickname) {
    return engine::createAutoreleasedBy<PopupConfirmNickname>(
        [&](PopupConfirmNickname* popup) { return popup->init(nickname); });
}

bool PopupConfirmNickname::init(const std::string& nickname) {
    if (!initByTemplate(POPUP_HEIGHT, TITLE, CLOSE)) return false;
    engine::Node* content = getContentLayer();
    const float x = content->getContentSize().width / 2;
    const float y = content->getContentSize().height / 2;

    engine::Label* name = engine::Label::createWithTTF(FontUtils::getConfig(kFontSize), nickname,
                                                       engine::TextHAlignment::CENTER, kTextWidth);
    if (name) {
        name->setTextColor(FontUtils::getFontColor(FontUtils::PINK));
        name->setPosition(x, y - 40);
        content->addChild(name);
    }
    engine::Label* question = engine::Label::createWithTTF(FontUtils::getConfig(kFontSize), QUESTION,
                                                           engine::TextHAlignment::CENTER, kTextWidth);
    if (question) {
        question->setLineHeight(kQuestionLineHeight);
        question->setTextColor(FontUtils::getFontColor(FontUtils::BLACK));
        question->setPosition(x, y + 70);
        content->addChild(question);
    }

    auto makeButton = [&](const char* text, float bx, bool retry) -> TNXButton* {
        TNXButton* button = TNXButton::create(BUTTON_IMAGE, BUTTON_IMAGE, "", 0, SEButtonTypeManager::OK);
        if (!button) return nullptr;
        button->setLabel(text, kButtonFontSize);
        button->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
        // y is already half the content height, so 0.4 of it is a fifth of the whole. The two bx
        // values mirror each other around the centre: at a width of 600, x is 300 and the buttons
        // stand at 165 and 435.
        button->setPosition(bx, 0.4f * y);
        // The nickname is captured by value because init's reference is gone by the time of the
        // press. The flag is set before hide(), so a delegate told of the removal finds the answer
        // already there.
        button->setTouchEndCallback([this, retry, nickname](engine::Ref*) {
            _isRetryInputOfNickname = retry;
            hide();
            if (!retry) setNickNameToServer(nickname);
        });
        content->addChild(button);
        return button;
    };
    _yesButton = makeButton(YES_TEXT, 1.45f * x, false);
    _noButton = makeButton(NO_TEXT, 0.55f * x, true);
    return true;
}

void PopupConfirmNickname::setNickNameToServer(const std::string& nickname) {
    TNXHttpClientApi* client = TNXHttpClientApi::create();
    if (!client) return;
    client->enableErrorCallback(true);
    // Both calls travel in one post, with changeName listed ahead of status.
    engine::ValueVector requests{Request::getRequestParam("changeName", {{"name", engine::Value(nickname)}}),
                                 Request::getRequestParam("status", {})};
    // The client keeps itself alive until its answer has been handled.
    client->post(requests, nullptr, false, LayerLoading::LOADING_TYPE_SIMPLE, QVHttpRequest::ThreadType::MAIN);
}
