/*
 * Writes small plist descriptions into the test package, loads them through ParticleSystemQuad and
 * checks the values read and the number of live particles after a set number of frames. A frame
 * counts as a sixtieth of a second, so counts follow from the emission rate and the particle life.
 * The fixture runs a scene, since emitters are expected to advance only once they are added to it.
 * Most descriptions keep the defaults of 10 particles a second living 0.3 s and change one or two
 * entries.
 */
#include <gtest/gtest.h>

#include "EngineTest.h"
#include "ImageFixtures.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/ParticleSystem.h"
#include "engine/Scene.h"
#include "engine/Texture2D.h"

using engine::ParticleSystem;
using engine::ParticleSystemQuad;
using engine::test::runFrames;

namespace {

// A particle file as the editors write it, with the given entries in place of the defaults.
std::string particleFile(const std::map<std::string, std::string>& entries) {
    // Values are raw plist elements with their type tag, so a test has to pass the tag too, as in
    // "<real>5</real>".
    std::map<std::string, std::string> all{
        {"maxParticles", "<integer>100</integer>"},
        {"duration", "<real>-1</real>"},
        {"emitterType", "<integer>0</integer>"},
        {"particleLifespan", "<real>0.3</real>"},
        {"particleLifespanVariance", "<real>0</real>"},
        {"emissionRate", "<real>10</real>"},
        {"startParticleSize", "<real>32</real>"},
        {"finishParticleSize", "<real>8</real>"},
        {"startColorRed", "<real>1</real>"},
        {"startColorGreen", "<real>0.5</real>"},
        {"startColorBlue", "<real>0.25</real>"},
        {"startColorAlpha", "<real>1</real>"},
        {"finishColorAlpha", "<real>0</real>"},
        {"blendFuncSource", "<integer>770</integer>"},
        {"blendFuncDestination", "<integer>1</integer>"},
        {"textureFileName", "<string>snow.png</string>"},
    };
    for (const auto& [key, value] : entries) all[key] = value;
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>\n";
    // An empty value leaves the key out of the file altogether, which is how a test drops a
    // default such as emissionRate.
    for (const auto& [key, value] : all)
        if (!value.empty()) xml += "<key>" + key + "</key>" + value + "\n";
    return xml + "</dict></plist>\n";
}

class ParticleSystemTest : public bnetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene);
        // The image lies in the same directory as the plist, which names it without a path. Its 8
        // pixel width is what the texture check looks for.
        bnetest::writeFile(_package + "story/particle/snow.png",
                           bnetest::encodePng(bnetest::makePixels(8, 8, [](int, int) { return 0xFFFFFFFFu; })));
    }
    ParticleSystem* emitter(const std::map<std::string, std::string>& entries) {
        // The same path is overwritten on each call, so a second emitter in one test depends on
        // create reading the file again.
        bnetest::writeFile(_package + "story/particle/test.plist", particleFile(entries));
        return ParticleSystemQuad::create("story/particle/test.plist");
    }
    engine::Scene* scene = nullptr;
};

} // namespace

TEST_F(ParticleSystemTest, ReadsTheDescription) {
    ParticleSystem* p = emitter({});
    ASSERT_TRUE(p);
    EXPECT_EQ(p->getTotalParticles(), 100);
    EXPECT_FLOAT_EQ(p->getEmissionRate(), 10);
    EXPECT_FLOAT_EQ(p->getLife(), 0.3f);
    EXPECT_EQ(p->getDuration(), ParticleSystem::DURATION_INFINITY);
    EXPECT_EQ(p->getEmitterMode(), ParticleSystem::Mode::GRAVITY);
    EXPECT_EQ(p->getStartColor(), engine::Color4F(1, 0.5f, 0.25f, 1));
    EXPECT_EQ(p->getEndColor().a, 0);
    EXPECT_FLOAT_EQ(p->getStartSize(), 32);
    EXPECT_EQ(p->getBlendFunc(), engine::BlendFunc::ADDITIVE);
    ASSERT_TRUE(p->getTexture());
    EXPECT_EQ(p->getTexture()->getPixelsWide(), 8);
    // Without an emission rate it is the particles a life can hold.
    p = emitter({{"emissionRate", ""}, {"emitterType", "<integer>1</integer>"}});
    // 100 particles over 0.3 s come to about 333 a second.
    EXPECT_FLOAT_EQ(p->getEmissionRate(), 100 / 0.3f);
    EXPECT_EQ(p->getEmitterMode(), ParticleSystem::Mode::RADIUS);
}

