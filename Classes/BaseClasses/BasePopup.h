#pragma once

// The older popup: a layer that dims the screen with a centred content panel that pops in, built
// in code (an empty panel, or a panel with one button) or from a popup description file with
// images, labels, buttons and toggles. It closes with a squash and a fade, from its close button
// or from a tap outside the panel when it has one, and swallows every touch while it exists.
// Main thread only.
//
// Description file (integers unless said otherwise): "width", "height" (-1), "opacity" (-1,
// taken modulo 256), "showCloseButton" (1 adds the close button), "backgroundColor" ("r,g,b,a";
// empty: opaque white) and "parts", each with "type" (1 image, 2 label, 3 button, 4 toggle),
// "ax", "ay" (floats, 0), "x", "y" (-1), "tag" (-1: none) and "parent" (-1: the panel, else the
// tag of a part already on the panel).

#include <functional>
#include <string>

#include "BaseClasses/BaseLayer.h"
#include "engine/Value.h"

class TNXButton;

namespace engine {
class Event;
class EventListenerTouchOneByOne;
class Label;
class MenuItem;
class Scene;
class Sprite;
class Touch;
} // namespace engine

class BasePopup : public BaseLayer {
public:
    using Callback = std::function<void(engine::Ref* sender)>;

    static constexpr uint8_t DIM_OPACITY = 122;
    static constexpr int CLOSE_BUTTON_Z_ORDER = 999;
    static constexpr int BUTTON_LABEL_TAG = 101;
    static constexpr int TOGGLE_LABEL_TAG = 100;

    // A white 540 x 300 panel with an unplaced close button that closes by outside taps only.
    static BasePopup* create();
    // Null when the file is missing or is no JSON object.
    static BasePopup* createFromJsonFile(const std::string& path);
    static BasePopup* createEmpty(const engine::Size& size);
    // The one button is an image menu item at the middle of the panel's bottom edge.
    static BasePopup* createWithOneButton(const engine::Size& size, const std::string& imagePath);
    // A new scene holding a new popup from create().
    static engine::Scene* wrapInScene();

    BasePopup();
    ~BasePopup() override;

    bool init() override;
    bool initWithJson(const engine::ValueMap& json);
    // Parts whose "parent" names no part on the panel are reported and left out.
    void drawParts(const engine::ValueVector& parts);
    void initEmpty(const engine::Size& size);
    void initWithOneButton(const std::string& imagePath, const engine::Size& size);

    // A centred black message in the middle of the space above the bottom buttons.
    void setMessage(const std::string& text);
    // Attached to their items when the popup enters the scene.
    void setLeftCallback(const Callback& callback) { _leftCallback = callback; }
    void setRightCallback(const Callback& callback) { _rightCallback = callback; }
    void setCenterCallback(const Callback& callback) { _centerCallback = callback; }
    // Shown behind the panel's parts, which then shows nothing of its own.
    void setBackground(engine::Sprite* background);
    void setRealSize(const engine::Size& size);
    void addPart(engine::Node* node);
    engine::LayerColor* getContentLayer() const { return _contentLayer; }
    TNXButton* getBtnClose() const { return _closeButton; }
    // Takes the close button off the panel; outside taps still close the popup.
    void hideCloseButton();

    // Visible again, with its touch handling and callbacks, as when it entered.
    void show();
    // Invisible; it still swallows touches.
    void hide();
    // The panel squashes in 0.15 s while the popup fades out, then the popup leaves.
    void remove();

    void onEnter() override;
    void onExit() override;
    virtual bool onTouchBegan(engine::Touch* touch, engine::Event* event);

protected:
    void _addListeners();
    // A panel of that colour, honouring its anchor, in place of the current one.
    void _makeContentLayer(const engine::Color4B& color, const engine::Size& size);
    // The close button on the panel, kept by the popup for its whole life.
    void _makeCloseButton();
    engine::Node* _makePart(const engine::ValueMap& part) const;

    bool _showCloseButton = false;
    engine::LayerColor* _contentLayer = nullptr; // child of the popup
    engine::Sprite* _background = nullptr;       // retained
    TNXButton* _closeButton = nullptr;           // retained
    engine::MenuItem* _leftItem = nullptr;
    engine::MenuItem* _rightItem = nullptr;
    engine::MenuItem* _centerItem = nullptr;
    int _bottomMargin = 15;
    bool _isOneButton = false;
    int _isLayouted = 0;
    Callback _leftCallback;
    Callback _rightCallback;
    Callback _centerCallback;
    engine::EventListenerTouchOneByOne* _touchListener = nullptr;
};
