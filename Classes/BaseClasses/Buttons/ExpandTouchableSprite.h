#pragma once

// A touchable picture, meant for avatar thumbnails, that answers a tap with a small bounce: it
// shrinks (0.92) and greys while pressed, and on release springs past its size (expandScale in
// expandDuration) and settles back (shrinkDuration), with a button sound. While the bounce, or
// any other action on it, runs it claims no touch. A layout map can replace the three values
// ("key1", "key2", "key3"). Main thread only.

#include <string>

#include "BaseClasses/Buttons/SEButtonTypeManager.h"
#include "BaseClasses/Buttons/TouchableSprite.h"
#include "Debug/LayoutInterface.h"

class ExpandTouchableSprite : public TouchableSprite, public LayoutInterface {
public:
    static constexpr float PRESSED_SCALE = 0.92f;

    // Null when the picture's initialisation fails.
    static ExpandTouchableSprite* create(const std::string& path, bool useSpriteSheet, const std::string& disabledPath,
                                         int priority, SEButtonTypeManager::SEButtonType seButtonType);
    static ExpandTouchableSprite* createWithTexture(engine::Texture2D* texture,
                                                    SEButtonTypeManager::SEButtonType seButtonType);
    // A picture downloaded from the URL, scaled to size.
    static ExpandTouchableSprite* createWithUrl(const std::string& url, const engine::Size& size, bool useCache,
                                                SEButtonTypeManager::SEButtonType seButtonType);

    ExpandTouchableSprite();
    ~ExpandTouchableSprite() override;

    // The default bounce: 0.05 s to 1.08 times the resting scale, 0.1 s back.
    void loadConfig();

    virtual SEButtonTypeManager::SEButtonType getSEButtonType() { return _seButtonType; }
    virtual void setSEButtonType(SEButtonTypeManager::SEButtonType seButtonType) { _seButtonType = seButtonType; }
    virtual float getExpandDuration() { return _expandDuration; }
    virtual void setExpandDuration(float duration) { _expandDuration = duration; }
    virtual float getExpandScale() { return _expandScale; }
    virtual void setExpandScale(float scale) { _expandScale = scale; }
    virtual float getShrinkDuration() { return _shrinkDuration; }
    virtual void setShrinkDuration(float duration) { _shrinkDuration = duration; }
    // A missing key reads as 0.
    void updateLayoutInfo(engine::ValueMap layout) override;

    void touchBeganEffect() override;
    // The bounce, also after a touch that ended outside.
    void touchEndEffect() override;
    void touchCancelEffect() override;
    bool isTouchValid() override;

private:
    SEButtonTypeManager::SEButtonType _seButtonType = SEButtonTypeManager::OK;
    float _expandDuration = 0;
    float _expandScale = 0;
    float _shrinkDuration = 0;
    engine::Vec2 _savedAnchorPoint = engine::Vec2::ANCHOR_MIDDLE;
    engine::Vec2 _savedPosition;
};
