/*
 * Injects touches into sprites and compares the order of hooks and callbacks as one string, which
 * pins down what runs, how often and in which sequence. A tracing subclass records a word for each
 * hook and callback; a fixture puts it into a running scene above a listener that counts the
 * touches that fall through. Claiming a touch depends on two static flags in EventControl, shared
 * by the sprites: one closes the gate for new touches, the other marks a touch as held. Tests that
 * change them by hand must put them back. A last fixture adds sprite frames and a second picture
 * to check how pictures are found and swapped.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BaseClasses/Buttons/TouchableSprite.h"
#include "BaseClasses/EventControl.h"
#include "EngineTest.h"
#include "UiFixtures.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListener.h"
#include "engine/InputInjector.h"
#include "engine/Label.h"
#include "engine/Scene.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"

using engine::InputInjector;
using engine::Vec2;

namespace {

// Records its hooks and callbacks in order, one word each.
class TracedSprite : public TouchableSprite {
public:
    // Goes through init() with an empty disabled path and priority 0. The sprite is autoreleased,
    // so the caller does not own it; adding it to a parent keeps it alive.
    static TracedSprite* create(const std::string& path) {
        auto* sprite = new TracedSprite();
        sprite->init(path, "", 0);
        sprite->autorelease();
        return sprite;
    }
    // The hooks record a word and do not call the base versions, so the trace shows when each one
    // runs relative to the callbacks.
    void touchBeganEffect() override { trace.push_back("beganEffect"); }
    void touchEndEffect() override { trace.push_back("endEffect"); }
    void touchCancelEffect() override { trace.push_back("cancelEffect"); }
    bool isTouchValid() override { return valid; }

    // Sets the four callbacks the trace covers. Began and end also check the sender and record a
    // question mark if it is not this sprite. A test that needs other behaviour sets its own
    // callback afterwards, which replaces the traced one.
    void traceCallbacks() {
        setTouchBeganCallback([this](engine::Ref* s) { trace.push_back(s == this ? "began" : "began?"); });
        setTouchEndCallback([this](engine::Ref* s) { trace.push_back(s == this ? "end" : "end?"); });
        setTouchCancelCallback([this](engine::Ref*) { trace.push_back("cancel"); });
        setSingleTapCallback([this](engine::Ref*) { trace.push_back("tap"); });
    }
    // Joins the words with spaces and clears the record, so each check covers what happened since
    // the last one. "beganEffect" and "began" give "beganEffect began"; no words give an empty
    // string, which is how a refused touch reads.
    std::string takeTrace() {
        std::string out;
        for (const auto& word : trace) out += (out.empty() ? "" : " ") + word;
        trace.clear();
        return out;
    }

    std::vector<std::string> trace;
    // Answer of the isTouchValid() hook; false makes the sprite refuse new touches.
    bool valid = true;
};

class TouchableSpriteTest : public bnetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        bnetest::writePicture(_package, "btn.png", 200, 200);
        scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene);
        bnetest::countTouchesBelow(belowTouches);
    }

    // A 200 x 200 sprite centred on (200, 200): it covers (100, 100) to (300, 300).
    TracedSprite* addSprite(Vec2 at = {200, 200}, engine::Node* parent = nullptr) {
        // The callbacks are set after the sprite has entered the scene, which works because they
        // are looked up when a touch arrives. Without a parent the sprite goes straight into the
        // scene.
        TracedSprite* sprite = TracedSprite::create("btn.png");
        sprite->setPosition(at);
        (parent ? parent : scene)->addChild(sprite);
        sprite->traceCallbacks();
        return sprite;
    }

    engine::Scene* scene = nullptr;
    // Counts touches that no sprite swallowed. It keeps adding up within a test unless the test
    // resets it.
    int belowTouches = 0;
};

} // namespace

TEST_F(TouchableSpriteTest, ATouchIsClaimedOnlyThroughEveryGate) {
    struct Case {
        const char* name;
        // A plain function pointer, so the lambdas in the table cannot capture anything; they work
        // on the sprite they are given and on the static flags.
        void (*setUp)(TracedSprite*);
        bool claimed;
    };
    const Case cases[] = {
        {"open", [](TracedSprite*) {}, true},
        {"gate closed", [](TracedSprite*) { EventControl::touchEnabled = false; }, false},
        {"another touch held", [](TracedSprite*) { EventControl::isTouching = true; }, false},
        {"sprite hidden", [](TracedSprite* s) { s->setVisible(false); }, false},
        {"touch switched off", [](TracedSprite* s) { s->setTouchEnable(false); }, false},
        {"disabled", [](TracedSprite* s) { s->setIsEnabled(false); }, false},
        {"parent hidden", [](TracedSprite* s) { s->getParent()->setVisible(false); }, true},
        {"hook refuses", [](TracedSprite* s) { s->valid = false; }, false},
        {"outside the effective rect",
         [](TracedSprite* s) {
             // The rect is in scene coordinates. The tap at (200, 200) is at (100, 100) inside the
             // sprite, which this rect would hold if it were measured from the sprite's corner;
             // since it is not, the touch is refused.
             s->setEffectiveRect({0, 0, 150, 150});
         },
         false},
        {"inside the effective rect",
         [](TracedSprite* s) {
             // Covers 150 to 250 both ways in the scene, so (200, 200) is inside.
             s->setEffectiveRect({150, 150, 100, 100});
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row gets its own parent node, so the row that hides the parent does not hide the
        // scene. That row still expects a claim: the sprite looks at its own visibility, not at
        // its parent's.
        engine::Node* holder = engine::Node::create();
        scene->addChild(holder);
        TracedSprite* sprite = addSprite({200, 200}, holder);
        c.setUp(sprite);
        belowTouches = 0;
        InputInjector::tap({200, 200});
        EXPECT_EQ(sprite->takeTrace(), c.claimed ? "beganEffect began endEffect end tap" : "");
        // A touch that is not claimed falls through to what lies below.
        EXPECT_EQ(belowTouches, c.claimed ? 0 : 1);
        // Not checked for refused touches, because the row with another touch held sets the flag
        // itself and nothing in that row clears it.
        if (c.claimed) {
            EXPECT_FALSE(EventControl::isTouching);
        }
        // The flags are static and outlive the sprite. Without this reset a row that closes the
        // gate would make the rows after it fail.
        EventControl::touchEnabled = true;
        EventControl::isTouching = false;
        holder->removeFromParent();
    }
}

TEST_F(TouchableSpriteTest, ClosingTheGateLeavesAClaimedTouchToItsEnd) {
    TracedSprite* sprite = addSprite();
    InputInjector::touchBegan(0, {200, 200});
    // The gate is read when a touch begins. The finger already down keeps its claim and gets the
    // full end and tap.
    EventControl::touchEnabled = false;
    InputInjector::touchEnded(0, {200, 200});
    EXPECT_EQ(sprite->takeTrace(), "beganEffect began endEffect end tap");
    // Only touches that begin afterwards see the gate.
    EventControl::touchEnabled = true;
    InputInjector::tap({200, 200});
    EXPECT_EQ(sprite->takeTrace(), "beganEffect began endEffect end tap");
}

TEST_F(TouchableSpriteTest, ASecondFingerIsIgnoredWhileOneTouchIsHeld) {
    TracedSprite* first = addSprite({200, 200});
    TracedSprite* second = addSprite({500, 500});
    ASSERT_TRUE(InputInjector::touchBegan(0, {200, 200}));
    EXPECT_TRUE(EventControl::isTouching);
    // The second sprite covers 400 to 600 and would take this finger, but the held flag is shared,
    // so it refuses. The touch falls through and accounts for the one count below; the first
    // finger was claimed and adds none.
    InputInjector::touchBegan(1, {500, 500});
    InputInjector::touchEnded(1, {500, 500});
    EXPECT_EQ(second->takeTrace(), "");
    EXPECT_EQ(belowTouches, 1);
    InputInjector::touchEnded(0, {200, 200});
    EXPECT_EQ(first->takeTrace(), "beganEffect began endEffect end tap");
    EXPECT_FALSE(EventControl::isTouching);
    // With the first finger up the flag is clear, and the same sprite now takes a touch at the
    // same place.
    InputInjector::tap({500, 500});
    EXPECT_EQ(second->takeTrace(), "beganEffect began endEffect end tap");
}

TEST_F(TouchableSpriteTest, TheEndIsJudgedByPlaceDistanceAndTheRectAtTheBeginning) {
    struct Case {
        const char* name;
        // -1 sets no limit, so distance alone does not cancel. With a limit the comparison is
        // strict: at 30, a move of 29 points is accepted and one of exactly 30 cancels.
        int maxDistance;
        Vec2 end;
        const char* trace;
    };
    // Without a limit two separate rules show. The tap allows up to and including 50 points, so
    // 50.1 still gives the end but no tap. The place decides between end and cancel: the sprite
    // reaches x = 300, so 301 cancels.
    const Case cases[] = {
        {"exactly 50 points away", -1, {250, 200}, "endEffect end tap"},
        {"a little farther", -1, {250.1f, 200}, "endEffect end"},
        {"outside the sprite", -1, {301, 200}, "cancelEffect cancel"},
        {"31 points with a limit of 30", 30, {231, 200}, "cancelEffect cancel"},
        {"29 points with a limit of 30", 30, {229, 200}, "endEffect end tap"},
        {"30 points with a limit of 30", 30, {230, 200}, "cancelEffect cancel"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TracedSprite* sprite = addSprite();
        sprite->setMaxTouchesDistance(c.maxDistance);
        InputInjector::touchBegan(0, {200, 200});
        InputInjector::touchMoved(0, c.end);
        InputInjector::touchEnded(0, c.end);
        EXPECT_EQ(sprite->takeTrace(), std::string("beganEffect began ") + c.trace);
        // The held flag must be cleared whichever way the touch ended, or no sprite could claim
        // the next one.
        EXPECT_FALSE(EventControl::isTouching);
        sprite->removeFromParent();
    }
}

TEST_F(TouchableSpriteTest, ASpriteMovedDuringTheTouchIsJudgedByItsOldPlace) {
    TracedSprite* sprite = addSprite();
    InputInjector::touchBegan(0, {200, 200});
    // The sprite now covers 500 to 700, so the finger at (200, 200) is no longer on it. The end
    // still counts because the rect was taken when the touch began.
    sprite->setPosition(600, 600);
    InputInjector::touchEnded(0, {200, 200});
    EXPECT_EQ(sprite->takeTrace(), "beganEffect began endEffect end tap");
}

TEST_F(TouchableSpriteTest, TheEffectiveRectMustAlsoHoldTheEnd) {
    TracedSprite* sprite = addSprite();
    sprite->setEffectiveRect({150, 150, 100, 100});
    InputInjector::touchBegan(0, {200, 200});
    // (260, 200) is still on the sprite, which reaches 300, but past the effective rect, which
    // stops at 250. The release is therefore a cancel.
    InputInjector::touchEnded(0, {260, 200});
    EXPECT_EQ(sprite->takeTrace(), "beganEffect began cancelEffect cancel");

    engine::Node* area = engine::Node::create();
    area->setContentSize({40, 40});
    area->setPosition(180, 180);
    scene->addChild(area);
    // The node covers 180 to 220 and now decides. (170, 170) would have passed the earlier rect,
    // which began at 150, so its refusal shows that the node's area is being used.
    sprite->setEffectiveNode(area);
    InputInjector::tap({170, 170});
    EXPECT_EQ(sprite->takeTrace(), "");
    InputInjector::tap({200, 200});
    EXPECT_EQ(sprite->takeTrace(), "beganEffect began endEffect end tap");
}

TEST_F(TouchableSpriteTest, ALongPressReportsOnceAndSwallowsTheEnd) {
    TracedSprite* sprite = addSprite();
    int longPresses = 0;
    sprite->setLongPressCallback([&](engine::Ref*) { ++longPresses; });

    InputInjector::touchBegan(0, {200, 200});
    engine::test::runFrames(36); // 0.6 s
    EXPECT_EQ(longPresses, 0);
    // 36 frames were too few and 45 in total, 0.75 s, are enough, so the long press falls between
    // 0.6 s and 0.75 s. Holding for 120 more frames must not report it again.
    engine::test::runFrames(9);
    EXPECT_EQ(longPresses, 1);
    engine::test::runFrames(120);
    EXPECT_EQ(longPresses, 1);
    InputInjector::touchEnded(0, {200, 200});
    // The end effect still runs so that the sprite can undo its pressed look; the end and tap
    // callbacks are held back because the long press has already been reported.
    EXPECT_EQ(sprite->takeTrace(), "beganEffect began endEffect");

    // The next short tap reports normally, also after a long press released outside.
    InputInjector::tap({200, 200});
    EXPECT_EQ(sprite->takeTrace(), "beganEffect began endEffect end tap");
    InputInjector::touchBegan(0, {200, 200});
    engine::test::runFrames(45);
    // Released outside, the touch takes the cancel path. That path has to forget the long press
    // too, or the tap that follows would lose its end and tap callbacks.
    InputInjector::touchEnded(0, {400, 400});
    EXPECT_EQ(sprite->takeTrace(), "beganEffect began cancelEffect cancel");
    EXPECT_EQ(longPresses, 2);
    InputInjector::tap({200, 200});
    EXPECT_EQ(sprite->takeTrace(), "beganEffect began endEffect end tap");
}

TEST_F(TouchableSpriteTest, MovingOutOfReachStopsTheLongPress) {
    TracedSprite* sprite = addSprite();
    sprite->setMaxTouchesDistance(30);
    int longPresses = 0;
    sprite->setLongPressCallback([&](engine::Ref*) { ++longPresses; });
    InputInjector::touchBegan(0, {200, 200});
    // 40 points is past the limit of 30 although the finger is still on the sprite. The timer
    // stops at the move, without waiting for the release; 60 frames would otherwise be ample for
    // the long press.
    InputInjector::touchMoved(0, {240, 200});
    engine::test::runFrames(60);
    EXPECT_EQ(longPresses, 0);
    InputInjector::touchEnded(0, {240, 200});
}

TEST_F(TouchableSpriteTest, WithoutALongPressCallbackALongHoldEndsLikeATap) {
    TracedSprite* sprite = addSprite();
    InputInjector::touchBegan(0, {200, 200});
    // With no callback set, no timer is started. Nothing can then mark the touch as a long press,
    // so the end after two seconds still brings a tap.
    EXPECT_FALSE(sprite->isScheduled("TouchableSprite::triggerLongPress"));
    engine::test::runFrames(120);
    InputInjector::touchEnded(0, {200, 200});
    EXPECT_EQ(sprite->takeTrace(), "beganEffect began endEffect end tap");
}

TEST_F(TouchableSpriteTest, ACallbackMayRemoveTheSpriteDuringTheEnd) {
    TracedSprite* sprite = addSprite();
    bool tapped = false;
    // The scene lets go of the sprite in the middle of its own end handling. The tap callback,
    // which comes after the end callback, must still run and the held flag must still be cleared,
    // so the sprite has to outlive its removal until the handling is done.
    sprite->setTouchEndCallback([&](engine::Ref* sender) { static_cast<engine::Node*>(sender)->removeFromParent(); });
    sprite->setSingleTapCallback([&](engine::Ref*) { tapped = true; });
    InputInjector::tap({200, 200});
    EXPECT_TRUE(tapped);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    EXPECT_FALSE(EventControl::isTouching);
    engine::test::runFrames(1);
}

TEST_F(TouchableSpriteTest, SwallowingIsReadWhenTheSpriteEnters) {
    TracedSprite* sprite = addSprite();
    // Keeps the sprite alive between removeFromParent() and the second addChild(). Once the scene
    // holds it again, the extra reference is given back.
    sprite->retain();
    sprite->setSwallow(false);
    // The sprite is already in the scene, so its listener still swallows and the counter stays at
    // 0. After it re-enters, the same tap reaches both the sprite and the listener below.
    InputInjector::tap({200, 200});
    EXPECT_EQ(belowTouches, 0);
    sprite->removeFromParent();
    scene->addChild(sprite);
    sprite->release();
    InputInjector::tap({200, 200});
    EXPECT_EQ(belowTouches, 1);
    EXPECT_EQ(sprite->takeTrace(), "beganEffect began endEffect end tap beganEffect began endEffect end tap");
}

TEST_F(TouchableSpriteTest, RemovingTheListenerAfterTheFirstEnd) {
    TracedSprite* sprite = addSprite();
    sprite->setRemoveListenerOnTouchEnded(true);
    InputInjector::tap({200, 200});
    // The first tap is reported in full before the listener goes. This one finds no listener on
    // the sprite and falls through.
    InputInjector::tap({200, 200});
    EXPECT_EQ(sprite->takeTrace(), "beganEffect began endEffect end tap");
    EXPECT_EQ(belowTouches, 1);
}

TEST_F(TouchableSpriteTest, ATouchThatCannotEndHereDoesNotKeepTheGateHeld) {
    // Removed while held: its end never arrives.
    TracedSprite* gone = addSprite({200, 200});
    int longPresses = 0;
    gone->setLongPressCallback([&](engine::Ref*) { ++longPresses; });
    InputInjector::touchBegan(0, {200, 200});
    // Leaving the scene must do the work of the missing end: clear the shared held flag and stop
    // the long-press timer. Otherwise the other sprites would stay blocked and the callback would
    // fire for a sprite that is gone.
    gone->removeFromParent();
    EXPECT_FALSE(EventControl::isTouching);
    engine::test::runFrames(60);
    EXPECT_EQ(longPresses, 0);
    InputInjector::touchEnded(0, {200, 200});

    // Cancelled by the engine: it ends as a release outside.
    TracedSprite* sprite = addSprite({500, 500});
    InputInjector::touchBegan(1, {500, 500});
    // Takes the same path as a release outside, so the cancel effect and callback run and the flag
    // is freed for the tap below.
    InputInjector::touchCancelled(1, {500, 500});
    EXPECT_EQ(sprite->takeTrace(), "beganEffect began cancelEffect cancel");
    EXPECT_FALSE(EventControl::isTouching);
    InputInjector::tap({500, 500});
    EXPECT_EQ(sprite->takeTrace(), "beganEffect began endEffect end tap");
}

TEST_F(TouchableSpriteTest, CreationKeepsThePathsAndPriority) {
    TouchableSprite* plain = TouchableSprite::create("btn.png", 0);
    EXPECT_EQ(plain->getNormalImagePath(), "btn.png");
    // This create() uses the normal path for the disabled picture when none is given.
    EXPECT_EQ(plain->getDisabledImagePath(), "btn.png");
    EXPECT_EQ(plain->getContentSize(), engine::Size(200, 200));
    EXPECT_FALSE(plain->isInSpriteSheet());

    TouchableSprite* fixed = TouchableSprite::create("btn.png", "off.png", -5);
    EXPECT_EQ(fixed->getDisabledImagePath(), "off.png");
    EXPECT_EQ(fixed->getTouchPriority(), -5);

    // A missing picture still gives a sprite, empty.
    TouchableSprite* missing = TouchableSprite::create("missing.png", 0);
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(missing->getContentSize(), engine::Size(0, 0));

    // A texture carries no path, so the normal path stays empty while the size is taken from the
    // texture.
    TouchableSprite* fromTexture = TouchableSprite::createWithTexture(plain->getTexture());
    EXPECT_EQ(fromTexture->getNormalImagePath(), "");
    EXPECT_EQ(fromTexture->getContentSize(), engine::Size(200, 200));
    EXPECT_EQ(TouchableSprite::create()->getContentSize(), engine::Size(0, 0));
}

TEST_F(TouchableSpriteTest, AFixedPriorityListenerComesBeforeTheSceneGraph) {
    TracedSprite* graph = addSprite();
    // Built by hand because the tracing create() always uses priority 0, which leaves the order to
    // the scene graph. A priority of -1 puts this listener ahead of that order, and since it
    // swallows the touch, the other sprite sees nothing.
    auto* fixed = new TracedSprite();
    fixed->init("btn.png", "", -1);
    fixed->autorelease();
    fixed->setPosition(200, 200);
    // Added under the other one, it still gets the touch first.
    scene->addChild(fixed, -10);
    fixed->traceCallbacks();
    InputInjector::tap({200, 200});
    EXPECT_EQ(fixed->takeTrace(), "beganEffect began endEffect end tap");
    EXPECT_EQ(graph->takeTrace(), "");
}

namespace {

// Adds what the picture tests need on top of the scene: a 100 x 50 file and two frames cut from
// one sheet, 32 x 16 and 16 x 48. The sizes all differ, so the content size shows which picture
// was used.
class TouchableSpritePictureTest : public TouchableSpriteTest {
protected:
    void SetUp() override {
        TouchableSpriteTest::SetUp();
        bnetest::writeUiPackage(_package);
        bnetest::writePicture(_package, "off.png", 100, 50);
        bnetest::writePicture(_package, "sheet.png", 64, 64);
        engine::Texture2D* sheet = BaseSprite::getTextureFromFile("sheet.png", BaseSprite::PixelFormat::AUTO);
        auto* frames = engine::SpriteFrameCache::getInstance();
        frames->addSpriteFrame(engine::SpriteFrame::createWithTexture(sheet, {0, 0, 32, 16}), "frame_a.png");
        frames->addSpriteFrame(engine::SpriteFrame::createWithTexture(sheet, {32, 0, 16, 48}), "frame_b.png");
    }
    static engine::Texture2D* cached(const std::string& key) {
        return engine::Director::getInstance()->getTextureCache()->getTextureForKey(key);
    }
};

} // namespace

TEST_F(TouchableSpritePictureTest, CreatorsTakeThePictureFromTheirSource) {
    TouchableSprite* file = TouchableSprite::createWithFile("btn.png");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->getNormalImagePath(), "btn.png");
    // No defaulting of the disabled picture here.
    EXPECT_EQ(file->getDisabledImagePath(), "");
    EXPECT_EQ(file->getTouchPriority(), 0);
    EXPECT_EQ(file->getContentSize(), engine::Size(200, 200));
    // A missing file gives null here, while create() returns an empty sprite for the same path.
    EXPECT_EQ(TouchableSprite::createWithFile("missing.png"), nullptr);

    // The frame is registered as "frame_a.png", so the folder is dropped for the lookup. The
    // stored paths keep the name as it was passed in.
    TouchableSprite* frame = TouchableSprite::createWithSpriteFrameName("ui/frame_a.png", 7);
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->isInSpriteSheet());
    EXPECT_EQ(frame->getContentSize(), engine::Size(32, 16));
    EXPECT_EQ(frame->getNormalImagePath(), "ui/frame_a.png");
    EXPECT_EQ(frame->getDisabledImagePath(), "ui/frame_a.png");
    EXPECT_EQ(frame->getTouchPriority(), 7);
    // Not in the sheet: the file.
    TouchableSprite* fallback = TouchableSprite::createWithSpriteFrameName("off.png", 0);
    EXPECT_FALSE(fallback->isInSpriteSheet());
    EXPECT_EQ(fallback->getContentSize(), engine::Size(100, 50));
}

TEST_F(TouchableSpritePictureTest, DisablingShowsTheDisabledPictureAndRefusesTouches) {
    TracedSprite* sprite = new TracedSprite();
    sprite->init("btn.png", "off.png", 0);
    sprite->autorelease();
    sprite->setPosition(200, 200);
    scene->addChild(sprite);
    sprite->traceCallbacks();

    sprite->setIsEnabled(false);
    EXPECT_FALSE(sprite->getIsEnabled());
    EXPECT_EQ(sprite->getTexture(), cached("off.png"));
    EXPECT_EQ(sprite->getContentSize(), engine::Size(100, 50));
    // The disabled picture still covers (200, 200): 100 x 50 around that point reaches from 150 to
    // 250 and from 175 to 225. The tap is therefore refused because the sprite is disabled, not
    // because it missed.
    InputInjector::tap({200, 200});
    EXPECT_EQ(sprite->takeTrace(), "");
    EXPECT_EQ(belowTouches, 1);

    sprite->setIsEnabled(true);
    EXPECT_EQ(sprite->getTexture(), cached("btn.png"));
    InputInjector::tap({200, 200});
    EXPECT_EQ(sprite->takeTrace(), "beganEffect began endEffect end tap");

    // Without a disabled picture the normal one stays.
    TouchableSprite* plain = TouchableSprite::create("btn.png", 0);
    plain->setIsEnabled(false);
    EXPECT_EQ(plain->getTexture(), cached("btn.png"));

    // A sheet sprite looks its disabled picture up as a frame.
    TouchableSprite* frame = TouchableSprite::create();
    // The flag says that the names are sheet frames. It also decides how the disabled picture is
    // found later: "x/frame_b.png" is looked up as the frame "frame_b.png", 16 x 48.
    frame->init("frame_a.png", true, "x/frame_b.png", 0);
    frame->setIsEnabled(false);
    EXPECT_EQ(frame->getContentSize(), engine::Size(16, 48));
}

TEST_F(TouchableSpritePictureTest, ChangeSpriteTakesTheNormalPictureFromTheSheet) {
    TouchableSprite* sprite = TouchableSprite::create("btn.png", "off.png", 0);
    // Empty paths leave the sprite as it is; they do not clear its picture.
    sprite->changeSprite("", "");
    EXPECT_EQ(sprite->getNormalImagePath(), "btn.png");
    EXPECT_FALSE(sprite->isInSpriteSheet());

    // The name is found in the sheet, so a sprite that began with a file turns into a sheet
    // sprite. The disabled picture follows: disabling below finds "frame_a.png" as a frame, 32 x
    // 16.
    sprite->changeSprite("ui/frame_b.png", "frame_a.png");
    EXPECT_TRUE(sprite->isInSpriteSheet());
    EXPECT_EQ(sprite->getContentSize(), engine::Size(16, 48));
    EXPECT_EQ(sprite->getNormalImagePath(), "ui/frame_b.png");
    EXPECT_EQ(sprite->getDisabledImagePath(), "frame_a.png");
    sprite->setIsEnabled(false);
    EXPECT_EQ(sprite->getContentSize(), engine::Size(32, 16));
}

TEST_F(TouchableSpritePictureTest, TheCentreLabel) {
    TouchableSprite* sprite = TouchableSprite::create("off.png", 0);
    sprite->addCenterLabel(26, "決定", engine::Color4B(95, 49, 3, 255), FontUtils::BOLD);
    // The label is found by its tag, 100, so other children should not use that number.
    auto* label = dynamic_cast<engine::Label*>(sprite->getChildByTag(100));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), "決定");
    EXPECT_EQ(label->getTTFConfig().fontFilePath, "fonts/HMXG3.ttf");
    EXPECT_EQ(label->getTTFConfig().fontSize, 26);
    EXPECT_EQ(label->getHorizontalAlignment(), engine::TextHAlignment::CENTER);
    EXPECT_EQ(label->getMaxLineWidth(), 0);
    EXPECT_EQ(label->getTextColor(), engine::Color4B(95, 49, 3, 255));
    // Half of the 100 x 50 picture.
    EXPECT_EQ(label->getPosition(), engine::Vec2(50, 25));
}
