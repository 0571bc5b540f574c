/*
 * Checks the geometry of a figure with a speech balloon in three arrangements: the narrator on a
 * stage, the narrator without background and the navigator. Text made of full-width characters
 * gives label sizes that can be worked out by hand, and frame, arrow, figure and total size are
 * then checked against the label. The helpers find the parts by type among a node's children, so
 * they depend on how the nodes are nested. The fixture writes the font and pictures before
 * anything is created, because the picture sizes enter the expected positions.
 */
#include <gtest/gtest.h>

#include "BaseClasses/NarratorSprite.h"
#include "BaseClasses/NavigationCharacter.h"
#include "BaseClasses/SerifBalloon.h"
#include "EngineTest.h"
#include "UiFixtures.h"
#include "engine/Label.h"
#include "engine/Scale9Sprite.h"
#include "engine/Sprite.h"

using engine::Rect;
using engine::Size;
using engine::Vec2;

namespace {

// n wide characters: each as wide as the font size.
std::string wide(int n) {
    std::string text;
    for (int i = 0; i < n; ++i) text += "あ";
    return text;
}

// The game font, character 7's figures (upper body 150 x 170, whole 160 x 280) and the balloon
// pictures.
class SerifBalloonTest : public bnetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        bnetest::writeUiPackage(_package);
        // The second argument picks the picture: true for the upper body, false for the whole
        // figure.
        bnetest::writeGamePicture(_package, SerifBalloon::figurePath(7, true), 150, 170);
        bnetest::writeGamePicture(_package, SerifBalloon::figurePath(7, false), 160, 280);
        for (const char* name : {"nine_patch_background_balloon_frame_round_25_1.png",
                                 "nine_patch_background_balloon_frame_round_25_2.png"})
            bnetest::writePicture(_package, SerifBalloon::balloonPath(name), 60, 60);
        for (const char* name :
             {"nine_patch_background_balloon_frame_arrow_2.png", "nine_patch_background_balloon_frame_arrow_1_left.png",
              "nine_patch_background_balloon_frame_arrow_1_right.png"})
            bnetest::writePicture(_package, SerifBalloon::balloonPath(name), 20, 30);
    }
    // Finds the direct child of type T, counting derived types as matches. A second match fails
    // the test but does not stop it, and the last match is returned; with no match the result is
    // null.
    template <class T> static T* only(engine::Node* parent) {
        T* found = nullptr;
        for (engine::Node* child : parent->getChildren())
            if (auto* typed = dynamic_cast<T*>(child)) {
                EXPECT_EQ(found, nullptr) << "more than one";
                found = typed;
            }
        return found;
    }
    // The parts of a balloon: the nine-patch, its arrow and its label.
    struct Balloon {
        engine::Scale9Sprite* frame;
        engine::Sprite* arrow;
        engine::Label* label;
    };
    static Balloon balloonIn(engine::Node* parent) {
        auto* frame = only<engine::Scale9Sprite>(parent);
        EXPECT_NE(frame, nullptr);
        // Without a frame all three pointers are null, so callers assert on a part before using
        // it.
        if (!frame) return {};
        return {frame, only<engine::Sprite>(frame), only<engine::Label>(frame)};
    }
    // The figure: the sprite other than the container and the balloon.
    static engine::Sprite* figureIn(engine::Node* parent) {
        // A sprite that has children is passed over, which is how the container is told from the
        // figure. A figure that gained a child of its own would no longer be found.
        for (engine::Node* child : parent->getChildren())
            if (auto* sprite = dynamic_cast<engine::Sprite*>(child);
                sprite && !dynamic_cast<engine::Scale9Sprite*>(child) && !sprite->getChildrenCount())
                return sprite;
        return nullptr;
    }
};

} // namespace

