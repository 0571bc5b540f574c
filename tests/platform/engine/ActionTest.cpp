/*
 * Runs the engine's actions on a node in a live scene and checks the node's values, the frames in
 * which callbacks fire and the frame in which an action is dropped. Tests attach an action with
 * runAction and then step whole frames of 1/60 s, so expectations can name exact frames. Much of
 * the arithmetic rests on one rule: an action attached during or after frame n takes its first
 * step, with zero time, in frame n + 1. The later tests cover calls that change the running
 * actions, such as stopping a sequence or removing the node, and the lifetime of nodes and
 * actions.
 */
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "EngineTest.h"
#include "engine/ActionEase.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/ActionManager.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/Scheduler.h"

using namespace engine;
using engine::test::runFrames;

namespace {

class ActionTest : public bnetest::EngineTest {
protected:
    // Also called by hand within a test, after the Director was destroyed, to begin again at frame
    // 0 with a new scene and node.
    void SetUp() override {
        EngineTest::SetUp();
        scene = Scene::create();
        Director::getInstance()->runWithScene(scene);
        node = Node::create();
        scene->addChild(node);
    }
    // Frames run since the Director was created, which makes it the clock for the frame numbers in
    // these tests.
    uint64_t frame() const { return Director::getInstance()->getTotalFrames(); }
    // Runs frames until the given frame number has run.
    void runTo(uint64_t f) {
        while (frame() < f) runFrames(1);
    }

    // The scene owns node through addChild. Both pointers are replaced when SetUp runs again, so
    // values kept from before are stale.
    Scene* scene = nullptr;
    Node* node = nullptr;
};

// A node value read at a frame.
struct Sample {
    uint64_t frame;
    float value;
};

// One row of the table test. The action comes from a function rather than a pointer because the
// test builds it twice, once for the samples and once for the end. A doneAt of 0 marks an action
// that never ends.
struct ActionCase {
    const char* name;
    std::function<Action*()> make;
    std::function<void(Node*)> setUp;
    std::function<float(const Node*)> read;
    std::vector<Sample> samples;
    uint64_t doneAt; // the frame in which the action is dropped
};

float posX(const Node* n) { return n->getPositionX(); }
float posY(const Node* n) { return n->getPositionY(); }
float scaleX(const Node* n) { return n->getScaleX(); }
float scaleY(const Node* n) { return n->getScaleY(); }
float rotation(const Node* n) { return n->getRotation(); }
float opacity(const Node* n) { return n->getOpacity(); }
float green(const Node* n) { return n->getColor().g; }
float visible(const Node* n) { return n->isVisible() ? 1 : 0; }
void nothing(Node*) {}

} // namespace

