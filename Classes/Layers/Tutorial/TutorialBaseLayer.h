#pragma once

// A data-driven guide that can lie over any screen: a mask darkens everything but one
// highlighted rectangle (the stencil, with a flashing frame), a message window with buttons,
// and a bouncing arrow, for each step of a step file "tutorial/json/<name>.json". A step
// advances on "繼續" or, when the step says so, on a touch inside the highlighted rectangle,
// which then also reaches the screen below; every other touch stops at the overlay. Skipping
// asks first. While shown it keeps the touch gate and the global menu closed; its own window
// still takes taps, which its listener hands to it. Main thread.

#include <string>

#include "BaseClasses/BaseLayer.h"
#include "TutorialDelegate.h"
#include "engine/Value.h"

class TutorialModalWindow;

namespace engine {
class ActionInterval;
class ClippingNode;
class Event;
class LayerColor;
class Scale9Sprite;
class Sprite;
class Touch;
} // namespace engine

class TutorialBaseLayer : public BaseLayer {
public:
    enum arrowType : int {
        ARROW_UP = 0,
        ARROW_DOWN = 1,
        ARROW_LEFT = 2,
        ARROW_RIGHT = 3,
    };

    static constexpr const char* STEP_FILE_FORMAT = "tutorial/json/%s.json";
    static constexpr const char* STENCIL_IMAGE = "tutorial/tutorial_select_area_mask.png";
    static constexpr const char* HIGHLIGHT_IMAGE = "tutorial/tutorial_select_area.png";
    static constexpr const char* ARROW_IMAGE = "tutorial/tutorial_arrow.png";
    static constexpr uint8_t MASK_OPACITY = 163;
    static constexpr uint8_t MASK_VISIBLE_OPACITY = 110;
    static constexpr int WINDOW_Z_ORDER = 10;
    static constexpr int ARROW_Z_ORDER = 11;
    static constexpr int FLASHING_ACTION_TAG = 0;
    // How far the stencil and its frame reach beyond the rectangle on each side.
    static constexpr float STENCIL_MARGIN = 20;

    // Null when the layer cannot be initialised; a step file that is missing gives no steps.
    static TutorialBaseLayer* createWithJson(const std::string& name);

    ~TutorialBaseLayer() override;
    bool initWithEmpty();
    void loadTutorialDataFromJson(const std::string& name);

    // Index into the steps; one outside them sets nothing up.
    void setupByTutorialData(int index);
    void stepNext();
    void finished();
    // Onto the running scene at that z-order, the touch gate and the global menu closed.
    void show(int zOrder);
    void openSkipModal(const std::string& text);
    void onEnterSkip();
    void onCancelSkip();

    void setMaskLayerVisible(bool visible);
    // In the layer's coordinates.
    void setStencilRect(const engine::Rect& rect);
    void setStencilRectByNode(engine::Node* node);
    void setStencilRectByNodeOriginAndSize(engine::Node* node, const engine::Size& size);
    // The node's bounding box in the coordinates of SceneMain's current screen (of the world
    // without one).
    engine::Rect makeAbsoluteRect(engine::Node* node) const;

    // Another value keeps the rotation; either way the arrow shows.
    void setArrowType(arrowType type);
    void setArrowPosition(const engine::Vec2& position);
    void setArrowVisible(bool visible);
    void playArrowAnimation(bool play);

    void startFlashingAnimation();
    void stopFlashingAnimation();
    engine::ActionInterval* genFlashingAnimation();

    void setDelegate(TutorialDelegate* delegate) { _delegate = delegate; }

    virtual bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    virtual void onTouchEnd(engine::Touch* touch, engine::Event* event);

    int getStepCount() const { return _stepCount; }
    int getCurrentStep() const { return _currentStep; }
    const engine::Rect& getStencilRect() const { return _stencilRect; }
    bool isTouchable() const { return _touchable; }
    engine::LayerColor* getMaskLayer() const { return _maskLayer; }
    engine::ClippingNode* getClippingNode() const { return _clippingNode; }
    engine::Scale9Sprite* getHighlightFrame() const { return _highlightFrame; }
    engine::Sprite* getArrow() const { return _arrow; }
    arrowType getArrowType() const { return _arrowType; }
    TutorialModalWindow* getCurrentWindow() const { return _currentWindow; }

private:
    // The centre of the visible area, in the layer's coordinates.
    engine::Vec2 _middle() const;
    // Taken out now and freed at the end of the frame: a touch of one of its parts may be what
    // removes it.
    static void _removeSoon(engine::Node* node);
    void _replaceWindow(TutorialModalWindow* window, const engine::Vec2& position);
    void _onTouchEnded(engine::Touch* touch, engine::Event* event);

    engine::ValueVector _steps;
    int _stepCount = 0;
    int _currentStep = 0;
    TutorialDelegate* _delegate = nullptr; // not owned
    engine::Rect _stencilRect;
    bool _touchable = false;
    engine::LayerColor* _maskLayer = nullptr;        // child of the clipping node
    engine::ClippingNode* _clippingNode = nullptr;   // child
    engine::Scale9Sprite* _highlightFrame = nullptr; // child, made with the first stencil
    engine::Sprite* _arrow = nullptr;                // child
    arrowType _arrowType = ARROW_DOWN;
    engine::Vec2 _arrowPosition;
    TutorialModalWindow* _currentWindow = nullptr; // child
    // The window's touchable a claimed touch began on, while the touch gate is closed; retained.
    engine::Node* _pressedTouchable = nullptr;
};
