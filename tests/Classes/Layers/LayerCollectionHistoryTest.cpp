// The history pages and the glossary: images of any width stacked at the design width without
// gaps in their order, the first view each opens on, and the way back to the collection top's
// world-view page.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "BaseClasses/Buttons/TNXButton.h"
#include "BaseClasses/TitleHeader.h"
#include "CalendarFixtures.h"
#include "CollectionFixtures.h"
#include "EngineTest.h"
#include "Layers/LayerCollectionGlossary.h"
#include "Layers/LayerCollectionHistory.h"
#include "Layers/LayerCollectionTop.h"
#include "UiFixtures.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/ScrollView.h"
#include "engine/Sprite.h"
#include "engine/TextureCache.h"

using engine::Value;
using engine::ValueMap;
using engine::Vec2;

namespace {

// Layer type numbers: runCollectionScene opens a screen by one, and settledOn checks by one which
// screen the scene has arrived at.
constexpr int kTop = 336;
constexpr int kHistory = 338;
constexpr int kGlossary = 341;
// Height the expected positions are measured from: the history view is kH - 120 = 1194 high, and
// its back button sits at kH - 70 = 1244.
constexpr float kH = 1314;

// Pixel size of a picture as written to the package, before the screen scales it to 750 wide.
struct Image {
    int width, height;
};

class LayerCollectionHistoryTest : public bnetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        bnetest::startUiScene(_package);
        bnetest::writeCollectionHeader(_package);
    }
    // Null when the scene did not start or its main layer is of another class. The scene is kept
    // in _scene, because expectBackToWorldView looks at it after the tap.
    template <class Screen> Screen* open(int type) {
        _scene = bnetest::runCollectionScene(type);
        return _scene ? dynamic_cast<Screen*>(_scene->getCurrentMainLayer()) : nullptr;
    }
    // "y:height" of each image from the bottom of the content, all of them 750 wide.
    static std::string stack(engine::ScrollView* view) {
        // The images are looked for two levels down, as children of the container's children. The
        // bounding box has the scale applied, so a 500 x 1000 picture shown 750 wide reads as 1500
        // high. Each entry ends in a space, and the expected strings do too.
        std::string text;
        for (engine::Node* child : view->getContainer()->getChildren()) {
            for (engine::Node* image : child->getChildren()) {
                const engine::Rect box = image->getBoundingBox();
                EXPECT_FLOAT_EQ(box.size.width, 750);
                EXPECT_EQ(image->getAnchorPoint(), Vec2::ZERO);
                text += std::to_string(int(box.origin.y)) + ":" + std::to_string(int(box.size.height)) + " ";
            }
        }
        return text;
    }
    // The back leads to the collection top's world-view page.
    void expectBackToWorldView() {
        // A failed assertion leaves only this helper, not the test that called it; it keeps the
        // lines below from reading a screen that never came.
        ASSERT_TRUE(bnetest::settledOn(_scene, kTop));
        EXPECT_EQ(bnetest::argumentsOf(_scene, kTop), (ValueMap{{"targetCategoryType", Value(2)}}));
        auto* top = dynamic_cast<LayerCollectionTop*>(_scene->getCurrentMainLayer());
        ASSERT_NE(top, nullptr);
        EXPECT_EQ(top->getCategoryType(), LayerCollectionTop::WORLD_VIEW);
    }

    bnetest::CollectionScene* _scene = nullptr;
};

} // namespace