// Every action is run between frames 0 and 1: its first step (zero time) is frame 1, and frame
// k+1 has seen k/60 s.
TEST_F(ActionTest, ValuesAtSampledFrames) {
    // Frame 31 is half of a one-second action. Colour and opacity drop their fraction: fading out
    // gives 127.5, read as 127, and the tint 177.5, read as 177. Turning to 270 goes the short
    // way, to -90. Two jumps in a second peak at a quarter and three quarters, frames 16 and 46.
    // The jump to (30, 60) is at 30 plus its height of 20 halfway, so 50. Ease in-out at a quarter
    // gives half of 0.5 squared, 0.125, so 12.5 of 100.
    const ActionCase cases[] = {
        {"move by",
         [] { return MoveBy::create(1, Vec2(60, 0)); },
         nothing,
         posX,
         {{1, 0}, {2, 1}, {31, 30}, {60, 59}, {61, 60}, {70, 60}},
         61},
        {"move to",
         [] { return MoveTo::create(0.5f, Vec2(30, 60)); },
         [](Node* n) { n->setPosition(0, 0); },
         posY,
         {{1, 0}, {16, 30}, {31, 60}},
         31},
        {"scale to, uniform", [] { return ScaleTo::create(1, 2); }, nothing, scaleX, {{1, 1}, {31, 1.5f}, {61, 2}}, 61},
        {"scale to, x and y", [] { return ScaleTo::create(1, 3, 0); }, nothing, scaleY, {{31, 0.5f}, {61, 0}}, 61},
        {"scale by, from the scale it starts at",
         [] { return ScaleBy::create(1, 1.5f); },
         [](Node* n) { n->setScale(2); },
         scaleX,
         {{1, 2}, {31, 2.5f}, {61, 3}},
         61},
        {"scale by, reversed, back to the start",
         [] { return Sequence::create(ScaleBy::create(0.5f, 1, 4), ScaleBy::create(0.5f, 1, 4)->reverse(), nullptr); },
         nothing,
         scaleY,
         {{31, 4}, {46, 2.5f}, {61, 1}},
         61},
        {"rotate to, the short way",
         [] { return RotateTo::create(1, 270); },
         nothing,
         rotation,
         {{31, -45}, {61, -90}},
         61},
        {"rotate by",
         [] { return RotateBy::create(1, 90); },
         [](Node* n) { n->setRotation(10); },
         rotation,
         {{31, 55}, {61, 100}},
         61},
        {"rotate by, reversed",
         [] { return RotateBy::create(1, 90)->reverse(); },
         nothing,
         rotation,
         {{31, -45}, {61, -90}},
         61},
        {"fade out", [] { return FadeOut::create(1); }, nothing, opacity, {{1, 255}, {31, 127}, {61, 0}}, 61},
        {"fade in",
         [] { return FadeIn::create(0.5f); },
         [](Node* n) { n->setOpacity(1); },
         opacity,
         {{1, 1}, {16, 128}, {31, 255}},
         31},
        {"fade to", [] { return FadeTo::create(1, 55); }, nothing, opacity, {{31, 155}, {61, 55}}, 61},
        {"tint to", [] { return TintTo::create(1, 0, 100, 255); }, nothing, green, {{31, 177}, {61, 100}}, 61},
        {"bezier to",
         [] {
             // The end point comes first, then the two control points. At a quarter of the way y
             // is 3 * 0.25 * 0.75 * 100 = 56.25, since both control points lie at 100 and both
             // ends at 0.
             return BezierTo::create(1, ccBezierConfig{Vec2(100, 0), Vec2(0, 100), Vec2(100, 100)});
         },
         nothing,
         posY,
         {{16, 56.25f}, {31, 75}, {61, 0}},
         61},
        {"blink twice",
         [] { return Blink::create(1, 2); },
         nothing,
         visible,
         {{10, 0}, {20, 1}, {35, 0}, {50, 1}, {61, 1}},
         61},
        {"jump by",
         [] { return JumpBy::create(1, Vec2(60, 0), 40, 2); },
         nothing,
         posY,
         {{16, 40}, {31, 0}, {46, 40}, {61, 0}},
         61},
        {"jump to, the way fixed at the start",
         [] { return JumpTo::create(1, Vec2(30, 60), 20, 1); },
         [](Node* n) { n->setPosition(10, 0); },
         posY,
         {{1, 0}, {31, 50}, {61, 60}},
         61},
        {"jump to, across",
         [] { return JumpTo::create(1, Vec2(70, 60), 20, 1); },
         [](Node* n) { n->setPosition(10, 0); },
         posX,
         {{31, 40}, {61, 70}},
         61},
        {"delay", [] { return DelayTime::create(0.5f); }, nothing, posX, {{31, 0}}, 31},
        {"speed 2",
         [] { return Speed::create(MoveBy::create(1, Vec2(60, 0)), 2); },
         nothing,
         posX,
         {{16, 30}, {31, 60}},
         31},
        {"ease in, rate 2",
         [] { return EaseIn::create(MoveBy::create(1, Vec2(100, 0)), 2); },
         nothing,
         posX,
         {{31, 25}, {61, 100}},
         61},
        {"ease out, rate 2",
         [] { return EaseOut::create(MoveBy::create(1, Vec2(100, 0)), 2); },
         nothing,
         posX,
         {{31, 70.7107f}, {61, 100}},
         61},
        {"ease in-out, rate 2",
         [] { return EaseInOut::create(MoveBy::create(1, Vec2(100, 0)), 2); },
         nothing,
         posX,
         {{16, 12.5f}, {31, 50}, {46, 87.5f}, {61, 100}},
         61},
        {"elastic in-out",
         [] { return EaseElasticInOut::create(MoveBy::create(1, Vec2(100, 0)), 0.3f); },
         nothing,
         posX,
         {{31, 50}, {61, 100}},
         61},
        {"repeat 3",
         [] { return Repeat::create(MoveBy::create(0.5f, Vec2(30, 0)), 3); },
         nothing,
         posX,
         {{16, 15}, {31, 30}, {46, 45}, {76, 75}, {91, 90}, {100, 90}},
         91},
        {"repeat forever",
         [] { return RepeatForever::create(RotateBy::create(1, 360)); },
         nothing,
         rotation,
         {{31, 180}, {61, 360}, {91, 540}, {121, 720}},
         0},
        {"sequence",
         [] {
             // Frame 38 is 37/60 s, so 7 of the second move's 15 frames have passed and it has
             // taken back 7 of the 30.
             return Sequence::create(MoveBy::create(0.5f, Vec2(30, 0)), MoveBy::create(0.25f, Vec2(-15, 0)), nullptr);
         },
         nothing,
         posX,
         {{31, 30}, {38, 23}, {46, 15}},
         46},
        {"spawn lasts as long as its longest",
         [] { return Spawn::create(MoveBy::create(0.5f, Vec2(30, 0)), FadeOut::create(1), nullptr); },
         nothing,
         posX,
         {{16, 15}, {31, 30}, {61, 30}},
         61},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Sample frames are absolute, so each row needs a Director that counts from 0 again.
        Director::destroyInstance();
        SetUp();
        c.setUp(node);
        Action* action = node->runAction(c.make());
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
        for (const Sample& s : c.samples) {
            runTo(s.frame);
            EXPECT_NEAR(c.read(node), s.value, 1e-3) << "frame " << s.frame;
        }
        if (c.doneAt > 0) {
            // Samples may lie beyond the end, as frame 70 does for the first row, so the end is
            // looked for in a second run. The action must still be there one frame before doneAt
            // and gone in that frame, which catches an end that is early or late by one.
            Director::destroyInstance();
            SetUp();
            c.setUp(node);
            node->runAction(c.make());
            runTo(c.doneAt - 1);
            EXPECT_EQ(node->getNumberOfRunningActions(), 1u) << "frame " << c.doneAt - 1;
            runTo(c.doneAt);
            EXPECT_EQ(node->getNumberOfRunningActions(), 0u) << "frame " << c.doneAt;
        } else {
            EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
        }
    }
}

