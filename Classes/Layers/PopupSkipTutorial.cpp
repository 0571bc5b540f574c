/*
 * Builds the yes/no question on top of the popup template and keeps the answer in a flag. create
 * runs init, which hands over to _build, and the template set-up there comes back into init, so
 * _building tells the outer call from the inner one. The flag starts false and yes alone sets it,
 * so closing in another way counts as no.
 */
#include "PopupSkipTutorial.h"

#include "BaseClasses/Buttons/TNXButton.h"
#include "UtilClasses/FontUtils.h"
#include "UtilClasses/SoundManager.h"
#include "engine/Label.h"

namespace {

constexpr int kTextFontSize = 28;
constexpr float kTextLineHeight = 32;
constexpr int kTextWidth = 560;
constexpr int kButtonFontSize = 22;
constexpr float kButtonOffsetX = 150;
constexpr float kQuestionOffsetY = 120;
constexpr float kNoteOffsetY = 100;

engine::Label* textLabel(const char* text) {
    engine::Label* label = engine::Label::createWithTTF(FontUtils::getConfig(kTextFontSize), text,
                                                        engine::TextHAlignment::LEFT, kTextWidth);
    label->setLineHeight(kTextLineHeight);
    label->setTextColor(FontUtils::getFontColor(FontUtils::BLACK));
    return label;
}

} // namespace

PopupSkipTutorial* PopupSkipTutorial::create() {
    return engine::createAutoreleasedBy<PopupSkipTutorial>([](PopupSkipTutorial* popup) { return popup->init(); });
}

bool PopupSkipTutorial::init() {
    // The template's set-up calls init again for the layer itself.
    if (_building) return Popup::init();
    // Set around _build alone: the nested init sees it and goes straight to Popup::init. Without
    // it, init and _build would call each other endlessly. It is cleared after a failed build too.
    _building = true;
    const bool built = _build();
    _building = false;
    return built;
}

// Positions are offsets from the centre of the content layer. In a layer 640 by 600 the question
// is at y 420, the buttons at 300 with x 170 and 470, and the note starts at 200.
bool PopupSkipTutorial::_build() {
    if (!initByTemplate(POPUP_HEIGHT, TITLE, CLOSE)) return false;
    engine::Node* content = getContentLayer();
    const float x0 = content->getContentSize().width / 2;
    const float y0 = content->getContentSize().height / 2;

    engine::Label* question = textLabel(QUESTION);
    question->setPosition(x0, y0 + kQuestionOffsetY);
    content->addChild(question);

    auto makeButton = [&](const char* text, float x) {
        TNXButton* button = TNXButton::create(BUTTON_IMAGE, BUTTON_IMAGE, "", 0, SEButtonTypeManager::OK);
        // Returns the null variable and not nullptr, since the lambda's return type is deduced and
        // both returns must have the same type.
        if (!button) return button;
        button->setLabel(text, kButtonFontSize);
        button->setPosition(x, y0);
        content->addChild(button);
        return button;
    };
    _yesButton = makeButton(YES_TEXT, x0 + kButtonOffsetX);
    if (_yesButton)
        _yesButton->setTouchEndCallback([this](engine::Ref*) {
            _isSkipTutorial = true;
            SoundManager::getInstance()->stopBgm();
            SoundManager::getInstance()->stopAllEffects();
            hide();
        });
    _cancelButton = makeButton(CANCEL_TEXT, x0 - kButtonOffsetX);
    if (_cancelButton)
        _cancelButton->setTouchEndCallback([this](engine::Ref*) {
            _isSkipTutorial = false;
            hide();
        });

    engine::Label* note = textLabel(NOTE);
    // Anchored at its top, so a note that wraps onto more lines grows downwards, away from the
    // buttons.
    note->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE_TOP);
    note->setPosition(x0, y0 - kNoteOffsetY);
    content->addChild(note);
    return true;
}
