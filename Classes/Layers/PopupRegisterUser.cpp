/*
 * Takes a nickname from an edit box and carries it through checking, confirming and saving.
 * userConfirmed checks the text and opens the confirm popup; that popup and the final announcement
 * have this one as their delegate, and popupRemoved tells them apart by tag. A yes hides this
 * popup and posts the name, then onResponseAPI either offers a retry or shows the announcement,
 * whose removal closes this popup too. _nickname carries the name from the post to the
 * announcement.
 */
#include "PopupRegisterUser.h"

#include "BaseClasses/Buttons/TNXButton.h"
#include "PopupConfirmNickname.h"
#include "PopupNicknameDecided.h"
#include "UtilClasses/CommonUtility.h"
#include "UtilClasses/FontUtils.h"
#include "UtilClasses/Request.h"
#include "UtilClasses/RequestError.h"
#include "UtilClasses/StrUtils.h"
#include "UtilClasses/SystemDialog.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListener.h"
#include "engine/Label.h"
#include "engine/LayerColor.h"
#include "engine/Scale9Sprite.h"

namespace {

constexpr int kButtonFontSize = 22;
constexpr float kInputFontSize = 37;
constexpr float kErrorFontSize = 25;
const engine::Size kInputSize(430, 65);
// Half the size plus an offset: a box centred at (315, 417.5) has its lower left corner at (100,
// 385). The 430 and 65 repeat kInputSize and must change with it.
const engine::Vec2 kInputPosition(430.0f / 2 + 100, 65.0f / 2 + 385);

// The first message in the order the player should read them.
std::string firstError(const engine::ValueMap& errors) {
    // The list order is the ranking: if NgWords and Length both hold a message, NgWords is
    // returned. A key present with an empty message is passed over.
    for (const char* key : {"Emoji", "NgWords", "EmptyName", "Length"}) {
        auto it = errors.find(key);
        if (it != errors.end() && !it->second.asString().empty()) return it->second.asString();
    }
    return "";
}

} // namespace

PopupRegisterUser* PopupRegisterUser::createFromJsonFile(const std::string& path, bool isCentered,
                                                         const engine::ValueMap& arguments, bool isLayoutFromServer) {
    return engine::createAutoreleasedBy<PopupRegisterUser>(
        [&](PopupRegisterUser* popup) { return popup->initWithJson(path, isCentered, arguments, isLayoutFromServer); });
}

PopupRegisterUser::~PopupRegisterUser() {
    if (_apiClient) _apiClient->release();
}

bool PopupRegisterUser::initWithJson(const std::string& path, bool isCentered, const engine::ValueMap& arguments,
                                     bool isLayoutFromServer) {
    if (!Popup::initWithJson(path, isCentered, arguments, isLayoutFromServer)) return false;
    setTag(REGISTER_TAG);
    _apiClient = TNXHttpClientApi::create();
    if (!_apiClient) return false;
    // Held for the popup's whole life, because the post and any later retry go through this same
    // client; the destructor releases it.
    _apiClient->retain();
    _contentLayer = getContentLayer();
    if (!_contentLayer) return false;
    const float w = _contentLayer->getContentSize().width;
    const float h = _contentLayer->getContentSize().height;

    if (TNXButton* ok = TNXButton::create(BUTTON_IMAGE)) {
        _okButton = ok;
        ok->setLabel(OK_TEXT, kButtonFontSize);
        ok->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
        ok->setPosition(w / 2, 0.1f * h);
        ok->setTouchEndCallback([this](engine::Ref*) { userConfirmed(); });
        _contentLayer->addChild(ok);
    }
    struct Line {
        const char* text;
        float size;
        float dy;
    };
    // dy counts from the middle, upwards when positive. With h at 800 the lines stand at 420, 250,
    // 200 and 130, and the error label of userConfirmed, at 320, falls into the gap after the
    // first.
    const Line lines[] = {
        {"▼全形6文字・半形12文字以内▼", 20, 20},
        {"※相戀的對象和其他玩家會以這個名字來稱呼。", 25, -150},
        {"※名字之後可以進行修改。", 25, -200},
        {"※請不要將本名、電子信箱、電話號碼等個人資料及有關個人的任何資訊輸入在這裡。", 25, -270},
    };
    for (const Line& line : lines) {
        engine::Label* label = engine::Label::createWithSystemFont(line.text, "", line.size);
        label->setTextColor(engine::Color4B::BLACK);
        label->setWidth(0.9f * w);
        label->setHorizontalAlignment(engine::TextHAlignment::CENTER);
        label->setPosition(w / 2, h / 2 + line.dy);
        _contentLayer->addChild(label);
    }
    drawTouchableTextinputBG();
    // userConfirmed and popupRemoved use _editBox without a null check, so a popup that has none
    // must not be handed out.
    return _editBox != nullptr;
}

