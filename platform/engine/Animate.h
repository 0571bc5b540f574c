#pragma once
// Plays a frame animation on a sprite: at each step the sprite shows the frame whose delay
// units the animation's time has reached, through every loop of the animation. When the
// animation asks for it, the sprite gets back the frame it showed at the start once the action
// stops (at its end or when stopped early). A target that is no sprite is logged and left alone.

#include <vector>

#include "engine/ActionInterval.h"

namespace engine {

class Animation;
class SpriteFrame;

class Animate : public ActionInterval {
public:
    static Animate* create(Animation* animation);
    ~Animate() override;
    bool initWithAnimation(Animation* animation);

    Animation* getAnimation() const { return _animation; }
    // The index of the frame shown now, -1 before the first.
    int getCurrentFrameIndex() const { return _currentFrame; }

    Animate* clone() const override;
    Animate* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

private:
    Animation* _animation = nullptr;       // retained
    SpriteFrame* _originalFrame = nullptr; // retained while running, when it is to be restored
    std::vector<double> _starts;           // delay units before each frame
    int _currentFrame = -1;
};

} // namespace engine
