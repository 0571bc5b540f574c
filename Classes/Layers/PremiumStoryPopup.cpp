/*
 * Offers one special story for reading. The base class prepares the popup from the day's model,
 * then this class stores the model's Sub chapter and ticket ids in inherited fields and lays out a
 * question, a read button, the resource icons and a close button. Pressing the read button closes
 * the popup with READ_STORY.
 */
#include "PremiumStoryPopup.h"

#include "BaseClasses/Buttons/NinePatchTouchableSprite.h"
#include "Models/CalendarDateModel.h"
#include "Models/Story/Story.h"

using engine::Vec2;

namespace {

const char* const kButtonImage = "common/nine_patch/nine_patch_button/nine_patch_button_common_1.png";
const engine::Size kButtonSize(300, 90);

} // namespace

PremiumStoryPopup* PremiumStoryPopup::createWithData(CalendarDateModel* model) {
    return engine::createAutoreleasedBy<PremiumStoryPopup>(
        [&](PremiumStoryPopup* popup) { return popup->initWithData(model); });
}

bool PremiumStoryPopup::initWithData(CalendarDateModel* model) {
    // The base must succeed first: the steps below use the inherited _dateModel and _mainLayer,
    // which this class never sets itself.
    if (!CalendarTransitionPopup::initWithData(model)) return false;
    const Vec2 c = _centre();
    _storyType = Story::TYPE_SPECIAL;
    _chapterId = _dateModel->getChapterIdSub();
    _ticketId = _dateModel->getTicketIdSub();
    _specialStoryBackRoute = "calendar";
    setupReadStoryPopup(c);
    setupUserResourceIcons(c, false, false, false);
    setupCloseButton(c);
    return true;
}

void PremiumStoryPopup::setupReadStoryPopup(const Vec2& c) {
    _addLabel("要閱讀豪華故事嗎？", 26, FontUtils::WHITE, c + Vec2(0, 80), engine::TextHAlignment::CENTER, 560);
    NinePatchTouchableSprite* button =
        NinePatchTouchableSprite::createWithFile(kButtonImage, 0, SEButtonTypeManager::OK);
    if (!button) return;
    button->setContentSize(kButtonSize);
    button->setPosition(c + Vec2(0, -80));
    // The caption is a child of the button, so its position counts from the button's own corner:
    // half of 300 by 90 is (150, 45).
    _addLabel("閱讀豪華故事", 22, FontUtils::WHITE, Vec2(kButtonSize.width / 2, kButtonSize.height / 2),
              engine::TextHAlignment::CENTER, 0, button);
    button->setTouchEndCallback([this](engine::Ref*) { _closeWith(READ_STORY); });
    _mainLayer->addChild(button);
}
