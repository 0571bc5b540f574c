#pragma once
// A layer of menu items that follows one finger: the item under the finger when it lands is
// selected, moving onto another item (or off every item) selects that one instead (or none),
// and lifting the finger unselects and activates the item selected then; a cancelled touch
// only unselects it.
//
// The menu is a layer the size of the design screen whose lower-left corner is placed at the
// screen's centre, so items at (0, 0) stand in the middle of the screen. It claims (and
// swallows) a touch that lands on an enabled, visible item, the topmost first, while it is
// enabled, waiting for a touch, and visible with its ancestors; it tracks that touch alone.
// Opacity and colour cascade to the items. Main thread only.

#include <vector>

#include "engine/Layer.h"
#include "engine/MenuItem.h"
#include "engine/RefVector.h"

namespace engine {

class Event;
class EventListenerTouchOneByOne;
class Touch;

class Menu : public Layer {
public:
    enum class State { WAITING, TRACKING_TOUCH };

    static constexpr float DEFAULT_PADDING = 5;

    // Empty.
    static Menu* create();
    // Items up to the first null.
    template <class... Items> static Menu* create(MenuItem* first, Items... rest) {
        return createWithItems(std::vector<MenuItem*>{first, static_cast<MenuItem*>(rest)...});
    }
    static Menu* createWithItem(MenuItem* item);
    static Menu* createWithArray(const RefVector<MenuItem*>& items);

    bool init() override;
    // The items become children in order, z-order 0, 1, 2...
    virtual bool initWithArray(const RefVector<MenuItem*>& items);

    void setEnabled(bool enabled) { _enabled = enabled; }
    bool isEnabled() const { return _enabled; }
    State getState() const { return _state; }
    // The item the last touch selected, kept after the touch ends until the next one.
    MenuItem* getSelectedItem() const { return _selectedItem; }

    // Items in child order, top to bottom (left to right), centred on the menu's origin.
    void alignItemsVertically() { alignItemsVerticallyWithPadding(DEFAULT_PADDING); }
    void alignItemsVerticallyWithPadding(float padding);
    void alignItemsHorizontally() { alignItemsHorizontallyWithPadding(DEFAULT_PADDING); }
    void alignItemsHorizontallyWithPadding(float padding);

    virtual bool onTouchBegan(Touch* touch, Event* event);
    virtual void onTouchMoved(Touch* touch, Event* event);
    virtual void onTouchEnded(Touch* touch, Event* event);
    virtual void onTouchCancelled(Touch* touch, Event* event);

    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;
    // A touch tracked when the menu leaves the scene is dropped.
    void onExit() override;

protected:
    static Menu* createWithItems(const std::vector<MenuItem*>& items);
    // The topmost enabled, visible item whose content holds the touch, or null.
    virtual MenuItem* getItemForTouch(Touch* touch);

    State _state = State::WAITING;
    MenuItem* _selectedItem = nullptr; // a child or null
    bool _enabled = true;
    EventListenerTouchOneByOne* _touchListener = nullptr; // registered, held by the dispatcher
};

} // namespace engine
