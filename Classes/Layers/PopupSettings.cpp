/*
 * Builds the switch rows, the speed slider and the two exit buttons on the content layer that the
 * base popup provides. A switch passes itself as sender to its handler, which reads the state
 * through isOn, stores it in UserConfig and, where playback is concerned, tells the sound or voice
 * manager. The slider keeps no index of its own: plus and minus change the stored one and
 * updateSliderPosition redraws from it. The exit buttons both go through _finishWithTask. The
 * slider and text area methods use _contentLayer unchecked, so initWithJson has to fetch it before
 * they run.
 */
#include "PopupSettings.h"

#include <algorithm>

#include "BaseClasses/BaseSprite.h"
#include "BaseClasses/Buttons/NinePatchTouchableSprite.h"
#include "BaseClasses/Buttons/TNXButton.h"
#include "BaseClasses/CustomControlSwitch.h"
#include "Layers/StoryPopupDelegate.h"
#include "Models/ModelManager.h"
#include "Models/UserModel.h"
#include "UtilClasses/FontUtils.h"
#include "UtilClasses/SoundManager.h"
#include "UtilClasses/UserConfig.h"
#include "UtilClasses/ZVVoiceManager.h"
#include "engine/Label.h"

namespace {

const engine::Color3B kLabelColor(30, 30, 30);
constexpr int kLabelFontSize = 30;
constexpr int kSwitchFontSize = 25;
constexpr int kButtonFontSize = 22;
constexpr float kLabelX = 70;
// Right edge of the switches, which are anchored at their right middle, so a wider switch grows to
// the left.
constexpr float kSwitchRight = 570;
constexpr float kHeaderMargin = 60;
constexpr float kRowStep = 110;
constexpr float kLabelRaise = 10;
constexpr float kSwitchRaise = 10; // above its label
constexpr float kSeparatorDrop = 50;
constexpr float kSeparatorWidthRatio = 0.85f;
constexpr float kButtonY = 80;
constexpr float kSliderLabelRaise = 70;
constexpr float kSliderButtonX = 80;
constexpr float kSliderButtonDrop = 20;
// The knob is anchored at its bottom and placed in the track's coordinates, so its lower edge sits
// this far below the track's.
constexpr float kKnobDrop = 5;
constexpr float kFillHeight = 32;
// The track has to stay above the fill; otherwise the fill would cover the track and the knob that
// is its child.
constexpr int kTrackZOrder = 10;
constexpr int kFillZOrder = 9;
// The index at which the knob stands on the middle of the track. With a maximum of 4 it leaves two
// steps on either side, so the two constants have to change together.
constexpr int kMiddleIndex = 2;

const char* const kButtonImage = "common/button/common_button_bass.png";
const char* const kLineImage = "common/nine_patch/nine_patch_background/nine_patch_common_line_1.png";
const char* const kFillImage = "common/nine_patch/nine_patch_background/story/progress_color.png";
const char* const kSwitchMask = "story/main/onoff_button_mask.png";
const char* const kSwitchOn = "story/main/onoff_button_on.png";
const char* const kSwitchOff = "story/main/onoff_button_off.png";
const char* const kSwitchThumb = "story/main/onoff_button_maru.png";
const char* const kMinusImage = "story/main/minus_button.png";
const char* const kPlusImage = "story/main/plus_button.png";
const char* const kTrackImage = "speed_line.png";
const char* const kKnobImage = "speed_maru.png";
const char* const kUpImage = "common/setting/common_setting_button_up.png";
const char* const kDownImage = "common/setting/common_setting_button_down.png";
constexpr float kTextAreaButtonOffset = 100;

// Anchored at the left middle, so captions of different lengths start at the same x and y is the
// centre line of the row.
engine::Label* rowLabel(const char* text, float y) {
    engine::Label* label =
        engine::Label::createWithTTF(FontUtils::getConfig(kLabelFontSize), text, engine::TextHAlignment::LEFT);
    label->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE_LEFT);
    label->setPosition(kLabelX, y);
    label->setColor(kLabelColor);
    return label;
}

