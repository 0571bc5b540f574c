#include <gtest/gtest.h>

#include "GameApplication.h"
#include "UtilClasses/Coord.h"

using engine::Size;
using engine::Vec2;

TEST(CoordTest, PointsOfASize) {
    struct Case {
        Size size;
        Vec2 center, centerTop, upperRight;
    };
    const Case cases[] = {
        {{750, 1334}, {375, 667}, {375, 1334}, {750, 1334}},
        {{101, 41}, {50.5f, 20.5f}, {50.5f, 41}, {101, 41}},
        {{0, 0}, {0, 0}, {0, 0}, {0, 0}},
        {{-20, 10}, {-10, 5}, {-10, 10}, {-20, 10}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Coord::centerOf(c.size), c.center);
        EXPECT_EQ(Coord::centerTopOf(c.size), c.centerTop);
        EXPECT_EQ(Coord::upperRightOf(c.size), c.upperRight);
    }
}

TEST(CoordTest, SideBannerMovesLeftOnlyWhileSideFramesAreShown) {
    struct Case {
        int frameWidth;
        float x;
    };
    for (const Case c : {Case{0, 100}, Case{-5, 100}, Case{45, 55}, Case{1, 99}}) {
        GameApplication::_adjustFrameWidth = c.frameWidth;
        Vec2 point(100, 30);
        Coord::adjustSideBanner(&point);
        EXPECT_EQ(point, Vec2(c.x, 30)) << c.frameWidth;
    }
    Coord::adjustSideBanner(nullptr);
    GameApplication::_adjustFrameWidth = 0;
}
