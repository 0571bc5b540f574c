#pragma once

// A menu of which exactly one item stays chosen: the chosen item shows pressed. Pressing an
// item shows it pressed and the old choice released; lifting the finger over it (or over no
// item) makes it the choice and activates it; lifting over another item, or a cancelled touch,
// keeps the old choice. The menu's selected item is the chosen one. Main thread only.

#include <vector>

#include "engine/Menu.h"

class RadioMenu : public engine::Menu {
public:
    // Items up to the first null.
    template <class... Items> static RadioMenu* create(engine::MenuItem* first, Items... rest) {
        engine::RefVector<engine::MenuItem*> items;
        for (engine::MenuItem* item : std::vector<engine::MenuItem*>{first, static_cast<engine::MenuItem*>(rest)...}) {
            if (!item) break;
            items.pushBack(item);
        }
        return createWithArray(items);
    }
    static RadioMenu* createWithItem(engine::MenuItem* item);
    static RadioMenu* createWithArray(const engine::RefVector<engine::MenuItem*>& items);

    // Makes the item the choice without changing how any item shows.
    void setSelectedItem_(engine::MenuItem* item) { _selectedItem = item; }
    engine::MenuItem* getPressedItem() const { return _pressedItem; }

    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    void onTouchCancelled(engine::Touch* touch, engine::Event* event) override;

    void removeChild(engine::Node* child, bool cleanup = true) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;
    // A touch tracked when the menu leaves the scene is cancelled; the choice stays.
    void onExit() override;

private:
    // The choice shows pressed again and the pressed item released; tracking ends.
    void _keepChoice();

    engine::MenuItem* _pressedItem = nullptr; // a child while a finger is down
};
