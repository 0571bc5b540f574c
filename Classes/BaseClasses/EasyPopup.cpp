/*
 * Builds popups from a template and fills them with labels, pictures, backgrounds and buttons.
 * Most of the add methods make a node, give it an anchor and pass it to addUI, which places it in
 * the frame found under the origin node, so the template has to be set up first. Buttons take one
 * more step through _addButton, which tags them by slot. The corner and centre getters derive
 * positions from the current size of the content layer.
 */
#include "EasyPopup.h"

#include "BaseClasses/BaseLabel.h"
#include "BaseClasses/BaseSprite.h"
#include "BaseClasses/Buttons/TNXButton.h"
#include "BaseClasses/UIGenerator.h"
#include "UtilClasses/FontUtils.h"
#include "UtilClasses/Print.h"
#include "UtilClasses/SoundManager.h"
#include "engine/Scale9Sprite.h"

namespace {

// imageOf uses the PopupButton value directly as an index, so the order here must match the enum.
// A new kind needs its picture at the same position, and one added after CLOSE_POPUP also needs
// the range check in imageOf widened.
const char* const kButtonImages[] = {
    "common/header/back_button.png",
    "common/button/status_button_confirm_2.png",
    "common/button/common_button_ok.png",
    "common/button/message_button_modify.png",
    "common/button/message_button_send.png",
    "common/button/friend_list_button_greeting_1.png",
    "common/button/common_button_cancel.png",
    "common/button/friend_request_button_cancel.png",
    "common/button/friend_request_button_refuse.png",
    "common/button/friend_request_button_approval.png",
    "common/button/message_button_confirm.png",
    "common/button/common_button_cancel_1.png",
    "common/button/message_button_delete_2.png",
    "common/button/common_button_close_popup.png",
};
// findSEName compares whole paths, so an entry has to repeat the path given to makeButton letter
// for letter.
const char* const kCancelSoundImages[] = {
    "common/header/back_button.png",
    "common/button/message_button_modify.png",
    "common/button/common_button_cancel_1.png",
};
const char* const kWhiteBackground =
    "common/nine_patch/nine_patch_background/nine_patch_background_white_1_round_25.png";
const char* const kInputBackground =
    "common/nine_patch/nine_patch_background/input/nine_patch_background_input_round_25.png";

// The button row in frame coordinates.
const engine::Vec2 kLeftSlot(160, 20);
// The three slots lie 126 apart. Their y is the bottom edge of a button, as makeButton anchors
// buttons at the bottom middle.
const engine::Vec2 kCenterSlot(286, 20);
const engine::Vec2 kRightSlot(412, 20);
constexpr float kCentreX = 316;
constexpr float kCornerInset = 23;
constexpr int kLabelFontSize = 22;
constexpr float kLabelLineHeight = 33;
constexpr int kPromptFontSize = 25;
constexpr float kPromptLabelWidth = 442.4f;
constexpr float kPromptTopMargin = 10;
constexpr int kPromptBaseHeight = 220;
constexpr int kPromptLineHeight = 40;

} // namespace

EasyPopup* EasyPopup::createByTemplate(int height, const std::string& title, CloseButtonType closeButtonType) {
    // The lambda captures the arguments by reference, so it must run within this call and not be
    // stored.
    return engine::createAutoreleasedBy<EasyPopup>(
        [&](EasyPopup* popup) { return popup->initByTemplate(height, title, closeButtonType); });
}

// The height grows with the caller's line count: 3 lines give 220 + 3 * 40 = 340. The text is not
// measured, so lines has to include the breaks that wrapping at the label width adds.
EasyPopup* EasyPopup::createPrompt(const std::string& message, int lines, engine::TextHAlignment alignment) {
    EasyPopup* popup = createByTemplate(kPromptBaseHeight + kPromptLineHeight * lines, message, CLOSE);
    if (!popup) return nullptr;
    if (BaseLabel* label = BaseLabel::createWithTTF(FontUtils::getConfig(kPromptFontSize), message, alignment, 0)) {
        const engine::Size size = popup->_contentSize();
        label->setColor(FontUtils::getFontColor3B(FontUtils::DARK_BROWN));
        label->setWidth(kPromptLabelWidth);
        label->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE_TOP);
        // The label is anchored at its top middle, so it hangs 10 below the upper edge and longer
        // text grows downwards.
        label->setPosition(size.width / 2, size.height - kPromptTopMargin);
        popup->addPart(label);
    }
    popup->addBtnOK();
    return popup;
}