TEST_F(SerifBalloonTest, TheNarratorsStageGrowsForATextTallerThan90) {
    // At font size 20 a line of 320 holds 16 characters. 64 of them fill four lines, 80 high, and
    // one more starts a fifth, which makes 100 and passes the limit of 90.
    const struct {
        int characters;
        float stage;
        Size figure;
        Size label;
    } cases[] = {
        {5, 174, Size(150, 170), Size(100, 20)},   // one line: the upper body
        {64, 174, Size(150, 170), Size(320, 80)},  // four lines of 16: 80 is not above 90
        {65, 292, Size(160, 280), Size(320, 100)}, // five lines: the whole figure
    };
    for (const auto& c : cases) {
        NarratorSprite* narrator = NarratorSprite::createWithSerif(wide(c.characters), 7);
        ASSERT_NE(narrator, nullptr);
        auto* container = only<engine::Sprite>(narrator);
        ASSERT_NE(container, nullptr);
        EXPECT_EQ(container->getContentSize(), Size(500, c.stage)) << c.characters;
        EXPECT_EQ(container->getAnchorPoint(), Vec2::ANCHOR_MIDDLE_TOP);
        EXPECT_EQ(container->getPosition(), Vec2(10, 0));

        engine::Sprite* figure = figureIn(container);
        ASSERT_NE(figure, nullptr);
        EXPECT_EQ(figure->getContentSize(), c.figure) << c.characters;
        EXPECT_EQ(figure->getPosition(), Vec2(-30, -30));
        EXPECT_EQ(figure->getAnchorPoint(), Vec2::ANCHOR_BOTTOM_LEFT);

        Balloon balloon = balloonIn(container);
        ASSERT_NE(balloon.label, nullptr);
        EXPECT_EQ(balloon.label->getContentSize(), c.label) << c.characters;
        EXPECT_EQ(balloon.label->getTextColor(), engine::Color4B(95, 49, 3, 255));
        // The frame adds 30 to the label's width and 60 to its height: a label of 100 x 20 gets a
        // frame of 130 x 80.
        EXPECT_EQ(balloon.frame->getContentSize(), c.label + Size(30, 60)) << c.characters;
        EXPECT_EQ(balloon.frame->getAnchorPoint(), Vec2::ANCHOR_MIDDLE_LEFT);
        // The balloon starts 20 to the right of the figure: -30 + 150 + 20 = 140 for the upper
        // body and 150 for the whole figure, centred on the stage's height.
        EXPECT_EQ(balloon.frame->getPosition(), Vec2(-30 + c.figure.width + 20, c.stage / 2)) << c.characters;
        ASSERT_NE(balloon.arrow, nullptr);
        EXPECT_EQ(balloon.arrow->getPosition(), Vec2(6, (c.label.height + 60) / 2));
        EXPECT_EQ(balloon.arrow->getAnchorPoint(), Vec2::ANCHOR_MIDDLE_RIGHT);
        // The label's centre lies 30 right of the frame's centre: for a frame 130 wide that is 65
        // + 30 = 95.
        EXPECT_EQ(balloon.label->getPosition(), Vec2((c.label.width + 30) / 2 + 30, (c.label.height + 60) / 2));
        // The width is the container's 500 plus its offset of 10. The height follows the figure
        // and not the stage, so it is 170 where the stage is 174.
        EXPECT_EQ(narrator->getContentSize(), Size(510, c.figure.height)) << c.characters;
    }
}

TEST_F(SerifBalloonTest, WithoutBackgroundTheLayerGrowsPast185ToItsBalloon) {
    // The frame is 50 higher than the label. One line of 30 gives 80, below the minimum of 185,
    // while six lines give 180 + 50 = 230 and set the height of the layer.
    const struct {
        int characters;
        int fontSize;
        Size label;
        float height;
    } cases[] = {
        {4, 30, Size(120, 30), 185},   // 80 high: the layer keeps 185
        {66, 30, Size(330, 180), 230}, // six lines of 11: 230
    };
    for (const auto& c : cases) {
        NarratorSprite* narrator = NarratorSprite::createWithoutBackground(wide(c.characters), 7, c.fontSize);
        ASSERT_NE(narrator, nullptr);
        EXPECT_EQ(narrator->getContentSize(), Size(500, c.height)) << c.characters;
        EXPECT_EQ(narrator->getAnchorPoint(), Vec2::ANCHOR_MIDDLE);
        EXPECT_FALSE(narrator->isIgnoreAnchorPointForPosition());
        engine::Sprite* figure = figureIn(narrator);
        ASSERT_NE(figure, nullptr);
        EXPECT_EQ(figure->getContentSize(), Size(150, 170));
        EXPECT_EQ(figure->getPosition(), Vec2::ZERO);
        Balloon balloon = balloonIn(narrator);
        ASSERT_NE(balloon.label, nullptr);
        EXPECT_EQ(balloon.label->getContentSize(), c.label) << c.characters;
        Size frame = c.label + Size(60, 50);
        EXPECT_EQ(balloon.frame->getContentSize(), frame);
        // The balloon's x is 145 for both texts, and only y follows the layer: 92.5 for a height
        // of 185 and 115 for 230.
        EXPECT_EQ(balloon.frame->getPosition(), Vec2(145, c.height / 2)) << c.characters;
        EXPECT_EQ(balloon.arrow->getPosition(), Vec2(6, frame.height / 2));
        EXPECT_EQ(balloon.label->getPosition(), Vec2(frame.width / 2, frame.height / 2));
    }
}

