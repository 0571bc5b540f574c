#ifndef __COORD_H__
#define __COORD_H__

// Points that layout code places nodes at. Static functions only; sizes are only read.

#include "engine/Geometry.h"

class Coord {
public:
    // (width, height).
    static engine::Vec2 upperRightOf(const engine::Size& size);
    // (width x 0.5, height x 0.5): where a child is centred in its parent.
    static engine::Vec2 centerOf(const engine::Size& size);
    // (width / 2, height).
    static engine::Vec2 centerTopOf(const engine::Size& size);
    // Moves the point left by the width of one side frame while side frames are shown.
    static void adjustSideBanner(engine::Vec2* point);
};

#endif
