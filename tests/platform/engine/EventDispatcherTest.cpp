/*
 * Checks who hears an event, in which order, and what happens when listeners or nodes come and go
 * meanwhile. Listeners are bound either to a node, and then follow the drawing order from the top
 * down, or to a fixed priority before or after the scene graph. Most tests put square pads in a
 * running scene, inject touches and compare a shared log of names and phases, so one string shows
 * order, omissions and repeats. Touches go through claiming: a listener that accepts the beginning
 * hears the rest of that touch. Keys and named custom events are checked the same way.
 */
#include <gtest/gtest.h>

#include <string>

#include "EngineTest.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/InputInjector.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/Touch.h"

using namespace engine;
using engine::test::runFrames;

namespace {

class EventDispatcherTest : public bnetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        scene = Scene::create();
        Director::getInstance()->runWithScene(scene);
    }
    EventDispatcher* dispatcher() { return Director::getInstance()->getEventDispatcher(); }

    // A square node that claims touches inside it and writes what it hears to the log.
    struct Pad {
        // Both pointers are plain ones that hold no reference. A test that takes the node out of
        // its scene and means to use it again has to retain it.
        Node* node;
        EventListenerTouchOneByOne* listener;
    };
    // The rectangle is in the parent's space. A pad that refuses still logs that it was asked,
    // which tells a refused touch from one that never arrived.
    Pad pad(Node* parent, const std::string& name, Rect rect, bool swallow, bool claims = true, int z = 0) {
        Node* node = Node::create();
        node->setName(name);
        node->setPosition(rect.origin);
        node->setContentSize(rect.size);
        parent->addChild(node, z);
        auto* listener = padListener(node, swallow, claims);
        dispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
        return {node, listener};
    }
    EventListenerTouchOneByOne* padListener(Node* node, bool swallow, bool claims) {
        auto* listener = EventListenerTouchOneByOne::create();
        listener->setSwallowTouches(swallow);
        // The name is copied into the callbacks, so the later phases can log without touching the
        // node.
        const std::string name = node->getName();
        listener->onTouchBegan = [this, node, name, claims](Touch* touch, Event*) {
            // The touch is converted to the node's own space, so the hit area follows the node and
            // its parents. The size is read at each touch, not when the listener is made.
            Vec2 p = node->convertToNodeSpace(touch->getLocation());
            Rect local(0, 0, node->getContentSize().width, node->getContentSize().height);
            if (!local.containsPoint(p)) return false;
            log += name + (claims ? ".began " : ".refused ");
            return claims;
        };
        listener->onTouchMoved = [this, name](Touch*, Event*) { log += name + ".moved "; };
        listener->onTouchEnded = [this, name](Touch*, Event*) { log += name + ".ended "; };
        listener->onTouchCancelled = [this, name](Touch*, Event*) { log += name + ".cancelled "; };
        return listener;
    }
    // A listener without a node claims touches anywhere on the screen.
    EventListenerTouchOneByOne* fixed(const std::string& name, int priority, bool swallow = false) {
        auto* listener = EventListenerTouchOneByOne::create();
        listener->setSwallowTouches(swallow);
        listener->onTouchBegan = [this, name](Touch*, Event* e) {
            // There is no node behind a fixed priority, so the event has no current target.
            EXPECT_EQ(e->getCurrentTarget(), nullptr);
            log += name + ".began ";
            return true;
        };
        listener->onTouchEnded = [this, name](Touch*, Event*) { log += name + ".ended "; };
        dispatcher()->addEventListenerWithFixedPriority(listener, priority);
        return listener;
    }

    Scene* scene = nullptr;
    std::string log;
};

// Covers 100 to 300 on both axes. A child pad at (0, 0) with the same size inside a pad placed
// here covers the same part of the screen, so one touch at (150, 150) hits them all.
const Rect kBox(100, 100, 200, 200);
const Vec2 kInside(150, 150);

} // namespace