engine::Label* switchLabel(const char* text) {
    return engine::Label::createWithTTF(FontUtils::getConfig(kSwitchFontSize), text, engine::TextHAlignment::CENTER);
}

// Each call creates its own sprites and labels, so no two switches share a node. The caller has to
// allow for a null result.
CustomControlSwitch* makeSwitch() {
    return CustomControlSwitch::create(BaseSprite::create(kSwitchMask, false), BaseSprite::create(kSwitchOn, false),
                                       BaseSprite::create(kSwitchOff, false), BaseSprite::create(kSwitchThumb, false),
                                       switchLabel("ON"), switchLabel("OFF"));
}

// Writes to on just when the sender is a CustomControlSwitch. For a null sender or another type it
// returns false and leaves on untouched, and the handlers then change no setting.
bool isOn(engine::Ref* sender, bool& on) {
    auto* control = dynamic_cast<CustomControlSwitch*>(sender);
    if (!control) return false;
    on = control->isOn();
    return true;
}

} // namespace

PopupSettings* PopupSettings::createFromJsonFile(const std::string& path, bool isCentered,
                                                 const engine::ValueMap& arguments, bool isLayoutFromServer) {
    return engine::createAutoreleasedBy<PopupSettings>(
        [&](PopupSettings* popup) { return popup->initWithJson(path, isCentered, arguments, isLayoutFromServer); });
}

// Falls back to TASK_RESUME when the map has no entry yet, as before initWithJson has stored one.
int PopupSettings::getTask() const {
    auto task = _result.find(KEY_TASK);
    return task == _result.end() ? TASK_RESUME : task->second.asInt();
}

