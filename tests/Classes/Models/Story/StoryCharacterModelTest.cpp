/*
 * Checks two parts of a story character: how the model finds its sprite sheets and holds their
 * data, and how the shake effect moves a node. The sheet tests fill a folder in the writable path
 * with dummy files and compare what the model finds from the picture names. The shake tests run
 * the effect's action on a node in a running scene, advancing the director in small steps until
 * the action is over.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "EngineTest.h"
#include "Models/Story/StoryCharacterModel.h"
#include "Models/Story/StoryCharacterShakeEffect.h"
#include "ResponseItems.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Node.h"
#include "engine/Scene.h"

using bnetest::jsonMap;

namespace {

class StoryCharacterModelTest : public bnetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        auto* files = engine::FileUtils::getInstance();
        const std::string folder = _writable + "story_image/image/chara/";
        files->createDirectory(folder);
        // The content "x" is a dummy, as the search goes by name. The names include near misses:
        // another fourth part, a shorter name, a picture without a sheet and ".plist" in the
        // middle of a name.
        for (const char* name : {"ab_cd_ef_gh.plist", "ab_cd_ef_gh.png", "ab_cd_ef_gh_2.plist", "ab_cd_ef_gh_2.png",
                                 "ab_cd_ef_xx.plist", "ab_cd.plist", "zz_yy.png", "ab_cd_ef_gh.plist.txt"})
            files->writeStringToFile("x", folder + name);
        // A directory whose name contains ".plist"; the cases below expect it among the results
        // like a file.
        files->createDirectory(folder + "ab_cd_ef_gh_dir.plist.d");
    }

    // Only the two picture names vary: the base picture and the changed face, which is the one
    // used when it is not empty.
    static StoryCharacterModel* make(const std::string& base, const std::string& face) {
        engine::ValueMap character = jsonMap(R"({"chara_cd": "c01", "position_type": 1, "z_order": 1,
                                                 "path_prefix": "story_image/image/chara/"})");
        character["main_chara_img"] = engine::Value(base);
        character["changed_face_img"] = engine::Value(face);
        return StoryCharacterModel::createWithValueMap(character);
    }
};

// A folder listing has no promised order, so results are sorted before comparing. The expected
// lists are therefore in byte order, where '.' comes before '_'.
std::vector<std::string> sorted(std::vector<std::string> list) {
    std::sort(list.begin(), list.end());
    return list;
}

} // namespace

TEST_F(StoryCharacterModelTest, SheetsAreFoundFromThePictureNames) {
    const std::string dir = "story_image/image/chara/";
    struct Case {
        const char* what;
        const char* base;
        const char* face;
        const char* spriteName;
        std::vector<std::string> plists;
    };
    // The name loses folder and extension, then is cut before its fourth underscore:
    // "ab_cd_ef_gh_ij" searches for "ab_cd_ef_gh". Entries that begin with this and contain
    // ".plist" match, so the short "ab_cd" finds the sheets of longer names too. An empty name
    // would be the beginning of every entry, yet it must find none.
    const Case cases[] = {
        {"four underscores: the prefix ends before the fourth",
         "body.png",
         "ab_cd_ef_gh_ij.png",
         "ab_cd_ef_gh_ij",
         {dir + "ab_cd_ef_gh.plist", dir + "ab_cd_ef_gh.plist.txt", dir + "ab_cd_ef_gh_2.plist",
          dir + "ab_cd_ef_gh_dir.plist.d"}},
        {"more than four", "body.png", "ab_cd_ef_xx_ij_kl.png", "ab_cd_ef_xx_ij_kl", {dir + "ab_cd_ef_xx.plist"}},
        {"fewer than four: the whole name",
         "body.png",
         "ab_cd.png",
         "ab_cd",
         {dir + "ab_cd.plist", dir + "ab_cd_ef_gh.plist", dir + "ab_cd_ef_gh.plist.txt", dir + "ab_cd_ef_gh_2.plist",
          dir + "ab_cd_ef_gh_dir.plist.d", dir + "ab_cd_ef_xx.plist"}},
        {"an empty face takes the base picture, without its folder",
         "chara/x/ab_cd_ef_gh_ij_kl.png",
         "",
         "ab_cd_ef_gh_ij_kl",
         {dir + "ab_cd_ef_gh.plist", dir + "ab_cd_ef_gh.plist.txt", dir + "ab_cd_ef_gh_2.plist",
          dir + "ab_cd_ef_gh_dir.plist.d"}},
        {"a backslash separates too",
         "body.png",
         "chara\\ab_cd_ef_xx_01.png",
         "ab_cd_ef_xx_01",
         {dir + "ab_cd_ef_xx.plist"}},
        {"only pictures match", "body.png", "zz_yy.png", "zz_yy", {}},
        {"nothing matches", "body.png", "qq_ww_ee_rr_tt.png", "qq_ww_ee_rr_tt", {}},
        {"no picture names find no sheet", "", "", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StoryCharacterModel* character = make(c.base, c.face);
        ASSERT_NE(character, nullptr);
        EXPECT_EQ(character->getSpriteName(), c.spriteName);
        EXPECT_EQ(sorted(character->getSpritePlists()), c.plists);
    }
}

TEST_F(StoryCharacterModelTest, NoCharacterFolderMeansNoSheets) {
    // Takes away the folder that SetUp filled; the model must still be created, with an empty
    // list.
    engine::FileUtils::getInstance()->removeDirectory(_writable + "story_image/");
    StoryCharacterModel* character = make("body.png", "ab_cd_ef_gh_ij.png");
    ASSERT_NE(character, nullptr);
    EXPECT_TRUE(character->getSpritePlists().empty());
}

TEST_F(StoryCharacterModelTest, SpriteDataHoldsOneReferencePerGift) {
    StoryCharacterModel* character = make("body.png", "ab_cd_ef_gh_ij.png");
    SpriteData* sheet = SpriteData::create("a.plist", "a.png");
    // The test's own reference keeps the sheet alive for the counts below, whatever the model
    // releases.
    sheet->retain();
    character->addSpriteData(sheet);
    character->addSpriteData(sheet);
    // Null is ignored, so the size stays at 2, while the same sheet given twice counts twice.
    character->addSpriteData(nullptr);
    EXPECT_EQ(character->getSpriteData().size(), 2u);
    EXPECT_EQ(sheet->getReferenceCount(), 4u); // ours, the pool's and two gifts
    character->removeAllSpriteData();
    EXPECT_TRUE(character->getSpriteData().empty());
    // Both gifts are returned, leaving the test's reference and the pool's: 4 - 2 = 2.
    EXPECT_EQ(sheet->getReferenceCount(), 2u);
    sheet->release();
}

namespace {

class StoryCharacterShakeEffectTest : public bnetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        auto* scene = engine::Scene::create();
        // The scene has to run, because the node's actions advance with the director's loop.
        engine::Director::getInstance()->runWithScene(scene);
        node = engine::Node::create();
        // A start away from the origin, so that a pattern ending at (0, 0) instead of its start
        // would show.
        node->setPosition(engine::Vec2(100, 200));
        scene->addChild(node);
    }
    // Small steps of the simulated clock, so that short moves are seen.
    static void step() { engine::Director::getInstance()->mainLoop(1.0f / 600); }

    engine::Node* node = nullptr;
};

} // namespace

TEST_F(StoryCharacterShakeEffectTest, EveryPatternEndsWhereItStarted) {
    // Pattern type and the seconds one repetition takes. Type 5 three times should last 3 * 0.48 =
    // 1.44 seconds, about 864 steps of the clock.
    const std::pair<int, float> patterns[] = {{1, 0.2f}, {2, 0.1f}, {3, 0.32f}, {4, 0.2f}, {5, 0.48f}, {6, 0.35f}};
    for (const auto& [type, length] : patterns) {
        for (int count : {1, 3}) {
            SCOPED_TRACE("type " + std::to_string(type) + " x" + std::to_string(count));
            engine::ActionInterval* action = StoryCharacterShakeEffect::createWithType(type, count)->getAction();
            ASSERT_NE(action, nullptr);
            EXPECT_NEAR(action->getDuration(), count * length, 1e-4);
            node->runAction(action);
            float furthest = 0;
            // Ends only when the node has no action left, so it relies on the action being finite.
            while (node->getNumberOfRunningActions() > 0) {
                step();
                // The scale change is multiplied by 100 to share one limit with the distances: a
                // scale of 1.03 counts as 3, enough to pass the 2 below.
                furthest = std::max({furthest, std::abs(node->getPositionX() - 100),
                                     std::abs(node->getPositionY() - 200), std::abs(node->getScale() - 1) * 100});
            }
            EXPECT_GT(furthest, 2.0f); // it did move
            EXPECT_NEAR(node->getPositionX(), 100, 1e-3);
            EXPECT_NEAR(node->getPositionY(), 200, 1e-3);
            EXPECT_NEAR(node->getScale(), 1, 1e-5);
        }
    }
}

TEST_F(StoryCharacterShakeEffectTest, CollisionGoesLeftThenRightEachTime) {
    node->runAction(StoryCharacterShakeEffect::createWithType(StoryCharacterShakeEffect::Collision, 2)->getAction());
    // Far left (-30) and then right of the start (+15) in each repetition.
    std::string path;
    while (node->getNumberOfRunningActions() > 0) {
        step();
        const float dx = node->getPositionX() - 100;
        // The limits lie inside the peaks of -30 and +15, so steps that miss the exact peak still
        // count. Positions between them give no side.
        const char side = dx < -20 ? 'L' : dx > 7 ? 'R' : '\0';
        // Adds a letter only when the side changes, so the many steps spent on one side leave a
        // single letter and two repetitions read "LRLR".
        if (side && (path.empty() || path.back() != side)) path += side;
        EXPECT_FLOAT_EQ(node->getPositionY(), 200);
    }
    EXPECT_EQ(path, "LRLR");
    EXPECT_NEAR(node->getPositionX(), 100, 1e-3);
}

TEST_F(StoryCharacterShakeEffectTest, OtherPatternsAndCountsGiveNone) {
    // Types just outside 1 to 6, then valid types with a count below 1. The effect object is still
    // created in each case; only its action is null.
    const std::pair<int, int> none[] = {{0, 1}, {7, 1}, {-1, 1}, {1, 0}, {3, -1}};
    for (const auto& [type, count] : none)
        EXPECT_EQ(StoryCharacterShakeEffect::createWithType(type, count)->getAction(), nullptr)
            << type << " x" << count;
}