// Swallowing works only together with claiming. In the third case the upper pad has swallowing set
// but refuses, and the touch goes on to the lower one.
TEST_F(EventDispatcherTest, TopmostNodeFirstAndSwallowing) {
    struct Case {
        const char* name;
        bool upperSwallows, upperClaims;
        std::string expected;
    } cases[] = {
        {"upper swallows", true, true, "upper.began upper.ended "},
        {"upper shares", false, true, "upper.began lower.began upper.ended lower.ended "},
        {"upper refuses: the touch reaches the node below", true, false, "upper.refused lower.began lower.ended "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        // Removing the nodes takes their listeners along. Pads left from the previous case would
        // otherwise write into this log.
        scene->removeAllChildren();
        pad(scene, "lower", kBox, true);
        pad(scene, "upper", kBox, c.upperSwallows, c.upperClaims); // a later sibling is drawn above
        InputInjector::tap(kInside);
        EXPECT_EQ(log, c.expected);
    }
    // A touch outside every node reaches nobody.
    log.clear();
    InputInjector::tap(Vec2(10, 10));
    EXPECT_EQ(log, "");
}

TEST_F(EventDispatcherTest, SceneGraphOrder) {
    // parent (z 0) holds back (z -1) and front (z 1); a sibling of parent comes later; a node
    // with a global z-order above 0 comes before all of them.
    Node* parent = pad(scene, "parent", kBox, false).node;
    pad(parent, "back", Rect(0, 0, 200, 200), false, true, -1);
    pad(parent, "front", Rect(0, 0, 200, 200), false, true, 1);
    pad(scene, "sibling", kBox, false);
    Node* lifted = pad(scene, "lifted", kBox, false, true, -5).node;
    // The global order outranks the local one: with a local z of -5 this node would come last, yet
    // it is asked first.
    lifted->setGlobalZOrder(1);
    InputInjector::touchBegan(0, kInside);
    EXPECT_EQ(log, "lifted.began sibling.began front.began parent.began back.began ");
    InputInjector::touchEnded(0, kInside);

    // A change of order without adding or removing anything is seen by the next touch.
    log.clear();
    parent->reorderChild(parent->getChildByName("back"), 2);
    scene->getChildByName("sibling")->setLocalZOrder(-1);
    lifted->setGlobalZOrder(0);
    InputInjector::tap(kInside);
    // The drawing order from the bottom is now lifted (-5), sibling (-1), parent (0), front (1),
    // back (2), and touches go through it in reverse.
    EXPECT_EQ(log, "back.began front.began parent.began sibling.began lifted.began "
                   "back.ended front.ended parent.ended sibling.ended lifted.ended ");
}

// Negative priorities come before the scene graph and positive ones after it, in rising order.
// Equal priorities keep the order in which they were added, as plus1 and plus1later show. Ends
// follow the same order as beginnings.
TEST_F(EventDispatcherTest, FixedPrioritiesAroundTheSceneGraph) {
    pad(scene, "graph", kBox, false);
    fixed("plus2", 2);
    fixed("minus1", -1);
    fixed("plus1", 1);
    fixed("minus5", -5);
    fixed("plus1later", 1);
    InputInjector::tap(kInside);
    EXPECT_EQ(log, "minus5.began minus1.began graph.began plus1.began plus1later.began plus2.began "
                   "minus5.ended minus1.ended graph.ended plus1.ended plus1later.ended plus2.ended ");

    // A swallowing fixed listener below 0 keeps the touch from the scene graph.
    log.clear();
    // Takes out listeners of both sorts. The old graph node stays in the scene but no longer hears
    // anything.
    dispatcher()->removeEventListenersForType(EventListener::Type::TOUCH_ONE_BY_ONE);
    pad(scene, "graph2", kBox, false);
    fixed("first", -1, true);
    InputInjector::tap(kInside);
    EXPECT_EQ(log, "first.began first.ended ");

    engine::LogCapture capture({LogSink::Engine});
    auto* zero = EventListenerTouchOneByOne::create();
    zero->onTouchBegan = [](Touch*, Event*) { return true; };
    // The value 0 belongs to the scene graph, so a fixed listener with it is refused and the
    // refusal is logged.
    dispatcher()->addEventListenerWithFixedPriority(zero, 0);
    EXPECT_FALSE(zero->isRegistered());
    EXPECT_TRUE(capture.contains("fixed priority 0"));
    auto* empty = EventListenerTouchOneByOne::create();
    // A touch listener without an onTouchBegan callback cannot claim anything and is refused as
    // well.
    dispatcher()->addEventListenerWithFixedPriority(empty, 1);
    EXPECT_FALSE(empty->isRegistered());
}

TEST_F(EventDispatcherTest, MovesAndEndsGoOnlyToClaimers) {
    pad(scene, "a", Rect(0, 0, 100, 100), true);
    pad(scene, "b", Rect(200, 0, 100, 100), true);
    InputInjector::touchBegan(1, Vec2(50, 50));
    InputInjector::touchBegan(2, Vec2(250, 50));
    // The pad that claimed the touch keeps it wherever the finger goes; position matters only at
    // the beginning. The pad now under the finger has a touch of its own, with id 2, and hears
    // nothing of this one.
    InputInjector::touchMoved(1, Vec2(260, 60)); // over b now, still a's
    InputInjector::touchCancelled(2, Vec2(250, 50));
    InputInjector::touchEnded(1, Vec2(260, 60));
    EXPECT_EQ(log, "a.began b.began a.moved b.cancelled a.ended ");
    EXPECT_EQ(InputInjector::getTouchesInFlight(), 0u);
}

TEST_F(EventDispatcherTest, ListenersOfNodesThatDoNotRunAreSkipped) {
    Pad p = pad(scene, "p", kBox, true);
    // Removal drops the scene's reference, so the test holds its own until the release at the end.
    p.node->retain();
    // Leaving out the cleanup keeps the listener registered. It is silent while the node does not
    // run and hears touches again once the node is back, without being added anew.
    p.node->removeFromParentAndCleanup(false);
    InputInjector::tap(kInside);
    EXPECT_EQ(log, "");
    scene->addChild(p.node);
    InputInjector::tap(kInside);
    EXPECT_EQ(log, "p.began p.ended ");

    // A node that runs outside the scene has no place in its drawing order either.
    log.clear();
    Node* detached = Node::create();
    detached->setName("detached");
    detached->setContentSize(Size(1000, 1000));
    dispatcher()->addEventListenerWithSceneGraphPriority(padListener(detached, false, true), detached);
    // The node runs and at 1000 x 1000 would contain the touch, so its missing place in the scene
    // is the one thing that keeps it silent.
    detached->runDetached();
    InputInjector::tap(kInside);
    EXPECT_EQ(log, "p.began p.ended ");
    p.node->release();
}

// A removal takes effect at once, even inside the event being dispatched. The lower pad is not
// asked any more, and an upper pad that removes itself gets no end for the touch it has just
// claimed.
TEST_F(EventDispatcherTest, ListenerRemovedWhileDispatching) {
    Pad lower = pad(scene, "lower", kBox, false);
    Pad upper = pad(scene, "upper", kBox, false);
    // The upper listener removes the lower one before the walk reaches it.
    upper.listener->onTouchBegan = [&](Touch*, Event*) {
        log += "upper.began ";
        dispatcher()->removeEventListener(lower.listener);
        return true;
    };
    InputInjector::tap(kInside);
    EXPECT_EQ(log, "upper.began upper.ended ");
    EXPECT_FALSE(lower.listener->isRegistered());

    // A listener that removes itself when it claims gets nothing more of its touch.
    log.clear();
    upper.listener->onTouchBegan = [&](Touch*, Event*) {
        log += "upper.began ";
        dispatcher()->removeEventListener(upper.listener);
        return true;
    };
    InputInjector::tap(kInside);
    EXPECT_EQ(log, "upper.began ");
    EXPECT_EQ(dispatcher()->getListenerCount(EventListener::Type::TOUCH_ONE_BY_ONE), 0u);
}

TEST_F(EventDispatcherTest, ListenerAddedWhileDispatchingWaitsForTheNextEvent) {
    Pad upper = pad(scene, "upper", kBox, false);
    Node* lowerNode = Node::create();
    lowerNode->setName("lower");
    lowerNode->setPosition(kBox.origin);
    lowerNode->setContentSize(kBox.size);
    // The z of -1 puts the node below the upper pad, at a place the walk has yet to reach. That it
    // hears nothing of the first tap is therefore due to its being new, not to its position.
    scene->addChild(lowerNode, -1);
    upper.listener->onTouchBegan = [&](Touch*, Event*) {
        log += "upper.began ";
        // Adds the second listener during the first tap only; by the second tap the count is 2.
        if (dispatcher()->getListenerCount(EventListener::Type::TOUCH_ONE_BY_ONE) == 1)
            dispatcher()->addEventListenerWithSceneGraphPriority(padListener(lowerNode, false, true), lowerNode);
        return true;
    };
    InputInjector::tap(kInside);
    EXPECT_EQ(log, "upper.began upper.ended ");
    log.clear();
    InputInjector::tap(kInside);
    EXPECT_EQ(log, "upper.began lower.began upper.ended lower.ended ");
}

// A button may leave its scene from inside its own callback. Its memory has to last until the
// callback and the dispatch around it are over, and then be freed with the next frame.
TEST_F(EventDispatcherTest, NodeRemovedInItsOwnEndedCallback) {
    struct Watched : Node {
        // The flag lives outside the node, because it has to be read after the node is gone.
        bool* deleted = nullptr;
        ~Watched() override { *deleted = true; }
    };
    bool deleted = false;
    auto* button = new Watched();
    button->deleted = &deleted;
    button->autorelease();
    button->setContentSize(Size(100, 100));
    scene->addChild(button);
    runFrames(1); // only the scene holds it now
    auto* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [](Touch*, Event*) { return true; };
    listener->onTouchEnded = [&, button](Touch*, Event* event) {
        // As the touchable sprites do: keep the node for the rest of this callback.
        button->retain();
        // Hands the extra reference to the autorelease pool, which keeps it until the frame ends.
        // Without it, the removal on the next line would drop the last reference and delete the
        // node in the middle of its callback.
        button->autorelease();
        button->removeFromParent();
        EXPECT_FALSE(deleted);
        EXPECT_EQ(event->getCurrentTarget(), button);
        button->setName("still usable");
        log += button->getName();
    };
    dispatcher()->addEventListenerWithSceneGraphPriority(listener, button);
    InputInjector::tap(Vec2(50, 50));
    EXPECT_EQ(log, "still usable");
    // The dispatch is over but no frame has run, so the pool still holds the node.
    EXPECT_FALSE(deleted);
    runFrames(1);
    EXPECT_TRUE(deleted);
    EXPECT_EQ(dispatcher()->getListenerCount(EventListener::Type::TOUCH_ONE_BY_ONE), 0u);
    InputInjector::tap(Vec2(50, 50)); // nothing left to call
}

// Disabling, of one listener or of the whole dispatcher, keeps the registrations: switching back
// on is enough for the pad to hear the next tap.
TEST_F(EventDispatcherTest, DisabledListenersAndDispatcher) {
    Pad p = pad(scene, "p", kBox, true);
    p.listener->setEnabled(false);
    InputInjector::tap(kInside);
    EXPECT_EQ(log, "");
    p.listener->setEnabled(true);
    dispatcher()->setEnabled(false);
    InputInjector::tap(kInside);
    EXPECT_EQ(log, "");
    dispatcher()->setEnabled(true);
    InputInjector::tap(kInside);
    EXPECT_EQ(log, "p.began p.ended ");
}

// The injector keeps track of which ids are down. A second beginning of the same id, or a move,
// end or cancel of one that is not down, returns false and is logged.
TEST_F(EventDispatcherTest, InjectorRefusesTouchesOutOfOrder) {
    engine::LogCapture capture({LogSink::Engine});
    EXPECT_TRUE(InputInjector::touchBegan(3, kInside));
    EXPECT_FALSE(InputInjector::touchBegan(3, kInside));
    EXPECT_TRUE(capture.contains("touch 3 is down already"));
    EXPECT_FALSE(InputInjector::touchMoved(4, kInside));
    EXPECT_FALSE(InputInjector::touchEnded(4, kInside));
    EXPECT_TRUE(capture.contains("touch 4 is not down"));
    // Ends the first touch properly; the cancel after it is then refused because the id is no
    // longer down.
    EXPECT_TRUE(InputInjector::touchEnded(3, kInside));
    EXPECT_FALSE(InputInjector::touchCancelled(3, kInside));

    // Locations are design points: start, previous and delta follow the finger.
    auto* listener = EventListenerTouchOneByOne::create();
    Vec2 start, previous, delta;
    listener->onTouchBegan = [](Touch*, Event*) { return true; };
    listener->onTouchMoved = [&](Touch* t, Event*) {
        start = t->getStartLocation();
        previous = t->getPreviousLocation();
        delta = t->getDelta();
    };
    dispatcher()->addEventListenerWithFixedPriority(listener, 1);
    InputInjector::touchBegan(0, Vec2(10, 10));
    InputInjector::touchMoved(0, Vec2(20, 15));
    InputInjector::touchMoved(0, Vec2(25, 25));
    InputInjector::touchEnded(0, Vec2(25, 25));
    EXPECT_EQ(start, Vec2(10, 10));
    EXPECT_EQ(previous, Vec2(20, 15));
    // After the second move the previous place is that of the first one, (20, 15), and the delta
    // is (25 - 20, 25 - 15) = (5, 10). The start stays at (10, 10).
    EXPECT_EQ(delta, Vec2(5, 10));
}

// One back key sends a press and a release. The node's listener has no press callback, so the
// press goes on to the fixed listener; the release is stopped at the node, and the fixed
// listener's "never" must not appear.
TEST_F(EventDispatcherTest, BackKeyReleaseReachesKeyboardListeners) {
    std::string keys;
    Node* screen = Node::create();
    scene->addChild(screen);
    auto* listener = EventListenerKeyboard::create();
    listener->onKeyReleased = [&](KeyCode code, Event* e) {
        keys += "released:" + std::to_string(static_cast<int>(code)) + " ";
        EXPECT_EQ(e->getCurrentTarget(), screen);
        e->stopPropagation();
    };
    dispatcher()->addEventListenerWithSceneGraphPriority(listener, screen);
    auto* later = EventListenerKeyboard::create();
    later->onKeyPressed = [&](KeyCode code, Event*) {
        keys += "pressed:" + std::to_string(static_cast<int>(code)) + " ";
    };
    later->onKeyReleased = [&](KeyCode, Event*) { keys += "never "; };
    dispatcher()->addEventListenerWithFixedPriority(later, 1);
    InputInjector::backKey();
    EXPECT_EQ(keys, "pressed:6 released:6 ");
    EXPECT_EQ(KeyCode::KEY_BACK, KeyCode::KEY_ESCAPE);
}

// Custom events use the same order as touches: the node's listener first, then fixed priorities
// above 0. They are delivered before the dispatch call returns, so a pointer to a local array can
// serve as user data.
TEST_F(EventDispatcherTest, CustomEventsByName) {
    std::string heard;
    Node* holder = Node::create();
    scene->addChild(holder);
    auto* viaNode = EventListenerCustom::create("voices", [&](EventCustom* e) {
        heard += "node:" + std::string(static_cast<const char*>(e->getUserData())) + " ";
    });
    dispatcher()->addEventListenerWithSceneGraphPriority(viaNode, holder);
    dispatcher()->addCustomEventListener("voices",
                                         [&](EventCustom* e) { heard += "fixed:" + e->getEventName() + " "; });
    dispatcher()->addCustomEventListener("other", [&](EventCustom*) { heard += "other "; });
    char data[] = "all";
    dispatcher()->dispatchCustomEvent("voices", data);
    EXPECT_EQ(heard, "node:all fixed:voices ");

    heard.clear();
    // Removes every listener of this name, the one bound to the node included. The listener for
    // "other" is left, as the count below shows.
    dispatcher()->removeCustomEventListeners("voices");
    dispatcher()->dispatchCustomEvent("voices", data);
    dispatcher()->dispatchCustomEvent("nobody");
    EXPECT_EQ(heard, "");
    EXPECT_EQ(dispatcher()->getListenerCount(EventListener::Type::CUSTOM, "other"), 1u);

    // Names are only names: one that looks like another kind reaches no touch or key listener.
    pad(scene, "p", kBox, true);
    // An empty name and one made of a digit and a colon are dispatched as ordinary custom events.
    // The pad's log stays empty, so neither is taken for a touch.
    dispatcher()->dispatchCustomEvent("0:");
    dispatcher()->dispatchCustomEvent("");
    EXPECT_EQ(log, "");
}

// A node that is destroyed has to take its listeners of every kind with it. The pad's callback
// holds a plain pointer to the node, so a listener left behind would use freed memory at the tap
// that follows.
TEST_F(EventDispatcherTest, NodeDestroyedWithListenersLeavesNoneBehind) {
    Node* node = Node::create();
    scene->addChild(node);
    dispatcher()->addEventListenerWithSceneGraphPriority(padListener(node, true, true), node);
    auto* keys = EventListenerKeyboard::create();
    keys->onKeyReleased = [](KeyCode, Event*) {};
    dispatcher()->addEventListenerWithSceneGraphPriority(keys, node);
    // Drops the reference left by create, so that the scene holds the last one and the removal
    // destroys the node at once.
    runFrames(1);
    node->removeFromParent();
    EXPECT_EQ(dispatcher()->getListenerCount(EventListener::Type::TOUCH_ONE_BY_ONE), 0u);
    EXPECT_EQ(dispatcher()->getListenerCount(EventListener::Type::KEYBOARD), 0u);
    InputInjector::tap(kInside);
    InputInjector::backKey();
}
