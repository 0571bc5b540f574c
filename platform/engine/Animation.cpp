/*
 * Keeps the total of delay units in step with the frame list, since the duration is computed from
 * that total and the seconds per unit. Replacing the list recounts it, while adding a sprite frame
 * raises it by one. The file and texture variants both end in addSpriteFrame.
 */
#include "engine/Animation.h"

#include "engine/Director.h"
#include "engine/SpriteFrame.h"
#include "engine/Texture2D.h"
#include "engine/TextureCache.h"

namespace engine {

Animation* Animation::create() { return createAutoreleased<Animation>(); }

Animation* Animation::create(const RefVector<AnimationFrame*>& frames, float delayPerUnit, unsigned int loops) {
    auto* animation = new (std::nothrow) Animation();
    if (animation && animation->initWithAnimationFrames(frames, delayPerUnit, loops)) {
        animation->autorelease();
        return animation;
    }
    delete animation;
    return nullptr;
}

Animation* Animation::createWithSpriteFrames(const RefVector<SpriteFrame*>& frames, float delay, unsigned int loops) {
    Animation* animation = create();
    if (!animation) return nullptr;
    for (SpriteFrame* frame : frames) animation->addSpriteFrame(frame);
    // Set after the frames without harm, as the duration is worked out on request: six frames at
    // 0.1 s make 0.6 s a loop. With the default delay of 0 the duration is 0.
    animation->_delayPerUnit = delay;
    animation->_loops = loops;
    return animation;
}

bool Animation::initWithAnimationFrames(const RefVector<AnimationFrame*>& frames, float delayPerUnit,
                                        unsigned int loops) {
    _delayPerUnit = delayPerUnit;
    _loops = loops;
    setFrames(frames);
    return true;
}

void Animation::setFrames(const RefVector<AnimationFrame*>& frames) {
    _frames = frames;
    // Counted from zero because the old frames are gone. Delays of 1, 2 and 0.5 total 3.5 units,
    // or 0.7 s a loop at 0.2 s a unit.
    _totalDelayUnits = 0;
    for (AnimationFrame* frame : _frames) _totalDelayUnits += frame->getDelayUnits();
}

void Animation::addSpriteFrame(SpriteFrame* frame) {
    // When no animation frame can be made, neither the list nor the total changes.
    if (AnimationFrame* animationFrame = AnimationFrame::create(frame, 1)) {
        _frames.pushBack(animationFrame);
        _totalDelayUnits += 1;
    }
}

void Animation::addSpriteFrameWithFile(const std::string& filename) {
    Texture2D* texture = Director::getInstance()->getTextureCache()->addImage(filename);
    if (texture) addSpriteFrameWithTexture(texture, Rect(Vec2::ZERO, texture->getContentSize()));
}

void Animation::addSpriteFrameWithTexture(Texture2D* texture, const Rect& rect) {
    addSpriteFrame(SpriteFrame::createWithTexture(texture, rect));
}

Animation* Animation::clone() const {
    Animation* copy = create(_frames, _delayPerUnit, _loops);
    // The flag is no argument of create, so without this line the copy would fall back to false.
    if (copy) copy->_restoreOriginalFrame = _restoreOriginalFrame;
    return copy;
}

} // namespace engine
