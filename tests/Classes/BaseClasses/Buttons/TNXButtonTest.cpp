/*
 * Injects touches into buttons in a running scene and checks what a press does and what its
 * release leaves behind: anchor, position, scale, colour, picture, sound and callbacks. One
 * fixture writes just the picture package, for creation and labels; the other adds small pictures
 * of different sizes, the button sounds and a counting listener below the buttons. A test usually
 * places a button, injects a touch, then reads the button, the audio engine or the counter. A
 * touch that a button refuses raises that counter, which tells a refusal from a callback that
 * merely failed to run.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BaseClasses/Buttons/ButtonToggle.h"
#include "BaseClasses/Buttons/ButtonWithData.h"
#include "BaseClasses/Buttons/GlobalNavigationButton.h"
#include "BaseClasses/Buttons/TNXButton.h"
#include "EngineTest.h"
#include "SoundFixtures.h"
#include "UiFixtures.h"
#include "engine/AudioEngine.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListener.h"
#include "engine/InputInjector.h"
#include "engine/Label.h"
#include "engine/Scene.h"
#include "engine/TextureCache.h"

using engine::InputInjector;
using engine::Vec2;

namespace {

// The base SetUp runs first, then the package is written, so the pictures exist before a test body
// creates its first button.
class TNXButtonTest : public bnetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        bnetest::writeUiPackage(_package);
    }
};

} // namespace

// With one path, create() copies it into the pressed and disabled slots and falls back to priority
// 0 and the OK sound. The size comes from the picture itself, here 200 x 70.
TEST_F(TNXButtonTest, AButtonFromOnePictureUsesItForEveryState) {
    TNXButton* button = TNXButton::create("common/button/common_button_ok.png");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->getNormalImagePath(), "common/button/common_button_ok.png");
    EXPECT_EQ(button->getPressedImagePath(), "common/button/common_button_ok.png");
    EXPECT_EQ(button->getDisabledImagePath(), "common/button/common_button_ok.png");
    EXPECT_EQ(button->getTouchPriority(), 0);
    EXPECT_EQ(button->getSEButtonType(), SEButtonTypeManager::OK);
    EXPECT_TRUE(button->isCascadeOpacityEnabled());
    EXPECT_EQ(button->getContentSize(), engine::Size(200, 70));

    // With every argument given nothing is defaulted: the paths, the negative priority and the
    // kind must be kept as passed.
    TNXButton* full = TNXButton::create("a.png", "b.png", "c.png", -3, SEButtonTypeManager::Cancel);
    EXPECT_EQ(full->getPressedImagePath(), "b.png");
    EXPECT_EQ(full->getDisabledImagePath(), "c.png");
    EXPECT_EQ(full->getTouchPriority(), -3);
    EXPECT_EQ(full->getSEButtonType(), SEButtonTypeManager::Cancel);
}

TEST_F(TNXButtonTest, TheLabelIsCentredOnTheButton) {
    TNXButton* button = TNXButton::create("common/button/common_button_bass.png");
    button->setLabel("アップデートへ", 22);
    ASSERT_EQ(button->getChildrenCount(), 1u);
    auto* label = dynamic_cast<engine::Label*>(button->getChildren()[0]);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), "アップデートへ");
    EXPECT_EQ(label->getTTFConfig().fontFilePath, "fonts/HMXG3.ttf");
    EXPECT_EQ(label->getTTFConfig().fontSize, 22);
    // The text alignment stays LEFT. The centring comes from the middle anchor and the position,
    // so changing the alignment would not move a one-line label off the centre.
    EXPECT_EQ(label->getHorizontalAlignment(), engine::TextHAlignment::LEFT);
    EXPECT_EQ(label->getAnchorPoint(), engine::Vec2::ANCHOR_MIDDLE);
    // Half the button's size: (120, 40) is the centre of a 240 x 80 picture.
    EXPECT_EQ(label->getPosition(), engine::Vec2(120, 40));
}

TEST_F(TNXButtonTest, ATapOnTheButtonRunsItsEndCallback) {
    auto* scene = engine::Scene::create();
    engine::Director::getInstance()->runWithScene(scene);
    TNXButton* button = TNXButton::create("common/button/common_button_ok.png");
    button->setPosition(375, 100);
    scene->addChild(button);
    int ends = 0;
    button->setTouchEndCallback([&](engine::Ref* sender) {
        EXPECT_EQ(sender, button);
        ++ends;
    });
    // The picture is 200 x 70 around (375, 100), so it covers y from 65 to 135. The first tap hits
    // the centre; the second, at y = 200, is 65 points above the top edge and must not reach the
    // callback.
    engine::InputInjector::tap({375, 100});
    engine::InputInjector::tap({375, 200});
    EXPECT_EQ(ends, 1);
}

namespace {

const char* const kPlus = "common/sound/SE/yf_SE2001_buttonplus.mp3";
const char* const kMinus = "common/sound/SE/yf_SE2002_buttonminus.mp3";

// Buttons in a running scene over a listener that counts what falls through, with the pack's
// button sounds on the audio engine.
class ButtonPressTest : public bnetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        bnetest::writeUiPackage(_package);
        bnetest::writePackSounds(_package);
        // The three button pictures differ in size, so a content size alone tells which one is
        // shown, and whether a release brought back the size along with the texture.
        bnetest::writePicture(_package, "nav.png", 80, 40);
        bnetest::writePicture(_package, "nav_on.png", 60, 30);
        bnetest::writePicture(_package, "nav_off.png", 70, 20);
        bnetest::writePicture(_package, "icon.png", 10, 10);
        scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene);
        bnetest::countTouchesBelow(belowTouches);
    }
    // Puts a button into the running scene and hands it back with its own type, so callers can
    // chain it onto create(). The default anchor is the lower left corner on purpose: a press
    // moves the anchor to the middle, and a button already anchored there would not show that
    // move.
    template <class Button> Button* place(Button* button, Vec2 anchor = {0, 0}, Vec2 position = {100, 200}) {
        button->setAnchorPoint(anchor);
        button->setPosition(position);
        scene->addChild(button);
        return button;
    }
    // The effects that started since the last call, by path; the audio engine is cleared.
    std::vector<std::string> sounds() {
        // The paths are copied before the engine is cleared. Because of the clearing, two checks
        // in a row are independent: a second call with no touch in between gives an empty list.
        std::vector<std::string> paths;
        for (const auto& effect : engine::AudioEngine::getInstance()->getEffectStates()) paths.push_back(effect.path);
        engine::AudioEngine::getInstance()->stopAllEffects();
        return paths;
    }
    // Gives the cached texture for a path, so that tests can compare texture pointers and prove
    // which picture a button shows, even where the sizes would agree.
    static engine::Texture2D* cached(const std::string& key) {
        return engine::Director::getInstance()->getTextureCache()->getTextureForKey(key);
    }

    engine::Scene* scene = nullptr;
    // Handed to the counting listener in SetUp and raised by touches that no button claims. It
    // runs on through a whole test, so a test either expects the running total or sets it back to
    // 0 first.
    int belowTouches = 0;
};

using Strings = std::vector<std::string>;

} // namespace

TEST_F(ButtonPressTest, APressShrinksAroundTheCentreAndTheReleasePutsItBack) {
    // 80 x 40 at anchor (0, 0) and (100, 200): its centre is (140, 220).
    TNXButton* button = place(TNXButton::create("nav.png"));
    ASSERT_TRUE(InputInjector::touchBegan(0, {120, 210}));
    EXPECT_TRUE(button->isPressed());
    EXPECT_EQ(button->getAnchorPoint(), Vec2::ANCHOR_MIDDLE);
    // Moving the anchor from the corner to the middle must be paid for with half the size, (40,
    // 20), or the picture would jump. (100, 200) becomes (140, 220) and the button stays where it
    // was.
    EXPECT_EQ(button->getPosition(), Vec2(140, 220));
    EXPECT_FLOAT_EQ(button->getScale(), 0.92f);
    EXPECT_EQ(button->getColor(), engine::Color3B::GRAY);
    InputInjector::touchEnded(0, {120, 210});
    EXPECT_FALSE(button->isPressed());
    EXPECT_EQ(button->getAnchorPoint(), Vec2(0, 0));
    EXPECT_EQ(button->getPosition(), Vec2(100, 200));
    EXPECT_FLOAT_EQ(button->getScale(), 1);
    EXPECT_EQ(button->getColor(), engine::Color3B::WHITE);

    // Its own scale counts: at scale 2 it covers (100, 200) to (260, 280); 0.97 of it, animated.
    button->setScale(2);
    button->setIsScaleTouchAnimationValid(true);
    ASSERT_TRUE(InputInjector::touchBegan(0, {250, 270}));
    // The shift uses the scaled size here: half of 160 x 80 is (80, 40), which gives (180, 240).
    EXPECT_EQ(button->getPosition(), Vec2(180, 240));
    // With the animation on, the press itself leaves the scale alone; the frames that follow bring
    // it down to 2 x 0.97 = 1.94.
    EXPECT_FLOAT_EQ(button->getScale(), 2);
    engine::test::runFrames(7);
    EXPECT_FLOAT_EQ(button->getScale(), 1.94f);
    InputInjector::touchEnded(0, {250, 270});
    // The release sets the scale at once, with no frames run. The action must be gone as well,
    // since one still running would go on writing the scale after it was restored.
    EXPECT_FLOAT_EQ(button->getScale(), 2);
    EXPECT_EQ(button->getActionByTag(TNXButton::SCALE_ACTION_TAG), nullptr);
    EXPECT_EQ(button->getPosition(), Vec2(100, 200));

    // Without the scale effect only the colour changes.
    button->setIsScaleTouchEffectValid(false);
    InputInjector::touchBegan(0, {250, 270});
    EXPECT_FLOAT_EQ(button->getScale(), 2);
    InputInjector::touchEnded(0, {250, 270});
}

TEST_F(ButtonPressTest, SoundsByKind) {
    // The kind is a plain int so that the table can also hold bare numbers, which are cast below.
    // The two columns differ for Silent alone: it mutes a TNXButton, while a ButtonToggle still
    // plays the plus sound.
    const struct {
        int kind;
        Strings button; // a TNXButton
        Strings toggle; // a ButtonToggle
    } cases[] = {
        {SEButtonTypeManager::OK, {kPlus}, {kPlus}},
        {SEButtonTypeManager::Cancel, {kMinus}, {kMinus}},
        {SEButtonTypeManager::Tab, {kPlus}, {kPlus}},
        {SEButtonTypeManager::Silent, {}, {kPlus}},
        {3, {kPlus}, {kPlus}},
        {17, {kPlus}, {kPlus}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        const auto kind = static_cast<SEButtonTypeManager::SEButtonType>(c.kind);
        TNXButton* button = place(TNXButton::create("nav.png", "nav.png", "", 0, kind));
        InputInjector::tap({140, 220});
        EXPECT_EQ(sounds(), c.button);
        // Released outside: silently.
        InputInjector::touchBegan(0, {140, 220});
        // (400, 600) lies far outside the 80 x 40 button. The empty list proves two things: the
        // press makes no sound of its own, and the release sounds just when it lands on the
        // button.
        InputInjector::touchEnded(0, {400, 600});
        EXPECT_EQ(sounds(), Strings{});
        // Removed before the toggle is placed on the same spot; otherwise two widgets would
        // compete for the next tap.
        button->removeFromParent();

        ButtonToggle* toggle = place(ButtonToggle::create("nav_off.png", "nav_on.png", "", false, 0, kind));
        // The toggle shows the 70 x 20 picture and ends at y = 220, so the tap goes to (130, 210)
        // instead of the point used for the button above.
        InputInjector::tap({130, 210});
        EXPECT_EQ(sounds(), c.toggle);
        // A toggle sounds on a release outside too.
        InputInjector::touchBegan(0, {130, 210});
        InputInjector::touchEnded(0, {400, 600});
        EXPECT_EQ(sounds(), c.toggle);
        toggle->removeFromParent();
    }
    // The kind is Tab, which plays the plus sound on a TNXButton in the table above, yet this
    // class stays silent. The kind alone therefore does not decide whether a button sounds.
    GlobalNavigationButton* navigation = place(GlobalNavigationButton::create("nav.png", "nav_on.png", "", 0));
    EXPECT_EQ(navigation->getSEButtonType(), SEButtonTypeManager::Tab);
    InputInjector::tap({140, 220});
    EXPECT_EQ(sounds(), Strings{});
}

TEST_F(ButtonPressTest, ThePressedPictureIsShownOnlyWhilePressed) {
    TNXButton* button = place(TNXButton::create("nav.png", "nav_on.png", "", 0, SEButtonTypeManager::OK));
    InputInjector::touchBegan(0, {140, 220});
    EXPECT_EQ(button->getTexture(), cached("nav_on.png"));
    // The release lands outside, so the normal picture has to come back on a cancelled press too,
    // together with its 80 x 40 size in place of the pressed picture's 60 x 30.
    InputInjector::touchEnded(0, {400, 600});
    EXPECT_EQ(button->getTexture(), cached("nav.png"));
    EXPECT_EQ(button->getContentSize(), engine::Size(80, 40));

    // One path serves as normal and pressed picture, so the texture stays the same during the
    // press. It is placed well away from the first button, which is still in the scene.
    TNXButton* same = place(TNXButton::create("nav.png"), {0, 0}, {400, 600});
    InputInjector::touchBegan(0, {420, 610});
    EXPECT_EQ(same->getTexture(), cached("nav.png"));
    InputInjector::touchEnded(0, {420, 610});

    // changeSprite gives the next press its picture.
    button->changeSprite("nav_off.png", "nav_on.png", "");
    EXPECT_EQ(button->getPressedImagePath(), "nav_on.png");
}

TEST_F(ButtonPressTest, DisablingTouchesColoursTheButtonAndAllItsChildren) {
    TNXButton* button = place(TNXButton::create("nav.png"));
    button->setLabel("OK", 20);
    auto* label = dynamic_cast<engine::Label*>(button->getChildren()[0]);
    ASSERT_NE(label, nullptr);
    engine::Sprite* icon = engine::Sprite::create("icon.png");
    button->addChild(icon);
    // Red marks the label's own colour. Disabling overwrites it with grey and enabling then sets
    // white, not red: the earlier colour is not remembered.
    label->setColor(engine::Color3B::RED);

    button->setTouchEnable(false);
    EXPECT_FALSE(button->isTouchEnable());
    EXPECT_EQ(button->getColor(), engine::Color3B::GRAY);
    EXPECT_EQ(label->getColor(), engine::Color3B::GRAY);
    EXPECT_EQ(icon->getColor(), engine::Color3B::GRAY);
    // A disabled button does not claim the touch, so it reaches the listener below.
    InputInjector::tap({140, 220});
    EXPECT_EQ(belowTouches, 1);
    button->setTouchEnable(true);
    EXPECT_EQ(button->getColor(), engine::Color3B::WHITE);
    EXPECT_EQ(label->getColor(), engine::Color3B::WHITE);
    EXPECT_EQ(icon->getColor(), engine::Color3B::WHITE);

    // Pressed: the children but the labels turn grey, whatever the colour effect.
    button->setIsColorTouchEffectValid(false);
    label->setColor(engine::Color3B::RED);
    InputInjector::touchBegan(0, {140, 220});
    EXPECT_EQ(button->getColor(), engine::Color3B::WHITE);
    EXPECT_EQ(icon->getColor(), engine::Color3B::GRAY);
    EXPECT_EQ(label->getColor(), engine::Color3B::RED);
    InputInjector::touchEnded(0, {140, 220});
    EXPECT_EQ(icon->getColor(), engine::Color3B::WHITE);
    // With the colour effect off, disabling leaves the button itself white as well.
    button->setTouchEnable(false);
    EXPECT_EQ(button->getColor(), engine::Color3B::WHITE);

    // Disabled during a press, the release keeps it grey.
    button->setIsColorTouchEffectValid(true);
    button->setTouchEnable(true);
    InputInjector::touchBegan(0, {140, 220});
    // The touch is already claimed, so its release still arrives at the disabled button. The end
    // of the press must look at the touch switch before it restores white, or a disabled button
    // would look active.
    button->setTouchEnable(false);
    InputInjector::touchEnded(0, {140, 220});
    EXPECT_EQ(button->getColor(), engine::Color3B::GRAY);
}

TEST_F(ButtonPressTest, TheBadgeSitsAtTheTopRightCorner) {
    bnetest::writePicture(_package, "common/batch/common_batch.png", 30, 30);
    bnetest::writePicture(_package, "common/batch/common_batch_heart.png", 36, 32);
    bnetest::writePicture(_package, "common/batch/common_batch_number_0.png", 10, 12);
    TNXButton* button = place(TNXButton::create("nav.png"));
    // The badge is made by the first showBatch(), so callers must expect null before that.
    EXPECT_EQ(button->getBatch(), nullptr);
    // The second argument hides the badge at a count of 0. With false the same count shows it,
    // with the count image visible and the size of the 36 x 32 heart picture.
    button->showBatch(0, true);
    Batch* batch = button->getBatch();
    ASSERT_NE(batch, nullptr);
    EXPECT_FALSE(batch->isVisible());
    // 12 points in from each edge at the top right: (80 - 12, 40 - 12) = (68, 28).
    EXPECT_EQ(batch->getPosition(), Vec2(68, 28));
    button->showBatch(0, false);
    EXPECT_TRUE(batch->isVisible());
    EXPECT_TRUE(batch->getCountImage()->isVisible());
    EXPECT_EQ(batch->getContentSize(), engine::Size(36, 32));
    button->showBatch(3, true);
    EXPECT_EQ(batch->getLabel()->getString(), "3");
    button->hideBatch();
    EXPECT_FALSE(batch->isVisible());
    button->setBatchPosition({5, 6});
    EXPECT_EQ(batch->getPosition(), Vec2(5, 6));
    // The same object serves throughout: later calls change, hide or move it, so a pointer taken
    // once stays good as long as the button keeps its badge.
    EXPECT_EQ(button->getBatch(), batch);

    // Tinted with the other children while pressed.
    button->showBatch(3, true);
    InputInjector::touchBegan(0, {120, 210});
    EXPECT_EQ(batch->getBackground()->getColor(), engine::Color3B::GRAY);
    InputInjector::touchEnded(0, {120, 210});
    EXPECT_EQ(batch->getBackground()->getColor(), engine::Color3B::WHITE);
}

TEST_F(ButtonPressTest, ATogglePressesFromItsContentAndSwitchesOnlyWhenTold) {
    ButtonToggle* toggle =
        place(ButtonToggle::create("nav_off.png", "nav_on.png", "", false, 0, SEButtonTypeManager::OK));
    EXPECT_FALSE(toggle->isCascadeOpacityEnabled());
    EXPECT_EQ(toggle->getTexture(), cached("nav_off.png"));
    toggle->addCenterLabel(20, "BGM", engine::Color4B::WHITE, FontUtils::REGULAR);
    toggle->setScale(2);
    // 70 x 20 at scale 2: the re-anchoring follows the content size, the scale is absolute.
    ASSERT_TRUE(InputInjector::touchBegan(0, {110, 210}));
    // Half of the unscaled 70 x 20 is (35, 10), so (100, 200) becomes (135, 210). A TNXButton at
    // scale 2 would have moved by the scaled half instead.
    EXPECT_EQ(toggle->getPosition(), Vec2(135, 210));
    EXPECT_FLOAT_EQ(toggle->getScale(), 0.92f);
    EXPECT_EQ(toggle->getColor(), engine::Color3B::GRAY);
    InputInjector::touchEnded(0, {110, 210});
    EXPECT_EQ(toggle->getPosition(), Vec2(100, 200));
    EXPECT_EQ(toggle->getAnchorPoint(), Vec2(0, 0));
    // The press sets 0.92 and the release sets 1, whatever was there before, so the scale of 2 is
    // lost after the first press.
    EXPECT_FLOAT_EQ(toggle->getScale(), 1);
    EXPECT_EQ(toggle->getColor(), engine::Color3B::WHITE);
    // The completed tap has not switched the toggle; the owner does that through setStatus().
    EXPECT_FALSE(toggle->getStatus());

    toggle->setStatus(true);
    EXPECT_EQ(toggle->getTexture(), cached("nav_on.png"));
    // The label follows the status: brown while on, and the colour given to addCenterLabel() once
    // it is off again.
    EXPECT_EQ(toggle->getLabel()->getTextColor(), engine::Color4B(95, 49, 3, 255));
    // On without a callback: the touch falls through.
    belowTouches = 0;
    EXPECT_TRUE(InputInjector::tap({110, 210}));
    EXPECT_EQ(belowTouches, 1);
    bool allow = false;
    int ends = 0;
    // The callback is asked at each touch and captures the flag by reference, so changing the flag
    // is enough. While it answers false the tap falls through and the counter goes to 2; once it
    // answers true the toggle claims the tap, one end is reported and the counter stays at 2.
    toggle->setOnStateCallback([&] { return allow; });
    toggle->setTouchEndCallback([&](engine::Ref*) { ++ends; });
    InputInjector::tap({110, 210});
    EXPECT_EQ(belowTouches, 2);
    allow = true;
    InputInjector::tap({110, 210});
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(belowTouches, 2);

    toggle->setStatus(false);
    EXPECT_EQ(toggle->getTexture(), cached("nav_off.png"));
    EXPECT_EQ(toggle->getLabel()->getTextColor(), engine::Color4B::WHITE);
}

TEST_F(ButtonPressTest, TheNavigationButtonOnlyGreysAndShowsItsPressedPicture) {
    GlobalNavigationButton* button = place(GlobalNavigationButton::create("nav.png", "nav_on.png", "", 0));
    ASSERT_NE(button, nullptr);
    engine::Sprite* icon = engine::Sprite::create("icon.png");
    button->addChild(icon);
    ASSERT_TRUE(InputInjector::touchBegan(0, {120, 210}));
    // The anchor and position still move to the centre as on a TNXButton, although the scale stays
    // at 1 and nothing shrinks.
    EXPECT_EQ(button->getAnchorPoint(), Vec2::ANCHOR_MIDDLE);
    EXPECT_EQ(button->getPosition(), Vec2(140, 220));
    EXPECT_FLOAT_EQ(button->getScale(), 1);
    EXPECT_EQ(button->getColor(), engine::Color3B::GRAY);
    // Children keep their colour during a press, unlike those of a TNXButton, but disabling below
    // greys them too.
    EXPECT_EQ(icon->getColor(), engine::Color3B::WHITE);
    EXPECT_EQ(button->getTexture(), cached("nav_on.png"));
    InputInjector::touchEnded(0, {120, 210});
    EXPECT_EQ(button->getAnchorPoint(), Vec2(0, 0));
    EXPECT_EQ(button->getPosition(), Vec2(100, 200));
    EXPECT_EQ(button->getColor(), engine::Color3B::WHITE);
    EXPECT_EQ(button->getTexture(), cached("nav.png"));

    button->setTouchEnable(false);
    EXPECT_EQ(button->getColor(), engine::Color3B::GRAY);
    EXPECT_EQ(icon->getColor(), engine::Color3B::GRAY);
    button->setTouchEnable(true);
    EXPECT_EQ(button->getColor(), engine::Color3B::WHITE);

    // Without a pressed picture of its own the picture never changes.
    GlobalNavigationButton* plain = place(GlobalNavigationButton::create("nav.png", "", "", 0), {0, 0}, {400, 600});
    InputInjector::touchBegan(0, {420, 610});
    EXPECT_EQ(plain->getTexture(), cached("nav.png"));
    InputInjector::touchEnded(0, {420, 610});
    EXPECT_EQ(plain->getTexture(), cached("nav.png"));
}

TEST_F(ButtonPressTest, MoreWaysToMakeAButton) {
    engine::Texture2D* texture = BaseSprite::getTextureFromFile("nav.png", BaseSprite::PixelFormat::AUTO);
    TNXButton* fromTexture = TNXButton::create(texture, -2, SEButtonTypeManager::Cancel);
    ASSERT_NE(fromTexture, nullptr);
    EXPECT_EQ(fromTexture->getTouchPriority(), -2);
    EXPECT_EQ(fromTexture->getSEButtonType(), SEButtonTypeManager::Cancel);
    EXPECT_TRUE(fromTexture->isCascadeOpacityEnabled());
    // A button made from a texture knows no file, so its path is empty and its size is the
    // texture's.
    EXPECT_EQ(fromTexture->getNormalImagePath(), "");
    EXPECT_EQ(fromTexture->getContentSize(), engine::Size(80, 40));

    TNXButton* fromFrame = TNXButton::createWithSpriteFrameName("nav_on.png", 0);
    ASSERT_NE(fromFrame, nullptr);
    // This creator fills the disabled path from the name but leaves the pressed path empty,
    // whereas create() with one path fills both.
    EXPECT_EQ(fromFrame->getDisabledImagePath(), "nav_on.png");
    EXPECT_EQ(fromFrame->getPressedImagePath(), "");
    EXPECT_TRUE(fromFrame->isCascadeOpacityEnabled());

    // The data is a map from string keys to engine values. It starts empty, and no display button
    // is set until someone provides one.
    ButtonWithData* data = ButtonWithData::create();
    ASSERT_NE(data, nullptr);
    EXPECT_TRUE(data->getButtonData().empty());
    data->setButtonData({{"url", engine::Value("#mypage")}});
    EXPECT_EQ(data->getButtonData().at("url").asString(), "#mypage");
    EXPECT_EQ(data->getDisplayButton(), nullptr);
}
