/*
 * Tests how a ScriptAreaLayer lays itself out and reacts, on a real scene with pictures of known
 * size. The fixture starts the scene and writes the two window pictures into the package, and a
 * test then builds its window from them through makeWindow. Expected positions and sizes are
 * worked out from the picture constants and the screen size, so these must be in place before the
 * window is created. From there the tests drive the window with startTyping, changeTextwindow or
 * injected taps and read the result back from its child sprites, labels and typing layer.
 */
#include <gtest/gtest.h>

#include <string>

#include "EngineTest.h"
#include "Layers/ScriptAreaLayer.h"
#include "StoryFixtures.h"
#include "UiFixtures.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/InputInjector.h"
#include "engine/Scene.h"
#include "engine/SpriteFrame.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"

using engine::test::runFrames;

namespace {

// These sizes serve twice: SetUp writes pictures with them, and the tests expect them back as
// content sizes. The plate height also enters the typing layer's expected y.
constexpr int kWindowWidth = 750, kWindowHeight = 250;
constexpr int kPlateWidth = 200, kPlateHeight = 60;

class ScriptAreaLayerTest : public bnetest::EngineTest {
protected:
    // The base class goes first because the scene and picture helpers work on its _package. The
    // pictures must be written before a test calls makeWindow, as the window takes its size from
    // them.
    void SetUp() override {
        EngineTest::SetUp();
        bnetest::story::dropStorySingletons();
        scene = bnetest::startUiScene(_package);
        bnetest::writePicture(_package, ScriptAreaLayer::TEXT_WINDOW_IMAGE, kWindowWidth, kWindowHeight);
        bnetest::writePicture(_package, ScriptAreaLayer::NAME_WINDOW_IMAGE, kPlateWidth, kPlateHeight);
    }
    // The story singletons go before the base class tears the engine down, the reverse of SetUp.
    void TearDown() override {
        bnetest::story::dropStorySingletons();
        EngineTest::TearDown();
    }

    // A screen whose visible size is width x height design points.
    static void screen(float width, float height) {
        // Frame and design resolution get the same numbers, so EXACT_FIT scales by 1 and a design
        // point equals a frame point. Call it before makeWindow, so that the window is built for
        // that size.
        auto* director = engine::Director::getInstance();
        director->setFrameSize(width, height);
        director->setDesignResolutionSize(width, height, engine::ResolutionPolicy::EXACT_FIT);
    }

    // Returns null without touching the scene when creation fails, which leaves the test to report
    // it. Otherwise the scene holds the window, and a pointer to it should not be used after
    // removeFromParent.
    ScriptAreaLayer* makeWindow() {
        ScriptAreaLayer* window = ScriptAreaLayer::create();
        if (window) scene->addChild(window);
        return window;
    }

    engine::Scene* scene = nullptr;
};

} // namespace

TEST_F(ScriptAreaLayerTest, TheWindowFollowsTheVisibleSize) {
    struct Case {
        float width, height;
        float windowY, plateY;      // raised by height / 1314 x 84.5 below 1314
        float typingX, typingWidth; // 80 and 520 times width / 750
    };
    // The 1314 row pins the boundary: the rise applies only below that height. For 1080 x 1000 the
    // window rises 1000 / 1314 x 84.5 = 64.307 and the plate sits 170 higher at 234.307, while
    // typing starts at 80 x 1.44 = 115.2 and is 520 x 1.44 = 748.8 wide.
    const Case cases[] = {
        {750, 1334, 0, 170, 80, 520},
        {750, 1314, 0, 170, 80, 520},
        {750, 1200, 77.16895f, 247.16895f, 80, 520},
        {1080, 1920, 0, 170, 115.2f, 748.8f},
        {1080, 1000, 64.30746f, 234.30746f, 115.2f, 748.8f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        screen(c.width, c.height);
        ScriptAreaLayer* window = makeWindow();
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->getContentSize(), engine::Size(kWindowWidth, kWindowHeight));

        TouchableSprite* picture = window->getWindowSprite();
        EXPECT_EQ(picture->getParent(), window);
        EXPECT_EQ(picture->getAnchorPoint(), engine::Vec2::ANCHOR_MIDDLE_LEFT);
        EXPECT_FLOAT_EQ(picture->getPositionX(), 0);
        EXPECT_NEAR(picture->getPositionY(), c.windowY, 1e-3);

        BaseSprite* plate = window->getNameWindow();
        EXPECT_EQ(plate->getParent(), window);
        EXPECT_EQ(plate->getAnchorPoint(), engine::Vec2::ANCHOR_MIDDLE_LEFT);
        EXPECT_FLOAT_EQ(plate->getPositionX(), 0);
        EXPECT_NEAR(plate->getPositionY(), c.plateY, 1e-3);

        // Its top 225 above the picture's bottom less half the plate and a gap of 10.
        AutoTypingLayer* typing = window->getTypingLayer();
        EXPECT_EQ(typing->getParent(), picture);
        EXPECT_NEAR(typing->getContentSize().width, c.typingWidth, 1e-3);
        EXPECT_FLOAT_EQ(typing->getContentSize().height, 140);
        EXPECT_NEAR(typing->getPositionX(), c.typingX, 1e-3);
        // With a plate 60 high this is 225 - 30 - 140 - 10 = 45, whatever the screen size, since
        // the typing layer is a child of the picture and moves with it.
        EXPECT_FLOAT_EQ(typing->getPositionY(), 225 - kPlateHeight / 2.0f - 140 - 10);
        // Takes this case's window off the scene so that the next one is laid out and checked
        // alone.
        window->removeFromParent();
    }
}

