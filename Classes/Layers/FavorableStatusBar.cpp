/*
 * Draws a gauge as one frame picture carrying two stretchable fills, decorations and three
 * numbers, and keeps a shown and a target value for each side. update stores the targets and
 * either copies them over at once or starts a timer whose ticks, in animate, bring the shown
 * values closer. Both ways end in updateLabel and then updateBar. That order matters: updateLabel
 * also caps the shown values at 100, and the fill widths rely on it.
 */
#include "FavorableStatusBar.h"

#include "BaseClasses/BaseSprite.h"
#include "UtilClasses/FontUtils.h"
#include "engine/Log.h"
#include "engine/SpriteFrameCache.h"

using engine::Vec2;

namespace {

// A value above this shows "MAX" and counts as this.
constexpr int kMaxValue = 100;
constexpr float kFullFillWidth = 189;
// The fills start this far in from the frame's ends, their bottoms this high.
constexpr float kFillInset = 253;
constexpr float kFillBottom = 25;
constexpr int kValueFontSize = 20;
constexpr int kTotalFontSize = 22;
const engine::Color4B kMaxColor(244, 192, 54, 255);

// The value's text, with a value above 99 held at 100 and its label turned gold.
void refresh(BaseLabel* label, int& displayed) {
    std::string text = engine::format("%d", displayed);
    // 100 itself already shows as MAX; 99 is the last value shown as a number. The capped value is
    // written back to the caller's field.
    if (displayed > kMaxValue - 1) {
        text = "MAX";
        displayed = kMaxValue;
        if (label) {
            label->setTextColor(kMaxColor);
            label->enableOutline(engine::Color4B::WHITE, -1);
        }
    }
    if (label) label->setString(text);
}

void fill(engine::Scale9Sprite* bar, int displayed, float height) {
    if (!bar) return;
    // The cast comes first, as whole-number division would give 0 for anything from 0 to 99. A
    // value of 50 gives 94.5.
    const float width = static_cast<float>(displayed) / kMaxValue * kFullFillWidth;
    bar->setContentSize(engine::Size(width, height));
    // One point is 1.89 wide, so only a value of 0 or less hides the fill.
    bar->setVisible(width >= 1);
}

} // namespace

FavorableStatusBar::~FavorableStatusBar() {
    engine::SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(SPRITE_SHEET);
}

bool FavorableStatusBar::init() {
    if (!LayerColor::init()) return false;
    // Loaded before any sprite is made, since the images below are frames of this sheet; the
    // destructor takes them out again.
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(SPRITE_SHEET);

    BaseSprite* frame = BaseSprite::create("gauge_base.png", true);
    frame->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    frame->setPosition(0, 0);
    addChild(frame);
    const engine::Size size = frame->getContentSize();
    setContentSize(size);
    const Vec2 c(size.width / 2, size.height / 2);

    // Parts hang on the frame, so their positions count from its lower-left corner. A part that
    // could not be made is skipped.
    auto add = [frame](engine::Node* part, const Vec2& anchor, const Vec2& position) {
        if (!part) return;
        part->setAnchorPoint(anchor);
        part->setPosition(position);
        frame->addChild(part);
    };
    _bar1 = engine::Scale9Sprite::createWithSpriteFrameName("gauge_bar_love1.png");
    // Anchored by its right end, this fill grows to the left, its left edge going from 253 down to
    // 64 when full; the other mirrors it.
    add(_bar1, Vec2::ANCHOR_BOTTOM_RIGHT, Vec2(kFillInset, kFillBottom));
    _bar2 = engine::Scale9Sprite::createWithSpriteFrameName("gauge_bar_love2.png");
    add(_bar2, Vec2::ANCHOR_BOTTOM_LEFT, Vec2(size.width - kFillInset, kFillBottom));

    add(BaseSprite::create("gauge_ldeco.png", true), Vec2::ANCHOR_BOTTOM_LEFT, Vec2(c.x, 0));
    BaseSprite* mirrored = BaseSprite::create("gauge_ldeco.png", true);
    mirrored->setFlippedX(true);
    add(mirrored, Vec2::ANCHOR_BOTTOM_LEFT, Vec2(0, 0));
    add(BaseSprite::create("gauge_center.png", true), Vec2::ANCHOR_MIDDLE_BOTTOM, Vec2(c.x, 0));
    add(BaseSprite::create("gauge_text_love1.png", true), Vec2::ANCHOR_MIDDLE_BOTTOM, Vec2(c.x - 130, 52));
    add(BaseSprite::create("gauge_text_love2.png", true), Vec2::ANCHOR_MIDDLE_BOTTOM, Vec2(c.x + 130, 52));

    auto label = [](int fontSize, int value, bool outlined) {
        BaseLabel* made = BaseLabel::createWithTTF(FontUtils::getConfig(fontSize), engine::format("%d", value),
                                                   engine::TextHAlignment::LEFT, 0);
        if (!made) return made;
        made->setTextColor(FontUtils::getFontColor(FontUtils::WHITE));
        if (outlined) made->enableOutline(engine::Color4B::BLACK, -1);
        return made;
    };
    _value1Label = label(kValueFontSize, _displayedValue1, true);
    add(_value1Label, Vec2::ANCHOR_MIDDLE, Vec2(26, c.y));
    _value2Label = label(kValueFontSize, _displayedValue2, true);
    add(_value2Label, Vec2::ANCHOR_MIDDLE, Vec2(size.width - 30, c.y));
    _totalLabel = label(kTotalFontSize, _displayedValue1 + _displayedValue2, false);
    add(_totalLabel, Vec2::ANCHOR_MIDDLE, c);
    return true;
}

void FavorableStatusBar::update(int target1, int target2, bool animate) {
    _targetValue1 = target1;
    _targetValue2 = target2;
    if (animate) {
        schedule([this](float dt) { this->animate(dt); }, ANIMATION_INTERVAL, ANIMATE_KEY);
        return;
    }
    // A timer left from an animated call needs no stopping here: its next tick finds both values
    // arrived and ends it.
    _displayedValue1 = target1;
    _displayedValue2 = target2;
    updateLabel();
    updateBar();
}

void FavorableStatusBar::animate(float) {
    auto step = [](int& displayed, int target) {
        if (displayed < target)
            ++displayed;
        else if (displayed > target)
            --displayed;
    };
    // A side held at 100 with a target of 120 steps to 101 and updateLabel brings it back to 100,
    // so it waits there until the other side arrives.
    step(_displayedValue1, _targetValue1);
    step(_displayedValue2, _targetValue2);
    updateLabel();
    updateBar();
    // A value held at 100 has reached any higher target.
    auto arrived = [](int displayed, int target) {
        return displayed == target || (displayed == kMaxValue && target > kMaxValue);
    };
    if (arrived(_displayedValue1, _targetValue1) && arrived(_displayedValue2, _targetValue2)) unschedule(ANIMATE_KEY);
}

void FavorableStatusBar::updateLabel() {
    refresh(_value1Label, _displayedValue1);
    refresh(_value2Label, _displayedValue2);
    const int total = _displayedValue1 + _displayedValue2;
    // Both sides must be full for MAX: 100 + 99 is 199 and still shows as a number.
    if (_totalLabel) _totalLabel->setString(total > 2 * kMaxValue - 1 ? "MAX" : engine::format("%d", total));
}

void FavorableStatusBar::updateBar() {
    // Only the width follows the value; both fills take the first one's height.
    const float height = _bar1 ? _bar1->getContentSize().height : 0;
    fill(_bar1, _displayedValue1, height);
    fill(_bar2, _displayedValue2, height);
}