EasyPopup* EasyPopup::createMsgDeleted() {
    EasyPopup* popup = createByTemplate(400, "メッセージを削除しました", CLOSE);
    if (!popup) return nullptr;
    popup->hideCloseButton();
    // 200 is the top edge of the text. Its two lines of height 33 reach down to about y 134, which
    // leaves the space below for the button.
    popup->addLabel("チェックしたメッセージを\n削除しました。", 200, false, engine::TextHAlignment::CENTER,
                    FontUtils::getFontColor3B(FontUtils::DARK_BROWN), 543);
    popup->addOKBtn();
    return popup;
}

// The result has no parent yet; the caller has to add it, for example with addUI. Setting the
// content size stretches the middle of the nine-patch and leaves its corners undistorted.
engine::Scale9Sprite* EasyPopup::drawTextInputBG(const engine::Size& size) {
    engine::Scale9Sprite* background = engine::Scale9Sprite::create(kInputBackground);
    if (!background) return nullptr;
    background->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
    background->setContentSize(size);
    return background;
}

// Position is in frame coordinates and applies to the node's anchor point. A null node is ignored,
// so factory results can be passed on unchecked. If there is no frame, the node stays without a
// parent, so a non-null result from addLabel or _addButton means that the node was created, not
// that it was attached.
void EasyPopup::addUI(engine::Node* node, const engine::Vec2& position) {
    if (!node) return;
    engine::Node* frame = getOrigin() ? getOrigin()->getChildByTag(FRAME_TAG) : nullptr;
    if (!frame) {
        Print::error("%s / フレームがないので、パーツを追加できません", __PRETTY_FUNCTION__);
        return;
    }
    node->setPosition(position);
    // Lets the parts follow the opacity of the frame; without it they would stay fully opaque
    // while the frame fades.
    frame->setCascadeOpacityEnabled(true);
    frame->addChild(node);
}

// y is the top edge of the text, which is centred on a fixed x and wraps at width. The unnamed
// bool has no effect.
BaseLabel* EasyPopup::addLabel(const std::string& text, int y, bool, engine::TextHAlignment alignment,
                               const engine::Color3B& color, int width) {
    BaseLabel* label = BaseLabel::createWithTTF(FontUtils::getConfig(kLabelFontSize), text, alignment, 0);
    if (!label) return nullptr;
    label->setColor(color);
    label->setWidth(static_cast<float>(width));
    label->setLineHeight(kLabelLineHeight);
    label->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE_TOP);
    addUI(label, engine::Vec2(kCentreX, static_cast<float>(y)));
    return label;
}

void EasyPopup::addImage(const std::string& path, float scale, int y, int x) {
    BaseSprite* image = BaseSprite::create(path, true);
    if (!image) return;
    // With the anchor in the middle, x and y name the centre of the picture and scaling does not
    // shift it.
    image->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
    image->setScale(scale);
    addUI(image, engine::Vec2(static_cast<float>(x), static_cast<float>(y)));
}

// Parts are added without a z-order of their own, so siblings of equal order draw in the order
// they were added. Add the background before whatever should lie on top of it.
void EasyPopup::addWhiteBG(const engine::Size& size, int y, int x) {
    engine::Scale9Sprite* background = engine::Scale9Sprite::create(kWhiteBackground);
    if (!background) return;
    background->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
    background->setContentSize(size);
    addUI(background, engine::Vec2(static_cast<float>(x), static_cast<float>(y)));
}

const char* EasyPopup::imageOf(PopupButton kind) {
    // Refuses values outside the enum before they can index past the table. makeButton turns the
    // empty path into null, and _addButton passes that null on to the caller.
    if (kind < BACK || kind > CLOSE_POPUP) return "";
    return kButtonImages[kind];
}

// The sound follows from the picture alone, so both makeButton overloads give the same sound for
// the same path. Paths not in the list get the OK sound.
SEButtonTypeManager::SEButtonType EasyPopup::findSEName(const std::string& path) {
    for (const char* image : kCancelSoundImages) {
        if (path == image) return SEButtonTypeManager::Cancel;
    }
    return SEButtonTypeManager::OK;
}

TNXButton* EasyPopup::makeButton(PopupButton kind) { return makeButton(imageOf(kind)); }

