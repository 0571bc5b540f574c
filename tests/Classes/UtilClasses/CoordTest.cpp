/*
 * Checks the point arithmetic of Coord for sizes and nodes against worked numbers. The size tests
 * need no engine, while the node tests use a fixture derived from EngineTest and nodes built by
 * bnetest::makeNode. The banner test works through the static GameApplication::_adjustFrameWidth,
 * which it must put back to 0.
 */
#include <gtest/gtest.h>

#include "EngineTest.h"
#include "GameApplication.h"
#include "UtilClasses/Coord.h"
#include "engine/Node.h"

using engine::Size;
using engine::Vec2;

namespace {

class CoordNodeTest : public bnetest::EngineTest {};

} // namespace

TEST(CoordTest, PointsOfASize) {
    struct Case {
        Size size;
        Vec2 center, centerTop, upperRight;
    };
    // Odd sizes keep their half, and a negative width is carried through without clamping.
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
    // A width of 45 moves x from 100 to 55; zero and negative widths move nothing, and y stays.
    for (const Case c : {Case{0, 100}, Case{-5, 100}, Case{45, 55}, Case{1, 99}}) {
        GameApplication::_adjustFrameWidth = c.frameWidth;
        Vec2 point(100, 30);
        Coord::adjustSideBanner(&point);
        EXPECT_EQ(point, Vec2(c.x, 30)) << c.frameWidth;
    }
    Coord::adjustSideBanner(nullptr);
    // The width is static and would reach later tests.
    GameApplication::_adjustFrameWidth = 0;
}

TEST_F(CoordNodeTest, UpperRightCornerOfANodeInItsParentsSpace) {
    struct Case {
        Size size;
        Vec2 anchor, position;
        float scale;
        Vec2 corner;
    };
    // Corner = position + (1 - anchor) * size * scale: for the first case 50 + 0.5 * 100 = 100 and
    // 50 + 0.5 * 40 = 70.
    const Case cases[] = {
        {{100, 40}, {0.5f, 0.5f}, {50, 50}, 1, {100, 70}},
        {{100, 40}, {0, 0}, {0, 0}, 2, {200, 80}},
        {{100, 40}, {1, 1}, {30, 20}, 1, {30, 20}},
        {{100, 40}, {0.5f, 0.5f}, {50, 50}, 0.5f, {75, 60}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Coord::upperRightOf(bnetest::makeNode(c.size, c.anchor, c.position, c.scale)), c.corner);
    EXPECT_EQ(Coord::upperRightOf(static_cast<const engine::Node*>(nullptr)), Vec2::ZERO);
}

TEST_F(CoordNodeTest, BelowANodeByItsUnscaledHeight) {
    // The scale must not matter: 100 - 30 is 70 for all three.
    for (float scale : {1.0f, 3.0f, 0.25f}) {
        EXPECT_EQ(Coord::below(bnetest::makeNode({50, 30}, {0.5f, 0.5f}, {0, 100}, scale)), Vec2(0, 70)) << scale;
    }
    EXPECT_EQ(Coord::below(nullptr), Vec2::ZERO);
}