bool PopupSettings::initWithJson(const std::string& path, bool isCentered, const engine::ValueMap& arguments,
                                 bool isLayoutFromServer) {
    if (!Popup::initWithJson(path, isCentered, arguments, isLayoutFromServer)) return false;
    _contentLayer = getContentLayer();
    if (!_contentLayer) return false;
    _contentLayer->setCascadeOpacityEnabled(true);
    // The default answer: a popup that closes without either exit button leaves the story to
    // resume.
    _result[KEY_TASK] = TASK_RESUME;

    const engine::Size content = _contentLayer->getContentSize();
    const engine::Node* header = _contentLayer->getChildByTag(HEADER_TAG);
    // A layout without the tagged header counts as header height 0. With a content height of 900
    // and a header of 80, y0 is 760, so the captions stand at 770, 660 and 550.
    const float y0 = content.height - (header ? header->getContentSize().height : 0) - kHeaderMargin;

    UserConfig* config = UserConfig::getInstance();
    struct Row {
        const char* text;
        bool on;
        engine::Control::Handler handler;
        CustomControlSwitch** control;
    };
    // One entry per switch, top to bottom. The last member is the address of the field that keeps
    // the switch for its getter, so a new row needs a field and a handler of its own. The states
    // are read once, while the popup is being built.
    const Row rows[] = {
        {BGM_TEXT, config->getBgmEnabled(), ENGINE_CONTROL_SELECTOR(PopupSettings::toggleBgmMute), &_bgmSwitch},
        {SE_TEXT, config->getSeEnabled(), ENGINE_CONTROL_SELECTOR(PopupSettings::toggleSeMute), &_seSwitch},
        {VOICE_TEXT, config->getVoiceSound(), ENGINE_CONTROL_SELECTOR(PopupSettings::toggleVoice), &_voiceSwitch},
    };
    float labelY = y0 + kLabelRaise;
    for (const Row& row : rows) {
        _contentLayer->addChild(rowLabel(row.text, labelY));
        // Without a switch the field stays null, but the row still gets its caption and separator
        // and the rows below keep their places.
        if (CustomControlSwitch* control = makeSwitch()) {
            control->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE_RIGHT);
            control->setPosition(kSwitchRight, labelY + kSwitchRaise);
            control->addTargetWithActionForControlEvents(this, row.handler, engine::Control::EventType::VALUE_CHANGED);
            control->setOn(row.on, false);
            _contentLayer->addChild(control);
            *row.control = control;
        }
        if (NinePatchTouchableSprite* line =
                NinePatchTouchableSprite::createWithFile(kLineImage, 0, SEButtonTypeManager::OK)) {
            line->setContentSize(engine::Size(kSeparatorWidthRatio * content.width, 1));
            line->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE_LEFT);
            // The line is anchored at its left end, so half of the leftover width centres it: at a
            // content width of 640 it is 544 long and starts at 48.
            line->setPosition((content.width - line->getContentSize().width) / 2, labelY - kSeparatorDrop);
            _contentLayer->addChild(line);
        }
        labelY -= kRowStep;
    }

    createAutoTypingIntervalSlider();

    // Decides both the caption and the task of the left button: home once the tutorial is
    // finished, the skip before that. It is read once, so the button keeps its role while the
    // popup is open.
    const bool tutorialFinished = ModelManager::getInstance()->getUserModel()->getIsTutorialFinished();
    _leftButton = TNXButton::create(kButtonImage);
    _historyButton = TNXButton::create(kButtonImage);
    // Either exit button missing fails the whole popup, unlike a missing switch, separator or
    // slider button, which is just left out.
    if (!_leftButton || !_historyButton) return false;
    _leftButton->setCascadeOpacityEnabled(true);
    engine::Label* leftLabel =
        engine::Label::createWithTTF(FontUtils::getConfig(kButtonFontSize), tutorialFinished ? HOME_TEXT : SKIP_TEXT,
                                     engine::TextHAlignment::CENTER);
    leftLabel->setPosition(_leftButton->getContentSize().width / 2, _leftButton->getContentSize().height / 2);
    _leftButton->addChild(leftLabel);
    if (tutorialFinished) {
        _leftButton->setTouchEndCallback([this](engine::Ref*) {
            // Going home silences music and effects before the popup hides; the skip task below
            // makes no such call and just reports itself.
            SoundManager::getInstance()->stopBgm();
            SoundManager::getInstance()->stopAllEffects();
            _finishWithTask(TASK_HOME);
        });
    } else {
        _leftButton->setTouchEndCallback([this](engine::Ref*) { _finishWithTask(TASK_SKIP_TUTORIAL); });
    }
    _historyButton->setLabel(HISTORY_TEXT, kButtonFontSize);
    _historyButton->setCascadeOpacityEnabled(true);
    _historyButton->setTouchEndCallback([this](engine::Ref*) { _finishWithTask(TASK_HISTORY); });

    const float leftWidth = _leftButton->getContentSize().width;
    const float rightWidth = _historyButton->getContentSize().width;
    // Shares the free width as three equal gaps, counting the left button's width twice because
    // both buttons use the same image. With a content width of 640 and buttons 200 wide the gap is
    // 80 and the centres fall at 180 and 460.
    const float gap = (content.width - 2 * leftWidth) / 3;
    _leftButton->setPosition(leftWidth / 2 + gap, kButtonY);
    _historyButton->setPosition(gap + gap + leftWidth + rightWidth / 2, kButtonY);
    _contentLayer->addChild(_leftButton);
    _contentLayer->addChild(_historyButton);
    return true;
}

// Replaces the TASK_RESUME stored by initWithJson, so getTask returns the chosen task from here
// on.
void PopupSettings::_finishWithTask(Task task) {
    // Written before hiding: the delegate reads it when it hears the popup went.
    _result[KEY_TASK] = task;
    hide();
}

