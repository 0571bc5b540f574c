/*
 * Shows a value as a bar, a cropped progress picture and a ball, and turns touches into new
 * values. The loaders, setPercent and setMaxPercent end in _layout, which places the three child
 * sprites from _percent, _maxPercent and the content size. Touches go through _slideTo, which
 * converts the point with _percentAt, stores it with setPercent and then tells the listener.
 */
#include "engine/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/Sprite.h"
#include "engine/Texture2D.h"
#include "engine/Touch.h"

namespace engine {

namespace {
constexpr int kProgressZOrder = 1;
constexpr int kBallZOrder = 2;
} // namespace

Slider* Slider::create(const std::string& barImage, const std::string& ballImage, const std::string& progressImage) {
    return createAutoreleasedBy<Slider>([&](Slider* slider) {
        // init comes first because the loaders write into the child sprites it makes; the first
        // step to fail ends the chain.
        return slider->init() && slider->loadBarTexture(barImage) && slider->loadSlidBallTextures(ballImage) &&
               (progressImage.empty() || slider->loadProgressBarTexture(progressImage));
    });
}

bool Slider::init() {
    if (!Widget::init()) return false;
    _bar = Sprite::create();
    _progressBar = Sprite::create();
    _ball = Sprite::create();
    _progressBar->setAnchorPoint(Vec2::ANCHOR_MIDDLE_LEFT);
    addChild(_bar);
    addChild(_progressBar, kProgressZOrder);
    addChild(_ball, kBallZOrder);
    setTouchEnabled(true);
    return true;
}

bool Slider::loadBarTexture(const std::string& file) {
    auto* picture = Sprite::create(file);
    if (!picture) return false;
    _bar->setTexture(picture->getTexture());
    // Set explicitly because setTexture keeps the old rectangle once the sprite has one, as on a
    // second load.
    _bar->setTextureRect(picture->getTextureRect());
    setContentSize(_bar->getContentSize());
    _layout();
    return true;
}

bool Slider::loadSlidBallTextures(const std::string& normal) {
    auto* picture = Sprite::create(normal);
    if (!picture) return false;
    _ball->setTexture(picture->getTexture());
    _ball->setTextureRect(picture->getTextureRect());
    _layout();
    return true;
}

bool Slider::loadProgressBarTexture(const std::string& file) {
    auto* picture = Sprite::create(file);
    if (!picture) return false;
    _progressBar->setTexture(picture->getTexture());
    _progressTextureSize = picture->getTextureRect().size;
    _layout();
    return true;
}

void Slider::setPercent(int percent) {
    _percent = std::clamp(percent, 0, _maxPercent);
    _layout();
}

void Slider::setMaxPercent(int maxPercent) {
    _maxPercent = std::max(1, maxPercent);
    // Needed even when the value still fits, because the fraction changes: 20 under a maximum of
    // 100 stands at 0.2, under 40 at 0.5. A value of 80 under a new maximum of 50 becomes 50.
    setPercent(_percent);
}

void Slider::_layout() {
    const float fraction = static_cast<float>(_percent) / static_cast<float>(_maxPercent);
    const float middle = _contentSize.height / 2;
    _bar->setPosition(_contentSize.width / 2, middle);
    _ball->setPosition(_contentSize.width * fraction, middle);
    _progressBar->setPosition(0, middle);
    // Crops instead of scaling: at 25 of 100, a picture 200 wide shows its left 50.
    if (_progressBar->getTexture())
        _progressBar->setTextureRect(Rect(0, 0, _progressTextureSize.width * fraction, _progressTextureSize.height));
}

bool Slider::hitTest(const Vec2& worldPoint) const {
    // At 0 and at the maximum the ball's centre is on the bar's end and half of it hangs outside,
    // so its own box counts too.
    return Widget::hitTest(worldPoint) || _ball->getBoundingBox().containsPoint(convertToNodeSpace(worldPoint));
}

int Slider::_percentAt(const Vec2& worldPoint) const {
    if (_contentSize.width <= 0) return 0;
    const float x = std::clamp(convertToNodeSpace(worldPoint).x, 0.0f, _contentSize.width);
    // On a bar 300 wide with a maximum of 100, x = 100 gives 33.3 and so 33.
    return static_cast<int>(std::lround(x / _contentSize.width * static_cast<float>(_maxPercent)));
}

void Slider::_slideTo(const Vec2& worldPoint) {
    const int percent = _percentAt(worldPoint);
    if (percent == _percent) return;
    setPercent(percent);
    _notify(EventType::ON_PERCENTAGE_CHANGED);
}

void Slider::_notify(EventType type) {
    if (_eventCallback) _eventCallback(this, type);
}

bool Slider::onTouchBegan(Touch* touch, Event* event) {
    if (!Widget::onTouchBegan(touch, event)) return false;
    // Sent before the value moves, so the listener still reads the old percent here.
    _notify(EventType::ON_SLIDEBALL_DOWN);
    _slideTo(touch->getLocation());
    return true;
}

void Slider::onTouchMoved(Touch* touch, Event* event) {
    Widget::onTouchMoved(touch, event);
    _slideTo(touch->getLocation());
}

void Slider::onTouchEnded(Touch* touch, Event* event) {
    Widget::onTouchEnded(touch, event);
    _notify(EventType::ON_SLIDEBALL_UP);
}

void Slider::onTouchCancelled(Touch* touch, Event* event) {
    Widget::onTouchCancelled(touch, event);
    _notify(EventType::ON_SLIDEBALL_CANCEL);
}

} // namespace engine