TNXButton* EasyPopup::makeButton(const std::string& path) {
    // A kind without a picture leaves its slot empty.
    if (path.empty()) {
        Print::error("%s / ボタンの画像がありません", __PRETTY_FUNCTION__);
        return nullptr;
    }
    TNXButton* button = TNXButton::create(path, path, "", 0, SEButtonTypeManager::OK);
    if (!button) return nullptr;
    // Replaces the OK type given at creation, which is just a starting value.
    button->setSEButtonType(findSEName(path));
    button->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE_BOTTOM);
    return button;
}

// The tag records the slot, not the kind. Filling a slot twice adds a second button with the same
// tag and does not remove the first.
TNXButton* EasyPopup::_addButton(TNXButton* button, int tag, const engine::Vec2& position) {
    if (!button) return nullptr;
    button->setTag(tag);
    addUI(button, position);
    return button;
}

TNXButton* EasyPopup::addLeftBtn(PopupButton kind) {
    TNXButton* button = _addButton(makeButton(kind), LEFT_BUTTON_TAG, kLeftSlot);
    // BACK is the one kind wired up here: releasing it hides the popup. For other kinds, and for
    // the overload that takes a path, even with the same picture, the caller sets the callback.
    if (button && kind == BACK) button->setTouchEndCallback([this](engine::Ref*) { remove(); });
    return button;
}

TNXButton* EasyPopup::addLeftBtn(const std::string& path) {
    return _addButton(makeButton(path), LEFT_BUTTON_TAG, kLeftSlot);
}

TNXButton* EasyPopup::addCenterBtn(PopupButton kind) {
    return _addButton(makeButton(kind), CENTER_BUTTON_TAG, kCenterSlot);
}

TNXButton* EasyPopup::addCenterBtn(const std::string& path) {
    return _addButton(makeButton(path), CENTER_BUTTON_TAG, kCenterSlot);
}

TNXButton* EasyPopup::addRightBtn(PopupButton kind) {
    return _addButton(makeButton(kind), RIGHT_BUTTON_TAG, kRightSlot);
}

TNXButton* EasyPopup::addRightBtn(const std::string& path) {
    return _addButton(makeButton(path), RIGHT_BUTTON_TAG, kRightSlot);
}

engine::Node* EasyPopup::getLeftBtn() const {
    engine::Node* content = getContentLayer();
    return content ? content->getChildByTag(LEFT_BUTTON_TAG) : nullptr;
}

engine::Node* EasyPopup::getCenterBtn() const {
    engine::Node* content = getContentLayer();
    return content ? content->getChildByTag(CENTER_BUTTON_TAG) : nullptr;
}

engine::Node* EasyPopup::getRightBtn() const { return getCenterBtn(); }

engine::Node* EasyPopup::getOKBtn() const { return getCenterBtn(); }

void EasyPopup::addOKBtn() { addBtnOK(); }

void EasyPopup::remove() { hide(); }

void EasyPopup::playBtnSound(PopupButton kind) {
    // Chosen by kind and independent of kCancelSoundImages, so a change to one does not carry over
    // to the other.
    const bool minus = kind == BACK || kind == CANCEL_1;
    SoundManager::getInstance()->playEffectWithFilePath(
        minus ? SEButtonTypeManager::MINUS_SOUND : SEButtonTypeManager::PLUS_SOUND, -2);
}

// Falls back to zero without a content layer, so the getters below still return values: the top
// right corner would then be (-23, 0).
engine::Size EasyPopup::_contentSize() const {
    engine::Node* content = getContentLayer();
    return content ? content->getContentSize() : engine::Size::ZERO;
}

int EasyPopup::getCentralY() const {
    const int height = static_cast<int>(_contentSize().height);
    // The middle of the area above the button row, in whole numbers. If the row were 100 high and
    // the content 500, this would give (500 - 100) / 2 + 100 = 300.
    const int y = (height - BUTTON_ROW_HEIGHT) / 2 + BUTTON_ROW_HEIGHT;
    return y > 0 ? y : 0;
}

// The corners are inset in x only; their y is the exact edge, with 0 at the bottom. For content of
// 632 by 400 the top corners are (23, 400) and (609, 400).
engine::Vec2 EasyPopup::getTopLeftCorner() const { return engine::Vec2(kCornerInset, _contentSize().height); }

engine::Vec2 EasyPopup::getTopRightCorner() const {
    const engine::Size size = _contentSize();
    return engine::Vec2(size.width - kCornerInset, size.height);
}

engine::Vec2 EasyPopup::getBottomLeftCorner() const { return engine::Vec2(kCornerInset, 0); }

engine::Vec2 EasyPopup::getBottomRightCorner() const { return engine::Vec2(_contentSize().width - kCornerInset, 0); }
