#pragma once

// A horizontal strip of equally wide tab pages (as wide as the first) that the player drags
// sideways. On release it settles on the next page, the previous one or back where it started:
// a drag of more than 200 points turns the page at any speed, a flick of more than the distance
// threshold within the time threshold of its first move turns it too. Tab i shows at
// x = -i x tab width. Drags are timed on the engine's clock. Main thread only.

#include <functional>

#include "engine/Layer.h"
#include "engine/RefVector.h"

namespace engine {
class Event;
class Scene;
class Touch;
} // namespace engine

class TabViewLayer : public engine::Layer {
public:
    using Callback = std::function<void()>;

    static constexpr double DEFAULT_TIME_THRESHOLD = 0.25;
    static constexpr float DEFAULT_DISTANCE_THRESHOLD = 60;
    static constexpr float LONG_DRAG = 200;
    static constexpr float SETTLE_DURATION = 0.3f;

    static TabViewLayer* create();
    // A new scene holding a new tab view.
    static engine::Scene* wrapInScene();
    bool init() override;

    // The caller lays the pages out side by side.
    void addTab(engine::Layer* tab);
    engine::Layer* getTab(int index) const;
    int getTabsCount() const { return static_cast<int>(_tabs.size()); }
    int getSelectedIndex() const { return _selectedIndex; }

    // Nothing out of range, while animating, or when the tab already shows.
    void goToTab(int index, float duration);
    void goToTabWithoutAnimation(int index);
    void setIsEnableToScroll(bool enabled) { _isEnableToScroll = enabled; }

    void setStartAnimationCallback(Callback callback) { _startAnimationCallback = std::move(callback); }
    // After a change of page.
    void setEndAnimationCallback(Callback callback) { _endAnimationCallback = std::move(callback); }
    // A touch that did not move.
    void setTouchEndCallback(Callback callback) { _touchEndCallback = std::move(callback); }

    virtual double getTimeThresholdForFlick() const { return _timeThresholdForFlick; }
    virtual void setTimeThresholdForFlick(double seconds) { _timeThresholdForFlick = seconds; }
    virtual float getDistanceThresholdForFlick() const { return _distanceThresholdForFlick; }
    virtual void setDistanceThresholdForFlick(float points) { _distanceThresholdForFlick = points; }

    // Without tabs the width is 0 and the minimum x 0.
    float getMinX() const;
    float getTabWidth() const;
    // x within the minimum x and 0, y the view's own.
    engine::Vec2 boundLayerPos(engine::Vec2 position) const;
    // The strip of all tabs, in the view's space.
    bool isTouchInSide(engine::Vec2 point) const;

    bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    void onTouchMoved(engine::Touch* touch, engine::Event* event);
    void onTouchEnded(engine::Touch* touch, engine::Event* event);
    // Settles back where the touch began.
    void onTouchCancelled(engine::Touch* touch, engine::Event* event);

private:
    void _settle(engine::Vec2 target, bool pageChanged);
    static double _now();

    double _timeThresholdForFlick = DEFAULT_TIME_THRESHOLD;
    float _distanceThresholdForFlick = DEFAULT_DISTANCE_THRESHOLD;
    engine::RefVector<engine::Layer*> _tabs; // children as well
    engine::Vec2 _touchBeganPoint;
    engine::Vec2 _positionAtTouchBegan;
    bool _isAnimating = false;
    Callback _startAnimationCallback, _endAnimationCallback, _touchEndCallback;
    int _selectedIndex = 0;
    double _firstMoveTime = 0; // 0: no move yet
    bool _isEnableToScroll = true;
};
