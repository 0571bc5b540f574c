// The loading overlay with the sample pack's loading pictures: the simple animation, the
// progress bar drawn each frame, the notice on tall screens, the continue button, the pages
// and the tap effects over them.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "Animations/TapEffect.h"
#include "BaseClasses/BaseLabel.h"
#include "BaseClasses/Buttons/TNXButton.h"
#include "EngineTest.h"
#include "Layers/LayerLoading.h"
#include "Models/ModelManager.h"
#include "Models/UserModel.h"
#include "PackFixtures.h"
#include "UiFixtures.h"
#include "engine/Director.h"
#include "engine/InputInjector.h"
#include "engine/Scale9Sprite.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"

using engine::Director;
using engine::Vec2;
using engine::test::runFrames;

namespace {

// Every node below the root (itself included) for which the predicate holds.
std::vector<engine::Node*> findAll(engine::Node* root, const std::function<bool(engine::Node*)>& predicate) {
    std::vector<engine::Node*> found;
    // The walk is a std::function because a plain lambda cannot call itself by name. It visits a
    // parent before its children, so the result is in tree order. The collected pointers are not
    // retained and hold only while the tree is unchanged.
    std::function<void(engine::Node*)> walk = [&](engine::Node* node) {
        if (predicate(node)) found.push_back(node);
        for (engine::Node* child : node->getChildren()) walk(child);
    };
    walk(root);
    return found;
}

// Matches the whole text exactly; a label that merely contains it is not counted.
std::vector<engine::Node*> labelsReading(engine::Node* root, const std::string& text) {
    return findAll(root, [&](engine::Node* node) {
        auto* label = dynamic_cast<engine::Label*>(node);
        return label && label->getString() == text;
    });
}

// Whether the sprite shows the cached frame of that name.
bool shows(const engine::Sprite* sprite, const std::string& frameName) {
    // The texture alone would not tell frames apart when several are cut from one sheet, so the
    // rectangle is compared too. An unknown frame name or a null sprite gives false, which lets
    // callers pass the result of a failed cast.
    engine::SpriteFrame* frame = engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName);
    return frame && sprite && sprite->getTexture() == frame->getTexture() &&
           sprite->getTextureRect().equals(frame->getRect());
}

std::vector<engine::Node*> spritesShowing(engine::Node* root, const std::string& frameName) {
    return findAll(root, [&](engine::Node* node) { return shows(dynamic_cast<engine::Sprite*>(node), frameName); });
}

// Counts the calls, so a test can tell one notification from none or from a repeated one.
class Heard : public NextSceneButtonDelegate {
public:
    void onNextSceneButtonTouched() override { ++count; }
    int count = 0;
};

class LayerLoadingTest : public bnetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        _scene = bnetest::startUiScene(_package);
        // The loading pictures go to the package and the tap pictures to the common archive in the
        // writable path. Both are in place before a test creates its overlay.
        bnetest::writePackageFiles(_package, "loading/");
        bnetest::writeArchiveFiles(_writable, "common", "common/tap/");
    }
    void TearDown() override {
        // The effect's textures are held statically, beyond the life of a single node, so they are
        // released while the engine is still up.
        TapEffect::releaseTextures();
        EngineTest::TearDown();
    }

    LayerLoading* show(LayerLoading::LoadingType type) {
        LayerLoading* overlay = LayerLoading::create(Director::getInstance()->getVisibleSize(), type);
        // EXPECT is used because ASSERT returns without a value and so cannot stand in a function
        // with a result. Callers that need the overlay check for null themselves.
        EXPECT_NE(overlay, nullptr);
        if (overlay) _scene->addChild(overlay);
        runFrames(1);
        return overlay;
    }

    engine::Scene* _scene = nullptr;
};

} // namespace