TEST_F(ScriptAreaLayerTest, LinesBreakAtAWidthThatFollowsTheScreen) {
    // 24 wide characters of 32: 16 fit in 520, 23 in 748.8.
    std::string text;
    // 16 x 32 = 512 fits in 520 but 17 need 544; 23 x 32 = 736 fits in 748.8 but 24 need 768. So
    // 24 characters give two lines on both screens, with 8 or 1 left for the second.
    for (int i = 0; i < 24; ++i) text += "字";
    const struct {
        float width;
        size_t firstLine;
    } cases[] = {{750, 16}, {1080, 23}};
    for (const auto& c : cases) {
        screen(c.width, 1334);
        ScriptAreaLayer* window = makeWindow();
        window->startTyping("", text);
        const auto lines = window->getTypingLayer()->getTextList();
        ASSERT_EQ(lines.size(), 2u) << c.width;
        // The text is UTF-8 and this character takes three bytes, so size() is three times the
        // character count: 48 or 69.
        EXPECT_EQ(lines.at(0)->getLineText().size(), c.firstLine * 3) << c.width;
        window->removeFromParent();
    }
}

TEST_F(ScriptAreaLayerTest, TheSpeakerNameShrinksWithItsLength) {
    // The size holds at 28 up to nine characters, loses 2 for each one more and stops at 22: ten
    // give 26, twelve and twenty both give 22. Length counts characters, not bytes, as nine of
    // these already take 27 bytes.
    const struct {
        int characters;
        int fontSize;
    } cases[] = {{1, 28}, {9, 28}, {10, 26}, {11, 24}, {12, 22}, {20, 22}};
    ScriptAreaLayer* window = makeWindow();
    for (const auto& c : cases) {
        std::string name;
        for (int i = 0; i < c.characters; ++i) name += "名";
        EXPECT_EQ(window->getSpeakerFontSize(name), c.fontSize) << c.characters;
        // The same window is used for the whole table, so the label must take the new size on
        // every call and not keep the first one.
        window->startTyping(name, "台詞");
        ASSERT_NE(window->getSpeakerLabel(), nullptr);
        EXPECT_EQ(window->getSpeakerLabel()->getTTFConfig().fontSize, c.fontSize) << c.characters;
    }
}

TEST_F(ScriptAreaLayerTest, AnEmptySpeakerHidesThePlateAndTheNextNameGetsAFreshLabel) {
    ScriptAreaLayer* window = makeWindow();
    BaseSprite* plate = window->getNameWindow();
    window->startTyping("花子", "一");
    engine::Label* first = window->getSpeakerLabel();
    ASSERT_NE(first, nullptr);
    // Keeps the first label alive after the plate lets go of it, so that its parent can still be
    // read below. The release at the end of the test balances this.
    first->retain();
    EXPECT_TRUE(plate->isVisible());
    EXPECT_EQ(first->getParent(), plate);
    EXPECT_EQ(first->getString(), "花子");
    EXPECT_EQ(first->getTextColor(), engine::Color4B::BLACK);
    EXPECT_EQ(first->getAnchorPoint(), engine::Vec2::ANCHOR_MIDDLE);
    EXPECT_EQ(first->getPosition(), engine::Vec2(kPlateWidth / 2.0f, kPlateHeight / 2.0f));
    EXPECT_EQ(window->getTypingLayer()->getTextList().at(0)->getLineText(), "一");

    window->startTyping("", "二");
    EXPECT_FALSE(plate->isVisible());
    EXPECT_EQ(window->getTypingLayer()->getTextList().at(0)->getLineText(), "二");

    window->startTyping("太郎", "三");
    EXPECT_TRUE(plate->isVisible());
    engine::Label* second = window->getSpeakerLabel();
    EXPECT_EQ(first->getParent(), nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->getString(), "太郎");
    // One child shows that the new label replaced the old one and was not stacked on top of it.
    EXPECT_EQ(plate->getChildrenCount(), 1u);
    first->release();
}