TEST_F(ActionTest, InstantActionsActInTheirOneStep) {
    struct Case {
        const char* name;
        std::function<Action*()> make;
        std::function<bool(const Node*)> acted;
        // Hidden at the start for "show", as the action would otherwise have no visible effect to
        // check.
        bool startVisible = true;
    } cases[] = {
        {"hide", [] { return Hide::create(); }, [](const Node* n) { return !n->isVisible(); }},
        {"show", [] { return Show::create(); }, [](const Node* n) { return n->isVisible(); }, false},
        {"place", [] { return Place::create(Vec2(7, 8)); },
         [](const Node* n) { return n->getPosition() == Vec2(7, 8); }},
        {"call with the node", [] { return CallFuncN::create([](Node* n) { n->setTag(42); }); },
         [](const Node* n) { return n->getTag() == 42; }},
        {"remove self, no cleanup", [] { return RemoveSelf::create(false); },
         [](const Node* n) { return n->getParent() == nullptr; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Node* n = Node::create();
        n->setVisible(c.startVisible);
        scene->addChild(n);
        n->runAction(c.make());
        // runAction only queues the action; even an instant one waits for the next frame.
        EXPECT_FALSE(c.acted(n));
        // "remove self" takes away the scene's reference, and the node is still read after the
        // frame.
        n->retain();
        runFrames(1);
        EXPECT_TRUE(c.acted(n));
        // An instant action is dropped in the same step, also when the node has left its scene
        // without cleanup.
        EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
        n->removeFromParent();
        n->release();
    }
}

TEST_F(ActionTest, EasingCurvesAtTheEndsAndTheMiddle) {
    // Only a template: each ease gets its own clone, and no action is run here. The curves are
    // read directly through ease().
    auto* inner = DelayTime::create(1);
    struct Case {
        const char* name;
        ActionEase* ease;
        float at0, atHalf, at1;
    } cases[] = {
        {"in 2", EaseIn::create(inner->clone(), 2), 0, 0.25f, 1},
        {"in 3", EaseIn::create(inner->clone(), 3), 0, 0.125f, 1},
        {"out 2", EaseOut::create(inner->clone(), 2), 0, 0.70710678f, 1},
        {"in-out 2", EaseInOut::create(inner->clone(), 2), 0, 0.5f, 1},
        {"in-out 3", EaseInOut::create(inner->clone(), 3), 0, 0.5f, 1},
        {"elastic in-out 0.3", EaseElasticInOut::create(inner->clone(), 0.3f), 0, 0.5f, 1},
        {"elastic in-out, no period", EaseElasticInOut::create(inner->clone(), 0), 0, 0.5f, 1},
    };
    // With rate r, easing in gives t to the power r, so 0.5 becomes 0.25 for 2 and 0.125 for 3;
    // easing out uses 1 / r, so 0.5 becomes 0.7071. A period of 0 must still give a curve with the
    // usual ends and middle.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(c.ease->ease(0), c.at0, 1e-6);
        EXPECT_NEAR(c.ease->ease(0.5f), c.atHalf, 1e-6);
        EXPECT_NEAR(c.ease->ease(1), c.at1, 1e-6);
    }
    // The elastic curve swings past both ends on its way.
    auto* elastic = EaseElasticInOut::create(inner->clone(), 0.3f);
    // Starting from the ends of the normal range, the two values only move if the curve really
    // leaves 0 to 1.
    float low = 0, high = 1;
    for (int i = 1; i < 100; ++i) {
        low = std::min(low, elastic->ease(i / 100.0f));
        high = std::max(high, elastic->ease(i / 100.0f));
    }
    EXPECT_LT(low, 0);
    EXPECT_GT(high, 1);
}

TEST_F(ActionTest, CallInASequenceFiresInTheStepTheActionBeforeItEnds) {
    std::vector<std::pair<uint64_t, float>> calls;
    auto record = [&] { calls.emplace_back(frame(), node->getPositionX()); };
    // The first call runs in the zero-time step of frame 1. Half a second is 30 frames, so the
    // second comes in frame 31, and a quarter second later the third comes in frame 46. No frame
    // is lost between the parts.
    node->runAction(Sequence::create(CallFunc::create(record), MoveBy::create(0.5f, Vec2(30, 0)),
                                     CallFunc::create(record), DelayTime::create(0.25f), CallFunc::create(record),
                                     nullptr));
    runFrames(60);
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0], std::make_pair(uint64_t{1}, 0.0f));
    EXPECT_EQ(calls[1].first, 31u);
    EXPECT_FLOAT_EQ(calls[1].second, 30); // the move is complete when the call runs
    EXPECT_EQ(calls[2].first, 46u);
}