// Lays the slider out around a line at a quarter of the content height. Each call adds a new
// caption, track and buttons, so it is meant to run once per popup; later changes go through
// updateSliderPosition.
void PopupSettings::createAutoTypingIntervalSlider() {
    const engine::Size content = _contentLayer->getContentSize();
    const float sY = content.height / 4;
    _contentLayer->addChild(rowLabel(SPEED_TEXT, sY + kSliderLabelRaise));

    _minusButton = TNXButton::createWithSpriteFrameName(kMinusImage, 0);
    if (_minusButton) {
        _minusButton->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
        _minusButton->setPosition(kSliderButtonX, sY - kSliderButtonDrop);
        _minusButton->setSEButtonType(SEButtonTypeManager::Cancel);
        _minusButton->setTouchEndCallback([this](engine::Ref*) { decreaseTypingIntervalIndex(); });
        _contentLayer->addChild(_minusButton);
    }

    BaseSprite* track = BaseSprite::create(kTrackImage, true);
    // The track and knob are kept in no field: updateSliderPosition finds them again by these
    // tags, so the tags must stay unique among their siblings.
    track->setTag(SLIDER_TRACK_TAG);
    track->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
    track->setPosition(content.width / 2, sY);
    track->setCascadeOpacityEnabled(true);
    _contentLayer->addChild(track, kTrackZOrder);
    BaseSprite* knob = BaseSprite::create(kKnobImage, true);
    knob->setTag(SLIDER_KNOB_TAG);
    knob->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE_BOTTOM);
    track->addChild(knob);

    // Needs the tagged track and knob in place; called any earlier, it would return without
    // placing the knob or drawing the fill.
    updateSliderPosition();

    _plusButton = TNXButton::createWithSpriteFrameName(kPlusImage, 0);
    if (_plusButton) {
        _plusButton->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
        _plusButton->setPosition(content.width - kSliderButtonX, sY - kSliderButtonDrop);
        _plusButton->setTouchEndCallback([this](engine::Ref*) { increaseTypingIntervalIndex(); });
        _contentLayer->addChild(_plusButton);
    }
}

// Redraws the slider from the stored index. The fill is thrown away and created anew at the new
// width instead of being resized, so the old one has to go first or two would share the tag.
void PopupSettings::updateSliderPosition() {
    if (engine::Node* fill = _contentLayer->getChildByTag(SLIDER_FILL_TAG)) _contentLayer->removeChild(fill, false);
    engine::Node* track = _contentLayer->getChildByTag(SLIDER_TRACK_TAG);
    engine::Node* knob = track ? track->getChildByTag(SLIDER_KNOB_TAG) : nullptr;
    if (!knob) return;
    const int index = UserConfig::getInstance()->getTypingIntervalIndex();
    const float trackWidth = track->getContentSize().width;
    // Steps are counted from the middle of the track. On a track 400 wide, index 0 puts the knob
    // at 200 - 2 * 80 = 40, index 2 at 200 and index 4 at 360.
    knob->setPosition(trackWidth / 2 + static_cast<float>(index - kMiddleIndex) * SLIDER_STEP, -kKnobDrop);

    NinePatchTouchableSprite* fill = NinePatchTouchableSprite::createWithFile(kFillImage, 0, SEButtonTypeManager::OK);
    if (!fill) return;
    fill->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE_LEFT);
    // The fill is a child of the content layer, not of the track, so the track's left edge is
    // worked out in the layer's coordinates.
    fill->setPosition(_contentLayer->getContentSize().width / 2 - trackWidth / 2,
                      track->getPositionY() - FILL_BEYOND_KNOB);
    // The knob's x is measured from the track's left edge, where the fill starts too, so it serves
    // as the length. A knob at 40 gives a fill 58 wide, one at 360 gives 378.
    fill->setContentSize(engine::Size(knob->getPositionX() + FILL_BEYOND_KNOB, kFillHeight));
    // The sprite class is a touchable one, but the fill is mere decoration and should not react to
    // taps.
    fill->setTouchEnable(false);
    _contentLayer->addChild(fill, kFillZOrder, SLIDER_FILL_TAG);
}

// At the top the index stays put: from 4, min(5, 4) gives 4 again and the slider is redrawn
// unchanged.
void PopupSettings::increaseTypingIntervalIndex() {
    UserConfig* config = UserConfig::getInstance();
    config->setTypingIntervalIndex(std::min(config->getTypingIntervalIndex() + 1, TYPING_INTERVAL_INDEX_MAX));
    updateSliderPosition();
}

