/*
 * Plays casts of characters through the manager and checks which image stands at each of the three
 * positions, and with what drawing order, face and effect. A short text such as "c01@1" becomes a
 * model, a list of models becomes a scene, and play hands it to the manager in three steps:
 * update, effects, shake. Comparing image pointers before and after a scene shows whether a
 * character was kept or made anew. The models and the manager are retained by the fixture, and
 * TearDown gives them back before the director is destroyed.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "BaseClasses/BaseSprite.h"
#include "EngineTest.h"
#include "Layers/CharacterImage.h"
#include "Layers/StoryCharacterManager.h"
#include "Models/Story/StoryCharacterModel.h"
#include "Models/Story/StorySceneModel.h"
#include "PackFixtures.h"
#include "StoryFixtures.h"
#include "UtilClasses/Print.h"
#include "engine/Director.h"
#include "engine/Scene.h"
#include "engine/Value.h"

using engine::Value;
using engine::ValueMap;
using engine::Vec2;
using engine::test::runFrames;

namespace {

// Two characters' sheets in the sprite-frame cache ("c01" and "c02": a 40 x 80 body, two
// faces and a blink picture each) and the manager on the story screen's character container.
class StoryCharacterManagerTest : public bnetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The story singletons are dropped both here and in TearDown, so that no test starts with
        // state from another.
        bnetest::story::dropStorySingletons();
        bnetest::writePackageFiles(_package, "shader/");
        // The model helper gives the frames their roles: _00 is the body, _01 and _02 are the
        // faces, _03 is the blink picture.
        for (const char* sheet : {"c01_face_01_00", "c02_face_01_00"}) {
            const std::string s = sheet;
            bnetest::story::loadSheet(_writable, s, 80, 40,
                                      {{s + "_00.png", 0, 0, 40, 40, 0xFF0000FF},
                                       {s + "_01.png", 40, 0, 20, 20, 0x00FF00FF},
                                       {s + "_02.png", 60, 0, 20, 20, 0xFFFF00FF},
                                       {s + "_03.png", 40, 20, 20, 20, 0x0000FFFF}});
        }
        scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene);
        container = engine::Node::create();
        scene->addChild(container, 40);
        manager = StoryCharacterManager::create(container);
        // Retained before the first frame runs, because the fixture uses the manager across many
        // frames and releases it only in TearDown.
        manager->retain();
        runFrames(1);
    }
    void TearDown() override {
        // The fixture's own references go first, while the director still exists; the director,
        // the singletons and the base class follow.
        manager->release();
        for (StoryCharacterModel* m : kept) m->release();
        engine::Director::destroyInstance();
        bnetest::story::dropStorySingletons();
        EngineTest::TearDown();
    }
    // "c01@1" is character c01 at the centre; "c02@3:z5" at the right with drawing order 5;
    // "c01@1/02" with face "_02".
    StoryCharacterModel* model(const std::string& cast, const ValueMap& extra = {}) {
        // The format is fixed: three characters of code, one separator, one digit. In "c02@3:z5"
        // the code is c02, cast[4] is '3' and gives position 3, and the text after ":z" gives
        // order 5. Without the optional parts the order is 1 and the face is "01". The digit is
        // not checked here, which lets a test pass position 4 on purpose.
        const std::string code = cast.substr(0, 3);
        const int position = cast[4] - '0';
        const size_t z = cast.find(":z");
        const size_t face = cast.find('/');
        const std::string sheet = code + "_face_01_00";
        ValueMap map{{"chara_cd", Value(code)},
                     {"main_chara_img", Value(sheet + "_00.png")},
                     {"changed_face_img",
                      Value(sheet + "_" + (face == std::string::npos ? "01" : cast.substr(face + 1, 2)) + ".png")},
                     {"face_blink_img", Value(sheet + "_03.png")},
                     {"position_type", Value(position)},
                     {"z_order", Value(z == std::string::npos ? 1 : std::stoi(cast.substr(z + 2)))},
                     {"path_prefix", Value(StorySceneModel::CHARA_PATH_PREFIX)}};
        // Applied last, so a test can override any value derived from the text as well as add
        // effects and shakes.
        for (const auto& [key, value] : extra) map[key] = value;
        StoryCharacterModel* m = StoryCharacterModel::createWithValueMap(map);
        m->retain();
        // Remembered so that TearDown can release exactly what was retained here.
        kept.push_back(m);
        return m;
    }
    static engine::RefVector<StoryCharacterModel*> list(std::initializer_list<StoryCharacterModel*> models) {
        engine::RefVector<StoryCharacterModel*> out;
        for (StoryCharacterModel* m : models) out.pushBack(m);
        return out;
    }
    engine::RefVector<StoryCharacterModel*> list(const std::vector<std::string>& specs) {
        engine::RefVector<StoryCharacterModel*> out;
        for (const std::string& s : specs) out.pushBack(model(s));
        return out;
    }
    // The scene as the story screen plays it.
    void play(const std::vector<std::string>& specs, int filter = 0) {
        // The order matters: the update puts the images on stage, and the two calls after it act
        // on the images they find there.
        manager->updateCharacters(list(specs), StoryAction::ShaderType(filter));
        manager->runCharactersEffect();
        manager->runShakeEffectAllCharacters();
    }
    CharacterImage* at(CharacterPosition p) const { return manager->getImageAt(p); }

    engine::Scene* scene = nullptr;
    engine::Node* container = nullptr;
    StoryCharacterManager* manager = nullptr;
    std::vector<StoryCharacterModel*> kept;
};

} // namespace

// The position nodes are children of the container in the order centre, left, right, the same
// order as the numbers 1 to 3. Left and right lie 210.9375 either side of x = 375, and a number
// outside 1 to 3 gives the zero point.
TEST_F(StoryCharacterManagerTest, ThreePositionNodesAndTheirPoints) {
    ASSERT_EQ(container->getChildrenCount(), 3u);
    const CharacterPosition order[] = {CHARACTER_POSITION_CENTER, CHARACTER_POSITION_LEFT, CHARACTER_POSITION_RIGHT};
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(container->getChildren()[i], manager->getPositionNode(order[i]));
    const struct {
        int position;
        Vec2 point;
    } cases[] = {
        {1, Vec2(375, 667)}, {2, Vec2(164.0625f, 667)}, {3, Vec2(585.9375f, 667)}, {0, Vec2::ZERO}, {4, Vec2::ZERO}};
    for (const auto& c : cases)
        EXPECT_EQ(manager->getPositionByType(CharacterPosition(c.position)), c.point) << c.position;
    EXPECT_EQ(StoryCharacterManager::create(nullptr), nullptr);
}

// Plays two scenes in a row and compares each position before and after the second.
TEST_F(StoryCharacterManagerTest, SceneBySceneTheStageShowsExactlyItsCharacters) {
    // EMPTY means no image and no child left in the position node, KEPT the very same image
    // object, and NEW another object that is the node's only child.
    enum Outcome { EMPTY, KEPT, NEW };
    // An image is kept only if the same character stands at the same position under the same
    // filter; a different face alone does not replace it. When two models name one position the
    // later wins, even over a character that could have been kept: c01 stands at the centre, then
    // c01 and c02 are both sent there, and c02 is made anew.
    const struct {
        const char* name;
        std::vector<std::string> first, second;
        int firstFilter, secondFilter;
        Outcome centre, left, right;
        const char* centreCode;
    } cases[] = {
        {"the same character where it stood is kept", {"c01@1"}, {"c01@1/02"}, 0, 0, KEPT, EMPTY, EMPTY, "c01"},
        {"moved to another position it is new", {"c01@2"}, {"c01@3"}, 0, 0, EMPTY, EMPTY, NEW, nullptr},
        {"a new filter makes every character anew",
         {"c01@1", "c02@2"},
         {"c01@1", "c02@2"},
         0,
         1,
         NEW,
         NEW,
         EMPTY,
         "c01"},
        {"two at one position: the later", {"c01@1"}, {"c01@1", "c02@1"}, 0, 0, NEW, EMPTY, EMPTY, "c02"},
        {"two new at one position: the later", {}, {"c02@1", "c01@1"}, 0, 0, NEW, EMPTY, EMPTY, "c01"},
        {"another character in its place", {"c01@1", "c02@3"}, {"c02@1", "c02@3"}, 0, 0, NEW, EMPTY, KEPT, "c02"},
        {"no characters clear the stage", {"c01@1", "c02@2", "c01@3"}, {}, 0, 0, EMPTY, EMPTY, EMPTY, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Empties the stage left by the previous row, so the first scene alone decides what can be
        // kept.
        manager->clearAllCharacters();
        play(c.first, c.firstFilter);
        // A second of frames lets the first scene settle before its images are noted down.
        runFrames(60);
        CharacterImage* before[] = {at(CHARACTER_POSITION_CENTER), at(CHARACTER_POSITION_LEFT),
                                    at(CHARACTER_POSITION_RIGHT)};
        play(c.second, c.secondFilter);
        // Positions count from 1 in the order centre, left, right, so position p is found at index
        // p - 1 here and in the list of earlier images.
        const Outcome expected[] = {c.centre, c.left, c.right};
        for (int p = 1; p <= 3; ++p) {
            CharacterImage* now = at(CharacterPosition(p));
            engine::Node* holder = manager->getPositionNode(CharacterPosition(p));
            switch (expected[p - 1]) {
            case EMPTY:
                EXPECT_EQ(now, nullptr) << p;
                EXPECT_EQ(holder->getChildrenCount(), 0u) << p;
                break;
            case KEPT: EXPECT_EQ(now, before[p - 1]) << p; break;
            case NEW:
                ASSERT_NE(now, nullptr) << p;
                EXPECT_NE(now, before[p - 1]) << p;
                // Checked without running a frame in between: the old image must be gone from the
                // node at once, not left beside the new one.
                EXPECT_EQ(holder->getChildrenCount(), 1u) << p;
                EXPECT_EQ(now->getParent(), holder) << p;
                EXPECT_EQ(now->getTag(), 1) << p;
                EXPECT_EQ(now->getPosition(), manager->getPositionByType(CharacterPosition(p))) << p;
                break;
            }
        }
        if (c.centreCode) {
            EXPECT_EQ(at(CHARACTER_POSITION_CENTER)->getModel()->getCharaCode(), c.centreCode);
        }
        // The manager must remember the filter of the latest scene, as the next update is compared
        // with it.
        EXPECT_EQ(manager->getShaderType(), c.secondFilter);
        runFrames(60);
    }
}

TEST_F(StoryCharacterManagerTest, AKeptCharacterCrossFadesAndBlinksAgain) {
    play({"c01@1"});
    runFrames(60);
    CharacterImage* image = at(CHARACTER_POSITION_CENTER);
    BaseSprite* face = image->getFaceSprite();
    // Reads the first draw ahead of time, then seeds again so that play meets the same sequence.
    // The check holds only if the restart takes the first number drawn in the update, modulo 32;
    // an extra draw before it would give another step.
    srand48(5);
    const int restart = int(lrand48() % 32);
    srand48(5);
    play({"c01@1/02"});
    EXPECT_EQ(at(CHARACTER_POSITION_CENTER), image);
    // The old face sprite stays as the previous face while the new one fades in, and must be
    // hidden once the fade is over.
    EXPECT_EQ(image->getPreviousFaceSprite(), face);
    EXPECT_EQ(image->getBlinkIndex(), restart) << "the blink restarts at a drawn step";
    runFrames(1);
    EXPECT_FALSE(image->isBlinking()) << "paused for the cross-fade";
    runFrames(30);
    EXPECT_EQ(image->getFaceSprite()->getOpacity(), 255);
    EXPECT_FALSE(face->isVisible());
    EXPECT_TRUE(image->isBlinking());
}

TEST_F(StoryCharacterManagerTest, ThePositionsDrawingOrderComesFromTheCharacterRenderedThere) {
    // The order is set on the position node, not on the image. In the second scene c01 is kept, so
    // its 9 is ignored and the centre stays at 5, while c01 is new at the left and lowers that
    // node from 7 to 2.
    play({"c01@1:z5", "c02@2:z7"});
    EXPECT_EQ(manager->getPositionNode(CHARACTER_POSITION_CENTER)->getLocalZOrder(), 5);
    EXPECT_EQ(manager->getPositionNode(CHARACTER_POSITION_LEFT)->getLocalZOrder(), 7);
    // Kept, the centre keeps the order of its first appearance; a new one at the left sets its own.
    play({"c01@1:z9", "c01@2:z2"});
    EXPECT_EQ(manager->getPositionNode(CHARACTER_POSITION_CENTER)->getLocalZOrder(), 5);
    EXPECT_EQ(manager->getPositionNode(CHARACTER_POSITION_LEFT)->getLocalZOrder(), 2);
}

// Takes three effects through preparation, a forced start and a forced finish. The character on
// the right waits for a delay, which ten frames are too short to use up.
TEST_F(StoryCharacterManagerTest, EffectsRunAndFinishForEveryPosition) {
    manager->updateCharacters(
        list({model("c01@1", {{"chara_effect", Value(9)}}), model("c02@2", {{"chara_effect", Value(4)}}),
              model("c01@3", {{"chara_effect", Value(5)}, {"position_delay", Value(2)}})}),
        StoryAction::SHADER_TYPE_NONE);
    EXPECT_EQ(at(CHARACTER_POSITION_RIGHT)->getPositionX(), 750 + 20) << "prepared off screen";
    manager->runCharactersEffect();
    runFrames(10);
    EXPECT_TRUE(at(CHARACTER_POSITION_RIGHT)->getIsInDelay());
    // Forcing the start ends the delay at once, so the entrance can begin without waiting for the
    // remaining time.
    manager->runCharactersEffectForcibily();
    EXPECT_FALSE(at(CHARACTER_POSITION_RIGHT)->getIsInDelay());
    runFrames(10);
    // Finishing jumps to each effect's end state: the centre has left the screen at x = 770, the
    // left is transparent, and the right, which was prepared at 770, stands at its own position.
    // No action may remain, or it would move the images again.
    manager->finishCharactersEffectForcibily();
    EXPECT_EQ(at(CHARACTER_POSITION_CENTER)->getPosition(), Vec2(770, 667));
    EXPECT_EQ(at(CHARACTER_POSITION_LEFT)->getOpacity(), 0);
    EXPECT_EQ(at(CHARACTER_POSITION_RIGHT)->getPosition(), Vec2(585.9375f, 667));
    for (int p = 1; p <= 3; ++p) EXPECT_EQ(at(CharacterPosition(p))->getNumberOfRunningActions(), 0u) << p;
    manager->clearAllCharacters();
    for (int p = 1; p <= 3; ++p) EXPECT_EQ(manager->getPositionNode(CharacterPosition(p))->getChildrenCount(), 0u);
}

TEST_F(StoryCharacterManagerTest, OnlyCharactersWithAShakeAreShaken) {
    manager->updateCharacters(
        list({model("c01@1"), model("c02@2", {{"shake_pattern", Value(1)}, {"shake_count", Value(2)}})}),
        StoryAction::SHADER_TYPE_NONE);
    manager->runShakeEffectAllCharacters();
    // Counted before any frame runs, so the one action on the left is the shake just started.
    EXPECT_EQ(at(CHARACTER_POSITION_CENTER)->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(at(CHARACTER_POSITION_LEFT)->getNumberOfRunningActions(), 1u);
    // Ten seconds, ample for a shake with a count of 2 to run out.
    runFrames(600);
    EXPECT_EQ(at(CHARACTER_POSITION_LEFT)->getPosition(), Vec2(164.0625f, 667)) << "a shake ends where it began";
    manager->runShakeEffectAt(CHARACTER_POSITION_RIGHT); // nobody there
}

TEST_F(StoryCharacterManagerTest, InvalidPositionsAreLoggedAndChangeNothing) {
    Print::Capture logs;
    manager->updateCharacters(list({model("c01@4")}), StoryAction::SHADER_TYPE_NONE);
    EXPECT_TRUE(logs.contains("キャラクターモデルの positionType が不正な値: 4"));
    for (int p = 1; p <= 3; ++p) EXPECT_EQ(manager->getPositionNode(CharacterPosition(p))->getChildrenCount(), 0u);
    // Cleared so that the next two messages can come only from the calls below, not from the
    // update above.
    logs.clear();
    manager->clearCharacterAt(CharacterPosition(0));
    manager->runShakeEffectAt(CharacterPosition(7));
    EXPECT_TRUE(logs.contains("引数 position の値が不正。: 0"));
    EXPECT_TRUE(logs.contains("引数 position の値が不正。: 7"));
    // Two frames run after the rejected calls, to show that the stage still plays on normally.
    runFrames(2);
}
