#include "RadioMenu.h"

RadioMenu* RadioMenu::createWithItem(engine::MenuItem* item) {
    engine::RefVector<engine::MenuItem*> items;
    if (item) items.pushBack(item);
    return createWithArray(items);
}

RadioMenu* RadioMenu::createWithArray(const engine::RefVector<engine::MenuItem*>& items) {
    auto* menu = new (std::nothrow) RadioMenu();
    if (menu && menu->initWithArray(items)) {
        menu->autorelease();
        return menu;
    }
    delete menu;
    return nullptr;
}

bool RadioMenu::onTouchBegan(engine::Touch* touch, engine::Event*) {
    if (_state != State::WAITING || !_visible || !_enabled) return false;
    for (const engine::Node* p = _parent; p; p = p->getParent())
        if (!p->isVisible()) return false;
    engine::MenuItem* item = getItemForTouch(touch);
    if (!item) return false;
    item->selected();
    _pressedItem = item;
    if (_selectedItem && _selectedItem != item) _selectedItem->unselected();
    _state = State::TRACKING_TOUCH;
    return true;
}

void RadioMenu::onTouchMoved(engine::Touch* touch, engine::Event*) {
    if (_state != State::TRACKING_TOUCH) return;
    engine::MenuItem* item = getItemForTouch(touch);
    if (!item || item == _pressedItem) return;
    if (_pressedItem) _pressedItem->unselected();
    item->selected();
    _pressedItem = item;
}

void RadioMenu::onTouchEnded(engine::Touch* touch, engine::Event*) {
    if (_state != State::TRACKING_TOUCH) return;
    engine::MenuItem* item = getItemForTouch(touch);
    if (item && item != _pressedItem) {
        _keepChoice();
        return;
    }
    // The item's callback may take the menu or the item away; both live until the frame ends.
    retain();
    autorelease();
    engine::MenuItem* chosen = _pressedItem;
    _pressedItem = nullptr;
    _state = State::WAITING;
    _selectedItem = chosen;
    if (chosen) {
        chosen->retain();
        chosen->autorelease();
        chosen->activate();
    }
}

void RadioMenu::onTouchCancelled(engine::Touch*, engine::Event*) {
    if (_state == State::TRACKING_TOUCH) _keepChoice();
}

void RadioMenu::_keepChoice() {
    // Released first, so that a chosen item that was also the pressed one still shows pressed.
    if (_pressedItem) _pressedItem->unselected();
    if (_selectedItem) _selectedItem->selected();
    _pressedItem = nullptr;
    _state = State::WAITING;
}

void RadioMenu::removeChild(engine::Node* child, bool cleanup) {
    if (child && child == _pressedItem) _pressedItem = nullptr;
    engine::Menu::removeChild(child, cleanup);
}

void RadioMenu::removeAllChildrenWithCleanup(bool cleanup) {
    _pressedItem = nullptr;
    engine::Menu::removeAllChildrenWithCleanup(cleanup);
}

void RadioMenu::onExit() {
    if (_state == State::TRACKING_TOUCH) _keepChoice();
    engine::Menu::onExit();
}