// The mirror of the increase, held at 0: from 0, max(-1, 0) stores 0.
void PopupSettings::decreaseTypingIntervalIndex() {
    UserConfig* config = UserConfig::getInstance();
    config->setTypingIntervalIndex(std::max(config->getTypingIntervalIndex() - 1, 0));
    updateSliderPosition();
}

// Music is muted through the master volume and not stopped, so switching back on needs no restart
// of the track here.
void PopupSettings::toggleBgmMute(engine::Ref* sender, engine::Control::EventType) {
    bool on = false;
    if (!isOn(sender, on)) return;
    UserConfig::getInstance()->setBgmEnabled(on);
    SoundManager::getInstance()->setMasterBgmVolume(on ? 1.0f : 0.0f);
}

void PopupSettings::toggleSeMute(engine::Ref* sender, engine::Control::EventType) {
    bool on = false;
    if (!isOn(sender, on)) return;
    UserConfig::getInstance()->setSeEnabled(on);
    SoundManager::getInstance()->setMasterEffectVolume(on ? 1.0f : 0.0f);
}

void PopupSettings::toggleVoice(engine::Ref* sender, engine::Control::EventType) {
    bool on = false;
    if (!isOn(sender, on)) return;
    UserConfig::getInstance()->setVoiceSound(on);
    // Runs for both directions of the switch, so voices already playing are cut off when it is
    // turned on as well.
    ZVVoiceManager::getInstance()->stopAll();
}

void PopupSettings::toggleVibration(engine::Ref* sender, engine::Control::EventType) {
    bool on = false;
    if (isOn(sender, on)) UserConfig::getInstance()->setVibration(on);
}

void PopupSettings::toggleAutoPlayer(engine::Ref* sender, engine::Control::EventType) {
    bool on = false;
    if (!isOn(sender, on)) return;
    UserConfig* config = UserConfig::getInstance();
    config->setShowAutoPlayFlag(on);
    // Hiding auto-play also ends it, while showing it again leaves the flag as it was. Both
    // settings are written before the story screen is asked to check them.
    if (!on) config->setAutoPlayFlag(false);
    if (StoryPopupDelegate* screen = StoryPopupDelegate::getCurrentStoryScreen()) screen->checkAutoTypingFlag();
}

void PopupSettings::setupTextAreaPositionSettingButtons() {
    const float middle = _contentLayer->getContentSize().width / 2;
    auto add = [&](const char* image, float x, int step) {
        NinePatchTouchableSprite* button = NinePatchTouchableSprite::createWithFile(image, 0, SEButtonTypeManager::OK);
        if (!button) return;
        button->setPosition(x, 0);
        // The step is captured by value because the callback runs long after this lambda's
        // parameters are gone.
        button->setTouchEndCallback([this, step](engine::Ref*) { _changeTextAreaPosition(step); });
        _contentLayer->addChild(button);
    };
    add(kUpImage, middle + kTextAreaButtonOffset, 1);
    add(kDownImage, middle - kTextAreaButtonOffset, -1);
}

void PopupSettings::increaseTextAreaPosition() { _changeTextAreaPosition(1); }
void PopupSettings::decreaseTextAreaPosition() { _changeTextAreaPosition(-1); }

// The stored index and the one given to the story screen are the same clamped value, so a step
// past either end cannot leave them apart. Without a current story screen just the setting
// changes.
void PopupSettings::_changeTextAreaPosition(int step) {
    UserConfig* config = UserConfig::getInstance();
    const int index = StoryPopupDelegate::clampValidTextAreaOffsetIndex(config->getTextAreaOffsetIndex() + step);
    config->setTextAreaOffsetIndex(index);
    if (StoryPopupDelegate* screen = StoryPopupDelegate::getCurrentStoryScreen())
        screen->setScriptAreaPositionByOffsetIndex(index);
}
