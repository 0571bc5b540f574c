// The slider: its parts laid out at the value, and touches that move the value along the bar.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "EngineTest.h"
#include "ImageFixtures.h"
#include "TempDir.h"
#include "engine/Director.h"
#include "engine/InputInjector.h"
#include "engine/Scene.h"
#include "engine/Slider.h"
#include "engine/Sprite.h"

using namespace engine;
using engine::test::runFrames;

namespace {

class SliderTest : public bnetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        picture("bar.png", 200, 20);
        picture("ball.png", 30, 30);
        picture("progress.png", 200, 20);
        scene = Scene::create();
        Director::getInstance()->runWithScene(scene);
        slider = Slider::create("bar.png", "ball.png", "progress.png");
        ASSERT_NE(slider, nullptr);
        // x 275..475 on screen.
        slider->setPosition(375, 600);
        // The percent is read inside the callback, so each entry holds the value as it stood when
        // that event went out.
        slider->addEventListener([this](Ref* sender, Slider::EventType type) {
            EXPECT_EQ(sender, slider);
            events.emplace_back(type, slider->getPercent());
        });
        scene->addChild(slider);
        runFrames(1);
    }

    // Writes an opaque white PNG of the given size; the tests depend on the pictures' sizes, not
    // on what they show.
    void picture(const std::string& name, int w, int h) {
        bnetest::writeFile(_package + name,
                           bnetest::encodePng(bnetest::makePixels(w, h, [](int, int) { return 0xFFFFFFFFu; })));
    }

    Scene* scene = nullptr;
    Slider* slider = nullptr;
    std::vector<std::pair<Slider::EventType, int>> events;
};

using E = Slider::EventType;

TEST_F(SliderTest, ThePartsStandAtTheValueAndSetPercentKeepsItInRange) {
    EXPECT_EQ(slider->getContentSize(), Size(200, 20));
    EXPECT_EQ(slider->getAnchorPoint(), Vec2::ANCHOR_MIDDLE);
    const std::vector<std::pair<int, int>> cases = {{0, 0}, {25, 25}, {100, 100}, {140, 100}, {-3, 0}};
    for (auto [set, kept] : cases) {
        slider->setPercent(set);
        EXPECT_EQ(slider->getPercent(), kept) << set;
        // The bar is 200 wide for 100 percent, so a percent is 2 points: 25 puts the ball at x =
        // 50. The y of 10 is half the bar's height.
        EXPECT_EQ(slider->getSlidBallRenderer()->getPosition(), Vec2(2.0f * kept, 10)) << set;
        // The texture rectangle narrows together with the drawn width, so the progress picture is
        // cropped and not squeezed.
        EXPECT_FLOAT_EQ(slider->getProgressBarRenderer()->getTextureRect().size.width, 2.0f * kept) << set;
        EXPECT_FLOAT_EQ(slider->getProgressBarRenderer()->getContentSize().width, 2.0f * kept) << set;
    }
    // Values set from code send no event; the listener hears of touches only.
    EXPECT_TRUE(events.empty());

    slider->setMaxPercent(50);
    EXPECT_EQ(slider->getPercent(), 0);
    slider->setPercent(80);
    EXPECT_EQ(slider->getPercent(), 50);
    // The ball's place follows the share of the maximum: 50 of 50 is the full 200 points.
    EXPECT_EQ(slider->getSlidBallRenderer()->getPosition(), Vec2(200, 10));
}

TEST_F(SliderTest, ATouchMovesTheValueAlongTheBarAndEndsWithTheBallUp) {
    slider->setPercent(10);
    InputInjector::touchBegan(1, Vec2(375, 600));
    InputInjector::touchMoved(1, Vec2(376, 640)); // half a percent: rounds to the same value
    InputInjector::touchMoved(1, Vec2(425, 640)); // off the bar vertically still slides
    InputInjector::touchMoved(1, Vec2(900, 600)); // kept to the bar's end
    InputInjector::touchEnded(1, Vec2(900, 600));
    // The bar starts at x = 275, so 375 gives 100 / 200 = 50 percent, 376 gives 50.5, reported as
    // 51, 425 gives 75, and 900 lies past the end and gives 100. The down event still carries 10
    // because it goes out before the value moves.
    const std::vector<std::pair<E, int>> expected = {
        {E::ON_SLIDEBALL_DOWN, 10},     {E::ON_PERCENTAGE_CHANGED, 50},  {E::ON_PERCENTAGE_CHANGED, 51},
        {E::ON_PERCENTAGE_CHANGED, 75}, {E::ON_PERCENTAGE_CHANGED, 100}, {E::ON_SLIDEBALL_UP, 100},
    };
    EXPECT_EQ(events, expected);

    events.clear();
    // The left end of the bar is 0 percent. Cancelling keeps that value and does not go back to
    // 100.
    InputInjector::touchBegan(2, Vec2(275, 600));
    InputInjector::touchCancelled(2, Vec2(275, 600));
    EXPECT_EQ(events, (std::vector<std::pair<E, int>>{
                          {E::ON_SLIDEBALL_DOWN, 100}, {E::ON_PERCENTAGE_CHANGED, 0}, {E::ON_SLIDEBALL_CANCEL, 0}}));
}

TEST_F(SliderTest, TouchesBesideTheBarOrOnAHiddenSliderAreNotTaken) {
    // The ball, 30 high, reaches above the 20-point bar.
    slider->setPercent(50);
    // The bar covers y 590 to 610 and the ball 585 to 615, so this point hits the ball alone.
    InputInjector::tap(Vec2(375, 614));
    EXPECT_EQ(events.size(), 2u); // down and up, the value unchanged
    events.clear();
    InputInjector::tap(Vec2(375, 640));
    InputInjector::tap(Vec2(260, 600));
    slider->setVisible(false);
    InputInjector::tap(Vec2(375, 600));
    EXPECT_TRUE(events.empty());
}

TEST_F(SliderTest, AMissingPictureMakesNoSlider) {
    EXPECT_EQ(Slider::create("missing.png", "ball.png"), nullptr);
    EXPECT_EQ(Slider::create("bar.png", "missing.png"), nullptr);
    EXPECT_EQ(Slider::create("bar.png", "ball.png", "missing.png"), nullptr);
    // The progress picture may be left out, though one that is named must load. Its renderer
    // exists either way, so setPercent works without a texture.
    auto* bare = Slider::create("bar.png", "ball.png");
    ASSERT_NE(bare, nullptr);
    bare->setPercent(30);
    EXPECT_EQ(bare->getProgressBarRenderer()->getTexture(), nullptr);
}

} // namespace
