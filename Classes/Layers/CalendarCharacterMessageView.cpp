/*
 * Shows the selected day's character, title, preview and ribbon, and plays its voice on a touch.
 * initWithCharaCode builds the fixed parts once; updateView then refills them for each day, making
 * the thumbnail and the ribbon's labels again. A touch hands the voice code to the voice list with
 * the view as delegate, and the two voice reports come back here and are passed on to
 * VoiceHandleList.
 */
#include "CalendarCharacterMessageView.h"

#include "CalendarCell.h"
#include "Models/CalendarDateModel.h"
#include "UtilClasses/FontUtils.h"
#include "engine/Log.h"
#include "engine/SpriteFrameCache.h"

using engine::Vec2;

namespace {

constexpr int kRibbonFontSize = 24;

BaseLabel* makeTextLabel(int fontSize, const Vec2& position, const engine::Size& dimensions) {
    BaseLabel* label = BaseLabel::createWithTTF(FontUtils::getConfig(fontSize), "", engine::TextHAlignment::LEFT, 0);
    if (!label) return nullptr;
    label->setTextColor(FontUtils::getFontColor(FontUtils::BLACK));
    label->setAnchorPoint(Vec2::ANCHOR_TOP_LEFT);
    label->setPosition(position);
    label->setDimensions(dimensions.width, dimensions.height);
    label->setLineHeight(30);
    return label;
}

engine::Sprite* sheetSprite(const char* frame) { return BaseSprite::create(frame, true); }

} // namespace

CalendarCharacterMessageView* CalendarCharacterMessageView::createWithCharaCode(const std::string& charaCd,
                                                                                bool cleared) {
    return engine::createAutoreleasedBy<CalendarCharacterMessageView>(
        [&](CalendarCharacterMessageView* view) { return view->initWithCharaCode(charaCd, cleared); });
}

CalendarCharacterMessageView::~CalendarCharacterMessageView() {
    // Done while the view is still whole, so that no voice is left with a pointer to a destroyed
    // delegate.
    _voices.detachAll();
    engine::SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(SPRITE_SHEET);
}

bool CalendarCharacterMessageView::initWithCharaCode(const std::string& charaCd, bool cleared) {
    if (!Node::init()) return false;
    // Has to come before the sprites below, which are frames of this sheet.
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(SPRITE_SHEET);
    _cleared = cleared;
    setAnchorPoint(Vec2::ANCHOR_MIDDLE_BOTTOM);
    setContentSize(engine::Size(750, 444));

    engine::Sprite* line = sheetSprite("line.png");
    line->setPosition(375, -105);
    addChild(line);

    // No voice code is set yet, so this first thumbnail has neither the voice icon nor a touch
    // action; updateView brings both.
    setChara(charaCd);

    _titleLabel = makeTextLabel(30, Vec2(400, 110), engine::Size(320, 60));
    if (_titleLabel) addChild(_titleLabel);
    _textLabel = makeTextLabel(22, Vec2(280, 50), engine::Size(420, 120));
    if (_textLabel) addChild(_textLabel);

    _ribbon = sheetSprite("bg_ribon_chara.png");
    _ribbon->setPosition(320, 90);
    addChild(_ribbon);
    return true;
}

void CalendarCharacterMessageView::updateView(const CalendarDateModel* model) {
    if (!model) return;
    // Before the thumbnail is made again, so that its touch plays this day's voice.
    _voiceCode = model->getVoiceCd();
    setChara(model->getCharaCd());
    setTitle(model->getTitle());
    setText(model->getPreview());
    // addRibbonLabels just adds, so without this the labels of earlier days would pile up.
    _ribbon->removeAllChildren();
    CalendarCell::addRibbonLabels(_ribbon, model, kRibbonFontSize);
}

void CalendarCharacterMessageView::setChara(const std::string& charaCd) {
    // The old thumbnail goes first, so a character without a picture leaves the place empty
    // instead of showing the previous one.
    if (_thumbnail) {
        _thumbnail->removeFromParent();
        _thumbnail = nullptr;
    }
    TouchableSprite* thumbnail =
        TouchableSprite::create(engine::format("calendar/calendar/charaView/thumb_%s.png", charaCd.c_str()), 0);
    // A missing picture gives an empty sprite: no thumbnail then.
    if (!thumbnail || !thumbnail->getTexture()) return;
    _thumbnail = thumbnail;
    _thumbnail->setPosition(160, 30);
    // Order 1 keeps it above the title, preview and ribbon, which are added after it during init.
    addChild(_thumbnail, 1);

    if (!_voiceCode.empty()) {
        // The callback carries its own copy, so a thumbnail keeps playing the voice it was built
        // for even if _voiceCode changes later.
        const std::string code = _voiceCode;
        _thumbnail->setTouchEndCallback([this, code](engine::Ref*) { _voices.prepare(code, this); });
        engine::Sprite* icon = sheetSprite("icon_voice.png");
        icon->setPosition(180, 20);
        _thumbnail->addChild(icon);
    }
    if (_cleared) {
        engine::Sprite* badge = sheetSprite("icon_clear.png");
        badge->setPosition(10, 195);
        _thumbnail->addChild(badge);
    }
}

void CalendarCharacterMessageView::setTitle(const std::string& title) {
    if (_titleLabel) _titleLabel->setString(title);
}

void CalendarCharacterMessageView::setText(const std::string& text) {
    if (_textLabel) _textLabel->setString(text);
}

void CalendarCharacterMessageView::voicePlayerGetReadyToPlay(ZVVoicePlayer* player, bool) {
    VoiceHandleList::playWhenReady(player, this);
}

void CalendarCharacterMessageView::voicePlayerDidFinishPlaying(ZVVoicePlayer* player) {
    VoiceHandleList::releaseWhenFinished(player, BGM_TURN_UP_VOLUME);
}
