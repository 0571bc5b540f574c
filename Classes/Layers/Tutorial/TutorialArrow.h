#pragma once

// The bouncing arrow of the tutorial: "md/tutorial/tutorial_arrow.png" standing on the middle
// of its bottom edge, turned to point in one of four directions, and bouncing 50 points that
// way and back. Main thread.

#include "BaseClasses/BaseSprite.h"

class TutorialArrow : public BaseSprite {
public:
    enum ArrowDirection : int {
        ARROW_UP = 0,
        ARROW_DOWN = 1,
        ARROW_RIGHT = 2,
        ARROW_LEFT = 3,
    };

    static constexpr const char* RESOURCE_DIR_ARROW_IMAGE = "md/tutorial/tutorial_arrow.png";
    static constexpr float BOUND_DISTANCE = 50;
    static constexpr float BOUND_MOVE_TIME = 0.25f;

    static TutorialArrow* createWithDirection(ArrowDirection direction);

    using BaseSprite::init;
    virtual bool initWithDirection(ArrowDirection direction);
    virtual int getBoundTimes() const { return _boundTimes; }
    virtual void setBoundTimes(int times) { _boundTimes = times; }

    // The picture, the anchor and the rotation of the direction; a direction outside the four
    // keeps the rotation.
    void setupArrowSprite();
    // With getBoundTimes.
    void bounding();
    // Two moves of 0.25 s each, that many times; forever when negative, none at 0.
    void bounding(int times);

    ArrowDirection getDirection() const { return _direction; }

private:
    int _boundTimes = 0;
    ArrowDirection _direction = ARROW_UP;
};
