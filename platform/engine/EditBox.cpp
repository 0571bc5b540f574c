#include "engine/EditBox.h"

#include <string_view>

#include "engine/Label.h"
#include "engine/Scale9Sprite.h"
#include "engine/TextMetrics.h"
#include "engine/Touch.h"

namespace engine {

namespace {
// Text at the left, placeholder alike, with this inset from the box's left edge.
constexpr float TEXT_INSET = 10;
} // namespace

EditBox* EditBox::create(const Size& size, Scale9Sprite* normal, Scale9Sprite* /*pressed*/,
                         Scale9Sprite* /*disabled*/) {
    return createAutoreleasedBy<EditBox>(
        [&](EditBox* box) { return box->initWithSizeAndBackgroundSprite(size, normal); });
}

EditBox* EditBox::create(const Size& size, const std::string& normalImage) {
    return create(size, Scale9Sprite::create(normalImage));
}

bool EditBox::initWithSizeAndBackgroundSprite(const Size& size, Scale9Sprite* normal) {
    if (!normal || !Widget::init()) return false;
    _background = normal;
    _background->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    addChild(_background);
    _textLabel = Label::create();
    _placeholderLabel = Label::create();
    for (Label* label : {_textLabel, _placeholderLabel}) {
        label->setAnchorPoint(Vec2::ANCHOR_MIDDLE_LEFT);
        addChild(label);
    }
    setContentSize(size);
    setTouchEnabled(true);
    _refreshLabels();
    return true;
}

void EditBox::setContentSize(const Size& size) {
    Widget::setContentSize(size);
    if (_background) _background->setPreferredSize(size);
    for (Label* label : {_textLabel, _placeholderLabel})
        if (label) label->setPosition(Vec2(TEXT_INSET, size.height / 2));
}

void EditBox::setText(const std::string& text) {
    _text = text;
    _refreshLabels();
}

void EditBox::setPlaceHolder(const std::string& text) {
    _placeHolder = text;
    _refreshLabels();
}

void EditBox::setFont(const std::string& fontName, float fontSize) {
    _textLabel->setSystemFontName(fontName);
    _textLabel->setSystemFontSize(fontSize);
}

void EditBox::setPlaceholderFont(const std::string& fontName, float fontSize) {
    _placeholderLabel->setSystemFontName(fontName);
    _placeholderLabel->setSystemFontSize(fontSize);
}

void EditBox::setFontColor(const Color4B& color) { _textLabel->setTextColor(color); }

void EditBox::setPlaceholderFontColor(const Color4B& color) { _placeholderLabel->setTextColor(color); }

void EditBox::openKeyboard() {
    if (_editing) return;
    _editing = true;
    if (_delegate) _delegate->editBoxEditingDidBegin(this);
}

void EditBox::closeKeyboard() {
    if (!_editing) return;
    _editing = false;
    if (_delegate) _delegate->editBoxEditingDidEnd(this);
}

void EditBox::insertText(const std::string& text) {
    if (!_editing) return;
    std::u32string typed = decodeUtf8(_text);
    const size_t before = typed.size();
    for (char32_t c : decodeUtf8(text)) {
        if (_maxLength > 0 && typed.size() >= static_cast<size_t>(_maxLength)) break;
        if (_inputMode == InputMode::SINGLE_LINE && (c == U'\n' || c == U'\r')) continue;
        // The number pad has digits only.
        if (_inputMode == InputMode::NUMERIC && (c < U'0' || c > U'9')) continue;
        typed.push_back(c);
    }
    if (typed.size() == before) return;
    _text = encodeUtf8(typed);
    _textChanged();
}

void EditBox::deleteBackward() {
    if (!_editing || _text.empty()) return;
    std::u32string typed = decodeUtf8(_text);
    typed.pop_back();
    _text = encodeUtf8(typed);
    _textChanged();
}

void EditBox::pressReturn() {
    if (!_editing) return;
    closeKeyboard();
    if (_delegate) _delegate->editBoxReturn(this);
}

void EditBox::onTouchEnded(Touch* touch, Event* event) {
    Widget::onTouchEnded(touch, event);
    if (hitTest(touch->getLocation())) openKeyboard();
}

void EditBox::_textChanged() {
    _refreshLabels();
    if (_delegate) _delegate->editBoxTextChanged(this, _text);
}

void EditBox::_refreshLabels() {
    _textLabel->setString(_text);
    _placeholderLabel->setString(_placeHolder);
    _textLabel->setVisible(!_text.empty());
    _placeholderLabel->setVisible(_text.empty());
}

} // namespace engine