TEST_F(ActionTest, NestedSequencesAndSpawns) {
    std::vector<uint64_t> ends;
    node->runAction(Sequence::create(
        MoveBy::create(0.5f, Vec2(30, 0)),
        Spawn::create(MoveBy::create(0.5f, Vec2(0, 30)),
                      Sequence::create(DelayTime::create(0.25f), ScaleTo::create(0.25f, 2), nullptr), nullptr),
        CallFunc::create([&] { ends.push_back(frame()); }), nullptr));
    // The spawn starts at 0.5 s. Frame 46 is 0.25 s into it: y is half done and the inner delay
    // has just ended, so the scale is still 1. Frame 53 is 22/60 s in: y is 22, and the scale has
    // had 7 of its 15 frames, so it is 1 + 7/15.
    struct Sample {
        uint64_t frame;
        float x, y, scale;
    } samples[] = {
        {1, 0, 0, 1}, {31, 30, 0, 1}, {46, 30, 15, 1}, {53, 30, 22, 1.4667f}, {61, 30, 30, 2},
    };
    for (const auto& s : samples) {
        runTo(s.frame);
        SCOPED_TRACE(s.frame);
        EXPECT_NEAR(node->getPositionX(), s.x, 1e-3);
        EXPECT_NEAR(node->getPositionY(), s.y, 1e-3);
        EXPECT_NEAR(node->getScale(), s.scale, 1e-3);
    }
    // The call after the spawn waits for the longest branch and fires once.
    EXPECT_EQ(ends, std::vector<uint64_t>{61});
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, ALoneCallFiresInTheFrameAfterItRuns) {
    std::vector<std::string> fired;
    auto callAt = [&](const std::string& what) {
        // The text is copied because the call runs long after this helper's parameter is gone; the
        // list and the fixture are captured by reference.
        return CallFunc::create([&, what] { fired.push_back(what + "@" + std::to_string(frame())); });
    };
    runFrames(5);
    node->runAction(callAt("between frames")); // counts as frame 5
    // From a timer (after the actions of frame 7).
    node->scheduleOnce([&](float) { node->runAction(callAt("from a timer")); }, 2 * test::kFrame, "t");
    // From the step of another action, in frame 8.
    node->runAction(Sequence::create(DelayTime::create(2 * test::kFrame),
                                     CallFunc::create([&] { node->runAction(callAt("from an action")); }), nullptr));
    runFrames(5);
    // Whichever way the call is attached, it fires one frame later: attached after frame 5 it runs
    // in 6, from the timer in frame 7 in 8, and from the sequence, which began in frame 6 and
    // waited two frames, in 9.
    EXPECT_EQ(fired, (std::vector<std::string>{"between frames@6", "from a timer@8", "from an action@9"}));
}