TEST_F(ParticleSystemTest, AMissingOrUnreadableFileGivesNull) {
    bnetest::writeFile(_package + "story/particle/text.plist", "snow");
    bnetest::writeFile(_package + "story/particle/empty.plist",
                       "<plist version=\"1.0\"><dict><key>duration</key><real>1</real></dict></plist>");
    // Three different failures: no file at all, text that is not a plist, and a valid plist that
    // holds nothing but a duration. The capture is made anew for each, so a message from one
    // cannot satisfy the check of the next.
    for (const char* file : {"story/particle/none.plist", "story/particle/text.plist", "story/particle/empty.plist"}) {
        engine::LogCapture logs;
        EXPECT_EQ(ParticleSystemQuad::create(file), nullptr) << file;
        EXPECT_TRUE(logs.contains("ParticleSystem: ")) << file;
    }
    // A texture that is not there is logged; the emitter still runs.
    engine::LogCapture logs;
    ParticleSystem* p = emitter({{"textureFileName", "<string>rain.png</string>"}});
    ASSERT_TRUE(p);
    EXPECT_EQ(p->getTexture(), nullptr);
    EXPECT_TRUE(logs.contains("ParticleSystem: no texture rain.png"));
}

TEST_F(ParticleSystemTest, EmitsOnTheClockWhileInTheScene) {
    // 10 a second, each living 0.3 s.
    ParticleSystem* p = emitter({});
    // Without a parent the emitter would not outlive the frames run before addChild. Once the
    // scene holds its own reference, this one is given back.
    p->retain();
    runFrames(30);
    EXPECT_EQ(p->getParticleCount(), 0); // not in the scene yet
    scene->addChild(p);
    p->release();
    // The checks fall midway between births, at 0.15, 0.35 and 0.55 s, so a small rounding error
    // in the clock cannot change a count.
    runFrames(9); // 0.15 s
    EXPECT_EQ(p->getParticleCount(), 1);
    runFrames(12); // 0.35 s: born at 0.1, 0.2, 0.3
    EXPECT_EQ(p->getParticleCount(), 3);
    runFrames(12); // 0.55 s: those of 0.1 and 0.2 are gone
    EXPECT_EQ(p->getParticleCount(), 3);
    EXPECT_NE(scene->dumpTree().find("particles=3/100"), std::string::npos) << scene->dumpTree();
    // The limit holds.
    ParticleSystem* full = emitter({{"maxParticles", "<integer>2</integer>"}, {"particleLifespan", "<real>5</real>"}});
    scene->addChild(full);
    // One second at 10 a second would give about ten births, and with a life of 5 s none has died,
    // so the count of 2 comes from the limit alone.
    runFrames(60);
    EXPECT_EQ(full->getParticleCount(), 2);
    EXPECT_TRUE(full->isFull());
}

TEST_F(ParticleSystemTest, ADurationEndsTheEmissionAndAutoRemoveTheEmitter) {
    ParticleSystem* p = emitter({{"duration", "<real>0.35</real>"}});
    p->setAutoRemoveOnFinish(true);
    p->setPosition(375, 1334);
    scene->addChild(p);
    runFrames(27); // 0.45 s
    // Emission has ended but particles live on: of those born at 0.1, 0.2 and 0.3 s, the first
    // died at 0.4 s. The emitter must stay in the scene until the last one dies at about 0.6 s.
    EXPECT_FALSE(p->isActive());
    EXPECT_EQ(p->getParticleCount(), 2);
    EXPECT_EQ(p->getParent(), scene);
    runFrames(12); // 0.65 s: the last of the three born by 0.35 s is gone
    EXPECT_TRUE(scene->getChildren().empty());
    // Without auto-remove a finished emitter stays, and can start again.
    ParticleSystem* kept = emitter({{"duration", "<real>0.15</real>"}});
    scene->addChild(kept);
    runFrames(60);
    EXPECT_EQ(kept->getParent(), scene);
    EXPECT_EQ(kept->getParticleCount(), 0);
    kept->resetSystem();
    runFrames(9);
    // Nine frames come to about the 0.15 s duration itself, and the emitter is still expected to
    // be active there.
    EXPECT_TRUE(kept->isActive());
    EXPECT_EQ(kept->getParticleCount(), 1);
}

TEST_F(ParticleSystemTest, LifeVariesWithTheVarianceTheSameWayEveryRun) {
    auto counts = [&] {
        ParticleSystem* p = emitter({{"particleLifespanVariance", "<real>0.25</real>"}});
        scene->addChild(p);
        std::vector<int> seen;
        for (int i = 0; i < 20; ++i) {
            runFrames(3);
            seen.push_back(p->getParticleCount());
        }
        // The first emitter leaves the scene before the second run, and both runs sample every
        // 0.05 s for one second, so the two lists can be compared entry by entry.
        p->removeFromParent();
        return seen;
    };
    std::vector<int> first = counts();
    EXPECT_EQ(counts(), first);
    // A window of 0.55 s holds 5.5 births on average, hence never more than 6 at once.
    EXPECT_LE(*std::max_element(first.begin(), first.end()), 6); // life at most 0.55 s at 10 a second
}
