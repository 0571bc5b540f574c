/*
 * Picks one of four layouts from the day's unlock state and the user's keys and magic stones, then
 * fills it with labels and a single action button. initWithData makes the choice once and stores
 * the story's ids and payment flag in inherited members. The button does no purchase itself: it
 * passes its callback type to _closeWith. The layouts place everything relative to the centre they
 * are given.
 */
#include "PovStoryPopup.h"

#include "BaseClasses/Buttons/TNXButton.h"
#include "Models/CalendarApiModel.h"
#include "Models/CalendarDateModel.h"
#include "Models/Story/Story.h"
#include "engine/Log.h"

using engine::TextHAlignment;
using engine::Vec2;

namespace {

const char* const kButtonImage = "common/button/common_button_bass.png";
const char* const kOrangeButtonImage = "common/button/common_button_bass_orange.png";

constexpr int kMessageFontSize = 24;
constexpr int kCostFontSize = 26;
constexpr int kMessageWidth = 560;
constexpr float kButtonDrop = 80;

} // namespace

PovStoryPopup* PovStoryPopup::createWithData(CalendarDateModel* model) {
    return engine::createAutoreleasedBy<PovStoryPopup>(
        [&](PovStoryPopup* popup) { return popup->initWithData(model); });
}

bool PovStoryPopup::initWithData(CalendarDateModel* model) {
    if (!CalendarTransitionPopup::initWithData(model)) return false;
    const Vec2 c = _centre();
    // Set before the branches, so the story's type, ids and return route are filled in whichever
    // button closes the popup.
    _storyType = Story::TYPE_SPECIAL;
    _chapterId = _dateModel->getChapterIdSub();
    _ticketId = _dateModel->getTicketIdSub();
    _specialStoryBackRoute = "calendar";
    // The order matters: an unlocked story is never charged again, and keys go before stones. For
    // a story of 3 keys at 100 stones each, 3 keys lead to the key layout, 2 keys with 300 stones
    // to the stone layout, and 2 keys with 299 stones to the offer to buy.
    if (_dateModel->isUnlockedPov()) {
        setupReadStoryPopup(c);
        setupUserResourceIcons(c, false, false, false);
    } else if (_calendarApiModel->getKey() >= _dateModel->getNeedKeyNum()) {
        setupUnlockStoryByKeyPopup(c);
        setupUserResourceIcons(c, false, false, true);
    } else if (_calendarApiModel->getPoint() >= _pointPrice()) {
        // The key and stone buttons both close with UNLOCK_POV_STORY, so this flag is what tells
        // the two payments apart.
        _payPoint = true;
        setupUnlockStoryByPointPopup(c);
        setupUserResourceIcons(c, false, true, true);
    } else {
        setupEmptyKeyPopup(c);
        setupUserResourceIcons(c, false, true, true);
    }
    setupCloseButton(c);
    return true;
}

int PovStoryPopup::_pointPrice() const { return _dateModel->getNeedPointForKeyNum() * _dateModel->getNeedKeyNum(); }

// The callback type is captured by value, as the tap comes after this call has returned.
void PovStoryPopup::_addButton(const Vec2& position, const char* image, const char* caption, int callbackType) {
    TNXButton* button = TNXButton::create(image);
    button->setLabel(caption, 22);
    button->setPosition(position);
    button->setTouchEndCallback([this, callbackType](engine::Ref*) { _closeWith(callbackType); });
    _mainLayer->addChild(button);
}

void PovStoryPopup::setupReadStoryPopup(const Vec2& c) {
    _addLabel("要再閱讀一次男方視角故事嗎？", 26, FontUtils::WHITE, c + Vec2(0, 80), TextHAlignment::CENTER,
              kMessageWidth);
    _addButton(c + Vec2(0, -kButtonDrop), kButtonImage, "閱讀男方視角故事", READ_STORY);
}

void PovStoryPopup::setupUnlockStoryByKeyPopup(const Vec2& c) {
    // The red words lie over the runs of blanks.
    _addLabel("此為男方視角故事，要使用                嗎？", kMessageFontSize, FontUtils::WHITE, c + Vec2(0, 100),
              TextHAlignment::CENTER, kMessageWidth);
    // The offset is matched to the blanks in the message above, so a change to its wording, font
    // size or width means moving this label too.
    _addLabel("心之鑰匙", kMessageFontSize, FontUtils::RED, c + Vec2(122, 100));
    _addLabel("消耗數:", kCostFontSize, FontUtils::WHITE, c + Vec2(-20, 30));
    _addLabel(engine::format("%d個", _dateModel->getNeedKeyNum()), kCostFontSize, FontUtils::RED, c + Vec2(50, 30),
              TextHAlignment::LEFT);
    _addButton(c + Vec2(0, -kButtonDrop), kButtonImage, "閱讀男方視角故事", UNLOCK_POV_STORY);
}

void PovStoryPopup::setupUnlockStoryByPointPopup(const Vec2& c) {
    _addLabel("閱讀男方視角故事所需要的                不足。\n要使用            來閱讀嗎？", kMessageFontSize,
              FontUtils::WHITE, c + Vec2(0, 100), TextHAlignment::CENTER, kMessageWidth);
    // The message has two lines centred on 100, so the red words sit at 117 for the first and 84
    // for the second.
    _addLabel("心之鑰匙", kMessageFontSize, FontUtils::RED, c + Vec2(112, 117));
    _addLabel("魔寶石", kMessageFontSize, FontUtils::RED, c + Vec2(-21, 84));
    _addLabel("消耗數:", kCostFontSize, FontUtils::WHITE, c + Vec2(-40, 0));
    _addLabel(engine::format("%d個", _pointPrice()), kCostFontSize, FontUtils::RED, c + Vec2(50, 0),
              TextHAlignment::LEFT);
    _addButton(c + Vec2(0, -kButtonDrop), kOrangeButtonImage, "用魔寶石閱讀", UNLOCK_POV_STORY);
}

void PovStoryPopup::setupEmptyKeyPopup(const Vec2& c) {
    _addLabel("要閱讀男方視角故事的話需要                。", kMessageFontSize, FontUtils::WHITE, c + Vec2(0, 150),
              TextHAlignment::CENTER, kMessageWidth);
    _addLabel("心之鑰匙", kMessageFontSize, FontUtils::RED, c + Vec2(148, 150));
    _addLabel("心之鑰匙不足的情況下，持有魔寶石的話可以代替使用\n一樣可以閱讀男方視角故事。", 20, FontUtils::WHITE,
              c + Vec2(0, 75), TextHAlignment::CENTER, kMessageWidth);
    _addLabel("必要數:", kCostFontSize, FontUtils::WHITE, c + Vec2(-40, 0));
    // The amount is in magic stones, not keys: 3 keys at 100 each show as 300, the same total that
    // initWithData compared with the user's stones.
    _addLabel(engine::format("%d個", _pointPrice()), kCostFontSize, FontUtils::RED, c + Vec2(50, 0),
              TextHAlignment::LEFT);
    _addButton(c + Vec2(0, -kButtonDrop), kOrangeButtonImage, "購買魔寶石", BUY_POINT);
}
