/*
 * Converts overlay bounds to pixels with one common factor for both axes, so proportions are kept.
 */
#include "AndroidAdaptor.h"

#include "engine/Director.h"

AdaptedRect AndroidAdaptor::adaptSize(int width, int height, int x, int y) {
    engine::Director* director = engine::Director::getInstance();
    const float scaleX = director->getScaleX();
    const float scaleY = director->getScaleY();
    // With factors 1.5 and 1.25 the scale is 1.5: a width of 101 becomes 151.5 and is cut to 151.
    const float scale = scaleX > scaleY ? scaleX : scaleY;
    const engine::Size& frame = director->getFrameSize();
    return {static_cast<int>(static_cast<float>(width) * scale),
            static_cast<int>(static_cast<float>(height) * scale),
            static_cast<int>(static_cast<float>(x) * scale),
            static_cast<int>(static_cast<float>(y) * scale),
            static_cast<int>(frame.width),
            static_cast<int>(frame.height)};
}
