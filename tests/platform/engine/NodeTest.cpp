/*
 * Checks the node tree: child order and lookup, refused adds, lifecycle calls, timers, geometry,
 * cascading colour and the text dump. The fixture runs an empty scene, and adding a node to it
 * makes the node and its subtree run. Traced nodes append their lifecycle calls to the fixture's
 * trace string, so a test can compare the order of calls as plain text. New nodes are held by the
 * autorelease pool until a frame runs, so a test that runs frames with a node outside the scene
 * retains it first and releases it when done.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineTest.h"
#include "engine/ActionInterval.h"
#include "engine/AutoreleasePool.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Scene.h"

using engine::Node;
using engine::Rect;
using engine::Vec2;
using engine::test::runFrames;

namespace {

class NodeTest : public bnetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene);
    }
    engine::Scene* scene = nullptr;
    std::string trace; // outlives the nodes, which the engine's teardown may delete
};

// Records its lifecycle calls into a shared trace.
class Traced : public Node {
public:
    static Traced* create(std::string name, std::string* trace) {
        auto* n = new Traced();
        n->_label = std::move(name);
        n->_trace = trace;
        n->autorelease();
        return n;
    }
    ~Traced() override {
        if (_trace) *_trace += _label + ".deleted ";
    }
    // Every lifecycle override here writes its entry before calling the base, which hands the call
    // on to the children. That is why a parent stands before its children in the trace.
    void onEnter() override {
        *_trace += _label + ".enter ";
        Node::onEnter();
    }
    void onEnterTransitionDidFinish() override {
        *_trace += _label + ".finish ";
        Node::onEnterTransitionDidFinish();
    }
    void onExitTransitionDidStart() override {
        *_trace += _label + ".exitStart ";
        Node::onExitTransitionDidStart();
    }
    void onExit() override {
        *_trace += _label + ".exit ";
        Node::onExit();
    }
    void cleanup() override {
        *_trace += _label + ".cleanup ";
        Node::cleanup();
    }

private:
    std::string _label;
    std::string* _trace = nullptr;
};

std::string childNames(const Node* parent) {
    std::string out;
    for (const Node* c : parent->getChildren()) out += c->getName() + " ";
    return out;
}

Node* named(const char* name) {
    Node* n = Node::create();
    n->setName(name);
    return n;
}

} // namespace

// Children are kept sorted by z-order, and equal ones stay in the order they were added. In the
// last case a and c share 5, so a, added first, stays ahead of c, and both come after b (-2) and d
// (0).
TEST_F(NodeTest, ChildrenAreOrderedByZOrderThenArrival) {
    struct Add {
        const char* name;
        int z;
    };
    struct Case {
        std::vector<Add> adds;
        std::string expected;
    } cases[] = {
        {{{"a", 0}, {"b", 0}, {"c", 0}}, "a b c "},
        {{{"a", 1}, {"b", 0}, {"c", -1}}, "c b a "},
        {{{"a", 5}, {"b", -2}, {"c", 5}, {"d", 0}}, "b d a c "},
    };
    for (const auto& c : cases) {
        Node* parent = Node::create();
        for (const Add& add : c.adds) parent->addChild(named(add.name), add.z);
        EXPECT_EQ(childNames(parent), c.expected);
    }

    // Reordering is a new arrival: the child goes after every sibling of its new z-order.
    Node* parent = Node::create();
    for (const char* n : {"a", "b", "c"}) parent->addChild(named(n), 0);
    parent->reorderChild(parent->getChildByName("a"), 0);
    EXPECT_EQ(childNames(parent), "b c a ");
    parent->getChildByName("c")->setLocalZOrder(-1);
    EXPECT_EQ(childNames(parent), "c b a ");
    EXPECT_EQ(parent->getChildByName("c")->getLocalZOrder(), -1);
}

TEST_F(NodeTest, FindAndRemoveChildren) {
    Node* parent = Node::create();
    Node* a = named("a");
    Node* b = named("b");
    Node* c = named("c");
    parent->addChild(a, 0, 10);
    parent->addChild(b, 0, 20);
    // Adding with a name renames the child: from here on c is found and listed as "third".
    parent->addChild(c, 0, std::string("third"));
    EXPECT_EQ(parent->getChildByTag(20), b);
    EXPECT_EQ(parent->getChildByTag(99), nullptr);
    // INVALID_TAG is what an untagged node carries. Looking it up finds nothing, even though c was
    // added without a tag.
    EXPECT_EQ(parent->getChildByTag(Node::INVALID_TAG), nullptr);
    EXPECT_EQ(parent->getChildByName("third"), c);
    EXPECT_EQ(c->getParent(), parent);

    // The first child with the tag wins.
    Node* a2 = named("a2");
    // This child arrives last, but its z-order of -1 puts it before a, and the lookup follows
    // child order rather than arrival.
    parent->addChild(a2, -1, 10);
    EXPECT_EQ(parent->getChildByTag(10), a2);

    parent->removeChildByTag(10);
    EXPECT_EQ(childNames(parent), "a b third ");
    parent->removeChildByName("third");
    b->removeFromParent();
    EXPECT_EQ(childNames(parent), "a ");
    EXPECT_EQ(b->getParent(), nullptr);
    parent->removeAllChildren();
    EXPECT_EQ(parent->getChildrenCount(), 0u);
    EXPECT_EQ(a->getParent(), nullptr);
}

TEST_F(NodeTest, BadAddsAreLoggedAndIgnored) {
    engine::LogCapture capture({engine::LogSink::Engine});
    Node* parent = Node::create();
    Node* child = Node::create();
    Node* other = Node::create();
    parent->addChild(child);
    other->addChild(child);
    other->addChild(child, 0, 99);
    EXPECT_EQ(child->getTag(), Node::INVALID_TAG); // a refused add changes nothing
    // Here parent has no parent of its own, so the check for an existing parent does not catch
    // this add; the one for cycles has to.
    child->addChild(parent);                       // a cycle
    child->addChild(child);
    parent->addChild(nullptr);
    EXPECT_EQ(child->getParent(), parent);
    EXPECT_EQ(other->getChildrenCount(), 0u);
    EXPECT_EQ(child->getChildrenCount(), 0u);
    EXPECT_TRUE(capture.contains("already has a parent"));
    EXPECT_TRUE(capture.contains("below itself"));
    EXPECT_TRUE(capture.contains("the child is null"));
}

TEST_F(NodeTest, LifecycleOrderWhenASubtreeJoinsAndLeavesARunningScene) {
    Traced* p = Traced::create("p", &trace);
    Traced* c1 = Traced::create("c1", &trace);
    Traced* c2 = Traced::create("c2", &trace);
    Traced* g = Traced::create("g", &trace);
    p->addChild(c1);
    p->addChild(c2);
    c1->addChild(g);
    EXPECT_EQ(trace, ""); // nothing runs outside the scene
    EXPECT_FALSE(p->isRunning());

    scene->addChild(p);
    // Entering takes two depth-first passes over the subtree: onEnter reaches the last node, c2,
    // before the first onEnterTransitionDidFinish.
    EXPECT_EQ(trace, "p.enter c1.enter g.enter c2.enter p.finish c1.finish g.finish c2.finish ");
    EXPECT_TRUE(g->isRunning());

    // A child added to a running parent enters at once.
    trace.clear();
    Traced* late = Traced::create("late", &trace);
    c2->addChild(late);
    EXPECT_EQ(trace, "late.enter late.finish ");

    trace.clear();
    p->retain();
    p->removeFromParentAndCleanup(true);
    // Leaving takes three passes in the same depth-first order. Cleanup comes last, when the whole
    // subtree has already exited.
    EXPECT_EQ(trace, "p.exitStart c1.exitStart g.exitStart c2.exitStart late.exitStart "
                     "p.exit c1.exit g.exit c2.exit late.exit "
                     "p.cleanup c1.cleanup g.cleanup c2.cleanup late.cleanup ");
    EXPECT_FALSE(p->isRunning());
    EXPECT_FALSE(late->isRunning());

    trace.clear();
    p->release();
    runFrames(1); // the pool's references from create
    for (const char* name : {"p", "c1", "g", "c2", "late"})
        EXPECT_NE(trace.find(std::string(name) + ".deleted"), std::string::npos) << name;

    // Without cleanup: exit only.
    trace.clear();
    Traced* q = Traced::create("q", &trace);
    scene->addChild(q);
    q->removeFromParentAndCleanup(false);
    EXPECT_EQ(trace, "q.enter q.finish q.exitStart q.exit ");
    runFrames(1);
}

TEST_F(NodeTest, TimersAndActionsPauseWhileNotRunning) {
    Node* node = Node::create();
    int ticks = 0;
    node->schedule([&](float) { ++ticks; }, 0, "tick");
    // 60 points in one second is 1 point a frame at a step of 1/60 s, so the position can be read
    // as a count of frames.
    node->runAction(engine::MoveBy::create(1, Vec2(60, 0)));
    node->retain();
    runFrames(5);
    EXPECT_EQ(ticks, 0);
    EXPECT_EQ(node->getPosition(), Vec2::ZERO);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);

    scene->addChild(node);
    runFrames(3);
    EXPECT_EQ(ticks, 3);
    EXPECT_FLOAT_EQ(node->getPositionX(), 2); // a zero step, then two frames

    node->removeFromParentAndCleanup(false);
    runFrames(5);
    EXPECT_EQ(ticks, 3);
    EXPECT_FLOAT_EQ(node->getPositionX(), 2);

    scene->addChild(node);
    runFrames(1);
    EXPECT_EQ(ticks, 4);
    // A resumed action goes on where it stopped, with no second zero step, so one frame takes it
    // from 2 to 3.
    EXPECT_FLOAT_EQ(node->getPositionX(), 3);

    // Cleanup stops both for good.
    node->removeFromParentAndCleanup(true);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    EXPECT_FALSE(node->isScheduled("tick"));
    scene->addChild(node);
    runFrames(5);
    EXPECT_EQ(ticks, 4);
    EXPECT_FLOAT_EQ(node->getPositionX(), 3);
    node->release();
}

TEST_F(NodeTest, DetachedNodeCanBeMadeToRun) {
    Node* node = Node::create();
    node->retain();
    int ticks = 0;
    node->scheduleOnce([&](float) { ++ticks; }, 0.05f, "once");
    node->runDetached();
    EXPECT_TRUE(node->isRunning());
    // Three frames of 1/60 s make up the delay of 0.05 s.
    runFrames(3);
    EXPECT_EQ(ticks, 1);
    node->stopDetached();
    EXPECT_FALSE(node->isRunning());
    // A running detached node added to a running parent does not enter twice.
    Traced* t = Traced::create("t", &trace);
    t->runDetached();
    scene->addChild(t);
    EXPECT_EQ(trace, "t.enter t.finish ");
    node->release();
}

// These nodes have no parent, so the space the box is in and the world are the same. Position
// places the anchor point: with scale 2 and a middle anchor at (200, 300), the left edge is 200 -
// 0.5 * 100 * 2 = 100 and the bottom 300 - 0.5 * 50 * 2 = 250. With the anchor ignored, position
// places the bottom left corner, but scaling still goes about the anchor: a scale of 0 gathers the
// 750 wide layer at x = 375.
TEST_F(NodeTest, BoundingBoxAndConversions) {
    struct Case {
        const char* name;
        engine::Size size;
        Vec2 anchor;
        Vec2 position;
        float scaleX, scaleY, rotation;
        bool ignoreAnchor;
        Rect box;
        Vec2 localPoint, worldPoint; // localPoint maps to worldPoint and back
    } cases[] = {
        {"plain", {100, 50}, {0, 0}, {10, 20}, 1, 1, 0, false, {10, 20, 100, 50}, {5, 5}, {15, 25}},
        {"middle anchor, scale 2",
         {100, 50},
         {0.5f, 0.5f},
         {200, 300},
         2,
         2,
         0,
         false,
         {100, 250, 200, 100},
         {50, 25},
         {200, 300}},
        {"quarter turn clockwise",
         {100, 50},
         {0, 0},
         {10, 20},
         1,
         1,
         90,
         false,
         {10, -80, 50, 100},
         {100, 0},
         {10, -80}},
        {"half turn about the middle",
         {100, 50},
         {0.5f, 0.5f},
         {0, 0},
         1,
         1,
         180,
         false,
         {-50, -25, 100, 50},
         {0, 0},
         {50, 25}},
        {"scale x and y", {10, 10}, {1, 1}, {0, 0}, 3, 0.5f, 0, false, {-30, -5, 30, 5}, {0, 0}, {-30, -5}},
        {"anchor ignored: layer scaled to zero width",
         {750, 1334},
         {0.5f, 0.5f},
         {0, 0},
         0,
         1,
         0,
         true,
         {375, 0, 0, 1334},
         {0, 1334},
         {375, 1334}},
        {"anchor ignored, unscaled",
         {200, 100},
         {0.5f, 0.5f},
         {30, 40},
         1,
         1,
         0,
         true,
         {30, 40, 200, 100},
         {0, 0},
         {30, 40}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Node* n = Node::create();
        n->setContentSize(c.size);
        n->setAnchorPoint(c.anchor);
        n->setPosition(c.position);
        n->setScale(c.scaleX, c.scaleY);
        n->setRotation(c.rotation);
        n->setIgnoreAnchorPointForPosition(c.ignoreAnchor);
        Rect box = n->getBoundingBox();
        EXPECT_NEAR(box.origin.x, c.box.origin.x, 1e-3);
        EXPECT_NEAR(box.origin.y, c.box.origin.y, 1e-3);
        EXPECT_NEAR(box.size.width, c.box.size.width, 1e-3);
        EXPECT_NEAR(box.size.height, c.box.size.height, 1e-3);
        // Positive rotation is clockwise with y pointing up: a quarter turn takes (100, 0) to (0,
        // -100), and adding the position (10, 20) gives (10, -80).
        Vec2 world = n->convertToWorldSpace(c.localPoint);
        EXPECT_NEAR(world.x, c.worldPoint.x, 1e-3);
        EXPECT_NEAR(world.y, c.worldPoint.y, 1e-3);
        // A scale of 0 puts all points along that axis in one place, so there is no way back to
        // the local point.
        if (c.scaleX != 0 && c.scaleY != 0) {
            Vec2 back = n->convertToNodeSpace(c.worldPoint);
            EXPECT_NEAR(back.x, c.localPoint.x, 1e-3);
            EXPECT_NEAR(back.y, c.localPoint.y, 1e-3);
        }
    }
}

TEST_F(NodeTest, ConversionsGoThroughEveryAncestor) {
    Node* outer = Node::create();
    outer->setPosition(100, 100);
    outer->setScale(0.5f);
    Node* inner = Node::create();
    inner->setPosition(40, 40);
    inner->setRotation(90);
    inner->setContentSize(engine::Size(20, 10));
    inner->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    outer->addChild(inner);
    scene->addChild(outer);

    // The anchor of inner sits at (40, 40) of outer, that is (120, 120) in the world.
    Vec2 anchorWorld = inner->convertToWorldSpaceAR(Vec2::ZERO);
    EXPECT_NEAR(anchorWorld.x, 120, 1e-4);
    EXPECT_NEAR(anchorWorld.y, 120, 1e-4);
    // Its right edge's middle (20, 5) is 10 to the right of the anchor, turned clockwise a
    // quarter (down), halved by outer: (120, 115).
    Vec2 edge = inner->convertToWorldSpace(Vec2(20, 5));
    EXPECT_NEAR(edge.x, 120, 1e-4);
    EXPECT_NEAR(edge.y, 115, 1e-4);
    // The way back undoes outer first and then inner: (120, 115) is (40, 30) in outer, 10 below
    // the anchor, and undoing the quarter turn makes that 10 to the right.
    Vec2 back = inner->convertToNodeSpaceAR(Vec2(120, 115));
    EXPECT_NEAR(back.x, 10, 1e-4);
    EXPECT_NEAR(back.y, 0, 1e-4);
    // The bounding box is in the parent's space and ignores the parent's own scale.
    Rect box = inner->getBoundingBox();
    // The quarter turn makes the 20 x 10 node 10 wide and 20 high around (40, 40), so its corner
    // is at (35, 30).
    EXPECT_NEAR(box.origin.x, 35, 1e-4);
    EXPECT_NEAR(box.origin.y, 30, 1e-4);
    EXPECT_NEAR(box.size.width, 10, 1e-4);
    EXPECT_NEAR(box.size.height, 20, 1e-4);
}

TEST_F(NodeTest, OpacityAndColourCascadeOnlyWhenEnabled) {
    Node* parent = Node::create();
    Node* child = Node::create();
    Node* grandchild = Node::create();
    parent->addChild(child);
    child->addChild(grandchild);
    child->setOpacity(200);
    parent->setOpacity(128);
    EXPECT_EQ(child->getDisplayedOpacity(), 200); // no cascade yet

    parent->setCascadeOpacityEnabled(true);
    // The division is in whole numbers: 25600 / 255 is a little over 100 and is cut to 100.
    EXPECT_EQ(child->getDisplayedOpacity(), 200 * 128 / 255);
    // The flag belongs to the node that passes its opacity on. The parent's value reaches child
    // but goes no further until child has the flag set as well.
    EXPECT_EQ(grandchild->getDisplayedOpacity(), 255); // child does not cascade
    child->setCascadeOpacityEnabled(true);
    EXPECT_EQ(grandchild->getDisplayedOpacity(), 200 * 128 / 255);
    parent->setOpacity(0);
    EXPECT_EQ(grandchild->getDisplayedOpacity(), 0);
    EXPECT_EQ(child->getOpacity(), 200);

    // Leaving the parent drops what it cascaded.
    child->removeFromParentAndCleanup(true);
    EXPECT_EQ(child->getDisplayedOpacity(), 200);

    parent->setColor(engine::Color3B(255, 0, 128));
    parent->setCascadeColorEnabled(true);
    Node* tinted = Node::create();
    tinted->setColor(engine::Color3B::GRAY);
    parent->addChild(tinted);
    // Each channel is multiplied by the parent's and divided by 255: red 166 * 255 / 255 = 166,
    // green 0, blue 166 * 128 / 255 = 83, rounded down.
    EXPECT_EQ(tinted->getDisplayedColor(), engine::Color3B(166, 0, 83));
    EXPECT_EQ(tinted->getColor(), engine::Color3B::GRAY);
}

TEST_F(NodeTest, UserObjectIsRetained) {
    Node* holder = Node::create();
    holder->retain();
    holder->setUserObject(Traced::create("obj", &trace));
    int data = 7;
    holder->setUserData(&data);
    // The frame drops the pool's reference to the object, so the empty trace afterwards shows that
    // holder has one of its own.
    runFrames(1);
    EXPECT_EQ(trace, "");
    EXPECT_EQ(holder->getUserData(), &data);
    holder->setUserObject(nullptr);
    // That was the last reference, so the object is deleted within the call, with no frame needed.
    EXPECT_EQ(trace, "obj.deleted ");
    holder->release();
}

TEST_F(NodeTest, TreeDumpShowsEveryNode) {
    Node* panel = Node::create();
    panel->setName("panel \"main\"");
    panel->setTag(3);
    panel->setPosition(375, 667.5f);
    panel->setContentSize(engine::Size(200, 100));
    Node* hidden = Node::create();
    hidden->setVisible(false);
    hidden->setOpacity(128);
    panel->addChild(hidden);
    scene->addChild(panel);
    // Each level is indented by two blanks. A name is printed only where one is set, with its
    // quotes escaped, and a node without a tag shows -1.
    EXPECT_EQ(scene->dumpTree(),
              "Scene tag=-1 pos=(0,0) size=(750,1334) visible=1 opacity=255\n"
              "  Node tag=3 name=\"panel \\\"main\\\"\" pos=(375,667.5) size=(200,100) visible=1 opacity=255\n"
              "    Node tag=-1 pos=(0,0) size=(0,0) visible=0 opacity=128\n");
    EXPECT_EQ(Traced::create("x", &trace)->getTypeName(), "Traced");
}

TEST_F(NodeTest, GetSceneFindsTheRoot) {
    Node* a = Node::create();
    Node* b = Node::create();
    a->addChild(b);
    // The search goes up through the ancestors, so b, which is no direct child of the scene, gets
    // its answer by way of a. It is null while the topmost ancestor is not a scene.
    EXPECT_EQ(b->getScene(), nullptr);
    scene->addChild(a);
    EXPECT_EQ(b->getScene(), scene);
}
