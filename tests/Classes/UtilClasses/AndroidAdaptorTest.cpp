/*
 * Sets up a view whose horizontal and vertical scales differ and checks how `adaptSize` converts
 * four design values to screen values. The larger of the two scales is applied to all four, and
 * the frame size is returned along with them.
 */
#include <gtest/gtest.h>

#include "EngineTest.h"
#include "UtilClasses/AndroidAdaptor.h"
#include "engine/Director.h"

namespace {

class AndroidAdaptorTest : public bnetest::EngineTest {
protected:
    // A screen whose view scales the 750 x 1334 design by sx and sy.
    static void screen(float width, float height) {
        auto* director = engine::Director::getInstance();
        // EXACT_FIT scales each axis on its own, which is what makes the two factors differ.
        director->setDesignResolutionSize(750, 1334, engine::ResolutionPolicy::EXACT_FIT);
        director->setFrameSize(width, height);
    }
};

} // namespace

TEST_F(AndroidAdaptorTest, ValuesScaleByTheLargerFactorCutTowardZeroThenTheFrameSize) {
    struct Case {
        float frameWidth, frameHeight; // scale factors: width / 750, height / 1334
        int in[4];
        int out[6];
    };
    // In the third row the larger factor is 0.5, so 3 becomes 1.5 and is cut to 1, and -3 becomes
    // -1.5 and is cut to -1, where rounding down would give -2. The frame height 533.6 is cut to
    // 533.
    const Case cases[] = {
        {1500, 2001, {100, 50, 10, 20}, {200, 100, 20, 40, 1500, 2001}}, // 2.0 and 1.5
        {1125, 2668, {100, 50, 10, 20}, {200, 100, 20, 40, 1125, 2668}}, // 1.5 and 2.0
        {375, 533.6f, {3, 3, -3, 0}, {1, 1, -1, 0, 375, 533}},           // 0.5 and 0.4
        {750, 1334, {750, 1334, 0, 0}, {750, 1334, 0, 0, 750, 1334}},    // the design itself
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.frameWidth << " x " << c.frameHeight);
        screen(c.frameWidth, c.frameHeight);
        const AdaptedRect r = AndroidAdaptor::adaptSize(c.in[0], c.in[1], c.in[2], c.in[3]);
        // The order has to match that of `out`: width, height, x, y, then the frame.
        const int got[6] = {r.width, r.height, r.x, r.y, r.frameWidth, r.frameHeight};
        for (int i = 0; i < 6; ++i) EXPECT_EQ(got[i], c.out[i]) << "value " << i;
    }
}
