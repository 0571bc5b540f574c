#pragma once
// A horizontal slider: a bar, a progress bar over its left part up to the value, and a ball at
// the value. The value is a whole percent from 0 to the maximum (100 unless set).
//
// The bar's picture gives the slider its content size; the progress bar shows the left
// percent / maximum of its picture from the bar's left edge, the ball's centre stands at that
// fraction of the bar's width, both at half the bar's height. Touch enabled from the start, the
// slider takes a touch that lands on the bar or the ball (a widget that swallows): the value
// follows the finger's x along the bar, kept to the bar's ends, rounded to the nearest percent.
// The listener hears the ball go down, each change of the value a touch makes (never the
// value set by setPercent), and the ball go up or the touch cancelled. Main thread only.

#include <functional>
#include <string>

#include "engine/Widget.h"

namespace engine {

class Sprite;

class Slider : public Widget {
public:
    enum class EventType { ON_PERCENTAGE_CHANGED, ON_SLIDEBALL_DOWN, ON_SLIDEBALL_UP, ON_SLIDEBALL_CANCEL };
    using ccSliderCallback = std::function<void(Ref* sender, EventType type)>;

    ENGINE_CREATE_FUNC(Slider)
    // Null when one of the pictures yields no texture (the progress bar may be empty).
    static Slider* create(const std::string& barImage, const std::string& ballImage,
                          const std::string& progressImage = "");
    bool init() override;

    // Each loader changes nothing when its file yields no texture, and returns whether it loaded.
    bool loadBarTexture(const std::string& file);
    bool loadSlidBallTextures(const std::string& normal);
    bool loadProgressBarTexture(const std::string& file);

    // Kept between 0 and the maximum; the listener is not told.
    void setPercent(int percent);
    int getPercent() const { return _percent; }
    // At least 1; the value is kept under it.
    void setMaxPercent(int maxPercent);
    int getMaxPercent() const { return _maxPercent; }

    void addEventListener(const ccSliderCallback& callback) { _eventCallback = callback; }

    Sprite* getBarRenderer() const { return _bar; }
    Sprite* getProgressBarRenderer() const { return _progressBar; }
    Sprite* getSlidBallRenderer() const { return _ball; }

    bool hitTest(const Vec2& worldPoint) const override;
    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;

private:
    void _layout();
    // The value at a point on screen, along the bar.
    int _percentAt(const Vec2& worldPoint) const;
    void _slideTo(const Vec2& worldPoint);
    void _notify(EventType type);

    Sprite* _bar = nullptr;         // child
    Sprite* _progressBar = nullptr; // child, over the bar
    Sprite* _ball = nullptr;        // child, over both
    Size _progressTextureSize;
    int _percent = 0;
    int _maxPercent = 100;
    ccSliderCallback _eventCallback;
};

} // namespace engine