TEST_F(SerifBalloonTest, TheNavigatorsBalloonSitsLeftOfTheFigureAndMayReachBelowTheOrigin) {
    // Lines of 350 hold 14 characters, so each character is 25 wide. The frame is 60 higher than
    // the label and its top stays at 200, which is the figure's 280 less 80. A frame of 135
    // therefore starts at 65 and one of 360 at -160. The total height is 280 for the first and the
    // frame's own 360 for the second.
    const struct {
        int characters;
        Size label;
        float balloonY;
        float height;
    } cases[] = {
        {42, Size(350, 75), 65, 280},     // three lines of 14
        {168, Size(350, 300), -160, 360}, // twelve lines: taller than the figure less 80
    };
    for (const auto& c : cases) {
        NavigationCharacter* navigator = NavigationCharacter::createWithSerif(wide(c.characters), 7);
        ASSERT_NE(navigator, nullptr);
        Balloon balloon = balloonIn(navigator);
        ASSERT_NE(balloon.label, nullptr);
        Size frame = c.label + Size(60, 60);
        EXPECT_EQ(balloon.label->getContentSize(), c.label) << c.characters;
        EXPECT_EQ(balloon.frame->getContentSize(), frame);
        EXPECT_EQ(balloon.frame->getAnchorPoint(), Vec2::ANCHOR_BOTTOM_LEFT);
        EXPECT_EQ(balloon.frame->getPosition(), Vec2(0, c.balloonY)) << c.characters;
        // The arrow sits on the right edge, towards the figure, and overlaps the frame by 6: for a
        // frame 410 wide its x is 404.
        EXPECT_EQ(balloon.arrow->getPosition(), Vec2(frame.width - 6, frame.height / 2));
        EXPECT_EQ(balloon.arrow->getAnchorPoint(), Vec2::ANCHOR_MIDDLE_LEFT);
        EXPECT_EQ(balloon.label->getPosition(), Vec2(frame.width / 2, frame.height / 2));
        engine::Sprite* figure = figureIn(navigator);
        ASSERT_NE(figure, nullptr);
        EXPECT_EQ(figure->getContentSize(), Size(160, 280));
        EXPECT_EQ(figure->getPosition(), Vec2(frame.width + 17, 0));
        // With a frame of 410 the figure starts at 427, and the total width is 410 + 35 + 160 =
        // 605, which leaves 18 beyond the figure.
        EXPECT_EQ(navigator->getContentSize(), Size(frame.width + 35 + 160, c.height)) << c.characters;
        EXPECT_FALSE(navigator->isIgnoreAnchorPointForPosition());
    }
}

TEST_F(SerifBalloonTest, MissingPicturesLeaveEmptySprites) {
    // The fixture writes figures for character 7 only, so 99 has no picture. The figure is still
    // added as a sprite of zero size, and creation succeeds in all three arrangements.
    NavigationCharacter* navigator = NavigationCharacter::createWithSerif("hi", 99);
    ASSERT_NE(navigator, nullptr);
    engine::Sprite* figure = figureIn(navigator);
    ASSERT_NE(figure, nullptr);
    EXPECT_EQ(figure->getContentSize(), Size::ZERO);
    EXPECT_NE(NarratorSprite::createWithSerif("hi", 99), nullptr);
    EXPECT_NE(NarratorSprite::createWithoutBackground("hi", 99, 20), nullptr);
}
