/*
 * Turns one day's model into a row of sprites. initWithData lays a base block and hangs the icons,
 * gauge, ribbon, cover and arrow on it, in an order that decides what draws over what. The
 * generate methods each pick an image from the day's state, and some return a button instead of a
 * plain sprite. A touch on such a button goes through _iconButton to the delegate with the day and
 * the row index. The sheet has to be in the frame cache before a row is built.
 */
#include "CalendarCell.h"

#include "BaseClasses/BaseLabel.h"
#include "BaseClasses/BaseSprite.h"
#include "BaseClasses/Buttons/TNXButton.h"
#include "Models/CalendarDateModel.h"
#include "UtilClasses/FontUtils.h"
#include "engine/Log.h"
#include "engine/Scale9Sprite.h"
#include "engine/SpriteFrameCache.h"

using engine::Node;
using engine::Vec2;

namespace {

// Story numbers above this are the two route endings.
constexpr int kLastCommonStoryNumber = 26;
constexpr int kRibbonFontSize = 22;
constexpr float kCornerOverhang = 5;
constexpr float kGaugeSectionWidth = 50;
constexpr float kGaugeFirstSectionWidth = 24;
constexpr float kGaugeHeight = 30;

// Story::MissionType
constexpr int kDressUpMission = 18;
constexpr int kAffectionMission = 19;
constexpr int kLoveLetterMission = 41;

const Vec2 kRibbonLabelPosition(55, 31);

} // namespace

void CalendarCell::addSpriteFrameToCache() {
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(SPRITE_SHEET);
}

void CalendarCell::removeSpriteFrameFromCache() {
    engine::SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(SPRITE_SHEET);
}

CalendarCell* CalendarCell::createWithData(CalendarDateModel* model) {
    return engine::createAutoreleasedBy<CalendarCell>(
        [model](CalendarCell* cell) { return cell->initWithData(model); });
}

// Does not go through initWithData, so the row has no model and no arrow, and it still counts as
// active.
CalendarCell* CalendarCell::createEmpty() { return engine::createAutoreleased<CalendarCell>(); }

bool CalendarCell::initWithData(CalendarDateModel* model) {
    if (!Node::init() || !model) return false;
    _dateModel = model;
    setContentSize(getCellSize());

    // The base is centred across the cell, and the parts placed below are its children, so their
    // positions are measured from its bottom-left corner.
    engine::Sprite* base = _sprite("base_block.png");
    base->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    base->setPosition((getCellSize().width - base->getContentSize().width) / 2, 0);
    addChild(base);
    const float w = base->getContentSize().width;
    const float h = base->getContentSize().height;
    const float iy = h / 2 + 2.5f;

    auto place = [base](Node* part, float x, float y) {
        part->setPosition(x, y);
        base->addChild(part);
    };
    // The icons by their kind's name.
    auto icon = [](Node* part, const char* name) {
        part->setName(name);
        return part;
    };
    place(icon(generateMissionIcon(), "mission"), 440, iy);
    place(icon(generateMailIcon(), "letter"), 555, iy);
    place(icon(generatePovIcon(), "pov"), 655, iy);
    place(generateTicketProgress(), 250, iy);

    engine::Sprite* ribbon = _sprite("bg_ribon.png");
    place(ribbon, 63, h / 2);
    addRibbonLabels(ribbon, model, kRibbonFontSize);

    // The cover is added after the icons and the ribbon, so it darkens them all. A locked day gets
    // no "new" badge even when it is unread.
    if (!model->isUnlockedMain()) {
        _lockCover = _sprite("base_block.png");
        _lockCover->setColor(engine::Color3B::BLACK);
        _lockCover->setOpacity(128);
        place(_lockCover, w / 2, h / 2);
        _active = false;
    } else if (!model->isReadedMain()) {
        place(_sprite("new.png"), 60, 105);
    }

    // Added after the cover, so the arrow is not darkened on a locked day.
    _arrow = _sprite("arrow.png");
    place(_arrow, 0, h / 2);
    setCurrent(false);
    return true;
}

void CalendarCell::setCurrent(bool current) {
    _current = current;
    // The blank row has no arrow; there just the flag changes.
    if (_arrow) _arrow->setVisible(current);
}

void CalendarCell::addRibbonLabels(Node* ribbon, const CalendarDateModel* model, int fontSize) {
    const engine::TTFConfig config = FontUtils::getConfig(fontSize);
    auto add = [&](const std::string& text, FontUtils::FontColor color) {
        BaseLabel* label = BaseLabel::createWithTTF(config, text, engine::TextHAlignment::CENTER, 0);
        if (!label) return;
        label->setTextColor(FontUtils::getFontColor(color));
        label->setPosition(kRibbonLabelPosition);
        ribbon->addChild(label);
    };
    const int n = model->getStoryNumber();
    // Story 26 still shows its number, while 27 shows a route name, chosen by whether the route
    // type is "a".
    if (n > kLastCommonStoryNumber) {
        add(model->getRouteType() == "a" ? "寵愛" : "愛戀", FontUtils::AMBER);
        return;
    }
    // The number is drawn apart, in gold, in the gap of the frame, which is wider for two digits.
    add(n >= -9 && n <= 9 ? "第   話" : "第     話", FontUtils::WHITE);
    // Both labels are centred on the same point, which is what drops the number into the gap of
    // the frame text.
    add(engine::format("%d", n), FontUtils::AMBER);
}

