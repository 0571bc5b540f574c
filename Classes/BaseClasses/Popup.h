#pragma once

// The base of every popup: a full-screen layer above the current screen with a dark backdrop
// and a frame (the node tagged 1000 of a layout) that carries the content and a close button.
// It fades in and out, swallows every touch while it exists, and closes the global touch gate
// while it animates, and hides the native text fields while it is on screen. Template popups are
// made from "layout/common/popup_empty.json", 632 wide. Main thread only.

#include <functional>
#include <string>

#include "BaseClasses/BaseLayer.h"
#include "BaseClasses/PopupDelegate.h"
#include "BaseClasses/UIGeneratorInterface.h"
#include "engine/Value.h"

class TNXButton;
class UIGenerator;

namespace engine {
class Event;
class Label;
class Touch;
} // namespace engine

class Popup : public BaseLayer, public UIGeneratorInterface {
public:
    // 1 is the back button near the top left; any other value the close button at the top right.
    enum CloseButtonType : int {
        CLOSE = 0,
        BACK = 1,
    };

    static constexpr int POPUP_Z_ORDER = 9998;
    static constexpr int FRAME_TAG = 1000;
    static constexpr int TITLE_NODE_TAG = 1010;
    static constexpr int TITLE_LABEL_TAG = 1020;
    static constexpr int LOGO_TAG = 901;
    static constexpr int CLOSE_BUTTON_TAG = 10888;
    static constexpr int OK_BUTTON_TAG = 9999;
    static constexpr int TEMPLATE_WIDTH = 632;
    // Shorter templates drop the logo.
    static constexpr int LOGO_MIN_HEIGHT = 466;
    static constexpr uint8_t DARKEN_OPACITY = 153;

    using Callback = std::function<void(engine::Ref* sender)>;

    // The popup of a layout whose node tagged 1000 is the frame. Layouts from the layout server
    // (debug builds) are drawn when they arrive, and each version gets the frame's close button.
    static Popup* createFromJsonFile(const std::string& path, bool isCentered, const engine::ValueMap& arguments,
                                     bool isLayoutFromServer);
    static Popup* createByTemplate(const engine::Size& size, const std::string& title, CloseButtonType closeButtonType);
    // A template 632 wide.
    static Popup* createByTemplate(int height, const std::string& title, CloseButtonType closeButtonType);
    // A frame of that size and nothing else: no layout, no generator, no close button.
    static Popup* createEmpty(const engine::Size& size);
    // A template popup 300 high without title: the message of "layout/common/popup_prompt.json"
    // and an OK button that closes it. Not yet shown.
    static Popup* createPrompt(const std::string& message);

    Popup();
    ~Popup() override;

    using BaseLayer::init;
    bool initWithJson(const std::string& path, bool isCentered, const engine::ValueMap& arguments,
                      bool isLayoutFromServer);
    // False when the layout cannot be built or has no frame.
    bool initByTemplate(const engine::Size& size, const std::string& title, CloseButtonType closeButtonType);
    bool initByTemplate(int height, const std::string& title, CloseButtonType closeButtonType);
    bool initEmpty(const engine::Size& size);

    // Turns the drawn layout into a popup: finds the frame, gives it its close button, centres it.
    void JSONChangedCallback(engine::ValueMap& layout) override;
    // End of the show animation. Subclasses that override it call this one.
    virtual void onShown();
    // End of the close animation: the popup leaves its parent.
    virtual void onRemoved();
    virtual bool getDarkenFlag() const { return _darkenFlag; }
    virtual void setDarkenFlag(bool darken) { _darkenFlag = darken; }

    void onEnter() override;
    void onExit() override;
    virtual bool onTouchBegan(engine::Touch* touch, engine::Event* event);

    // Where content goes: the space layer when there is one, else the frame.
    engine::Node* getContentLayer() const;
    void addPart(engine::Node* node);
    // Builds the file's parts into the content layer; fractions refer to its size.
    void addByJSON(const std::string& path);
    void addByJSON(const std::string& path, const engine::ValueMap& arguments);
    // The OK button of "layout/common/btn_OK.json" (tag 9999), which closes the popup.
    void addBtnOK();
    // A button of the frame named by a tag path such as "1000.1200": every number names a child
    // of the frame ("1000" the frame itself) and the last one is the button. A path that names no
    // node, or no button, is reported and changes nothing.
    void setCallbackOnBtnNode(const std::string& path, const Callback& callback);
    // That button closes the popup, with the cancel sound.
    void changeToCloseBtn(const std::string& path);
    void addLOGO(int height);
    // A transparent content area inside the frame of the given outer size, below the title when
    // there is one; parts added from then on go into it.
    void addSpaceLayer(int height, int width, bool withTitle);
    // The space layer for a short popup, the title moved up by 10.
    void changeSpaceLayerForShort(int height, int width);
    void setPopupTitle(const std::string& title);
    engine::Label* getTitleLabel() const;
    // An invisible close button also stops outside taps from closing the popup.
    void hideCloseButton();
    bool isEnableCloseButton() const;
    void onCloseButtonClicked(engine::Ref* sender);

    // Closes the touch gate and adds the popup to the running scene at z-order 9998, which
    // animates it in; the gate opens when the animation ends. The popup takes the scale of the
    // screen it covers.
    void show();
    // The close animation: the frame fades out in 0.25 s, the popup in 0.3 s, then it leaves.
    void hide();
    void remove();

    TNXButton* getCloseButton() const { return _closeButton; }
    UIGenerator* getOrigin() const { return _origin; }
    engine::Node* getFrameNode() const { return _frameNode; }
    engine::LayerColor* getSpaceLayer() const { return _spaceLayer; }
    // The node outside taps are measured against.
    engine::Node* getBoarderNode() const;
    const engine::Size& getPopupSize() const { return _popupSize; }
    PopupDelegate* getDelegate() const { return _delegate; }
    // Not owned.
    void setDelegate(PopupDelegate* delegate) { _delegate = delegate; }
    void setWillRemoveWhenBackgroundClicked(bool remove) { _willRemoveWhenBackgroundClicked = remove; }
    CloseButtonType getCloseButtonType() const { return _closeButtonType; }

protected:
    void addListeners();
    // The touch blocker takes every touch while the popup animates in.
    void inactivateTouchEvents();
    void activateTouchEvents();
    friend class PopupServedLayout;
    // Before a served layout replaces the generator's children.
    void _forgetFrame();
    // The button a tag path names, or null after reporting why.
    TNXButton* _findButton(const std::string& path) const;

    bool _darkenFlag = true;
    TNXButton* _closeButton = nullptr;  // child of the frame
    engine::Node* _frameNode = nullptr; // child of the generator
    PopupDelegate* _delegate = nullptr;
    bool _isCentered = true;
    bool _isLayoutFromServer = false;
    bool _willRemoveWhenBackgroundClicked = false;
    UIGenerator* _origin = nullptr; // child of the popup
    engine::Node* _touchBlocker = nullptr;
    engine::LayerColor* _spaceLayer = nullptr;
    engine::Size _popupSize;
    CloseButtonType _closeButtonType = CLOSE;
};