TEST_F(ActionTest, ActionRunFromAnUpdateFirstStepsNextFrameWithZeroTime) {
    struct Mover : Node {
        int frames = 0;
        void update(float) override {
            if (++frames == 3) runAction(MoveBy::create(1, Vec2(60, 0)));
        }
    };
    auto* mover = new Mover();
    // After new the node belongs to the autorelease pool; addChild gives the scene its own
    // reference, which keeps it beyond the frame.
    mover->autorelease();
    scene->addChild(mover);
    mover->scheduleUpdate();
    runFrames(4); // scheduled before frame 1: the update runs from frame 1, the action in frame 3
    // The move was attached in frame 3 and frame 4 is its zero-time step, so the node has not
    // moved yet. Frame 5 adds 1/60 s of 60 units, which is 1.
    EXPECT_FLOAT_EQ(mover->getPositionX(), 0);
    runFrames(1);
    EXPECT_FLOAT_EQ(mover->getPositionX(), 1);
}

TEST_F(ActionTest, RepeatCounts) {
    int calls = 0;
    node->runAction(Repeat::create(CallFunc::create([&] { ++calls; }), 3));
    runFrames(1);
    EXPECT_EQ(calls, 3); // no duration: every run in one step

    std::vector<uint64_t> at;
    node->runAction(Repeat::create(
        Sequence::create(DelayTime::create(0.1f), CallFunc::create([&] { at.push_back(frame()); }), nullptr), 3));
    runFrames(30);
    // Frame 1 has already run, so this repeat takes its zero-time step in frame 2. 0.1 s is 6
    // frames, giving 2 + 6 = 8, and each later run starts where the one before it ended, without
    // an extra frame.
    EXPECT_EQ(at, (std::vector<uint64_t>{8, 14, 20}));

    // 4294967295 runs are practically endless, and every run stays on time.
    std::vector<uint64_t> loops;
    auto* endless = Repeat::create(
        Sequence::create(DelayTime::create(0.5f), CallFunc::create([&] { loops.push_back(frame()); }), nullptr),
        UINT_MAX);
    EXPECT_EQ(endless->getTimes(), 4294967295u);
    Node* other = Node::create();
    scene->addChild(other);
    const uint64_t start = frame();
    other->runAction(endless);
    // One zero-time frame and 600 more make 10 s, which is 20 runs of 30 frames. Checking the
    // exact frame of each run shows that rounding errors do not add up.
    runFrames(601);
    ASSERT_EQ(loops.size(), 20u);
    for (size_t i = 0; i < loops.size(); ++i) EXPECT_EQ(loops[i], start + 1 + 30 * (i + 1));
    EXPECT_EQ(other->getNumberOfRunningActions(), 1u);

    // Zero times must not run the inner action even once, and the repeat must still finish and
    // leave the node.
    Repeat* none = Repeat::create(MoveBy::create(1, Vec2(10, 0)), 0);
    Node* still = Node::create();
    scene->addChild(still);
    still->runAction(none);
    runFrames(2);
    EXPECT_FLOAT_EQ(still->getPositionX(), 0);
    EXPECT_EQ(still->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, StoppingByTagMidwayLeavesTheValueWhereItWas) {
    Action* move = MoveBy::create(1, Vec2(60, 0));
    move->setTag(7);
    Action* fade = FadeOut::create(1);
    fade->setTag(8);
    node->runAction(move);
    node->runAction(fade);
    EXPECT_EQ(node->getActionByTag(7), move);
    runFrames(31);
    node->stopActionByTag(7);
    EXPECT_EQ(node->getActionByTag(7), nullptr);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    runFrames(10);
    // Frame 31 is half a second into the move, and the ten frames after the stop add nothing.
    EXPECT_FLOAT_EQ(node->getPositionX(), 30);
    // By now 40 of the fade's 60 frames have passed, which leaves a third of 255.
    EXPECT_EQ(node->getOpacity(), 85); // the fade went on
    node->stopAllActions();
    runFrames(5);
    EXPECT_EQ(node->getOpacity(), 85);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    node->stopActionByTag(99); // nothing to stop

    // Stopping a blink gives the node back its visibility.
    Action* blink = Blink::create(1, 4);
    blink->setTag(1);
    node->runAction(blink);
    // Four blinks in a second take 15 frames each and begin hidden. The fifth frame is 4/60 s in,
    // still in the hidden half of the first blink, so the stop comes while the node is invisible.
    runFrames(5);
    EXPECT_FALSE(node->isVisible());
    node->stopAllActionsByTag(1);
    EXPECT_TRUE(node->isVisible());
}

TEST_F(ActionTest, ActionThatRemovesItsOwnNode) {
    struct Watched : Node {
        bool* deleted = nullptr;
        // Writes through the pointer without a check, so it must be set before the node can be
        // destroyed.
        ~Watched() override { *deleted = true; }
    };
    bool deleted = false;
    auto* w = new Watched();
    w->deleted = &deleted;
    w->autorelease();
    scene->addChild(w);
    bool after = false;
    w->runAction(Sequence::create(DelayTime::create(0.1f), RemoveSelf::create(),
                                  CallFunc::create([&] { after = true; }), nullptr));
    // One zero-time frame and six more reach 0.1 s, so the removal happens in the last of these
    // frames.
    runFrames(7);
    EXPECT_TRUE(deleted); // removed with cleanup, freed once the step let it go
    EXPECT_FALSE(after);  // cleanup stopped the rest of the sequence
    // Only the fixture's node is left.
    EXPECT_EQ(scene->getChildrenCount(), 1u);
}

TEST_F(ActionTest, CallThatStopsItsOwnSequence) {
    int after = 0;
    // Both calls have no duration and would run in the same step. The stop made by the first must
    // therefore take effect within that step, or the second would still count.
    node->runAction(Sequence::create(CallFunc::create([&] { node->stopAllActions(); }),
                                     CallFunc::create([&] { ++after; }), nullptr));
    node->runAction(RepeatForever::create(
        Sequence::create(DelayTime::create(0.05f), CallFunc::create([&] { node->stopAllActions(); }), nullptr)));
    runFrames(10);
    EXPECT_EQ(after, 0);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, AnActionRunsOnOneNodeAtATime) {
    engine::LogCapture capture({LogSink::Engine});
    Action* move = MoveBy::create(1, Vec2(60, 0));
    // Without this reference the action would be freed when it is dropped at its end, and the
    // second run below would use a dead pointer.
    move->retain(); // kept to run again
    Node* other = Node::create();
    scene->addChild(other);
    node->runAction(move);
    other->runAction(move);
    EXPECT_TRUE(capture.contains("already runs"));
    // The second runAction is refused and logged, so the action stays with the first node. A null
    // action is passed over as well, and null is returned.
    EXPECT_EQ(other->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(node->runAction(nullptr), nullptr);
    // Once done it may run again, elsewhere, from the start.
    runFrames(61);
    other->runAction(move);
    runFrames(31);
    // Half of the 60 units after 31 frames: the action began again from zero time instead of going
    // on from its finished state.
    EXPECT_FLOAT_EQ(other->getPositionX(), 30);
    move->release();
}

TEST_F(ActionTest, NodeDestroyedWithActionsAndTimers) {
    Node* doomed = Node::create();
    // Both are attached before the node enters the scene, and the node has no owner but the scene
    // afterwards.
    doomed->runAction(MoveBy::create(1, Vec2(1, 0)));
    doomed->schedule([](float) {}, 0.1f, "t");
    scene->addChild(doomed);
    runFrames(2);
    doomed->removeFromParentAndCleanup(false); // actions and timers left behind, paused
    runFrames(2);                              // the node is gone: nothing of it may run
    // Counts the actions of all nodes, so an entry left behind by the destroyed node would show
    // here even though the node can no longer be asked.
    EXPECT_EQ(Director::getInstance()->getActionManager()->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, ClonesAndReverses) {
    // Reversing a sequence reverses the order of its parts as well as each part, so the node first
    // turns by -45 and then moves by (-30, -10).
    node->runAction(
        Sequence::create(MoveBy::create(0.5f, Vec2(30, 10)), RotateBy::create(0.5f, 45), nullptr)->reverse());
    runFrames(61);
    EXPECT_NEAR(node->getRotation(), -45, 1e-4);
    EXPECT_NEAR(node->getPositionX(), -30, 1e-4);
    EXPECT_NEAR(node->getPositionY(), -10, 1e-4);

    engine::LogCapture capture({LogSink::Engine});
    // A move to a fixed place does not know where it will start, so it has no reverse: the result
    // is null and a message is logged.
    EXPECT_EQ(MoveTo::create(1, Vec2(1, 1))->reverse(), nullptr);
    EXPECT_TRUE(capture.contains("no reverse"));
    // One part without a reverse leaves the whole sequence without one.
    EXPECT_EQ(Sequence::create(MoveTo::create(1, Vec2(1, 1)), nullptr)->reverse(), nullptr);

    auto* original = MoveBy::create(0.5f, Vec2(10, 0));
    node->setPosition(0, 0);
    node->runAction(original->clone());
    // Clones are needed because one action cannot run twice at once. MoveBy adds its share to the
    // position it finds instead of setting its own, so the two moves of 10 end at 20.
    node->runAction(original->clone()); // two moves at once add up
    runFrames(31);
    EXPECT_NEAR(node->getPositionX(), 20, 1e-4);
}
