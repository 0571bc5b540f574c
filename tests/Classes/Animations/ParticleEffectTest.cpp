/*
 * Checks how ParticleEffectManager turns an effect id into an emitter and how CommonParticle
 * scatters such emitters over a parent. The fixture writes a master table, which maps ids to
 * names, and one folder per effect under the package path. The manager reads the table once, on
 * first use, so a test has to write its files before its first request; one test breaks this order
 * on purpose.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "Animations/CommonParticle.h"
#include "Animations/ParticleEffectManager.h"
#include "EngineTest.h"
#include "PackFixtures.h"
#include "TempDir.h"
#include "UiFixtures.h"
#include "engine/Director.h"
#include "engine/ParticleSystem.h"
#include "engine/Scene.h"

using engine::Vec2;
using engine::test::runFrames;

namespace {

class ParticleEffectTest : public bnetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene);
    }
    void writeMaster(const std::string& json) {
        bnetest::writeFile(_package + ParticleEffectManager::MASTER_FILE, json);
    }
    // Writes the description and a 4 x 4 picture into the effect's own folder. The particle limit
    // also serves as a fingerprint: getTotalParticles tells the tests which file was loaded.
    void writeEffect(const std::string& name, int maxParticles) {
        const std::string folder = "particle_effect/effect/" + name + "/";
        bnetest::writeFile(_package + folder + name + ".plist", bnetest::particleFile(maxParticles));
        bnetest::writePicture(_package, folder + "dot.png", 4, 4);
    }
    static ParticleEffectManager* manager() { return ParticleEffectManager::getInstance(); }
    engine::Scene* scene = nullptr;
};

} // namespace

TEST_F(ParticleEffectTest, ThePacksEffectComesFromItsOwnFolder) {
    // Uses the pack's own table and effect instead of written ones, so the 24 particles and 1.5 s
    // below are the pack's values.
    bnetest::writePackageFiles(_package, "particle_effect/");
    engine::ParticleSystemQuad* sparkle = manager()->getEffect(1);
    ASSERT_NE(sparkle, nullptr);
    EXPECT_EQ(sparkle->getTotalParticles(), 24);
    EXPECT_FLOAT_EQ(sparkle->getDuration(), 1.5f);
    // Emitting once it is in the scene.
    scene->addChild(sparkle);
    runFrames(30);
    EXPECT_GT(sparkle->getParticleCount(), 0);
}

TEST_F(ParticleEffectTest, TheMasterTableByEffectId) {
    // Each row is one case: a repeated id, a missing id, an id given as text, a missing name, and
    // a name whose folder is not written below.
    writeMaster(R"([
        {"particle_effect_id": 3, "file_name": "first"},
        {"particle_effect_id": 7, "file_name": "seven"},
        {"particle_effect_id": 3, "file_name": "sparkle"},
        {"file_name": "nameless"},
        {"particle_effect_id": "8", "file_name": "eight"},
        {"particle_effect_id": 9},
        {"particle_effect_id": 10, "file_name": "gone"}])");
    // The limits all differ, so a wrong lookup shows up: 11 for id 3 would mean that the first row
    // had won.
    writeEffect("first", 11);
    writeEffect("sparkle", 33);
    writeEffect("seven", 77);
    writeEffect("nameless", 5);
    writeEffect("eight", 88);
    const struct {
        int type;
        int maxParticles; // 0: no emitter
    } cases[] = {
        {3, 33},         // the later row of an id wins
        {7, 77}, {0, 5}, // a row without an id is filed under 0
        {8, 88},         // a number as digits
        {9, 0},          // no file name: the path names no file
        {10, 0},         // the description is missing
        {4, 0},          // no row
        {-1, 0},
    };
    for (const auto& c : cases) {
        engine::ParticleSystemQuad* effect = manager()->getEffect(c.type);
        // A null effect counts as 0, so one comparison covers both outcomes. No file written here
        // has a limit of 0.
        EXPECT_EQ(effect ? effect->getTotalParticles() : 0, c.maxParticles) << c.type;
    }
    ASSERT_NE(manager()->getEffectInfo(3), nullptr);
    EXPECT_EQ(manager()->getEffectInfo(3)->getFileName(), "sparkle");
    // The row of id 9 is kept with an empty name, although getEffect returned null for it.
    EXPECT_EQ(manager()->getEffectInfo(9)->getFileName(), "");
}

TEST_F(ParticleEffectTest, EachCallMakesItsOwnEmitter) {
    writeMaster(R"([{"particle_effect_id": 3, "file_name": "sparkle"}])");
    writeEffect("sparkle", 33);
    engine::ParticleSystemQuad* a = manager()->getEffect(3);
    // Asked for while the first emitter is in hand, so different pointers mean two separate
    // objects.
    engine::ParticleSystemQuad* b = manager()->getEffect(3);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
}

TEST_F(ParticleEffectTest, TheMasterIsReadOnceAndAMissingOneHoldsNothing) {
    // No table has been written yet; this first request makes the manager read, and it keeps the
    // empty result.
    EXPECT_EQ(manager()->getEffect(0), nullptr);
    EXPECT_EQ(manager()->getEffect(1), nullptr);
    // Written after the first use, it is not seen.
    writeMaster(R"([{"particle_effect_id": 3, "file_name": "sparkle"}])");
    // The effect's own files are complete, so the null below can only come from the table that was
    // not read again.
    writeEffect("sparkle", 33);
    EXPECT_EQ(manager()->getEffect(3), nullptr);
    EXPECT_EQ(ParticleEffectManager::getInstance(), manager());
}

TEST_F(ParticleEffectTest, ShiningParticlesSpreadOverOneScreenAroundTheCentre) {
    writeMaster(R"([{"particle_effect_id": 3, "file_name": "sparkle"}])");
    writeEffect("sparkle", 33);
    auto* parent = engine::Node::create();
    scene->addChild(parent);
    const Vec2 centre(375, 667);

    // Draws the offsets here first, then seeds the generator again with the same number so that
    // shiningParticle draws the same ones. This fixes the order of its calls to rand: x before y,
    // one pair for each particle.
    std::srand(2024);
    std::vector<Vec2> expected;
    for (int i = 0; i < 40; ++i) {
        // The remainder runs from 0 to 749, so dx runs from -375 to 374; a remainder of 400 gives
        // 25. Two separate statements keep the order of the draws certain.
        float dx = float(std::rand() % 750 - 375);
        float dy = float(std::rand() % 1334 - 667);
        expected.push_back(centre + Vec2(dx, dy));
    }
    std::srand(2024);
    CommonParticle::shiningParticle(parent, centre, 40, 3);
    // Stops the test on a wrong count, since the loop below indexes the children.
    ASSERT_EQ(parent->getChildrenCount(), 40u);
    for (size_t i = 0; i < expected.size(); ++i) {
        engine::Node* child = parent->getChildren()[i];
        EXPECT_NE(dynamic_cast<engine::ParticleSystemQuad*>(child), nullptr);
        EXPECT_EQ(child->getPosition(), expected[i]) << i;
        EXPECT_EQ(child->getLocalZOrder(), 0);
        Vec2 offset = child->getPosition() - centre;
        // The upper limits are one less than the lower ones in size, as the remainders never reach
        // 750 or 1334.
        EXPECT_TRUE(offset.x >= -375 && offset.x <= 374 && offset.y >= -667 && offset.y <= 666) << i;
    }
}

TEST_F(ParticleEffectTest, NoShiningWithoutACountOrAnEffect) {
    writeMaster(R"([{"particle_effect_id": 3, "file_name": "sparkle"}])");
    writeEffect("sparkle", 33);
    auto* parent = engine::Node::create();
    // Zero and a negative count both add nothing.
    for (int count : {0, -5}) {
        CommonParticle::shiningParticle(parent, Vec2::ZERO, count, 3);
        EXPECT_EQ(parent->getChildrenCount(), 0u) << count;
    }
    // An effect that cannot be made is skipped, its offsets drawn all the same.
    std::srand(7);
    // Id 4 has no row, so three particles add no child but still use 3 * 2 = 6 random numbers.
    CommonParticle::shiningParticle(parent, Vec2::ZERO, 3, 4);
    EXPECT_EQ(parent->getChildrenCount(), 0u);
    // This is the seventh number after the seed; the loop below drops six from the same seed, and
    // the numbers that follow must agree.
    int next = std::rand();
    std::srand(7);
    for (int i = 0; i < 6; ++i) std::rand();
    EXPECT_EQ(next, std::rand());
}