// For a dress-up mission the clear state is looked at before the active flag: "n" gives a plain
// icon, "p" a button, and the flag decides for other states. For an affection mission, a state
// that is not empty means the cleared look.
Node* CalendarCell::generateMissionIcon() {
    const std::string state = _dateModel->getMissionClearState();
    const bool active = _dateModel->getMissionActive();
    switch (_dateModel->getMissionType()) {
    case kDressUpMission:
        if (state == "n") return _sprite("normal_story.png");
        if (state == "p") return _iconButton("premium_story.png", &CalendarCellDelegate::onTouchEndPremiumStoryButton);
        return _sprite(active ? "avatar_misson.png" : "avatar_misson_on.png");
    case kAffectionMission:
        if (!state.empty()) {
            engine::Sprite* icon = _sprite("love_misson_on.png");
            engine::Sprite* clear = _sprite("clear.png");
            clear->setPosition(80, 15);
            icon->addChild(clear);
            return icon;
        }
        return _sprite(active ? "love_misson.png" : "love_misson_on.png");
    // A love-letter day also ends up here, because generateMailIcon draws its icon.
    default: {
        // Keeps the icon's slot.
        engine::Sprite* icon = _sprite("avatar_misson_disable.png");
        icon->setVisible(false);
        return icon;
    }
    }
}

// The checks run from the furthest state back: a clear state gives the button, a day merely read
// gives the letter with a badge, and otherwise the letter is greyed. _hasLetter is true for all
// three looks, so it does not mean that the letter can be opened.
Node* CalendarCell::generateMailIcon() {
    _hasLetter = _dateModel->getMissionType() == kLoveLetterMission;
    if (!_hasLetter) return _sprite("letter_off.png");
    if (!_dateModel->getMissionClearState().empty())
        return _iconButton("letter.png", &CalendarCellDelegate::onTouchEndMailButton);
    if (_dateModel->isReadedMain()) {
        engine::Sprite* icon = _sprite("letter.png");
        _addCornerBadge(icon, "letter_not.png");
        return icon;
    }
    return _sprite("letter_disable.png");
}

Node* CalendarCell::generatePovIcon() {
    _hasHisStory = _dateModel->hasPovStory();
    if (!_hasHisStory) return _sprite("sp_story_off.png");
    // Being touchable and being unlocked are separate: a touchable story that is still locked
    // keeps a working button and gets a badge on top.
    if (_dateModel->isTouchablePov()) {
        Node* button = _iconButton("sp_story.png", &CalendarCellDelegate::onTouchEndPovStoryButton);
        if (!_dateModel->isUnlockedPov()) _addCornerBadge(button, "sp_story_not.png");
        return button;
    }
    engine::Sprite* icon = _sprite("sp_story_disable.png");
    // The second-round badge waits until the day's main story is unlocked.
    if (_dateModel->isUnlockedMain() && _dateModel->getPovType() == CalendarDateModel::POV_TYPE_AFTER_CLEAR)
        _addCornerBadge(icon, "after_round_2_opening_badge.png");
    return icon;
}

Node* CalendarCell::generateTicketProgress() {
    Node* gauge = Node::create();
    const int n = _dateModel->getTicketNumMain();
    // With no tickets the bar is left out and the empty gauge shows.
    if (n > 0) {
        if (engine::Scale9Sprite* bar = engine::Scale9Sprite::createWithSpriteFrameName("gauge_progress_bar.png")) {
            bar->setAnchorPoint(Vec2::ANCHOR_MIDDLE_LEFT);
            bar->setPosition(-113, 0);
            // The first section is narrower than the rest: 1 ticket gives a width of 24, and 3
            // tickets give 2 * 50 + 24 = 124. The bar grows to the right, since its left end is
            // the anchor.
            bar->setContentSize(engine::Size((n - 1) * kGaugeSectionWidth + kGaugeFirstSectionWidth, kGaugeHeight));
            if (!_dateModel->isReadedMain()) {
                engine::Sprite* now = _sprite("gauge_progress_now.png");
                // Sits inside the bar with its right edge on the bar's end, marking the section
                // reached while the main story is unread.
                now->setPosition(bar->getContentSize().width - now->getContentSize().width / 2,
                                 bar->getContentSize().height / 2);
                bar->addChild(now);
            }
            gauge->addChild(bar);
        }
    }
    // Added after the bar, so that it draws over it.
    gauge->addChild(_sprite("gauge_progress_base.png"));
    return gauge;
}

Node* CalendarCell::_iconButton(const std::string& frame, TouchEnd report) {
    TNXButton* button = TNXButton::createWithSpriteFrameName(frame, 0);
    button->setSwallow(false);
    // The delegate and the row index are read at the moment of the touch, so a delegate set after
    // the cell was built is still reached. Without one the touch does nothing.
    button->setTouchEndCallback([this, report](engine::Ref*) {
        if (_delegate) (_delegate->*report)(_dateModel, static_cast<int>(getIdx()));
    });
    return button;
}

engine::Sprite* CalendarCell::_sprite(const std::string& frame) { return BaseSprite::create(frame, true); }

void CalendarCell::_addCornerBadge(Node* icon, const std::string& frame) {
    engine::Sprite* badge = _sprite(frame);
    const engine::Size size = badge->getContentSize();
    // For a 30 by 30 badge on an icon 80 high, the centre is at (10, 70), so the badge spans x
    // from -5 to 25 and y from 55 to 85.
    badge->setPosition(size.width / 2 - kCornerOverhang,
                       icon->getContentSize().height - size.height / 2 + kCornerOverhang);
    icon->addChild(badge);
}