TEST_F(LayerCollectionHistoryTest, HistoryStacksItsImagesAndOpensHAboveTheBottomWhenItCan) {
    // In the tall case the heights are 2000 x 1.5 = 3000, 600 x 0.5 = 300 and 400, together 3700.
    // The lowest offset is then 1194 - 3700 = -2506, so -1314 is within reach and used as it
    // stands. In the short case the limit is -1006, which stops the view before -1314.
    const struct {
        const char* name;
        Image images[3];
        const char* stack;
        float offset;
    } cases[] = {
        // 2200 high: shorter than the view (1194) plus H, so it opens at the top of image 3.
        {"short", {{500, 1000}, {1500, 600}, {750, 400}}, "0:1500 1500:300 1800:400 ", 1194 - 2200},
        {"tall", {{500, 2000}, {1500, 600}, {750, 400}}, "0:3000 3000:300 3300:400 ", -kH},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both cases write the same three paths with different sizes; a texture still cached from
        // the first case would give the second one the old heights.
        engine::Director::getInstance()->getTextureCache()->removeAllTextures();
        for (int i = 0; i < 3; ++i)
            bnetest::writePicture(_package, "collection/vantrel_history_" + std::to_string(i + 1) + ".jpg",
                                  c.images[i].width, c.images[i].height);
        auto* screen = open<LayerCollectionHistory>(kHistory);
        ASSERT_NE(screen, nullptr);
        engine::ScrollView* view = screen->getScrollView();
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(stack(view), c.stack);
        EXPECT_EQ(view->getViewSize(), engine::Size(750, kH - 120));
        EXPECT_EQ(view->getPosition(), Vec2(0, 120));
        EXPECT_EQ(view->getContentOffset(), Vec2(0, c.offset));
        EXPECT_FALSE(view->isBounceable());
        // The rate that brings a width to 750: 750 / 1500 = 0.5.
        EXPECT_EQ(screen->getRefarenceSizeRate(1500), 0.5f);

        TNXButton* back = screen->getBackButton();
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->getPosition(), Vec2(45, kH - 70));
        const auto& children = screen->getChildren();
        EXPECT_GT(std::find(children.begin(), children.end(), back), std::find(children.begin(), children.end(), view))
            << "drawn above the page";
    }
    bnetest::tapAndSettle(open<LayerCollectionHistory>(kHistory)->getBackButton());
    expectBackToWorldView();
}

TEST_F(LayerCollectionHistoryTest, GlossaryStacksItsFirstPageOnTopAndOpensThere) {
    // Scaled to 750 wide, the heights become 300 x 2 = 600, 500, 800 x 0.5 = 400 and 120 x 1.25 =
    // 150, together 1650. Stacked from the last page up, they start at 0, 150, 550 and 1050.
    const Image images[] = {{375, 300}, {750, 500}, {1500, 800}, {600, 120}};
    for (int i = 0; i < 4; ++i)
        bnetest::writePicture(_package, "collection/glossary/word_0" + std::to_string(i + 1) + ".png", images[i].width,
                              images[i].height);
    auto* screen = open<LayerCollectionGlossary>(kGlossary);
    ASSERT_NE(screen, nullptr);
    engine::ScrollView* view = screen->getScrollView();
    ASSERT_NE(view, nullptr);
    // 04 at the bottom, 01 on top.
    EXPECT_EQ(stack(view), "0:150 150:400 550:500 1050:600 ");
    // The content's top meets the view's top at an offset of view height less content height,
    // which is where viewHeight - 1650 below comes from.
    const float viewHeight = kH - 110 - bnetest::kCollectionHeaderHeight;
    EXPECT_EQ(view->getViewSize(), engine::Size(750, viewHeight));
    EXPECT_EQ(view->getPosition(), Vec2(0, 110));
    EXPECT_EQ(view->getLocalZOrder(), 10);
    EXPECT_EQ(view->getContentOffset(), Vec2(0, viewHeight - 1650)) << "the top of page 01";
    EXPECT_EQ(screen->getRefarenceSizeRate(375), 2.0f);

    TitleHeader* header = screen->getTitleHeader();
    EXPECT_EQ(header->getTitleLabel()->getString(), "用語集");
    // Higher than the scroll view's 10, so the pages pass under the header.
    EXPECT_EQ(header->getLocalZOrder(), 20);
    EXPECT_TRUE(header->getBackButton()->isVisible());
    bnetest::tapAndSettle(header->getBackButton());
    expectBackToWorldView();
}
