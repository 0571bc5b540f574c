/*
 * Asks whether to go on with an interrupted story or start it again. The story type, chapter and
 * ticket come from the StoryCurrentScene singleton, while the day's model supplies only the number
 * of tickets needed. Both answers close the popup with READ_STORY; they differ only in whether the
 * saved position is reset first.
 */
#include "SaveDataLoadPopup.h"

#include "BaseClasses/Buttons/NinePatchTouchableSprite.h"
#include "Models/CalendarApiModel.h"
#include "Models/CalendarDateModel.h"
#include "Models/Story/Story.h"
#include "Models/Story/StoryCurrentScene.h"

using engine::Vec2;

namespace {

const char* const kButtonImage = "common/nine_patch/nine_patch_button/nine_patch_button_common_1.png";
const engine::Size kButtonSize(200, 90);

} // namespace

SaveDataLoadPopup* SaveDataLoadPopup::createWithData(CalendarDateModel* model) {
    return engine::createAutoreleasedBy<SaveDataLoadPopup>(
        [&](SaveDataLoadPopup* popup) { return popup->initWithData(model); });
}

bool SaveDataLoadPopup::initWithData(CalendarDateModel* model) {
    if (!CalendarTransitionPopup::initWithData(model)) return false;
    const Vec2 c = _centre();
    StoryCurrentScene* saved = StoryCurrentScene::getInstance();
    _storyType = saved->getStoryType();
    _chapterId = saved->getSavedChapterId();
    _ticketId = saved->getSavedTicketId();
    // Only the main story works out a payment. With 1 free ticket, 1 ordinary ticket and a need of
    // 3, 2 < 3 sets _payPoint; with a need of 2 it is false, because exactly enough tickets will
    // do.
    if (_storyType == Story::TYPE_NORMAL) {
        // Short of tickets the read pays with magic stones, whatever their balance.
        _payPoint =
            _calendarApiModel->getTicketFree() + _calendarApiModel->getTicket() < _dateModel->getNeedTicketNum();
        setupLoadMainStorySaveDataPopup(c);
    } else {
        setupLoadSubStorySaveDataPopup(c);
    }
    setupUserResourceIcons(c, false, false, false);
    return true;
}

void SaveDataLoadPopup::_addMessage(const Vec2& c) {
    // The label is made white and then coloured red; when no label could be made, the colouring is
    // skipped.
    if (BaseLabel* message = _addLabel("發現被中斷的故事內容\n要繼續閱讀嗎？", 26, FontUtils::WHITE, c + Vec2(0, 120)))
        message->setColor(FontUtils::getFontColor3B(FontUtils::RED));
}

void SaveDataLoadPopup::_addButtons(const Vec2& c) {
    const struct {
        const char* caption;
        float x;
        bool fromTheStart;
    } buttons[] = {{"繼續閱讀", -150, false}, {"從頭開始", 150, true}};
    for (const auto& item : buttons) {
        NinePatchTouchableSprite* button =
            NinePatchTouchableSprite::createWithFile(kButtonImage, 0, SEButtonTypeManager::OK);
        // One button that cannot be made does not keep the other from appearing.
        if (!button) continue;
        button->setContentSize(kButtonSize);
        button->setPosition(c + Vec2(item.x, -180));
        _addLabel(item.caption, 24, FontUtils::WHITE, Vec2(kButtonSize.width / 2, kButtonSize.height / 2),
                  engine::TextHAlignment::CENTER, 0, button);
        // The callback runs long after this loop and its local array are gone, so it takes its own
        // copy of the flag.
        const bool fromTheStart = item.fromTheStart;
        button->setTouchEndCallback([this, fromTheStart](engine::Ref*) {
            // Before any request: a read that then fails leaves the position cleared.
            if (fromTheStart) StoryCurrentScene::getInstance()->reset();
            _closeWith(READ_STORY);
        });
        _mainLayer->addChild(button);
    }
}

void SaveDataLoadPopup::setupLoadMainStorySaveDataPopup(const Vec2& c) {
    _addMessage(c);
    // Only this variant has a gauge; it sits at the centre, between the message above and the
    // buttons below.
    engine::Node* gauge = _createProgressGauge();
    gauge->setPosition(c);
    _mainLayer->addChild(gauge);
    _addButtons(c);
}

void SaveDataLoadPopup::setupLoadSubStorySaveDataPopup(const Vec2& c) {
    _addMessage(c);
    _addButtons(c);
}
