#pragma once
// The frames of a frame animation, the seconds a delay unit lasts, how many times it plays and
// whether the sprite gets its original frame back when the animation stops (Animate.h).

#include <string>

#include "engine/AnimationFrame.h"
#include "engine/Geometry.h"
#include "engine/RefVector.h"

namespace engine {

class SpriteFrame;
class Texture2D;

class Animation : public Ref {
public:
    static Animation* create();
    static Animation* create(const RefVector<AnimationFrame*>& frames, float delayPerUnit, unsigned int loops = 1);
    // One delay unit per frame.
    static Animation* createWithSpriteFrames(const RefVector<SpriteFrame*>& frames, float delay = 0,
                                             unsigned int loops = 1);

    bool init() { return true; }
    bool initWithAnimationFrames(const RefVector<AnimationFrame*>& frames, float delayPerUnit, unsigned int loops);

    void addSpriteFrame(SpriteFrame* frame);
    // The whole texture of the file (through the texture cache); nothing when it does not load.
    void addSpriteFrameWithFile(const std::string& filename);
    void addSpriteFrameWithTexture(Texture2D* texture, const Rect& rect);

    const RefVector<AnimationFrame*>& getFrames() const { return _frames; }
    void setFrames(const RefVector<AnimationFrame*>& frames);
    float getTotalDelayUnits() const { return _totalDelayUnits; }
    void setDelayPerUnit(float delay) { _delayPerUnit = delay; }
    float getDelayPerUnit() const { return _delayPerUnit; }
    // Of one loop.
    float getDuration() const { return _totalDelayUnits * _delayPerUnit; }
    void setLoops(unsigned int loops) { _loops = loops; }
    unsigned int getLoops() const { return _loops; }
    void setRestoreOriginalFrame(bool restore) { _restoreOriginalFrame = restore; }
    bool getRestoreOriginalFrame() const { return _restoreOriginalFrame; }

    Animation* clone() const;

private:
    RefVector<AnimationFrame*> _frames;
    float _totalDelayUnits = 0;
    float _delayPerUnit = 0;
    unsigned int _loops = 1;
    bool _restoreOriginalFrame = false;
};

} // namespace engine