TEST_F(ScriptAreaLayerTest, ChangingTheWindowTypeKeepsThePictures) {
    // The sheet's frame of the window picture is smaller than the file: the window starts with
    // the frame and every change shows the file.
    engine::Texture2D* sheet =
        engine::Director::getInstance()->getTextureCache()->addImage("common/popup/popup_frame.png");
    ASSERT_NE(sheet, nullptr);
    // The frame must be in the cache before the window is created, because the starting picture is
    // chosen then. Its 40 x 30 size tells it apart from the 750 x 250 file.
    engine::SpriteFrameCache::getInstance()->addSpriteFrame(
        engine::SpriteFrame::createWithTexture(sheet, engine::Rect(0, 0, 40, 30)), "story_text_window.png");
    ScriptAreaLayer* window = makeWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->getContentSize(), engine::Size(40, 30));

    engine::TextureCache* textures = engine::Director::getInstance()->getTextureCache();
    // All four numbers, 99 included, must lead to the same two pictures, and the content size must
    // follow the window picture from 40 x 30 to 750 x 250.
    for (int type : {0, 1, 2, 99}) {
        window->changeTextwindow(static_cast<StorySceneModel::TextwindowType>(type));
        EXPECT_EQ(window->getWindowSprite()->getTexture(),
                  textures->getTextureForKey(ScriptAreaLayer::TEXT_WINDOW_IMAGE))
            << type;
        EXPECT_EQ(window->getNameWindow()->getTexture(),
                  textures->getTextureForKey(ScriptAreaLayer::NAME_WINDOW_IMAGE));
        EXPECT_EQ(window->getContentSize(), engine::Size(kWindowWidth, kWindowHeight)) << type;
        EXPECT_EQ(window->getNameWindow()->getContentSize(), engine::Size(kPlateWidth, kPlateHeight));
    }
}

TEST_F(ScriptAreaLayerTest, TapsOnTheWindowReachItsCallbackAndTheTyping) {
    ScriptAreaLayer* window = makeWindow();
    window->setPosition(0, 300);
    int taps = 0, finished = 0;
    window->setTouchEndCallback([&](engine::Ref* sender) {
        EXPECT_EQ(sender, window->getWindowSprite());
        ++taps;
    });
    window->setAutoTypingFinishedCallback([&] { ++finished; });
    window->startTyping("", "一二三");
    EXPECT_FALSE(window->isTypingFinished());
    runFrames(1);

    // Ten frames pass without the line finishing while paused. Typing is resumed before the tap,
    // so the finish seen afterwards comes from a running line.
    window->pauseTyping();
    runFrames(10);
    EXPECT_FALSE(window->isTypingFinished());
    window->resumeTyping();
    // Inside the picture: the window's callback runs and the line completes at the next step.
    engine::InputInjector::tap(engine::Vec2(375, 300));
    EXPECT_EQ(taps, 1);
    runFrames(1);
    EXPECT_TRUE(window->isTypingFinished());
    runFrames(19);
    // The finished callback is counted only after 20 frames in all, and must have run exactly once
    // by then.
    EXPECT_EQ(finished, 1);
    // Outside it only the typing hears the tap.
    engine::InputInjector::tap(engine::Vec2(375, 1000));
    EXPECT_EQ(taps, 1);

    // The flag can also be set from outside, here back to unfinished after the line has completed.
    window->setTypingFinished(false);
    EXPECT_FALSE(window->isTypingFinished());
}

TEST_F(ScriptAreaLayerTest, AWindowWithoutItsFontStillTypes) {
    engine::FileUtils::getInstance()->removeFile(_package + "fonts/HMXG3.ttf");
    // Drops file lookups the engine has cached, which could still lead to the removed font. Both
    // steps come before makeWindow so that the window never sees the file.
    engine::FileUtils::getInstance()->purgeCachedEntries();
    ScriptAreaLayer* window = makeWindow();
    ASSERT_NE(window, nullptr);
    window->startTyping("花子", "一二");
    // The name is not empty, so the null label comes from the missing font alone. The text must
    // still get its one label and run to the end.
    EXPECT_EQ(window->getSpeakerLabel(), nullptr);
    EXPECT_EQ(window->getTypingLayer()->getLabels().size(), 1u);
    engine::test::runUntil([&] { return window->isTypingFinished(); }, 1);
    EXPECT_TRUE(window->isTypingFinished());
}
