#pragma once

// The one touch model of the toolkit: a sprite that claims a single touch while the global
// gate (EventControl) is open and no other touchable holds one, judges at the end whether the
// touch stayed inside, and reports began, end, cancel, single tap and long press (0.7 s).
// Subclasses give press feedback and extra acceptance tests through the four hooks. Its
// picture may come from a file, the sprite sheet, a texture or a URL (ASyncSprite).
// Main thread only.

#include <functional>
#include <string>

#include "BaseClasses/ASyncSprite.h"
#include "UtilClasses/FontUtils.h"
#include "engine/Color.h"
#include "engine/EventListener.h"

class TouchableSprite : public ASyncSprite {
public:
    using Callback = std::function<void(engine::Ref* sender)>;

    static constexpr float LONG_PRESS_DELAY = 0.7f;
    static constexpr float SINGLE_TAP_DISTANCE = 50.0f;
    static constexpr int CENTER_LABEL_TAG = 100;

    // An empty sprite.
    static TouchableSprite* create();
    static TouchableSprite* create(const std::string& path, int priority);
    static TouchableSprite* create(const std::string& path, const std::string& disabledPath, int priority);
    // The engine's own file loading (no decoding through BaseImage); no disabled picture.
    static TouchableSprite* createWithFile(const std::string& path);
    static TouchableSprite* createWithUrl(const std::string& url, const engine::Size& size, bool useCache);
    static TouchableSprite* createWithTexture(engine::Texture2D* texture);
    // The sprite frame of the name's file name, else the file.
    static TouchableSprite* createWithSpriteFrameName(const std::string& name, int priority);

    TouchableSprite();
    ~TouchableSprite() override;

    using ASyncSprite::init;
    // The picture is read from the file, not looked up in the sprite sheet.
    virtual bool init(const std::string& path, const std::string& disabledPath, int priority);
    // An empty disabledPath shows the normal picture while disabled. A priority of 0 registers
    // the listener in drawing order, any other value with that fixed priority.
    virtual bool init(const std::string& path, bool useSpriteSheet, const std::string& disabledPath, int priority);
    // The engine's file initialiser; both paths are kept as given.
    bool initWithFile(const std::string& path, const std::string& disabledPath, int priority);
    using ASyncSprite::initWithFile;
    // Both paths empty, drawing-order priority.
    bool initWithUrl(const std::string& url, const engine::Size& size, bool useCache) override;
    // Also runs when the picture comes from a texture later: both paths are cleared.
    bool initWithTexture(engine::Texture2D* texture) override;
    virtual bool initWithTexture(engine::Texture2D* texture, int priority);
    using ASyncSprite::initWithTexture;

    void onEnter() override;
    void onExit() override;

    virtual int getMaxTouchesDistance() { return _maxTouchesDistance; }
    // -1: no limit.
    virtual void setMaxTouchesDistance(int distance) { _maxTouchesDistance = distance; }
    virtual void touchBeganEffect() {}
    virtual void touchEndEffect() {}
    virtual void touchCancelEffect() {}
    virtual bool isTouchValid() { return true; }

    void setTouchBeganCallback(const Callback& callback) { _touchBeganCallback = callback; }
    // Runs when a touch ends inside the sprite, except after a long press.
    void setTouchEndCallback(const Callback& callback) { _touchEndCallback = callback; }
    void setTouchCancelCallback(const Callback& callback) { _touchCancelCallback = callback; }
    // After the end callback, when the touch ended within 50 points of where it began.
    void setSingleTapCallback(const Callback& callback) { _singleTapCallback = callback; }
    void setLongPressCallback(const Callback& callback) { _longPressCallback = callback; }
    void executeTouchEndCallback();

    // Read when the listener is made, so it takes effect at the next entry into the scene.
    void setSwallow(bool swallow) { _swallow = swallow; }
    void setRemoveListenerOnTouchEnded(bool remove) { _removeListenerOnTouchEnded = remove; }
    // A second gate, with no change of picture.
    void setTouchEnable(bool enable) { _touchEnable = enable; }
    bool isTouchEnable() const { return _touchEnable; }
    // Gates touches and shows the normal or the disabled picture.
    void setIsEnabled(bool enabled);
    bool getIsEnabled() const { return _isEnabled; }
    // A second hit area in world coordinates; all zeros means none.
    void setEffectiveRect(const engine::Rect& rect) { _effectiveRect = rect; }
    // The node's world rectangle now.
    void setEffectiveNode(engine::Node* node);

    // New pictures, the normal one shown at once as a sprite frame (the file as fallback);
    // nothing when both paths are empty.
    void changeSprite(const std::string& normalPath, const std::string& disabledPath);
    // A label of the game font, centred on the sprite, tag 100.
    void addCenterLabel(int fontSize, const std::string& text, const engine::Color4B& color,
                        FontUtils::FontType fontType);

    const std::string& getNormalImagePath() const { return _normalImagePath; }
    const std::string& getDisabledImagePath() const { return _disabledImagePath; }
    int getTouchPriority() const { return _touchPriority; }

protected:
    // Origin: the world position of the anchor minus the anchor's share of the bounding box;
    // size: the bounding box in the parent, so the node's own scale counts and its ancestors'
    // does not.
    static engine::Rect worldRectOf(const engine::Node* node);

    bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    void onTouchMoved(engine::Touch* touch, engine::Event* event);
    void onTouchEnded(engine::Touch* touch, engine::Event* event);
    void onTouchCancelled(engine::Touch* touch, engine::Event* event);
    void triggerLongPress(float dt);
    bool isWithinMaxDistance(const engine::Vec2& location) const;
    bool isInEffectiveRect(const engine::Vec2& location) const;
    // Gives up the held touch without reporting it.
    void releaseTouch();

    int _maxTouchesDistance = -1;
    std::string _normalImagePath;
    engine::Rect _effectiveRect;
    bool _isEnabled = true;
    bool _swallow = true;
    std::string _disabledImagePath;
    engine::EventListenerTouchOneByOne* _touchListener = nullptr; // registered, not owned
    int _touchPriority = 0;
    bool _removeListenerOnTouchEnded = false;
    engine::Vec2 _touchBeganPosition;
    Callback _touchBeganCallback, _touchEndCallback, _touchCancelCallback, _singleTapCallback, _longPressCallback;
    bool _touchEnable = true;
    bool _isLongPressed = false;
    engine::Rect _absoluteRect;
    // This sprite holds the touch that set EventControl::isTouching.
    bool _holdsTouch = false;
};
