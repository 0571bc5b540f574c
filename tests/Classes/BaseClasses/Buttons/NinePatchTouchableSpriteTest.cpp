/*
 * Checks the stretchable nine-patch button, its toggle variant and the badge they can carry. The
 * fixture places a button over a listener that counts the touches falling through, and the
 * button's callbacks write words into a trace. The tests inject touches and compare that trace,
 * the sounds played, the press effect and the shown picture with what is expected. EventControl
 * holds static flags shared by the buttons, so a touch held by one blocks the others, and tests
 * that change the flags put them back.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BaseClasses/Buttons/NinePatchButtonToggle.h"
#include "BaseClasses/Buttons/NinePatchTouchableSprite.h"
#include "BaseClasses/Buttons/TouchableSprite.h"
#include "BaseClasses/EventControl.h"
#include "EngineTest.h"
#include "SoundFixtures.h"
#include "UiFixtures.h"
#include "UtilClasses/SoundManager.h"
#include "engine/AudioEngine.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListener.h"
#include "engine/InputInjector.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/Texture2D.h"

using engine::InputInjector;
using engine::Rect;
using engine::Size;
using engine::Vec2;

namespace {

const std::string kPlus = SEButtonTypeManager::PLUS_SOUND;
const std::string kMinus = SEButtonTypeManager::MINUS_SOUND;

// The members collect what a touch caused. takeTrace and newSounds hand over their part and forget
// it, so each check covers just what happened since the one before.
class NinePatchTouchableSpriteTest : public bnetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        bnetest::writeUiPackage(_package);
        bnetest::writePackSounds(_package);
        bnetest::writePicture(_package, "np/normal.png", 60, 60);
        bnetest::writePicture(_package, "np/disabled.png", 30, 30);
        bnetest::writePicture(_package, "np/on.png", 62, 62);
        bnetest::writePicture(_package, "np/off.png", 64, 64);
        scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene);
        SoundManager::getInstance()->setMasterEffectVolume(1);
        // This listener takes whatever reaches it. It runs behind the buttons, so its count rises
        // when a button lets a touch pass and stays the same when a button takes it.
        below = engine::EventListenerTouchOneByOne::create();
        below->onTouchBegan = [this](engine::Touch*, engine::Event*) {
            ++belowTouches;
            return true;
        };
        engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(below, 1);
    }

    // 200 x 80 centred on (375, 600): it covers (275, 560) to (475, 640).
    template <class Button = NinePatchTouchableSprite> Button* place(Button* button) {
        // The 60 x 60 picture is stretched to this size, so the touch area does not depend on
        // which picture is shown.
        button->setContentSize(Size(200, 80));
        button->setPosition(375, 600);
        scene->addChild(button);
        button->setTouchBeganCallback([this](engine::Ref*) { trace += "began "; });
        button->setTouchEndCallback([this](engine::Ref*) {
            trace += "end ";
            // Taking the sounds inside the callback records what had played by then. Anything
            // newSounds returns afterwards must have started after the callback.
            soundsAtEnd = newSounds();
        });
        button->setTouchCancelCallback([this](engine::Ref*) { trace += "cancel "; });
        return button;
    }
    // Every button lands on the same spot, so a test that adds several and taps them removes the
    // earlier one first.
    NinePatchTouchableSprite* addButton(SEButtonTypeManager::SEButtonType kind = SEButtonTypeManager::OK) {
        return place(NinePatchTouchableSprite::createWithFile("np/normal.png", 0, kind));
    }
    // The paths of the effects started since the last call.
    std::vector<std::string> newSounds() {
        std::vector<std::string> paths;
        for (const auto& effect : engine::AudioEngine::getInstance()->getEffectStates()) {
            // Relies on effect ids that start above 0 and rise in list order. With lastEffect at
            // 2, effects 1 and 2 are skipped and 3 is reported once.
            if (effect.id <= lastEffect) continue;
            paths.push_back(effect.path.substr(effect.path.find("common/sound/")));
            lastEffect = effect.id;
        }
        return paths;
    }
    // Clearing here is what lets one test check several touches in turn without the words of the
    // earlier ones.
    std::string takeTrace() {
        std::string out = trace;
        trace.clear();
        return out;
    }
    static std::string textureOf(const engine::Scale9Sprite* sprite) {
        const std::string key = sprite->getTexture()->getCacheKey();
        // Keeps what follows the last slash. Without a slash rfind gives npos, npos + 1 wraps to 0
        // and the whole key is returned. The sprite must have a texture.
        return key.substr(key.rfind('/') + 1);
    }

    engine::Scene* scene = nullptr;
    engine::EventListenerTouchOneByOne* below = nullptr;
    // Touches the button did not take; it keeps adding up until a test resets it.
    int belowTouches = 0;
    // Callback names in the order they ran, each followed by a space, such as "began cancel ".
    std::string trace;
    // Keeps its old value when no end callback runs, so it is meaningful just after an inside end.
    std::vector<std::string> soundsAtEnd;
    unsigned int lastEffect = 0;
};

} // namespace

TEST_F(NinePatchTouchableSpriteTest, SoundsOfAnInsideAndAnOutsideEnd) {
    using Kind = SEButtonTypeManager::SEButtonType;
    struct Case {
        Kind kind;
        std::vector<std::string> inside, outside;
    };
    // OK is the one kind here that is silent on an outside end, and Silent the one that is silent
    // on an inside end. Cancel plays minus inside but plus outside. The value 3 has the same
    // sounds as Tab.
    const Case cases[] = {
        {SEButtonTypeManager::OK, {kPlus}, {}},       {SEButtonTypeManager::Cancel, {kMinus}, {kPlus}},
        {SEButtonTypeManager::Tab, {kPlus}, {kPlus}}, {static_cast<Kind>(3), {kPlus}, {kPlus}},
        {SEButtonTypeManager::Silent, {}, {kPlus}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        NinePatchTouchableSprite* button = addButton(c.kind);
        InputInjector::tap({375, 600});
        EXPECT_EQ(takeTrace(), "began end ");
        // Played before the end callback ran.
        EXPECT_EQ(soundsAtEnd, c.inside);
        // The end callback has already taken the sound, so an empty list shows that the button
        // plays nothing more after it.
        EXPECT_TRUE(newSounds().empty());

        InputInjector::touchBegan(0, {375, 600});
        InputInjector::touchEnded(0, {10, 10});
        EXPECT_EQ(takeTrace(), "began cancel ");
        EXPECT_EQ(newSounds(), c.outside);

        // Without an end callback an inside end plays nothing.
        button->setTouchEndCallback(nullptr);
        InputInjector::tap({375, 600});
        // The began callback is still set, which proves the button took the touch; the missing
        // sound is therefore due to the missing end callback.
        EXPECT_EQ(takeTrace(), "began ");
        EXPECT_TRUE(newSounds().empty());
        // The next case puts its button at the same place, and this one would otherwise still be
        // there to take the tap.
        button->removeFromParent();
    }
}

TEST_F(NinePatchTouchableSpriteTest, SlidingOffAndBackOnReportsEachCrossing) {
    NinePatchTouchableSprite* button = addButton();
    InputInjector::touchBegan(0, {375, 600});
    // The button spans x 275 to 475 and y 560 to 640. (380, 610) is inside and reports nothing,
    // (600, 600) crosses out, (650, 600) stays out, (400, 600) crosses in, (600, 100) goes out and
    // (300, 620) comes back in. Four crossings give cancel, began, cancel, began.
    InputInjector::touchMoved(0, {380, 610});
    InputInjector::touchMoved(0, {600, 600});
    InputInjector::touchMoved(0, {650, 600});
    InputInjector::touchMoved(0, {400, 600});
    InputInjector::touchMoved(0, {600, 100});
    InputInjector::touchMoved(0, {300, 620});
    // The press effect stays on while the finger is off the button.
    EXPECT_FLOAT_EQ(button->getScaleX(), 0.92f);
    InputInjector::touchEnded(0, {300, 620});
    // Both began and cancel can come several times in one touch, so a cancel does not mean that
    // the finger has been lifted.
    EXPECT_EQ(takeTrace(), "began cancel began cancel began end ");
    EXPECT_FALSE(EventControl::isTouching);
    EXPECT_FLOAT_EQ(button->getScaleX(), 1.0f);
}

TEST_F(NinePatchTouchableSpriteTest, TheGateAndBothSwitchesKeepTouchesAway) {
    // Each case sets a single condition that is enough to refuse a touch; the name goes into the
    // failure trace.
    struct Case {
        const char* name;
        std::function<void(NinePatchTouchableSprite*)> close;
    };
    const Case cases[] = {
        {"gate closed", [](NinePatchTouchableSprite*) { EventControl::touchEnabled = false; }},
        {"another holder", [](NinePatchTouchableSprite*) { EventControl::isTouching = true; }},
        {"invisible", [](NinePatchTouchableSprite* b) { b->setVisible(false); }},
        {"touchEnable off", [](NinePatchTouchableSprite* b) { b->setTouchEnable(false); }},
        {"disabled", [](NinePatchTouchableSprite* b) { b->setIsEnabled(false); }},
        {"outside the effective rect", [](NinePatchTouchableSprite* b) { b->setEffectiveRect(Rect(0, 0, 100, 100)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NinePatchTouchableSprite* button = addButton();
        c.close(button);
        belowTouches = 0;
        InputInjector::tap({375, 600});
        EXPECT_EQ(takeTrace(), "");
        // A refused touch is not swallowed: it goes on to the listener below, exactly once per
        // tap.
        EXPECT_EQ(belowTouches, 1);
        // These flags are static and outlive the button. Left as they are, they would refuse the
        // touches of the following cases and spoil their results.
        EventControl::touchEnabled = true;
        EventControl::isTouching = false;
        button->removeFromParent();
    }
    // A parent that is hidden does not count: only the button's own flag.
    engine::Node* hidden = engine::Node::create();
    hidden->setVisible(false);
    scene->addChild(hidden);
    // Built without place, so it has no callbacks. Whether it takes the touch is read from the
    // counter of the listener below.
    NinePatchTouchableSprite* inside =
        NinePatchTouchableSprite::createWithFile("np/normal.png", 0, SEButtonTypeManager::OK);
    inside->setContentSize(Size(200, 80));
    inside->setPosition(375, 600);
    hidden->addChild(inside);
    belowTouches = 0;
    InputInjector::tap({375, 600});
    // 0 means the button took the tap although its parent hides it. Code that hides a container
    // therefore has to switch off the buttons in it separately.
    EXPECT_EQ(belowTouches, 0);
}

TEST_F(NinePatchTouchableSpriteTest, OneTouchAtATimeWithTouchableSprites) {
    NinePatchTouchableSprite* button = addButton();
    TouchableSprite* sprite = TouchableSprite::create("np/normal.png", 0);
    sprite->setPosition(100, 100);
    scene->addChild(sprite);
    int spriteEnds = 0;
    sprite->setTouchEndCallback([&](engine::Ref*) { ++spriteEnds; });

    // Finger 0 holds the TouchableSprite while finger 1 taps the button. Both classes respect the
    // same flag, so the tap is refused although it lands on a different control.
    InputInjector::touchBegan(0, {100, 100});
    InputInjector::tap({375, 600}, 1);
    InputInjector::touchEnded(0, {100, 100});
    EXPECT_EQ(takeTrace(), "");
    EXPECT_EQ(spriteEnds, 1);

    // The same with the roles swapped: the sprite's count stays at 1 while the button completes
    // its touch.
    InputInjector::touchBegan(0, {375, 600});
    InputInjector::tap({100, 100}, 1);
    InputInjector::touchEnded(0, {375, 600});
    EXPECT_EQ(takeTrace(), "began end ");
    EXPECT_EQ(spriteEnds, 1);
    (void)button;
}

TEST_F(NinePatchTouchableSpriteTest, ADisableDuringAHeldTouchStillReportsItsEnd) {
    NinePatchTouchableSprite* button = addButton();
    InputInjector::touchBegan(0, {375, 600});
    // Both switches are looked at when a touch begins, not when it ends. A button that disables
    // itself while held still delivers its end and its sound.
    button->setTouchEnable(false);
    button->setIsEnabled(false);
    InputInjector::touchEnded(0, {375, 600});
    EXPECT_EQ(takeTrace(), "began end ");
    EXPECT_EQ(soundsAtEnd, std::vector<std::string>{kPlus});
    // The next touch is refused.
    InputInjector::tap({375, 600});
    EXPECT_EQ(takeTrace(), "");
}

TEST_F(NinePatchTouchableSpriteTest, ThePressEffectKeepsTheCentreAndSetsAbsoluteScales) {
    NinePatchTouchableSprite* button = addButton();
    button->setAnchorPoint(Vec2(0, 0));
    // With scale 0.5 the button covers (275, 560) to (375, 600), so the touch at (300, 570) hits
    // it. Half of 200 x 80 is (100, 40), which leads to (375, 600); half of the scaled size would
    // have given (325, 580).
    button->setPosition(275, 560);
    button->setScale(0.5f);
    button->setColor(engine::Color3B::RED);
    InputInjector::touchBegan(0, {300, 570});
    EXPECT_EQ(button->getAnchorPoint(), Vec2::ANCHOR_MIDDLE);
    // Moved by half the unscaled content size.
    EXPECT_EQ(button->getPosition(), Vec2(375, 600));
    // The press sets 0.92 itself and does not multiply: 0.5 * 0.92 would be 0.46.
    EXPECT_FLOAT_EQ(button->getScaleX(), 0.92f);
    EXPECT_FLOAT_EQ(button->getScaleY(), 0.92f);
    EXPECT_EQ(button->getColor(), engine::Color3B::GRAY);
    InputInjector::touchEnded(0, {300, 570});
    EXPECT_EQ(button->getAnchorPoint(), Vec2(0, 0));
    EXPECT_EQ(button->getPosition(), Vec2(275, 560));
    // The release sets 1.0 and white, so the 0.5 and the red from before the press are not brought
    // back, while anchor and position are. An owner with its own scale or tint has to set it
    // again.
    EXPECT_FLOAT_EQ(button->getScaleX(), 1.0f);
    EXPECT_EQ(button->getColor(), engine::Color3B::WHITE);
}

TEST_F(NinePatchTouchableSpriteTest, LeavingTheEffectiveRectLooksReleasedAndEndsOutside) {
    NinePatchTouchableSprite* button = addButton();
    // Covers the left half of the button, x 275 to 375, in the same coordinates as the touches.
    // (300, 600) is inside it; (450, 600) is on the button but outside this rect.
    button->setEffectiveRect(Rect(275, 560, 100, 80));
    InputInjector::touchBegan(0, {300, 600});
    EXPECT_FLOAT_EQ(button->getScaleX(), 0.92f);
    InputInjector::touchMoved(0, {450, 600});
    // Leaving the effective rect undoes the press effect at once, whereas sliding off the button
    // itself leaves it on.
    EXPECT_FLOAT_EQ(button->getScaleX(), 1.0f);
    EXPECT_EQ(button->getColor(), engine::Color3B::WHITE);
    EXPECT_EQ(button->getPosition(), Vec2(375, 600));
    // Over the button but outside the effective rect: an outside end.
    InputInjector::touchEnded(0, {450, 600});
    // Leaving the rect and then lifting outside it give one cancel together, not two.
    EXPECT_EQ(takeTrace(), "began cancel ");
}

TEST_F(NinePatchTouchableSpriteTest, ATouchHeldWhileTheButtonLeavesIsLetGoSilently) {
    NinePatchTouchableSprite* button = addButton(SEButtonTypeManager::Cancel);
    // Keeps the button alive once the scene drops its reference, so the later touch end and the
    // matching release still have a valid object.
    button->retain();
    InputInjector::touchBegan(0, {375, 600});
    button->removeFromParent();
    // Leaving the scene has to free the shared flag. The button gets no further touches, so
    // nothing else would clear it and the other buttons would stay blocked.
    EXPECT_FALSE(EventControl::isTouching);
    InputInjector::touchEnded(0, {375, 600});
    // Neither end nor cancel follows, so an owner cannot rely on one of them to clean up after a
    // began.
    EXPECT_EQ(takeTrace(), "began ");
    EXPECT_TRUE(newSounds().empty());
    button->release();

    // A touch the engine cancels ends as one released outside.
    NinePatchTouchableSprite* other = addButton(SEButtonTypeManager::Cancel);
    InputInjector::touchBegan(0, {375, 600});
    InputInjector::touchCancelled(0, {375, 600});
    EXPECT_EQ(takeTrace(), "began cancel ");
    // Plus is the outside sound of the Cancel kind; an inside end would have played minus.
    EXPECT_EQ(newSounds(), std::vector<std::string>{kPlus});
    EXPECT_FALSE(EventControl::isTouching);
    EXPECT_FLOAT_EQ(other->getScaleX(), 1.0f);
}

TEST_F(NinePatchTouchableSpriteTest, AnEndCallbackMayRemoveTheButton) {
    NinePatchTouchableSprite* button = addButton();
    // The callback takes the sender out of the scene while its touch is still being handled. The
    // handling must get through this and still leave the shared flag cleared.
    button->setTouchEndCallback([](engine::Ref* sender) { static_cast<engine::Node*>(sender)->removeFromParent(); });
    InputInjector::tap({375, 600});
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    EXPECT_FALSE(EventControl::isTouching);
}

TEST_F(NinePatchTouchableSpriteTest, TheDisabledPictureSwapsOnceAndKeepsTheRest) {
    NinePatchTouchableSprite* button = place(NinePatchTouchableSprite::createWithDisabledSprite(
        "np/normal.png", "np/disabled.png", 0, SEButtonTypeManager::OK));
    button->setCapInsets(Rect(10, 10, 40, 40));
    button->setAnchorPoint(Vec2(0.25f, 1));
    // This label and the plain node below are the two children that the picture swap has to carry
    // over.
    button->addCenterLabel(26, "讀取", engine::Color4B::WHITE, true);
    engine::Node* extra = engine::Node::create();
    button->addChild(extra);
    ASSERT_EQ(textureOf(button), "normal.png");

    button->setTouchEnable(false);
    EXPECT_EQ(textureOf(button), "disabled.png");
    // The original size belongs to the picture and becomes 30 x 30, while the content size set by
    // the owner stays 200 x 80. Without that the button would shrink when disabled.
    EXPECT_EQ(button->getOriginalSize(), Size(30, 30));
    EXPECT_EQ(button->getContentSize(), Size(200, 80));
    EXPECT_EQ(button->getAnchorPoint(), Vec2(0.25f, 1));
    EXPECT_EQ(button->getCapInsets(), Rect(10, 10, 40, 40));
    // Neither lost nor doubled: a swap that added the label again would give three.
    EXPECT_EQ(button->getChildrenCount(), 2u);
    ASSERT_NE(button->getLabel(), nullptr);
    EXPECT_EQ(button->getLabel()->getString(), "讀取");
    EXPECT_EQ(extra->getParent(), button);

    // The same value again changes nothing; enabling shows the normal picture.
    button->setCapInsets(Rect::ZERO);
    button->setTouchEnable(false);
    EXPECT_EQ(textureOf(button), "disabled.png");
    button->setTouchEnable(true);
    EXPECT_EQ(textureOf(button), "normal.png");
    // Insets that are not all above 0 leave the default thirds.
    EXPECT_EQ(button->getCapInsets(), Rect::ZERO);
    // A third of the normal picture's 60 is 20; the disabled picture's 30 would give 10.
    EXPECT_FLOAT_EQ(button->getInsetLeft(), 20);

    // Without a disabled file only touches are refused.
    NinePatchTouchableSprite* plain = addButton();
    plain->setTouchEnable(false);
    EXPECT_EQ(textureOf(plain), "normal.png");
    // setDisabledFileName alone changes nothing now, but the next disable uses it.
    plain->setTouchEnable(true);
    plain->setDisabledFileName("np/disabled.png");
    EXPECT_EQ(textureOf(plain), "normal.png");
    // The file name is read at the moment of the switch, so it has to be set before the button is
    // disabled.
    plain->setTouchEnable(false);
    EXPECT_EQ(textureOf(plain), "disabled.png");
}

TEST_F(NinePatchTouchableSpriteTest, LabelsAndTheNewButtonOfCreateBtn) {
    NinePatchTouchableSprite* button = addButton();
    button->addCenterLabel(24, "OK", engine::Color4B(95, 49, 3, 255), false);
    engine::Label* label = button->getLabel();
    ASSERT_NE(label, nullptr);
    // Half of the 200 x 80 content size, not of the 60 x 60 picture.
    EXPECT_EQ(label->getPosition(), Vec2(100, 40));
    EXPECT_EQ(label->getHorizontalAlignment(), engine::TextHAlignment::CENTER);
    EXPECT_EQ(label->getLineHeight(), 24);
    EXPECT_EQ(label->getTextColor(), engine::Color4B(95, 49, 3, 255));
    button->setString("再試行");
    EXPECT_EQ(label->getString(), "再試行");

    // Without a label the text goes nowhere and the assertion log says so.
    NinePatchTouchableSprite* bare = addButton();
    // The capture has to exist before setString runs, as it is the means of seeing the message.
    engine::LogCapture log({engine::LogSink::Assert});
    bare->setString("x");
    EXPECT_TRUE(log.contains("ラベルがありません"));
    EXPECT_EQ(bare->getChildrenCount(), 0u);

    bnetest::writePicture(_package, "common/nine_patch/nine_patch_button/nine_patch_button_pink_2_round_25.png", 50,
                          50);
    // Called on an existing button but gives back a separate one. It has the size passed in, here
    // 300 x 90 with its label at (150, 45), and not the size of the button it was called on.
    NinePatchTouchableSprite* made = button->createBtn(Vec2(300, 90), "閉じる");
    ASSERT_NE(made, nullptr);
    EXPECT_NE(made, button);
    EXPECT_EQ(made->getContentSize(), Size(300, 90));
    EXPECT_EQ(made->getAnchorPoint(), Vec2::ANCHOR_MIDDLE);
    EXPECT_EQ(made->getSEButtonType(), SEButtonTypeManager::OK);
    ASSERT_NE(made->getLabel(), nullptr);
    EXPECT_EQ(made->getLabel()->getTTFConfig().fontSize, 26);
    EXPECT_EQ(made->getLabel()->getPosition(), Vec2(150, 45));

    // A missing picture gives null here, unlike the empty sprite of BaseSprite, so callers have to
    // check before use. The call does not go through place, which would use the null pointer.
    EXPECT_EQ(NinePatchTouchableSprite::createWithFile("np/none.png", 0, SEButtonTypeManager::OK), nullptr);
}

TEST_F(NinePatchTouchableSpriteTest, TheToggleShowsItsStateAndReenablesToItsFirstPicture) {
    // The arguments are the off, on and disabled pictures and then the starting state. True makes
    // on.png the first picture, and it is also stored as the normal file name.
    NinePatchButtonToggle* toggle = place(
        NinePatchButtonToggle::create("np/off.png", "np/on.png", "np/disabled.png", true, 0, SEButtonTypeManager::Tab));
    ASSERT_NE(toggle, nullptr);
    EXPECT_TRUE(toggle->getStatus());
    EXPECT_EQ(textureOf(toggle), "on.png");
    EXPECT_EQ(toggle->getNormalFileName(), "np/on.png");
    toggle->addCenterLabel(24, "ON", engine::Color4B::WHITE, false);

    // A tap only reports: the owner decides.
    InputInjector::tap({375, 600});
    EXPECT_EQ(takeTrace(), "began end ");
    // The end callback has run, yet the state is the same: it changes when the owner calls
    // setStatus.
    EXPECT_TRUE(toggle->getStatus());

    toggle->setStatus(false);
    EXPECT_EQ(textureOf(toggle), "off.png");
    EXPECT_EQ(toggle->getLabel()->getTextColor(), engine::Color4B::WHITE);
    EXPECT_EQ(toggle->getContentSize(), Size(200, 80));
    toggle->setStatus(true);
    EXPECT_EQ(textureOf(toggle), "on.png");
    // setStatus also recolours the label, white for off and black for on. It replaces the colour
    // given to addCenterLabel, so an own text colour has to be set after it.
    EXPECT_EQ(toggle->getLabel()->getTextColor(), engine::Color4B::BLACK);
    // Switched off first so that the state differs from the one at creation; otherwise the check
    // after enabling could not tell the two pictures apart.
    toggle->setStatus(false);

    toggle->setTouchEnable(false);
    EXPECT_EQ(textureOf(toggle), "disabled.png");
    // Re-enabled it shows the picture it was made with, whatever its state now.
    toggle->setTouchEnable(true);
    // Enabling loads the normal file name, which is still on.png, and leaves the state at false.
    // Calling setStatus afterwards is the way to state picture and state together.
    EXPECT_EQ(textureOf(toggle), "on.png");
    EXPECT_FALSE(toggle->getStatus());

    bool asked = false;
    toggle->setOnStateCallback([&] { return asked = true; });
    InputInjector::tap({375, 600});
    EXPECT_FALSE(asked);
}

TEST_F(NinePatchTouchableSpriteTest, TheBadgeSitsAtTheTopRightAndHidesAtZero) {
    NinePatchTouchableSprite* button = addButton();
    EXPECT_EQ(button->getBatch(), nullptr);
    // The first showBatch creates the badge, even for 0, where it is hidden at once. Before that
    // getBatch is null.
    button->showBatch(0, true);
    Batch* badge = button->getBatch();
    ASSERT_NE(badge, nullptr);
    EXPECT_FALSE(badge->isVisible());
    // The top right corner is (200, 80), and 12 is taken off each axis.
    EXPECT_EQ(badge->getPosition(), Vec2(188, 68));
    button->showBatch(3, true);
    EXPECT_TRUE(badge->isVisible());
    EXPECT_EQ(badge->getLabel()->getString(), "3");
    // Unlike a TNXButton's, 0 hides the heart form too.
    button->showBatch(0, false);
    EXPECT_FALSE(badge->isVisible());
    // Negative counts hide the badge as well, so it shows from 1 upwards.
    button->showBatch(-2, true);
    EXPECT_FALSE(badge->isVisible());
    button->showBatch(2, false);
    EXPECT_TRUE(badge->isVisible());
    button->hideBatch();
    EXPECT_FALSE(badge->isVisible());
    button->setBatchPosition(Vec2(10, 20));
    EXPECT_EQ(badge->getPosition(), Vec2(10, 20));
    // Later calls reuse the badge made first, so a pointer to it stays valid through showing,
    // hiding and moving.
    EXPECT_EQ(button->getBatch(), badge);
    // The grey of the press reaches the badge.
    button->showBatch(5, true);
    InputInjector::touchBegan(0, {375, 600});
    // The displayed colour includes the parent's tint; the badge itself was not given a new
    // colour.
    EXPECT_EQ(badge->getDisplayedColor(), engine::Color3B::GRAY);
    InputInjector::touchEnded(0, {375, 600});

    // A picture swap keeps it, once.
    button->setDisabledFileName("np/disabled.png");
    button->setTouchEnable(false);
    EXPECT_EQ(textureOf(button), "disabled.png");
    EXPECT_EQ(badge->getParent(), button);
    // The badge is the single child, as this button has no label. A swap that built a second badge
    // would give two.
    EXPECT_EQ(button->getChildrenCount(), 1u);
}
