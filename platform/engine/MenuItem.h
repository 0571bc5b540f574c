#pragma once
// The items of a menu: nodes that show whether they are selected (the finger is on them) and
// enabled, and call their callback when activated (the finger lifted on them).
//
// MenuItemSprite shows one of three image nodes, children anchored at the item's lower-left
// corner: the normal one, the selected one while selected (the normal one when there is none),
// the disabled one while disabled (the normal one when there is none). Its content size is the
// normal image's; opacity and colour cascade to the images. MenuItemImage makes the three
// sprites from files (an empty name gives none). MenuItemLabel wraps a label that grows to
// ZOOM_SCALE times its size in ZOOM_DURATION while selected, shrinks back when unselected, and
// takes the disabled colour while disabled. Main thread only.

#include <functional>
#include <string>

#include "engine/Node.h"

namespace engine {

class MenuItem : public Node {
public:
    using ccMenuCallback = std::function<void(Ref* sender)>;

    static MenuItem* create();
    static MenuItem* create(const ccMenuCallback& callback);
    bool init() override;
    // Anchored in the middle, enabled, not selected.
    bool initWithCallback(const ccMenuCallback& callback);

    // Calls the callback with the item when the item is enabled.
    virtual void activate();
    virtual void selected() { _selected = true; }
    virtual void unselected() { _selected = false; }
    virtual void setEnabled(bool enabled) { _enabled = enabled; }
    bool isEnabled() const { return _enabled; }
    bool isSelected() const { return _selected; }
    void setCallback(const ccMenuCallback& callback) { _callback = callback; }
    // The content rectangle in the parent's space, unscaled.
    Rect rect() const;

protected:
    bool _selected = false;
    bool _enabled = true;
    ccMenuCallback _callback;
};

class MenuItemSprite : public MenuItem {
public:
    static MenuItemSprite* create(Node* normal, Node* selected, Node* disabled = nullptr);
    static MenuItemSprite* create(Node* normal, Node* selected, const ccMenuCallback& callback);
    static MenuItemSprite* create(Node* normal, Node* selected, Node* disabled, const ccMenuCallback& callback);
    bool initWithNormalSprite(Node* normal, Node* selected, Node* disabled, const ccMenuCallback& callback);

    // Each replaces the image shown for that state (the old one is removed).
    void setNormalImage(Node* image);
    void setSelectedImage(Node* image);
    void setDisabledImage(Node* image);
    Node* getNormalImage() const { return _normalImage; }
    Node* getSelectedImage() const { return _selectedImage; }
    Node* getDisabledImage() const { return _disabledImage; }

    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

protected:
    void replaceImage(Node*& slot, Node* image);
    void updateImagesVisibility();

    Node* _normalImage = nullptr; // children
    Node* _selectedImage = nullptr;
    Node* _disabledImage = nullptr;
};

class MenuItemImage : public MenuItemSprite {
public:
    static MenuItemImage* create(const std::string& normal, const std::string& selected,
                                 const std::string& disabled = "");
    static MenuItemImage* create(const std::string& normal, const std::string& selected,
                                 const ccMenuCallback& callback);
    static MenuItemImage* create(const std::string& normal, const std::string& selected, const std::string& disabled,
                                 const ccMenuCallback& callback);
    // An image file that yields no picture leaves that state without an image.
    bool initWithNormalImage(const std::string& normal, const std::string& selected, const std::string& disabled,
                             const ccMenuCallback& callback);
};

class MenuItemLabel : public MenuItem {
public:
    static constexpr float ZOOM_SCALE = 1.2f;
    static constexpr float ZOOM_DURATION = 0.1f;

    static MenuItemLabel* create(Node* label, const ccMenuCallback& callback = nullptr);
    bool initWithLabel(Node* label, const ccMenuCallback& callback);

    // The label is a child anchored at the item's lower-left corner; the item takes its size.
    void setLabel(Node* label);
    Node* getLabel() const { return _label; }
    // For labels that show text; others ignore it.
    void setString(const std::string& text);
    void setDisabledColor(const Color3B& color) { _disabledColor = color; }
    const Color3B& getDisabledColor() const { return _disabledColor; }

    void activate() override;
    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

private:
    void zoomTo(float scale);

    Node* _label = nullptr; // a child
    float _originalScale = 1;
    Color3B _colorBackup = Color3B::WHITE;
    Color3B _disabledColor = Color3B(126, 126, 126);
};

} // namespace engine
