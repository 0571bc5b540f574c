/*
 * Checks how the character master, a JSON array on disk, becomes lists and lookups of
 * CharacterModel rows. The fixture writes the file and sets the server time before any query,
 * because the manager reads the master on the first query and not when it is created. Hidden rows
 * are left out everywhere; lookups by id also demand delivery at the current server time, while
 * lookups by code, name or index do not. Once rows are held, a changed file shows only after
 * reLoadMaster.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ModelTest.h"
#include "Models/CharacterDataManager.h"
#include "Models/ModelManager.h"
#include "Models/UserModel.h"
#include "engine/FileUtils.h"

namespace {

// Server time 1000 unless a test moves it. Rows: 1 delivered, 2 hidden (union type 0), 3 never
// delivered (story start -1), 4 never delivered (0), 5 delivered later (2000), 6 a second
// "001" whose description is its only distinct name.
const char* const kMaster = R"([
    {"thumbnail_image": "c1.png", "chara_id": 1, "chara_cd": "001", "chara_fullname": "白石 雪",
     "chara_name": "雪", "description": "學生會長", "union_type": 1, "battle_type": 2, "story_start": 500},
    {"thumbnail_image": "c2.png", "chara_id": 2, "chara_cd": "002", "chara_fullname": "黑川 夜",
     "chara_name": "夜", "description": "隱藏", "union_type": 0, "battle_type": 1, "story_start": 500},
    {"thumbnail_image": "c3.png", "chara_id": 3, "chara_cd": "003", "chara_fullname": "青木 空",
     "chara_name": "空", "description": "轉學生", "union_type": 2, "battle_type": 1, "story_start": -1},
    {"thumbnail_image": "c4.png", "chara_id": 4, "chara_cd": "004", "chara_fullname": "赤井 炎",
     "chara_name": "炎", "description": "學長", "union_type": 3, "battle_type": 1, "story_start": 0},
    {"thumbnail_image": "c5.png", "chara_id": 5, "chara_cd": "005", "chara_fullname": "緑川 森",
     "chara_name": "森", "description": "老師", "union_type": 4, "battle_type": 1, "story_start": 2000},
    {"thumbnail_image": "c6.png", "chara_id": 6, "chara_cd": "001", "chara_fullname": "白石 雪",
     "chara_name": "雪", "description": "雙胞胎", "union_type": 1, "battle_type": 1, "story_start": 500}])";

class CharacterDataManagerTest : public bnetest::ModelTest {
protected:
    // A failed ASSERT in SetUp makes gtest skip the test body, so the tests use _manager without
    // checking it again. The time must be 1000 before the first query, since a row's delivered
    // flag is worked out when the row is read.
    void SetUp() override {
        ModelTest::SetUp();
        bnetest::writeFile(_package + "chara/json/chara.json", kMaster);
        user()->setServerTime(1000);
        _manager = ModelManager::getInstance()->getCharacterDataManager();
        ASSERT_NE(_manager, nullptr);
    }
    static UserModel* user() { return ModelManager::getInstance()->getUserModel(); }
    // Keeps the list's own order, so comparing with a vector checks both which rows pass and that
    // they stay in file order. Passing true drops the demand for delivery but still leaves out
    // hidden rows.
    std::vector<int> ids(bool all) {
        std::vector<int> out;
        for (CharacterModel* model : _manager->getCharacterModelList(all)) out.push_back(model->getCharaId());
        return out;
    }
    // Maps a missing model to 0, an id no row of kMaster has, so hits and misses fit one column of
    // a table.
    static int idOf(const CharacterModel* model) { return model ? model->getCharaId() : 0; }

    CharacterDataManager* _manager = nullptr;
};

} // namespace

TEST_F(CharacterDataManagerTest, RowsAreReadWhole) {
    CharacterModel* model = _manager->getCharacterModelByCharacterCode("001");
    ASSERT_NE(model, nullptr);
    // The row says only c1.png; the model puts the thumbnail directory in front of it.
    EXPECT_EQ(model->getThumbnailImage(), "chara/thumbnail/c1.png");
    EXPECT_EQ(model->getCharaId(), 1);
    EXPECT_EQ(model->getCharaCd(), "001");
    EXPECT_EQ(model->getCharaFullname(), "白石 雪");
    EXPECT_EQ(model->getCharaName(), "雪");
    EXPECT_EQ(model->getDescription(), "學生會長");
    EXPECT_EQ(model->getUnionType(), 1);
    EXPECT_EQ(model->getBattleType(), 2);
    EXPECT_EQ(model->getStoryStart(), 500);
    EXPECT_TRUE(model->getIsDelivered());
}

TEST_F(CharacterDataManagerTest, ListsLeaveOutHiddenAndUndeliveredCharacters) {
    // Row 2 is missing even from the full list because its union type is 0. Asking for delivered
    // rows then drops 3 and 4, whose starts are not positive, and 5, whose start 2000 lies after
    // 1000.
    EXPECT_EQ(ids(true), (std::vector<int>{1, 3, 4, 5, 6}));
    EXPECT_EQ(ids(false), (std::vector<int>{1, 6}));
    EXPECT_EQ(_manager->getCharacterCount(true), 5);
    EXPECT_EQ(_manager->getCharacterCount(false), 2);
}

TEST_F(CharacterDataManagerTest, Lookups) {
    struct Case {
        const char* what;
        CharacterModel* found;
        int id;
    };
    // Index lookups count positions in the full list {1, 3, 4, 5, 6}, so index 1 is id 3 and index
    // 4 is id 6, and index 5 is already past the end. Id 3 can be had by code, name or index but
    // not by id, which asks for delivery. Name lookups also match the full name and the
    // description, which is the one way to tell row 6 from row 1.
    const Case cases[] = {
        {"by id, delivered", _manager->getCharacterModelByCharacterID(1), 1},
        {"by id, hidden", _manager->getCharacterModelByCharacterID(2), 0},
        {"by id, never delivered", _manager->getCharacterModelByCharacterID(3), 0},
        {"by id, not yet delivered", _manager->getCharacterModelByCharacterID(5), 0},
        {"by id, unknown", _manager->getCharacterModelByCharacterID(99), 0},
        {"by code, first of two", _manager->getCharacterModelByCharacterCode("001"), 1},
        {"by code, hidden", _manager->getCharacterModelByCharacterCode("002"), 0},
        {"by code, never delivered", _manager->getCharacterModelByCharacterCode("003"), 3},
        {"by code, empty", _manager->getCharacterModelByCharacterCode(""), 0},
        {"by full name", _manager->getCharacterModelByCharacterName("青木 空"), 3},
        {"by name", _manager->getCharacterModelByCharacterName("炎"), 4},
        {"by description", _manager->getCharacterModelByCharacterName("雙胞胎"), 6},
        {"by name, hidden", _manager->getCharacterModelByCharacterName("夜"), 0},
        {"by name, unknown", _manager->getCharacterModelByCharacterName("誰"), 0},
        {"by index", _manager->getCharacterModelAtIndex(1), 3},
        {"by last index", _manager->getCharacterModelAtIndex(4), 6},
        {"by index past the end", _manager->getCharacterModelAtIndex(5), 0},
        {"by negative index", _manager->getCharacterModelAtIndex(-1), 0},
    };
    for (const Case& c : cases) EXPECT_EQ(idOf(c.found), c.id) << c.what;
}

TEST_F(CharacterDataManagerTest, DeliveryFollowsTheServerTimeWhileTheFlagKeepsItsLoadTime) {
    ASSERT_EQ(ids(false), (std::vector<int>{1, 6}));
    // 1999 is the last value before row 5 starts and 2000 equals its start, so the pair pins the
    // comparison: a start equal to the server time counts as delivered.
    user()->setServerTime(1999);
    EXPECT_EQ(ids(false), (std::vector<int>{1, 6}));
    user()->setServerTime(2000);
    EXPECT_EQ(ids(false), (std::vector<int>{1, 5, 6}));
    EXPECT_EQ(idOf(_manager->getCharacterModelByCharacterID(5)), 5);
    // Lists and id lookups compare with the server time on each call, but the flag was stored
    // while the time was still 1000. Only reading the master again brings it up to date.
    EXPECT_FALSE(_manager->getCharacterModelByCharacterCode("005")->getIsDelivered());
    _manager->reLoadMaster();
    EXPECT_TRUE(_manager->getCharacterModelByCharacterCode("005")->getIsDelivered());
    // Back before every story start: nobody is delivered.
    user()->setServerTime(499);
    // The earliest start is 500, so at 499 even rows 1 and 6 drop out again.
    EXPECT_TRUE(ids(false).empty());
}

TEST_F(CharacterDataManagerTest, MissingMasterIsTriedAgainOnEveryQuery) {
    // Nothing has queried the manager yet, so no rows are held and the removal is seen. An empty
    // result is not remembered as loaded, which lets the later lookup find the file once it is
    // back, with no reLoadMaster in between.
    ASSERT_TRUE(engine::FileUtils::getInstance()->removeFile(_package + "chara/json/chara.json"));
    EXPECT_EQ(_manager->getCharacterCount(true), 0);
    EXPECT_EQ(_manager->getCharacterModelByCharacterCode("001"), nullptr);
    bnetest::writeFile(_package + "chara/json/chara.json", kMaster);
    EXPECT_EQ(idOf(_manager->getCharacterModelByCharacterCode("001")), 1);
}

TEST_F(CharacterDataManagerTest, BrokenMastersGiveNoCharacters) {
    // In turn: an empty file, text that is no JSON, an object where an array is expected, an array
    // without any object, and a row cut off in the middle. A failed reload must also not leave the
    // rows of an earlier load behind.
    for (const char* text : {"", "not json", R"({"chara_id": 1})", "[1, 2]", R"([{"chara_id": 1, "union_type": 1)"}) {
        bnetest::writeFile(_package + "chara/json/chara.json", text);
        _manager->reLoadMaster();
        EXPECT_EQ(_manager->getCharacterCount(true), 0) << text;
    }
    // Rows that are not objects are skipped; a row without its keys reads the defaults.
    bnetest::writeFile(_package + "chara/json/chara.json", R"([7, {"chara_cd": "009", "union_type": 1}])");
    _manager->reLoadMaster();
    CharacterModel* model = _manager->getCharacterModelByCharacterCode("009");
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->getCharaId(), 0);
    EXPECT_EQ(model->getThumbnailImage(), "chara/thumbnail/");
    // The row has no story_start, and a missing start counts as not delivered.
    EXPECT_FALSE(model->getIsDelivered());
}

TEST_F(CharacterDataManagerTest, ModelsOutliveTheirListWhileTheMasterHoldsThem) {
    CharacterModel* model = _manager->getCharacterModelByCharacterCode("003");
    ASSERT_NE(model, nullptr);
    // Once the autorelease pool let go of the new rows, the master alone holds them.
    engine::test::runFrames(1);
    EXPECT_EQ(model->getReferenceCount(), 1u);
    model->retain();
    _manager->reLoadMaster();
    // The test's own reference brought the count to 2, and the reload dropped the master's, so the
    // old row lives on through the test alone.
    EXPECT_EQ(model->getReferenceCount(), 1u);
    EXPECT_EQ(model->getCharaCd(), "003");
    // The old row is still alive, so its address cannot have been given to the new one, and
    // different pointers prove that a new model was built.
    EXPECT_NE(_manager->getCharacterModelByCharacterCode("003"), model);
    model->release();
}
