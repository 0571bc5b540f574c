/*
 * Initialisation turns the animation's frames into running start offsets, and each update maps the
 * action's progress to a position in one loop and looks up the frame there. The sprite is touched
 * only when the frame index changes. The original frame is held from start to stop, so a restart
 * first drops any frame left from an earlier run.
 */
#include "engine/Animate.h"

#include <algorithm>
#include <cmath>

#include "engine/Animation.h"
#include "engine/Log.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrame.h"

namespace engine {

Animate* Animate::create(Animation* animation) {
    auto* animate = new (std::nothrow) Animate();
    if (animate && animate->initWithAnimation(animation)) {
        animate->autorelease();
        return animate;
    }
    delete animate;
    return nullptr;
}

Animate::~Animate() {
    if (_originalFrame) _originalFrame->release();
    if (_animation) _animation->release();
}

bool Animate::initWithAnimation(Animation* animation) {
    if (!animation) {
        log("Animate: no animation");
        return false;
    }
    // The action spans all loops: four one-unit frames at 0.25 s a unit, played twice, last 2 s.
    ActionInterval::init(animation->getDuration() * static_cast<float>(animation->getLoops()));
    // Retained before the old one is released, so passing the animation already held cannot
    // destroy it.
    animation->retain();
    if (_animation) _animation->release();
    _animation = animation;
    _starts.clear();
    double units = 0;
    for (AnimationFrame* frame : animation->getFrames()) {
        // Delays of 1, 2 and 1 units give the starts 0, 1 and 3.
        _starts.push_back(units);
        units += frame->getDelayUnits();
    }
    return true;
}

Animate* Animate::clone() const {
    Animation* copy = _animation->clone();
    return copy ? create(copy) : nullptr;
}

Animate* Animate::reverse() const {
    RefVector<AnimationFrame*> frames;
    const auto& forward = _animation->getFrames().data();
    // The frame objects are reused in opposite order, so each keeps its own delay.
    for (auto it = forward.rbegin(); it != forward.rend(); ++it) frames.pushBack(*it);
    Animation* backward = Animation::create(frames, _animation->getDelayPerUnit(), _animation->getLoops());
    if (!backward) return nullptr;
    backward->setRestoreOriginalFrame(_animation->getRestoreOriginalFrame());
    return create(backward);
}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // No real index equals -1, so the first update sets a frame even when it is the one shown last
    // time.
    _currentFrame = -1;
    if (_originalFrame) {
        _originalFrame->release();
        _originalFrame = nullptr;
    }
    auto* sprite = dynamic_cast<Sprite*>(target);
    if (!sprite) {
        log("Animate: the target is no sprite");
        return;
    }
    if (_animation->getRestoreOriginalFrame()) {
        _originalFrame = sprite->getSpriteFrame();
        if (_originalFrame) _originalFrame->retain();
    }
}

void Animate::stop() {
    if (_originalFrame) {
        // Restoring reads _target, so it comes before the base class stop.
        if (auto* sprite = dynamic_cast<Sprite*>(_target)) sprite->setSpriteFrame(_originalFrame);
        _originalFrame->release();
        _originalFrame = nullptr;
    }
    ActionInterval::stop();
}

void Animate::update(float t) {
    auto* sprite = dynamic_cast<Sprite*>(_target);
    const auto& frames = _animation->getFrames();
    if (!sprite || frames.empty()) return;
    // The last frame is the answer for t of 1 or more; there the modulo below would wrap round to
    // the first frame.
    int index = static_cast<int>(frames.size()) - 1;
    if (t < 1) {
        double loops = std::max(1u, _animation->getLoops());
        // With four one-unit frames and two loops, t = 0.625 gives 1.25 loops, a quarter into the
        // second, so 1 unit: the search walks back to index 1, whose start is 1. Where starts are
        // equal the later frame wins, so a zero-delay frame followed by another is skipped.
        double within = std::fmod(std::max(0.0, double(t)) * loops, 1.0) * _animation->getTotalDelayUnits();
        while (index > 0 && _starts[index] > within) --index;
    }
    if (index == _currentFrame) return;
    _currentFrame = index;
    sprite->setSpriteFrame(frames.at(static_cast<size_t>(index))->getSpriteFrame());
}

} // namespace engine