TEST_F(LayerLoadingTest, SimpleTypesLoopTheFifteenFramesInTheLowerRightCorner) {
    for (auto type : {LayerLoading::LOADING_TYPE_SIMPLE, LayerLoading::LOADING_TYPE_NORMAL}) {
        LayerLoading* overlay = show(type);
        ASSERT_NE(overlay, nullptr);
        // The simple types consist of the animated sprite alone, so the first child can be taken
        // as that sprite.
        ASSERT_EQ(overlay->getChildrenCount(), 1u);
        auto* sprite = dynamic_cast<engine::Sprite*>(overlay->getChildren()[0]);
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(sprite->getPosition(), Vec2(overlay->getSize().width - 50, 130));
        EXPECT_EQ(sprite->getAnchorPoint(), Vec2::ANCHOR_BOTTOM_RIGHT);
        EXPECT_TRUE(shows(sprite, "frame_1.png"));
        runFrames(99); // 1.65 s: the 15 frames of 0.1 s, then into the second again
        EXPECT_TRUE(shows(sprite, "frame_2.png")) << "it loops";
        // Of the two types only the simple one passes its opacity on to its children; this is the
        // one difference between them checked here.
        EXPECT_EQ(overlay->isCascadeOpacityEnabled(), type == LayerLoading::LOADING_TYPE_SIMPLE);
        overlay->removeFromParent();
    }
}

TEST_F(LayerLoadingTest, TheBarFollowsTheCountsWithTheLabelRawAndTheBarClamped) {
    // The frame is 600 wide with insets of 35: 530 to fill, caps 16 wide.
    struct Case {
        // The label shows the counts unclamped, as in "11/10", but stays empty for a total of 0 or
        // 1, whatever the current count is: 2 of 1 gives no text and no bar.
        int current, total;
        const char* label;
        bool left, middle, right;
        // A full bar has 530 - 2 * 16 = 498 between the caps. The partial widths fit 530 times the
        // ratio plus 2: 1/2 gives 265 + 2 = 267 and 9/10 gives 477 + 2 = 479. Counts above the
        // total stay at 498.
        float middleWidth;
    } cases[] = {
        {-1, 0, "", false, false, false, 0},        {0, 0, "", false, false, false, 0},
        {1, 0, "", false, false, false, 0},         {0, 1, "", false, false, false, 0},
        {1, 1, "", false, false, false, 0},         {2, 1, "", false, false, false, 0},
        {1, 2, "1/2", true, true, false, 267},      {2, 2, "2/2", false, false, true, 498},
        {3, 2, "3/2", false, false, true, 498},     {9, 10, "9/10", true, true, false, 479},
        {10, 10, "10/10", false, false, true, 498}, {11, 10, "11/10", false, false, true, 498},
        {0, 10, "0/10", true, false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.current) + "/" + std::to_string(c.total));
        // Each case needs its own overlay, because parts of the bar once shown stay visible when
        // later counts are drawn. Reusing one would carry the left cap of 1/2 over into 2/2.
        LayerLoading* overlay = show(LayerLoading::LOADING_TYPE_CHARACTER_INTRODUCTION);
        ASSERT_NE(overlay->getBarMiddle(), nullptr);
        EXPECT_FALSE(overlay->getProgressLabel()->isVisible());
        overlay->showProgress(true);
        overlay->setProgress(c.current, c.total);
        // setProgress() only stores the counts; the label and the bar take them over when the next
        // frame is drawn.
        runFrames(1);
        EXPECT_TRUE(overlay->getProgressLabel()->isVisible());
        EXPECT_EQ(overlay->getProgressLabel()->getString(), c.label);
        EXPECT_EQ(overlay->getBarLeft()->isVisible(), c.left);
        EXPECT_EQ(overlay->getBarMiddle()->isVisible(), c.middle);
        EXPECT_EQ(overlay->getBarRight()->isVisible(), c.right);
        EXPECT_FLOAT_EQ(overlay->getBarMiddle()->getContentSize().width, c.middleWidth);
        overlay->removeFromParent();
    }
}

