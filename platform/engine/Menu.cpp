/*
 * Turns one finger's touch into selected, unselected and activate calls on the menu's child items.
 * Every create function ends in initWithArray, which adds the items and registers the touch
 * listener. A touch then runs through onTouchBegan, any number of onTouchMoved and one
 * onTouchEnded or onTouchCancelled, with _state and _selectedItem carrying what is tracked between
 * them. Removing children or leaving the scene clears _selectedItem, which is a plain pointer
 * without a reference.
 */
#include "engine/Menu.h"

#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListener.h"
#include "engine/Touch.h"

namespace engine {

Menu* Menu::create() { return createWithArray(RefVector<MenuItem*>()); }

Menu* Menu::createWithItem(MenuItem* item) { return createWithItems({item}); }

Menu* Menu::createWithItems(const std::vector<MenuItem*>& items) {
    RefVector<MenuItem*> list;
    for (MenuItem* item : items) {
        if (!item) break;
        list.pushBack(item);
    }
    return createWithArray(list);
}

Menu* Menu::createWithArray(const RefVector<MenuItem*>& items) {
    return createAutoreleasedBy<Menu>([&](Menu* menu) { return menu->initWithArray(items); });
}

bool Menu::init() { return initWithArray(RefVector<MenuItem*>()); }

bool Menu::initWithArray(const RefVector<MenuItem*>& items) {
    if (!Layer::init()) return false;
    _enabled = true;
    const Size win = Director::getInstance()->getWinSize();
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    setContentSize(win);
    setPosition(win.width / 2, win.height / 2);
    int z = 0;
    for (MenuItem* item : items) addChild(item, z++);
    _selectedItem = nullptr;
    _state = State::WAITING;
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);

    _touchListener = EventListenerTouchOneByOne::createFor(this, true);
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(_touchListener, this);
    return true;
}

// ---- layout ----

void Menu::alignItemsVerticallyWithPadding(float padding) {
    // Starting at -padding cancels the gap counted after the last item. With heights 40 and 20 and
    // padding 5 the height is 65: y starts at 32.5, the first item is placed at 12.5, y drops to
    // -12.5 and the second is placed at -22.5.
    float height = -padding;
    for (Node* child : _children) height += child->getContentSize().height * child->getScaleY() + padding;
    float y = height / 2;
    for (Node* child : _children) {
        const float h = child->getContentSize().height * child->getScaleY();
        child->setPosition(0, y - h / 2);
        y -= h + padding;
    }
}

void Menu::alignItemsHorizontallyWithPadding(float padding) {
    float width = -padding;
    for (Node* child : _children) width += child->getContentSize().width * child->getScaleX() + padding;
    float x = -width / 2;
    for (Node* child : _children) {
        const float w = child->getContentSize().width * child->getScaleX();
        child->setPosition(x + w / 2, 0);
        x += w + padding;
    }
}

// ---- touches ----

MenuItem* Menu::getItemForTouch(Touch* touch) {
    const Vec2 location = touch->getLocation();
    // Children are kept in ascending z-order, so the walk runs backwards to meet the topmost item
    // first. Children that are not menu items are passed over.
    for (auto it = _children.rbegin(); it != _children.rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(*it);
        if (!item || !item->isVisible() || !item->isEnabled()) continue;
        const Rect area(Vec2::ZERO, item->getContentSize());
        if (area.containsPoint(item->convertToNodeSpace(location))) return item;
    }
    return nullptr;
}

bool Menu::onTouchBegan(Touch* touch, Event*) {
    if (_state != State::WAITING || !_visible || !_enabled) return false;
    // _visible is this node's own flag, so a hidden ancestor has to be looked for separately.
    for (const Node* p = _parent; p; p = p->getParent())
        if (!p->isVisible()) return false;
    _selectedItem = getItemForTouch(touch);
    if (!_selectedItem) return false;
    _state = State::TRACKING_TOUCH;
    _selectedItem->selected();
    return true;
}

void Menu::onTouchMoved(Touch* touch, Event*) {
    if (_state != State::TRACKING_TOUCH) return;
    MenuItem* current = getItemForTouch(touch);
    if (current == _selectedItem) return;
    if (_selectedItem) _selectedItem->unselected();
    _selectedItem = current;
    if (_selectedItem) _selectedItem->selected();
}

void Menu::onTouchEnded(Touch*, Event*) {
    if (_state != State::TRACKING_TOUCH) return;
    // The item's callback may take the menu or the item away; both live until the frame ends.
    retain();
    autorelease();
    // The slot keeps the item until the next touch.
    MenuItem* item = _selectedItem;
    // The state is reset before the callback runs: if the callback takes the menu out of the
    // scene, onExit finds no tracked touch and does not unselect the item again.
    _state = State::WAITING;
    if (item) {
        item->retain();
        item->autorelease();
        item->unselected();
        item->activate();
    }
}

void Menu::onTouchCancelled(Touch*, Event*) {
    if (_state != State::TRACKING_TOUCH) return;
    if (_selectedItem) _selectedItem->unselected();
    _state = State::WAITING;
}

void Menu::removeChild(Node* child, bool cleanup) {
    // A touch may still be tracked here; the later touch handlers accept a null item.
    if (child && child == _selectedItem) _selectedItem = nullptr;
    Layer::removeChild(child, cleanup);
}

void Menu::removeAllChildrenWithCleanup(bool cleanup) {
    // Needed besides removeChild, because Node's bulk removal detaches the children without
    // calling removeChild.
    _selectedItem = nullptr;
    Layer::removeAllChildrenWithCleanup(cleanup);
}

void Menu::onExit() {
    // Handled before the base class exits, so that the menu is waiting for a fresh touch when it
    // enters a scene again.
    if (_state == State::TRACKING_TOUCH) {
        if (_selectedItem) _selectedItem->unselected();
        _selectedItem = nullptr;
        _state = State::WAITING;
    }
    Layer::onExit();
}

} // namespace engine
