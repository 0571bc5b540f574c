/*
 * Gives menu items their callback, their enabled and selected flags, and the look that goes with
 * them. The menu calls selected and unselected as the finger moves, and unselected followed by
 * activate when it lifts. The sprite item answers by switching the visibility of up to three child
 * images, the image item only builds those sprites from file names, and the label item answers by
 * running a scale action on itself. Images and labels are held as plain pointers to children, so
 * the setters replace child and pointer together.
 */
#include "engine/MenuItem.h"

#include "engine/ActionInterval.h"
#include "engine/LabelProtocol.h"
#include "engine/Sprite.h"

namespace engine {

namespace {

constexpr int kZoomActionTag = 0x7e11;

} // namespace

// ---- MenuItem ----

MenuItem* MenuItem::create() { return create(nullptr); }

MenuItem* MenuItem::create(const ccMenuCallback& callback) {
    return createAutoreleasedBy<MenuItem>([&](MenuItem* item) { return item->initWithCallback(callback); });
}

bool MenuItem::init() { return initWithCallback(nullptr); }

bool MenuItem::initWithCallback(const ccMenuCallback& callback) {
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    _callback = callback;
    _enabled = true;
    _selected = false;
    return true;
}

void MenuItem::activate() {
    if (!_enabled || !_callback) return;
    // The callback may remove the item; it lives until the frame ends.
    retain();
    autorelease();
    // A copy is called because the callback may itself call setCallback, which would otherwise
    // destroy the function while it runs.
    auto callback = _callback;
    callback(this);
}

Rect MenuItem::rect() const {
    // The position names the anchor point, so the corner lies back from it by the anchor's share
    // of the size. An item of 40 by 20 at (100, 50), anchored in the middle, gives a rectangle
    // from (80, 40).
    return Rect(_position.x - _contentSize.width * _anchorPoint.x, _position.y - _contentSize.height * _anchorPoint.y,
                _contentSize.width, _contentSize.height);
}

// ---- MenuItemSprite ----

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Node* disabled) {
    return create(normal, selected, disabled, nullptr);
}

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, const ccMenuCallback& callback) {
    return create(normal, selected, nullptr, callback);
}

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Node* disabled, const ccMenuCallback& callback) {
    return createAutoreleasedBy<MenuItemSprite>(
        [&](MenuItemSprite* item) { return item->initWithNormalSprite(normal, selected, disabled, callback); });
}

bool MenuItemSprite::initWithNormalSprite(Node* normal, Node* selected, Node* disabled,
                                          const ccMenuCallback& callback) {
    // Comes first because the image setters below decide visibility from _enabled, which this
    // sets.
    if (!initWithCallback(callback)) return false;
    setNormalImage(normal);
    setSelectedImage(selected);
    setDisabledImage(disabled);
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    return true;
}

// Swaps the child held in one of the three image slots; a null image just empties it. Visibility
// is then worked out afresh, which also hides the selected image if the item was selected at that
// moment.
void MenuItemSprite::replaceImage(Node*& slot, Node* image) {
    if (image == slot) return;
    if (image) {
        addChild(image, 0);
        image->setAnchorPoint(Vec2::ZERO);
    }
    if (slot) removeChild(slot, true);
    // addChild reports no result, so the parent tells whether the image was taken. One that
    // belongs to another node is refused, and the slot ends up null.
    slot = image && image->getParent() == this ? image : nullptr;
    updateImagesVisibility();
}

void MenuItemSprite::setNormalImage(Node* image) {
    replaceImage(_normalImage, image);
    if (_normalImage) setContentSize(_normalImage->getContentSize());
}

void MenuItemSprite::setSelectedImage(Node* image) { replaceImage(_selectedImage, image); }

void MenuItemSprite::setDisabledImage(Node* image) { replaceImage(_disabledImage, image); }

void MenuItemSprite::selected() {
    MenuItem::selected();
    if (!_normalImage) return;
    if (_disabledImage) _disabledImage->setVisible(false);
    // The normal image gives way only when there is a selected image to show in its place.
    _normalImage->setVisible(!_selectedImage);
    if (_selectedImage) _selectedImage->setVisible(true);
}

void MenuItemSprite::unselected() {
    MenuItem::unselected();
    updateImagesVisibility();
}

void MenuItemSprite::setEnabled(bool enabled) {
    // Repeating the current value must do nothing: updateImagesVisibility hides the selected image
    // and would end the selected look under the finger.
    if (enabled == _enabled) return;
    MenuItem::setEnabled(enabled);
    updateImagesVisibility();
}

