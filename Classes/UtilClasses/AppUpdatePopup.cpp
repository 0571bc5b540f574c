/*
 * Builds a fixed update notice on the popup template: one part holding the message and a button
 * that opens the store page. The URL given to create moves through init into the button's
 * callback, which owns it from then on. A static flag follows the object from constructor to
 * destructor, so isExist can be asked without a pointer to the popup.
 */
#include "AppUpdatePopup.h"

#include "BaseClasses/Buttons/TNXButton.h"
#include "UtilClasses/CommonUtility.h"
#include "UtilClasses/FontUtils.h"
#include "engine/Label.h"
#include "engine/Settings.h"

namespace {

const char* const kTitle = "アップデートのお願い";
const char* const kMessage =
    "いつもご利用いただきありがとうございます。\n"
    "より快適に楽しくご利用いただくために、アプリを最新のバージョンにアップデートをお願いいたします。";
const char* const kButtonImage = "common/button/common_button_bass.png";
const char* const kButtonText = "アップデートへ";
constexpr int kHeight = 500;
constexpr float kPartSide = 500;

} // namespace

AppUpdatePopup* AppUpdatePopup::create(std::string storeUrl) {
    auto* popup = new (std::nothrow) AppUpdatePopup();
    if (popup && popup->init(std::move(storeUrl))) {
        popup->autorelease();
        return popup;
    }
    delete popup;
    return nullptr;
}

// Raised before init runs; when init fails, the delete in create lowers it again through the
// destructor.
AppUpdatePopup::AppUpdatePopup() { s_isExist = true; }
AppUpdatePopup::~AppUpdatePopup() { s_isExist = false; }

bool AppUpdatePopup::init(std::string storeUrl) {
    if (!initByTemplate(kHeight, kTitle, CLOSE)) return false;
    hideCloseButton();

    engine::Node* part = engine::Node::create();
    part->setContentSize(engine::Size(kPartSide, kPartSide));
    // Lets a fade of the part reach the label and the button inside it.
    part->setCascadeOpacityEnabled(true);
    addPart(part);

    // A label or button that cannot be created is left out and init still succeeds.
    if (engine::Label* label = engine::Label::createWithTTF(FontUtils::getConfig(22, FontUtils::REGULAR), kMessage,
                                                            engine::TextHAlignment::LEFT, 500)) {
        label->setTextColor(engine::Color4B(76, 76, 76, 255));
        label->setPosition(320, 250);
        part->addChild(label);
    }

    if (TNXButton* button = TNXButton::create(kButtonImage)) {
        button->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE_BOTTOM);
        button->setPosition(320, 30);
        button->setLabel(kButtonText, 22);
        // storeUrl is moved from here and must not be read below. For an empty URL the settings
        // store is asked at each tap, so a value saved while the popup is open still counts.
        button->setTouchEndCallback([url = std::move(storeUrl)](engine::Ref*) {
            CommonUtility::openURLWithBrowser(
                url.empty() ? engine::Settings::getInstance()->getStringForKey(STORE_URL_KEY, DEFAULT_STORE_URL) : url);
        });
        part->addChild(button);
    }
    return true;
}