TEST_F(LayerLoadingTest, AGrowingCountFillsTheBarFromTheLeftCapToTheRight) {
    LayerLoading* overlay = show(LayerLoading::LOADING_TYPE_CHARACTER_INTRODUCTION);
    overlay->showProgress(false);
    // Each count gets a frame of its own, since only the counts current at a frame are drawn. 0
    // brings the left cap, 5 the middle and 10 the right cap. Going straight to 10 would show the
    // right cap alone, as in the table above.
    for (int current : {0, 5, 10}) {
        overlay->setProgress(current, 10);
        runFrames(1);
    }
    EXPECT_TRUE(overlay->getBarLeft()->isVisible());
    EXPECT_TRUE(overlay->getBarMiddle()->isVisible());
    EXPECT_TRUE(overlay->getBarRight()->isVisible());
    EXPECT_FLOAT_EQ(overlay->getBarMiddle()->getContentSize().width, 498);
    EXPECT_EQ(overlay->getProgressLabel()->getString(), "10/10");
}

TEST_F(LayerLoadingTest, NothingIsDrawnAfterHideProgressThoughTheCountsAreKept) {
    LayerLoading* overlay = show(LayerLoading::LOADING_TYPE_CHARACTER_INTRODUCTION);
    overlay->showProgress(true);
    overlay->setProgress(3, 10);
    runFrames(1);
    overlay->hideProgress();
    // Set after hiding to show that the two sides part: getProgress() returns the new 7 of 10,
    // while the label keeps 3/10 from the last frame drawn before.
    overlay->setProgress(7, 10);
    runFrames(2);
    EXPECT_TRUE(overlay->isProgressFinished());
    EXPECT_FALSE(overlay->getBarFrame()->isVisible());
    EXPECT_FALSE(overlay->getProgressLabel()->isVisible());
    EXPECT_EQ(overlay->getProgressLabel()->getString(), "3/10");
    EXPECT_EQ(overlay->getProgress(), std::make_pair(7.0, 10.0));
    // Showing the progress again does not undo hideProgress(): the stored 7 of 10 still does not
    // reach the label.
    overlay->showProgress(true);
    runFrames(1);
    EXPECT_EQ(overlay->getProgressLabel()->getString(), "3/10") << "finished stays finished";
}

TEST_F(LayerLoadingTest, TheNoticeNeedsAVisibleHeightOfAtLeast1314) {
    // 1314 and 1313 lie on the two sides of the limit, which itself still counts as tall enough.
    for (float height : {1334.0f, 1314.0f, 1313.0f, 1200.0f}) {
        SCOPED_TRACE(height);
        // The frame size must change before show(), which creates the overlay with the visible
        // size of that moment.
        Director::getInstance()->setFrameSize(750, height);
        LayerLoading* overlay = show(LayerLoading::LOADING_TYPE_CHARACTER_INTRODUCTION);
        EXPECT_EQ(labelsReading(overlay, LayerLoading::NOTICE_TEXT).size(), height >= 1314 ? 1u : 0u);
        overlay->removeFromParent();
    }
}

TEST_F(LayerLoadingTest, TheContinueButtonIsDeadUntilShownThenTellsTheDelegateOnce) {
    LayerLoading* overlay = show(LayerLoading::LOADING_TYPE_CHARACTER_INTRODUCTION);
    Heard heard;
    overlay->setNextSceneButtonDelegate(&heard);
    TNXButton* button = overlay->getNextSceneButton();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(labelsReading(button, "繼續").size(), 1u);
    // Taps are given in world coordinates, while the button's position is relative to its parent.
    const Vec2 where = button->getParent()->convertToWorldSpace(button->getPosition());
    // The button exists from the start and is merely transparent, so the tap below does land on
    // its place and proves that it is disabled as well as unseen.
    EXPECT_EQ(button->getOpacity(), 0);
    engine::InputInjector::tap(where);
    EXPECT_EQ(heard.count, 0);

    overlay->showNextSceneButton();
    EXPECT_EQ(button->getOpacity(), 255);
    engine::InputInjector::tap(where);
    EXPECT_EQ(heard.count, 1);
    engine::InputInjector::tap(where);
    EXPECT_EQ(heard.count, 1) << "the first tap disabled it";
}