void MenuItemSprite::updateImagesVisibility() {
    const bool showDisabled = !_enabled && _disabledImage;
    if (_normalImage) _normalImage->setVisible(!showDisabled);
    if (_selectedImage) _selectedImage->setVisible(false);
    if (_disabledImage) _disabledImage->setVisible(showDisabled);
}

// ---- MenuItemImage ----

MenuItemImage* MenuItemImage::create(const std::string& normal, const std::string& selected,
                                     const std::string& disabled) {
    return create(normal, selected, disabled, nullptr);
}

MenuItemImage* MenuItemImage::create(const std::string& normal, const std::string& selected,
                                     const ccMenuCallback& callback) {
    return create(normal, selected, "", callback);
}

MenuItemImage* MenuItemImage::create(const std::string& normal, const std::string& selected,
                                     const std::string& disabled, const ccMenuCallback& callback) {
    return createAutoreleasedBy<MenuItemImage>(
        [&](MenuItemImage* item) { return item->initWithNormalImage(normal, selected, disabled, callback); });
}

bool MenuItemImage::initWithNormalImage(const std::string& normal, const std::string& selected,
                                        const std::string& disabled, const ccMenuCallback& callback) {
    // An empty name becomes a null node, which replaceImage accepts as no image for that state.
    auto sprite = [](const std::string& file) -> Node* { return file.empty() ? nullptr : Sprite::create(file); };
    return initWithNormalSprite(sprite(normal), sprite(selected), sprite(disabled), callback);
}

// ---- MenuItemLabel ----

MenuItemLabel* MenuItemLabel::create(Node* label, const ccMenuCallback& callback) {
    return createAutoreleasedBy<MenuItemLabel>(
        [&](MenuItemLabel* item) { return item->initWithLabel(label, callback); });
}

bool MenuItemLabel::initWithLabel(Node* label, const ccMenuCallback& callback) {
    if (!initWithCallback(callback)) return false;
    _originalScale = 1;
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    setLabel(label);
    return true;
}

// Puts the new label in before taking the old one out. If addChild refuses the label because it
// has another parent, the item is left without one; null removes the current label and leaves the
// content size as it was.
void MenuItemLabel::setLabel(Node* label) {
    if (label == _label) return;
    if (label) {
        addChild(label);
        label->setAnchorPoint(Vec2::ZERO);
        setContentSize(label->getContentSize());
    }
    if (_label) removeChild(_label, true);
    _label = label && label->getParent() == this ? label : nullptr;
}

void MenuItemLabel::setString(const std::string& text) {
    if (auto* protocol = dynamic_cast<LabelProtocol*>(_label)) {
        protocol->setString(text);
        // The text changes the label's size, and the item's size is what the menu tests touches
        // against.
        setContentSize(_label->getContentSize());
    }
}

void MenuItemLabel::zoomTo(float scale) {
    // Ends the previous zoom so that two never pull at the scale together. The tag spares other
    // actions on the item and lets selected tell whether a zoom is running.
    stopActionByTag(kZoomActionTag);
    Action* zoom = ScaleTo::create(ZOOM_DURATION, scale);
    zoom->setTag(kZoomActionTag);
    runAction(zoom);
}

void MenuItemLabel::activate() {
    if (!_enabled) return;
    // The menu has just called unselected, which began the shrinking zoom. It is cut short and the
    // scale set at once, so the callback sees the item at its original size; other actions on the
    // item end too.
    stopAllActions();
    setScale(_originalScale);
    MenuItem::activate();
}

// The current scale becomes the original one only when no zoom is running. An item at scale 1
// grows towards 1.2; selected again while shrinking through 1.1, it still aims at 1.2 and not at
// 1.32.
void MenuItemLabel::selected() {
    if (!_enabled) return;
    MenuItem::selected();
    // A zoom under way started from the original scale already.
    if (!getActionByTag(kZoomActionTag)) _originalScale = getScale();
    zoomTo(_originalScale * ZOOM_SCALE);
}

void MenuItemLabel::unselected() {
    if (!_enabled) return;
    MenuItem::unselected();
    zoomTo(_originalScale);
}

void MenuItemLabel::setEnabled(bool enabled) {
    // Without this return, disabling twice would store the disabled colour as the backup and lose
    // the label's own.
    if (enabled == _enabled) return;
    if (_label) {
        if (!enabled) {
            _colorBackup = _label->getColor();
            _label->setColor(_disabledColor);
        } else {
            _label->setColor(_colorBackup);
        }
    }
    MenuItem::setEnabled(enabled);
}

} // namespace engine