void PopupRegisterUser::drawTouchableTextinputBG() {
    _editBox = engine::EditBox::create(kInputSize, engine::Scale9Sprite::create(INPUT_BACKGROUND));
    if (!_editBox) return;
    _editBox->setPosition(kInputPosition);
    _editBox->setPlaceHolder(PLACEHOLDER);
    const engine::TTFConfig font = FontUtils::getConfig(static_cast<int>(kInputFontSize), FontUtils::REGULAR);
    _editBox->setPlaceholderFont(font.fontFilePath, kInputFontSize);
    _editBox->setFont(font.fontFilePath, kInputFontSize);
    _editBox->setPlaceholderFontColor(FontUtils::getFontColor(FontUtils::GREY));
    _editBox->setFontColor(FontUtils::getFontColor(FontUtils::PINK));
    // This caps what can be typed; the rule on the name's width is checked apart from it, with
    // NAME_WIDTH, when OK is pressed.
    _editBox->setMaxLength(MAX_LENGTH);
    _editBox->setInputMode(engine::EditBox::InputMode::SINGLE_LINE);
    _editBox->setReturnType(engine::EditBox::KeyboardReturnType::GO);
    _editBox->setDelegate(this);
    _contentLayer->addChild(_editBox);

    // Seen by touches without taking them.
    engine::LayerColor* touchArea =
        engine::LayerColor::create(engine::Color4B(0, 0, 0, 0), kInputSize.width, kInputSize.height);
    touchArea->setPosition(engine::Vec2::ZERO);
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(false);
    listener->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    touchArea->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, touchArea);
    _contentLayer->addChild(touchArea);
}

void PopupRegisterUser::editBoxEditingDidEnd(engine::EditBox* editBox) {
    (void)editBox;
    CommonUtility::hideNavigationBar();
}

// The return key does not submit the name; that is left to the OK button.
void PopupRegisterUser::editBoxReturn(engine::EditBox* editBox) {
    (void)editBox;
    CommonUtility::hideNavigationBar();
}

void PopupRegisterUser::userConfirmed() {
    // Clears the message of the previous try, so messages do not pile up and an accepted name is
    // not shown beside an old error.
    _contentLayer->removeChildByTag(ERROR_LABEL_TAG);
    const std::string text = _editBox->getText();
    engine::ValueMap errors;
    // A true result means the text was refused and errors holds the reasons; the confirm popup
    // opens only on false.
    if (StrUtils::inputValidate(text, errors, NAME_WIDTH, LENGTH_MESSAGE, false, true)) {
        const float w = _contentLayer->getContentSize().width;
        const float h = _contentLayer->getContentSize().height;
        engine::Label* label = engine::Label::createWithSystemFont(firstError(errors), "", kErrorFontSize);
        label->setTag(ERROR_LABEL_TAG);
        label->setTextColor(engine::Color4B::RED);
        label->setHorizontalAlignment(engine::TextHAlignment::CENTER);
        label->setWidth(0.9f * w);
        label->setPosition(w / 2, h / 2 - 80);
        _contentLayer->addChild(label);
        return;
    }
    PopupConfirmNickname* confirm = PopupConfirmNickname::create(text);
    if (!confirm) return;
    confirm->setDelegate(this);
    confirm->setTag(CONFIRM_TAG);
    // Leaves yes and no as the answers. A removal without either would leave the retry flag at
    // false, which popupRemoved takes for yes and posts the name.
    confirm->hideCloseButton();
    confirm->show();
}

void PopupRegisterUser::popupRemoved(Popup* popup) {
    if (!popup) return;
    if (popup->getTag() == CONFIRM_TAG) {
        // The cast rests on the tag alone: userConfirmed gives CONFIRM_TAG to a
        // PopupConfirmNickname, so a popup of another class must not carry it with this delegate.
        auto* confirm = static_cast<PopupConfirmNickname*>(popup);
        const bool retry = confirm->getIsRetryInputOfNickname();
        if (!retry) {
            _nickname = _editBox->getText();
            engine::ValueVector requests{Request::getRequestParam("changeName", {{"name", engine::Value(_nickname)}})};
            _apiClient->post(
                requests,
                [this](TNXHttpClientApi::UpdateType type, RequestError* error) { onResponseAPI(type, error); }, true,
                LayerLoading::LOADING_TYPE_SIMPLE, QVHttpRequest::ThreadType::MAIN);
        }
        // After a no the form is shown with the typed text still in its box. After a yes it is
        // hidden but not removed, since onResponseAPI still has to run on it.
        setVisible(retry);
    } else if (popup->getTag() == DECIDED_TAG) {
        hide();
    }
}

void PopupRegisterUser::onResponseAPI(TNXHttpClientApi::UpdateType type, RequestError* error) {
    if (type == TNXHttpClientApi::UPDATE_TYPE_FAILURE) {
        SystemDialog* dialog = SystemDialog::create(SystemDialog::CONNECTION_ERROR_RETRY_CANCEL);
        // Leaving before retain() keeps the count balanced, as no callback would be there to
        // release it.
        if (!dialog) return;
        if (error) dialog->setMessage(error->getErrorMessage());
        // The popup stays alive until the player answers.
        retain();
        // Each of the two callbacks gives back the one reference taken above. Here release() comes
        // last because it may destroy the popup, and _apiClient is read through it.
        dialog->setRetryCallback([this] {
            _apiClient->retry();
            release();
        });
        dialog->setCancelCallback([this] { release(); });
        dialog->show();
        return;
    }
    PopupNicknameDecided* decided = PopupNicknameDecided::createWithNickname(_nickname);
    if (!decided) return;
    decided->setDelegate(this);
    decided->setTag(DECIDED_TAG);
    // The announcement is left through its own button, and its removal then reaches popupRemoved
    // under DECIDED_TAG.
    decided->hideCloseButton();
    decided->show();
}
