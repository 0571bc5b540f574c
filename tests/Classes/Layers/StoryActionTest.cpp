/*
 * Runs the story screen's effects on a plain layer and checks them frame by frame: shake, bounce,
 * flash, text window jitter, screen covers, particles and cut-ins. Each test starts an effect,
 * advances the director by a counted number of frames and reads the position, scale, opacity or
 * children that result. An action's first step counts no time, so the timed checks run one extra
 * frame before they start to count. The random jitter is made predictable by seeding the generator
 * and repeating the same draws in the test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "BaseClasses/BaseSprite.h"
#include "EngineTest.h"
#include "Layers/StoryAction.h"
#include "PackFixtures.h"
#include "TempDir.h"
#include "UiFixtures.h"
#include "UtilClasses/Print.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Layer.h"
#include "engine/LayerColor.h"
#include "engine/LayerGradient.h"
#include "engine/ParticleSystem.h"
#include "engine/Scene.h"

using engine::Vec2;
using engine::test::runFrames;

namespace {

// The story screen: a design-sized layer in the running scene.
class StoryActionTest : public bnetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The layer has to belong to the running scene before an effect starts, because the frames
        // that follow advance actions only on nodes that are on stage.
        scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene);
        layer = engine::Layer::create();
        scene->addChild(layer);
        runFrames(1); // the scene enters
    }
    // Runs frames until `seconds` of action time have passed: an action run now first steps,
    // counting no time, in the next frame.
    static void runFor(double seconds) { runFrames(int(std::lround(seconds * 60)) + 1); }

    engine::Scene* scene = nullptr;
    engine::Layer* layer = nullptr;
};

// One point on an effect's curve. Samples are listed in rising time, since the test only ever runs
// forward from one to the next.
struct Sample {
    double seconds; // since the effect started
    float value;
};

} // namespace

// Follows each effect along its curve, then checks that it has settled and left no action behind.
TEST_F(StoryActionTest, ShakeBounceAndFlashOnTheClock) {
    const struct {
        const char* name;
        std::function<void(engine::Node*)> run;
        // The node whose value is read (the layer, or what the effect added).
        std::function<engine::Node*(engine::Node*)> subject;
        // Opacity comes back as a float too, so one tolerance check serves rotation, scale and
        // opacity alike.
        std::function<float(const engine::Node*)> read;
        // Shake swings to 2 and -2 with a period of 0.2 s, so two swings end at 0.4 s. Bounce
        // climbs by 0.3 in 0.13 s, which puts it at about 1.23 after 0.1 s, and is on its way back
        // at 0.15 s. Flash holds 255 until 0.2 s, fades to 0 by 0.3 s, is full again at 0.4 s, and
        // fades once more between 0.5 s and 0.6 s.
        std::vector<Sample> samples;
        float end;
    } cases[] = {
        {"shake rocks by rotation, twice",
         StoryAction::shake,
         [](engine::Node* l) { return l; },
         [](const engine::Node* n) { return n->getRotation(); },
         {{0, 0}, {0.05, 2}, {0.1, 0}, {0.15, -2}, {0.2, 0}, {0.25, 2}, {0.35, -2}},
         0},
        {"bounce pops the scale up and back",
         StoryAction::bounce,
         [](engine::Node* l) { return l; },
         [](const engine::Node* n) { return n->getScale(); },
         {{0, 1}, {0.1, 1.0f + 0.3f * 0.1f / 0.13f}, {0.15, 1.24f}},
         1},
        {"flash: opaque white, out, in again, out",
         StoryAction::flash,
         [](engine::Node* l) { return l->getChildByTag(StoryAction::TAG_FLASH); },
         [](const engine::Node* n) { return n->getOpacity(); },
         {{0, 255}, {0.15, 255}, {0.25, 127}, {0.3, 0}, {0.35, 127}, {0.45, 255}, {0.55, 127}},
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every row gets a new scene and layer, so no tag, rotation or scale carries over from the
        // row before. SetUp replaces the layer member, so the effect must be started after it.
        TearDown();
        SetUp();
        c.run(layer);
        engine::Node* subject = c.subject(layer);
        ASSERT_NE(subject, nullptr);
        runFrames(1); // the first step counts no time
        double at = 0;
        for (const Sample& s : c.samples) {
            // Only the time since the last sample is run: from 0.15 s to 0.25 s is 0.1 * 60 = 6
            // frames. Rounding matters because the difference of two doubles can fall just under a
            // whole number, and cutting it off would lose a frame.
            runFrames(int(std::lround((s.seconds - at) * 60)));
            at = s.seconds;
            EXPECT_NEAR(c.read(subject), s.value, 1e-3) << s.seconds << " s";
        }
        // Half a second more takes every effect past its end; the longest finishes at 0.6 s and
        // was last sampled at 0.55 s.
        runFrames(30);
        EXPECT_NEAR(c.read(subject), c.end, 1e-5);
        EXPECT_EQ(subject->getNumberOfRunningActions(), 0u);
    }
    // The spent flash stays, transparent, until the screen's clean-up.
    engine::Node* white = layer->getChildByTag(StoryAction::TAG_FLASH);
    // This relies on flash being the last row, as the layer is replaced on every pass.
    ASSERT_NE(white, nullptr);
    EXPECT_EQ(white->getLocalZOrder(), StoryAction::Z_FLASH);
    EXPECT_EQ(white->getColor(), engine::Color3B::WHITE);
    EXPECT_EQ(white->getContentSize(), engine::Size(750, 1334));
}

// Compares the jitter with offsets worked out from the same seed. A cycle is eight steps, each one
// move out and one move back, so 16 moves of 0.02 s make 0.32 s.
TEST_F(StoryActionTest, TheTextWindowJittersByTheSeededDrawsAndComesBack) {
    const Vec2 home(40, 20);
    // Frames of 0.02 s, so that every frame ends one move.
    auto frame = [] { engine::Director::getInstance()->mainLoop(0.02f); };
    // The number of cycles is the time divided by 0.32 s, rounded down: 1 s gives 3, 0.7 s gives
    // 2, 0.33 s gives 1 and 0.3 s gives none. Zero time is ignored silently, while zero room in
    // both directions is logged.
    const struct {
        const char* name;
        int maxWidth, maxHeight;
        float time;
        bool runs;
        int cycles; // -1: until stopped
        bool refused;
    } cases[] = {
        {"no time", 10, 6, 0, false, 0, false},
        {"no room", 0, 0, 1, false, 0, true},
        {"1 s: three cycles of 0.32 s", 10, 6, 1, true, 3, false},
        {"0.3 s: shorter than one cycle", 10, 6, 0.3f, true, 0, false},
        {"sideways only", 9, 0, 0.33f, true, 1, false},
        {"up and down only", 0, 7, 0.7f, true, 2, false},
        {"negative: until stopped", 10, 6, -1, true, -1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* window = engine::Node::create();
        window->setPosition(home);
        layer->addChild(window);

        // The offsets the window must take, x then y per step, from the same seed.
        srand48(77);
        // The draws must be repeated in the effect's order, x before y, and a direction with no
        // room takes no draw, or every later offset would shift. A width of 10 gives remainders 0
        // to 9, less 5, so -5 to 4; a width of 9 gives -4 to 4.
        std::vector<Vec2> offsets;
        for (int i = 0; i < 8; ++i) {
            Vec2 o;
            if (c.maxWidth) o.x = float(lrand48() % c.maxWidth - c.maxWidth / 2);
            if (c.maxHeight) o.y = float(lrand48() % c.maxHeight - c.maxHeight / 2);
            offsets.push_back(o);
        }
        // Peeks at the first number of the sequence, then seeds again so that the effect starts
        // from it. If a refused call had taken a draw, the next number would no longer match this
        // one.
        srand48(77);
        const long firstDraw = lrand48();
        srand48(77);

        Print::Capture logs;
        StoryAction::shakeTextwindow(window, c.maxWidth, c.maxHeight, c.time);
        EXPECT_EQ(logs.contains("揺らせません！"), c.refused);
        if (!c.runs) {
            EXPECT_EQ(window->getNumberOfRunningActions(), 0u);
            EXPECT_EQ(lrand48(), firstDraw) << "no draws taken";
            window->removeFromParent();
            continue;
        }
        frame(); // the first step counts no time
        // The endless jitter is followed for four cycles. Each cycle is compared with the same
        // eight offsets, so the effect must draw them once and repeat them, not draw anew.
        const int cycles = c.cycles < 0 ? 4 : c.cycles;
        bool moved = false;
        for (int cycle = 0; cycle < cycles; ++cycle) {
            for (int step = 0; step < 8; ++step) {
                frame();
                EXPECT_NEAR(window->getPositionX(), home.x + offsets[step].x, 1e-3) << cycle << "/" << step;
                EXPECT_NEAR(window->getPositionY(), home.y + offsets[step].y, 1e-3) << cycle << "/" << step;
                // Guards against an empty check: if every drawn offset were zero, a window that
                // never moved would pass the comparisons above.
                moved = moved || offsets[step] != Vec2::ZERO;
                frame();
                EXPECT_NEAR(window->getPositionX(), home.x, 1e-3) << cycle << "/" << step;
                EXPECT_NEAR(window->getPositionY(), home.y, 1e-3) << cycle << "/" << step;
            }
        }
        EXPECT_EQ(moved, cycles > 0);
        if (c.cycles < 0) {
            EXPECT_EQ(window->getNumberOfRunningActions(), 1u) << "still jittering";
            // Stopped after whole cycles, so the last move has just brought the window home and
            // the position check below still holds.
            window->stopAllActions();
        } else {
            EXPECT_EQ(window->getNumberOfRunningActions(), 0u);
            // Twenty more frames are longer than a whole cycle of 16, so a jitter that carried on
            // or started late would show up.
            for (int i = 0; i < 20; ++i) frame();
        }
        EXPECT_EQ(window->getPosition(), home);
        window->removeFromParent();
    }
}

TEST_F(StoryActionTest, MasksAndDarknessCoverTheScreenUnderTheirTags) {
    bnetest::writePackageFiles(_package, "story/memory_white_mask_layer.png");
    StoryAction::darkness(layer);
    auto* dark = dynamic_cast<engine::LayerColor*>(layer->getChildByTag(StoryAction::TAG_DARKNESS));
    ASSERT_NE(dark, nullptr);
    EXPECT_EQ(dark->getLocalZOrder(), 70);
    EXPECT_EQ(dark->getColor(), engine::Color3B::BLACK);
    EXPECT_EQ(dark->getOpacity(), 160);
    EXPECT_EQ(dark->getBoundingBox(), engine::Rect(0, 0, 750, 1334));

    // The pack's mask picture is half the screen in each direction: stretched to cover it.
    StoryAction::whiteness_mask(layer);
    // The content size stays that of the picture, 375 x 667, and only the bounding box reaches 750
    // x 1334, so the stretch is a scale of 2 in each direction.
    auto* mask = dynamic_cast<BaseSprite*>(layer->getChildByTag(StoryAction::TAG_WHITE_MASK));
    ASSERT_NE(mask, nullptr);
    EXPECT_EQ(mask->getLocalZOrder(), 70);
    EXPECT_EQ(mask->getContentSize(), engine::Size(375, 667));
    EXPECT_EQ(mask->getBoundingBox(), engine::Rect(0, 0, 750, 1334));
    // The mask and the vignette share one tag, so the mask has to go first or the lookup below
    // could find it instead.
    mask->removeFromParent();

    // The vignette: four gradients, white at the outer corners, clear where they meet.
    StoryAction::whiteness(layer);
    engine::Node* vignette = layer->getChildByTag(StoryAction::TAG_WHITE_MASK);
    ASSERT_NE(vignette, nullptr);
    EXPECT_EQ(vignette->getLocalZOrder(), 70);
    ASSERT_EQ(vignette->getChildrenCount(), 4u);
    // The rows follow the order in which the gradients are added, since they are matched by index.
    // Each vector points from the white outer corner towards the middle: the upper right box
    // starts at its top right corner and runs along (-1, -1) to the screen's centre.
    const struct {
        engine::Rect box;
        Vec2 vector;
    } quadrants[] = {
        {engine::Rect(375, 667, 375, 667), Vec2(-1, -1)},
        {engine::Rect(375, 0, 375, 667), Vec2(-1, 1)},
        {engine::Rect(0, 0, 375, 667), Vec2(1, 1)},
        {engine::Rect(0, 667, 375, 667), Vec2(1, -1)},
    };
    for (size_t i = 0; i < 4; ++i) {
        auto* gradient = dynamic_cast<engine::LayerGradient*>(vignette->getChildren()[i]);
        ASSERT_NE(gradient, nullptr);
        EXPECT_EQ(gradient->getBoundingBox(), quadrants[i].box) << i;
        EXPECT_EQ(gradient->getVector(), quadrants[i].vector) << i;
        EXPECT_EQ(gradient->getStartColor(), engine::Color3B::WHITE);
        EXPECT_EQ(gradient->getStartOpacity(), 255);
        EXPECT_EQ(gradient->getEndColor(), engine::Color3B::BLACK);
        EXPECT_EQ(gradient->getEndOpacity(), 0);
    }
}

namespace {

// What one tag should hold. The particle limit also tells which file the emitter came from,
// because each generated file has its own.
struct Emitted {
    int maxParticles; // 0: none
    Vec2 at;
};

} // namespace

TEST_F(StoryActionTest, ParticleKindsAddTheirEmittersUnderTwoTags) {
    // Types 6 and 7 load two files each, so the second ones get limits of 66 and 77 to tell them
    // from 6 and 7.
    const std::pair<const char*, int> files[] = {
        {"particle_snow", 1},    {"particle_rain", 2}, {"particle_kira", 3},
        {"particle_hoshi", 4},   {"particle_hana", 5}, {"heart_kirakira1", 6},
        {"heart_kirakira2", 66}, {"taiyo1", 7},        {"taiyo2", 77},
    };
    for (const auto& [name, limit] : files)
        bnetest::writeFile(_package + "story/particle/" + name + ".plist", bnetest::particleFile(limit));
    bnetest::writePicture(_package, "story/particle/dot.png", 4, 4);

    const Vec2 top(375, 1334), centre(375, 667), topLeft(0, 1334);
    // Falling kinds start at the middle of the top edge, type 7 at the top left corner, the others
    // at the centre. Types -1 and 8 lie outside the known range and add nothing.
    const struct {
        int type;
        Emitted first, second;
    } cases[] = {
        {1, {1, top}, {0, {}}},           {2, {2, top}, {0, {}}}, {3, {3, centre}, {0, {}}},
        {4, {4, centre}, {0, {}}},        {5, {5, top}, {0, {}}}, {6, {6, centre}, {66, centre}},
        {7, {7, topLeft}, {77, topLeft}}, {-1, {0, {}}, {0, {}}}, {8, {0, {}}, {0, {}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        // Adding does not replace in this test: the emitters of the previous type are removed
        // first, so the child count belongs to one type.
        StoryAction::removeParticle(layer);
        StoryAction::addParticle(layer, StoryAction::ParticleType(c.type));
        const std::pair<int, Emitted> expected[] = {{StoryAction::TAG_FIRST_PARTICLE, c.first},
                                                    {StoryAction::TAG_SECOND_PARTICLE, c.second}};
        for (const auto& [tag, e] : expected) {
            auto* particle = dynamic_cast<engine::ParticleSystem*>(layer->getChildByTag(tag));
            if (e.maxParticles == 0) {
                EXPECT_EQ(layer->getChildByTag(tag), nullptr) << tag;
                continue;
            }
            ASSERT_NE(particle, nullptr) << tag;
            EXPECT_EQ(particle->getTotalParticles(), e.maxParticles) << tag;
            EXPECT_EQ(particle->getPosition(), e.at) << tag;
            EXPECT_EQ(particle->getLocalZOrder(), 35) << tag;
        }
        // Catches an emitter added under some other tag, which the two lookups would miss. Type 6
        // expects 1 + 1 = 2 children, type 1 expects 1 + 0 = 1.
        EXPECT_EQ(layer->getChildrenCount(), size_t((c.first.maxParticles > 0) + (c.second.maxParticles > 0)));
    }

    // Type 6 then -1, as a scene's particle ids run: nothing left.
    StoryAction::addParticle(layer, StoryAction::PARTICLE_TYPE_HEART);
    StoryAction::removeParticle(layer);
    StoryAction::addParticle(layer, StoryAction::ParticleType(-1));
    EXPECT_EQ(layer->getChildrenCount(), 0u);

    // A missing file loses only its own emitter.
    engine::FileUtils::getInstance()->purgeCachedEntries();
    std::remove((_package + "story/particle/heart_kirakira1.plist").c_str());
    // Purged again after the deletion, so that a path remembered from the rows above cannot stand
    // in for the missing file.
    engine::FileUtils::getInstance()->purgeCachedEntries();
    StoryAction::addParticle(layer, StoryAction::PARTICLE_TYPE_HEART);
    EXPECT_EQ(layer->getChildByTag(StoryAction::TAG_FIRST_PARTICLE), nullptr);
    ASSERT_NE(layer->getChildByTag(StoryAction::TAG_SECOND_PARTICLE), nullptr);

    // A node that only carries the tag is none of the emitters.
    StoryAction::removeParticle(layer);
    auto* other = engine::Node::create();
    layer->addChild(other, 0, StoryAction::TAG_FIRST_PARTICLE);
    StoryAction::removeParticle(layer);
    // Removal therefore has to look at the kind of node it finds, not at the tag alone.
    EXPECT_EQ(layer->getChildByTag(StoryAction::TAG_FIRST_PARTICLE), other);
}

// Uses the package's own particle files where the test above wrote small ones, so it checks that
// each loads with a texture and really emits within half a second.
TEST_F(StoryActionTest, ThePacksParticleFilesAllEmit) {
    bnetest::writePackageFiles(_package, "story/particle/");
    for (int type = 1; type <= 7; ++type) {
        SCOPED_TRACE(type);
        StoryAction::removeParticle(layer);
        StoryAction::addParticle(layer, StoryAction::ParticleType(type));
        auto* first = dynamic_cast<engine::ParticleSystem*>(layer->getChildByTag(StoryAction::TAG_FIRST_PARTICLE));
        ASSERT_NE(first, nullptr);
        EXPECT_NE(first->getTexture(), nullptr);
        EXPECT_EQ(layer->getChildByTag(StoryAction::TAG_SECOND_PARTICLE) != nullptr, type >= 6);
        runFrames(30);
        EXPECT_GT(first->getParticleCount(), 0);
    }
}

TEST_F(StoryActionTest, CutInsComeInAndGoOut) {
    const Vec2 centre(375, 667), placed(100, 200);
    // A shown cut-in ends at the centre whatever its old position; a hidden one leaves from where
    // it stands. Slides cover one full screen: 375 + 750 = 1125 to the right, 667 + 1334 = 2001
    // upwards. Types 0 and 13 are outside the range and leave the sprite as it was.
    const struct {
        int type;
        bool show;
        Vec2 start, end;
        int startOpacity, endOpacity;
        bool removed;
    } cases[] = {
        {1, true, centre, centre, 200, 200, false},
        {3, true, centre, centre, 0, 255, false},
        {5, true, Vec2(1125, 667), centre, 0, 255, false},
        {6, true, Vec2(-375, 667), centre, 0, 255, false},
        {7, true, Vec2(375, 2001), centre, 0, 255, false},
        {8, true, Vec2(375, -667), centre, 0, 255, false},
        {0, true, placed, placed, 200, 200, false},
        {13, true, placed, placed, 200, 200, false},
        {2, false, placed, placed, 200, 200, true},
        {4, false, placed, placed, 200, 0, true},
        {9, false, placed, placed + Vec2(750, 0), 200, 0, true},
        {10, false, placed, placed + Vec2(-750, 0), 200, 0, true},
        {11, false, placed, placed + Vec2(0, 1334), 200, 0, true},
        {12, false, placed, placed + Vec2(0, -1334), 200, 0, true},
        {0, false, placed, placed, 200, 200, false},
        {13, false, placed, placed, 200, 200, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + (c.show ? " shown" : " hidden"));
        BaseSprite* cutin = BaseSprite::create("", true);
        // Hiding removes the sprite from the layer, so the test holds its own reference to read it
        // afterwards.
        cutin->retain();
        cutin->setAnchorPoint(Vec2(0.5f, 0.5f));
        cutin->setPosition(placed);
        // A value that is neither 0 nor 255 tells an untouched opacity from one that was set: type
        // 1 leaves 200, while type 3 starts again from 0.
        cutin->setOpacity(200);
        layer->addChild(cutin, 60);
        const auto type = StoryAction::CutInType(c.type);
        // Each type in the range must belong to one category only: a type in a show row must not
        // count as a hide, and the other way round.
        EXPECT_EQ(StoryAction::isCategoryCutinShow(type), c.show && c.type >= 1 && c.type <= 12);
        EXPECT_EQ(StoryAction::isCategoryCutinHide(type), !c.show && c.type >= 1 && c.type <= 12);
        if (c.show)
            StoryAction::showCutin(layer, type, cutin);
        else
            StoryAction::hideCutin(layer, type, cutin);
        // Type 2 has no animation, so there is no halfway point to check, and its removal must be
        // visible before any frame has run.
        if (c.type == 2) {
            EXPECT_FALSE(cutin->isVisible());
            EXPECT_EQ(cutin->getParent(), nullptr) << "removed at once";
        } else {
            EXPECT_EQ(cutin->getPosition(), c.start);
            EXPECT_EQ(cutin->getOpacity(), c.startOpacity);
            // Halfway through the 0.4 s move. Type 5 goes from x = 1125 to 375 and must be at 750
            // here; opacity may be off by 1 because it is a whole number, as with 255 / 2.
            runFor(0.2);
            EXPECT_NEAR(cutin->getPositionX(), (c.start.x + c.end.x) / 2, 1e-2);
            EXPECT_NEAR(cutin->getPositionY(), (c.start.y + c.end.y) / 2, 1e-2);
            EXPECT_NEAR(cutin->getOpacity(), (c.startOpacity + c.endOpacity) / 2, 1);
            // Twelve frames would complete the 0.4 s; the thirteenth leaves room for the removal
            // that follows the fade.
            runFrames(13);
            EXPECT_EQ(cutin->getPosition(), c.end);
            EXPECT_EQ(cutin->getOpacity(), c.endOpacity);
            EXPECT_EQ(cutin->getParent() == nullptr, c.removed);
            EXPECT_EQ(cutin->getNumberOfRunningActions(), 0u);
        }
        cutin->removeFromParent();
        cutin->release();
    }

    // Capturing starts after the rows, so the count of 2 comes from these two null calls alone,
    // one message for each.
    Print::Capture logs;
    StoryAction::showCutin(layer, StoryAction::CUTIN_TYPE_SHOW, nullptr);
    StoryAction::hideCutin(layer, StoryAction::CUTIN_TYPE_HIDE, nullptr);
    EXPECT_EQ(logs.count("You should set valid cutinSprite!"), 2u);
}