TEST_F(LayerLoadingTest, TapsMakeTheCharacterEffectInsideTheCharacterRectangleAndTheCommonOneElsewhere) {
    LayerLoading* overlay = show(LayerLoading::LOADING_TYPE_CHARACTER_INTRODUCTION);
    const engine::Rect rect = overlay->getCharacterButtonRect();
    // With an empty rectangle the first case would not test a point inside it.
    ASSERT_GT(rect.size.width, 0);
    // One point is the centre of the rectangle, the other lies 20 to the right of its right edge,
    // level with its bottom. Both are in the overlay's own coordinates, so they can be compared
    // with the effect's position as they are and are converted only for the tap.
    struct Case {
        Vec2 where;
        TapEffect::TapEffectType type;
    } cases[] = {{rect.origin + Vec2(rect.size.width / 2, rect.size.height / 2), TapEffect::LOADING_CHARACTER},
                 {rect.origin + Vec2(rect.size.width + 20, 0), TapEffect::COMMON}};
    for (const Case& c : cases) {
        engine::InputInjector::tap(overlay->convertToWorldSpace(c.where));
        auto effects = findAll(overlay, [](engine::Node* node) { return dynamic_cast<TapEffect*>(node); });
        // Exactly one effect also means that the one from the previous case has gone, which is why
        // each case ends by running frames.
        ASSERT_EQ(effects.size(), 1u);
        EXPECT_EQ(effects[0]->getParent(), overlay);
        EXPECT_EQ(effects[0]->getPosition(), c.where);
        // Without this check a texture that failed to load would pass the comparison below as null
        // equal to null.
        ASSERT_NE(TapEffect::textureForType(c.type), nullptr);
        EXPECT_EQ(static_cast<TapEffect*>(effects[0])->getTexture(), TapEffect::textureForType(c.type));
        runFrames(30); // the effect removes itself
    }
}

TEST_F(LayerLoadingTest, FivePagesWithTheAllCharactersPageByTutorialId) {
    for (bool finished : {false, true}) {
        SCOPED_TRACE(finished);
        // Saved before the overlay is created, so that its pages are built from this id. 3 stands
        // for a tutorial still under way.
        ModelManager::getInstance()->getUserModel()->saveTop(
            {{"tutorial_id", engine::Value(finished ? UserModel::TUTORIAL_FINISHED_ID : 3)}});
        LayerLoading* overlay = show(LayerLoading::LOADING_TYPE_CHARACTER_INTRODUCTION);
        // Page 0 is the page with all characters; it has no button and is checked after the loop.
        for (int page = 1; page < LayerLoading::PAGE_COUNT; ++page) {
            char cc[8];
            // The picture names carry the id with at least two digits, so an id of 6 would become
            // "06" and give "loading_character_06_1.png".
            std::snprintf(cc, sizeof cc, "%02d", LayerLoading::getCharacterIdForLoading(page));
            SCOPED_TRACE(cc);
            auto buttons = findAll(overlay, [page](engine::Node* node) {
                // Both the type and the tag must match; the page is captured by value into the
                // predicate.
                return dynamic_cast<TNXButton*>(node) && node->getTag() == LayerLoading::CHARACTER_BUTTON_TAG + page;
            });
            ASSERT_EQ(buttons.size(), 1u);
            EXPECT_EQ(spritesShowing(overlay, std::string("loading_character_") + cc + "_1.png").size(), 1u);
            EXPECT_EQ(spritesShowing(overlay, std::string("loading_character_name_") + cc + ".png").size(), 1u);
            EXPECT_EQ(spritesShowing(overlay, std::string("loading_character_introduce_") + cc + ".png").size(), 1u);
        }
        // Looks at the tag alone, whatever the node's type, so nothing at all may carry the tag of
        // page 0.
        EXPECT_TRUE(
            findAll(overlay, [](engine::Node* node) { return node->getTag() == LayerLoading::CHARACTER_BUTTON_TAG; })
                .empty())
            << "the all-characters page has no button";
        // The pictures with all characters appear only once the tutorial id is the finished one;
        // the four single pages above are there in both cases.
        EXPECT_EQ(spritesShowing(overlay, "loading_character_all.png").size(), finished ? 1u : 0u);
        EXPECT_EQ(spritesShowing(overlay, "loading_character_introduce_all.png").size(), finished ? 1u : 0u);
        overlay->removeFromParent();
    }
}
