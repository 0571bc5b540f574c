#pragma once

// The stretchable button: a nine-patch picture with a touch handling of its own, a press effect
// (scale 0.92, grey, centred on the same spot), a button sound, an optional centred label
// (tag 100), badge and disabled picture. It is no TouchableSprite but obeys the same gate
// (EventControl) and the same one-touch rule. While a touch is held the owner hears a cancel
// each time the finger slides off the button and a began each time it slides back on; the end
// is judged against the rectangle taken when the touch began. A touch held while the button
// leaves the scene is let go silently; one the engine cancels ends as one released outside.
// Main thread only.

#include <functional>
#include <string>

#include "BaseClasses/Batch.h"
#include "BaseClasses/Buttons/SEButtonTypeManager.h"
#include "engine/Color.h"
#include "engine/EventListener.h"
#include "engine/Scale9Sprite.h"

namespace engine {
class Label;
}

class NinePatchTouchableSprite : public engine::Scale9Sprite {
public:
    using Callback = std::function<void(engine::Ref* sender)>;

    static constexpr int LABEL_TAG = 100;
    static constexpr float PRESSED_SCALE = 0.92f;

    // Null when the picture cannot be loaded. A priority of 0 registers the listener in drawing
    // order, any other value with that fixed priority.
    static NinePatchTouchableSprite* createWithFile(const std::string& path, int priority,
                                                    SEButtonTypeManager::SEButtonType seButtonType);
    // setTouchEnable(false) then shows disabledPath, setTouchEnable(true) path again.
    static NinePatchTouchableSprite* createWithDisabledSprite(const std::string& path, const std::string& disabledPath,
                                                              int priority,
                                                              SEButtonTypeManager::SEButtonType seButtonType);
    // A new pink button of that size with a white label of 26.
    static NinePatchTouchableSprite* createBtn(const engine::Vec2& size, const std::string& text);

    NinePatchTouchableSprite();
    ~NinePatchTouchableSprite() override;

    using engine::Scale9Sprite::initWithFile;
    bool initWithFile(const std::string& path, int priority, SEButtonTypeManager::SEButtonType seButtonType);
    bool initWithDisabledSprite(const std::string& path, const std::string& disabledPath, int priority,
                                SEButtonTypeManager::SEButtonType seButtonType);

    void onEnter() override;
    void onExit() override;

    virtual SEButtonTypeManager::SEButtonType getSEButtonType() { return _seButtonType; }
    virtual void setSEButtonType(SEButtonTypeManager::SEButtonType seButtonType) { _seButtonType = seButtonType; }
    virtual void touchBeganEffect();
    virtual void touchEndEffect();

    void setTouchBeganCallback(const Callback& callback) { _touchBeganCallback = callback; }
    // With an end callback an inside end also plays the sound of the kind.
    void setTouchEndCallback(const Callback& callback) { _touchEndCallback = callback; }
    // What a tap that ended inside does, for a tap its owner took in its place: the sound of
    // the kind and the end callback, without the press effect.
    void executeTouchEndCallback();
    void setTouchCancelCallback(const Callback& callback) { _touchCancelCallback = callback; }

    // Read when the listener is made, so it takes effect at the next entry into the scene.
    void setSwallow(bool swallow) { _swallow = swallow; }
    // A second gate, without a picture change.
    void setIsEnabled(bool enabled) { _isEnabled = enabled; }
    bool getIsEnabled() const { return _isEnabled; }
    // A second hit area in world coordinates; all zeros means none.
    void setEffectiveRect(const engine::Rect& rect) { _effectiveRect = rect; }
    // The node's world rectangle now.
    void setEffectiveNode(engine::Node* node);
    // Refuses touches while false and, with a disabled picture, shows it.
    void setTouchEnable(bool enable);
    bool isTouchEnable() const { return _touchEnable; }
    // Neither changes the picture shown now.
    void setDisabledFileName(const std::string& path);
    void setIsChangeSpriteForDisabled(bool change) { _isChangeSpriteForDisabled = change; }
    const std::string& getDisabledFileName() const { return _disabledFileName; }
    const std::string& getNormalFileName() const { return _normalFileName; }

    // A label (tag 100) of the game font centred on the button, its line height the font size.
    // The flag is accepted and changes nothing (the game has one font face).
    void addCenterLabel(int fontSize, const std::string& text, const engine::Color4B& color, bool flag);
    engine::Label* getLabel() const;
    // Without a label the call is reported and ignored.
    void setString(const std::string& text);

    // The badge is made, hidden, at (width - 12, height - 12) by the first of these. A count of
    // 0 or less hides it.
    void showBatch(int count, bool numberForm);
    void hideBatch();
    void setBatchPosition(const engine::Vec2& position);
    // Null before the first badge call.
    Batch* getBatch() const { return _batch; }

    // Another picture with the same size and anchor; the cap insets are set when all four are
    // above 0. Children that are not sprites (the label, the badge) stay.
    void changeTextureWithFile(const std::string& path, float insetX, float insetY, float insetWidth,
                               float insetHeight);

    bool isTouchInSide(const engine::Vec2& point) const { return _absoluteRect.containsPoint(point); }
    bool isInEffectiveRect(const engine::Vec2& point) const;
    void makeAbsoluteRect();

protected:
    bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    void onTouchMoved(engine::Touch* touch, engine::Event* event);
    void onTouchEnded(engine::Touch* touch, engine::Event* event);
    void onTouchCancelled(engine::Touch* touch, engine::Event* event);
    // The touch is over: release effect, sound and callback of an end inside or outside.
    void finishTouch(bool inside);
    // Gives up the held touch without reporting it.
    void releaseTouch();
    Batch* _ensureBatch();

    SEButtonTypeManager::SEButtonType _seButtonType = SEButtonTypeManager::OK;
    Batch* _batch = nullptr; // a child of the button
    engine::Vec2 _savedAnchorPoint = engine::Vec2::ANCHOR_MIDDLE;
    engine::Vec2 _savedPosition;
    bool _touchEnable = true;
    bool _isEnabled = true;
    bool _swallow = true;
    engine::EventListenerTouchOneByOne* _touchListener = nullptr; // registered, not owned
    int _touchPriority = 0;
    engine::Rect _effectiveRect;
    Callback _touchBeganCallback, _touchEndCallback, _touchCancelCallback;
    bool _isChangeSpriteForDisabled = false;
    std::string _disabledFileName;
    std::string _normalFileName;
    bool _isTouchInside = false;
    engine::Rect _absoluteRect;
    // This button holds the touch that set EventControl::isTouching.
    bool _holdsTouch = false;
};
