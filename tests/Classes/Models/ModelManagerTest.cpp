/*
 * Checks the life of the ModelManager registry: its first use creates the database file and one
 * instance of each model, and later uses return the same ones. Several tests insert a row into
 * RequestInfo as a marker, because it would be lost if the tables were created anew. Others read
 * reference counts to show who owns a model, which works only after a frame has emptied the
 * autorelease pool.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ModelTest.h"
#include "Models/CalendarApiModel.h"
#include "Models/CharacterDataManager.h"
#include "Models/CollectionApiModel.h"
#include "Models/ModelManager.h"
#include "Models/PeepingModel.h"
#include "Models/ProgressModelManager.h"
#include "Models/Story/StoryAPIModel.h"
#include "Models/TutorialModelManager.h"
#include "Models/TutorialProgressModel.h"
#include "Models/UserModel.h"
#include "UtilClasses/DBHelper.h"
#include "UtilClasses/ModelDataBase.h"

using engine::Ref;
using engine::ValueVector;

namespace {

constexpr const char* kDb = ModelDataBase::DATABASE_NAME;

// Collects the models in a fixed order, so comparing two of these vectors tells whether any model
// was replaced by another object.
std::vector<Ref*> models(const ModelManager* m) {
    return {m->getUserModel(),
            m->getCharacterDataManager(),
            m->getProgressModelManager(),
            m->getTutorialProgressModel(),
            m->getStoryAPIModel(),
            m->getTutorialModelManager(),
            m->getPeepingModel(),
            m->getCalendarApiModel(),
            m->getCollectionApiModel()};
}

// Reads the table names from SQLite's own catalogue, leaving out its internal sqlite_ tables. The
// default sort order puts capitals before small letters, so getTutorialProgress comes last.
std::vector<std::string> tables() {
    std::vector<std::string> names;
    for (const auto& row : DBHelper::executeSQL(kDb, "select name from sqlite_master where type = 'table' "
                                                     "and name not like 'sqlite_%' order by name"))
        names.push_back(row.asValueMap().at("name").asString());
    return names;
}

class ModelManagerTest : public bnetest::ModelTest {};

} // namespace

TEST_F(ModelManagerTest, FirstUseCreatesTheDatabaseAndEveryModel) {
    // Without this the next check could pass on a file left by something else; the database has to
    // come from the getInstance call below.
    ASSERT_FALSE(DBHelper::isExistDatabase(kDb));
    ModelManager* registry = ModelManager::getInstance();
    ASSERT_NE(registry, nullptr);
    EXPECT_TRUE(DBHelper::isExistDatabase(kDb));
    EXPECT_EQ(tables(), (std::vector<std::string>{"ItemModelList", "NewcomerInfomation", "NewcomerListTable",
                                                  "PresentModelHistory", "PresentModelList", "RequestInfo",
                                                  "StoryStatus", "StoryStatusItemList", "getTutorialProgress"}));
    // Each model is made once and held once, by the registry.
    engine::test::runFrames(1);
    for (Ref* model : models(registry)) {
        ASSERT_NE(model, nullptr);
        // After the frame the pool has let go, so a count of 1 means the registry is the only
        // owner. A higher count would be a leaked reference.
        EXPECT_EQ(model->getReferenceCount(), 1u);
    }
}

TEST_F(ModelManagerTest, LaterUsesFindTheSameRegistryAndModels) {
    ModelManager* registry = ModelManager::getInstance();
    const std::vector<Ref*> first = models(registry);
    DBHelper::executeSQL(kDb, "insert into RequestInfo(action, timestamp) values('top', 5)");
    EXPECT_EQ(ModelManager::getInstance(), registry);
    EXPECT_EQ(models(ModelManager::getInstance()), first);
    // The marker row is still there, so the second getInstance did not build the tables again.
    EXPECT_EQ(DBHelper::executeSQL(kDb, "select * from RequestInfo").size(), 1u);
}

TEST_F(ModelManagerTest, AnExistingDatabaseIsKeptAsItIs) {
    ModelManager::getInstance();
    DBHelper::executeSQL(kDb, "insert into RequestInfo(action, timestamp) values('top', 5)");
    // As in the next run of the application: a new registry over the stored file.
    ModelManager::destroyInstance();
    // Closing the connections makes the next query open the stored file again, as a fresh start of
    // the application would.
    DBHelper::closeAllDatabases();
    ModelManager::getInstance();
    EXPECT_EQ(DBHelper::executeSQL(kDb, "select * from RequestInfo").size(), 1u);
}

TEST_F(ModelManagerTest, SettersRetainTheNewModelAndReleaseTheOld) {
    ModelManager* registry = ModelManager::getInstance();
    // Lets the pool release its references first; otherwise the counts below would be one too
    // high.
    engine::test::runFrames(1);
    UserModel* held = registry->getUserModel();
    held->retain();
    // Setting the model already held must not change its count: one reference for the registry and
    // one for the test. The test's retain also keeps the model alive for the checks after it is
    // replaced.
    registry->setUserModel(held);
    EXPECT_EQ(held->getReferenceCount(), 2u);

    UserModel* other = UserModel::create();
    registry->setUserModel(other);
    EXPECT_EQ(registry->getUserModel(), other);
    EXPECT_EQ(other->getReferenceCount(), 2u); // the registry and the autorelease pool
    // The registry gave up the old model when it took the new one, which leaves the test's own
    // reference.
    EXPECT_EQ(held->getReferenceCount(), 1u);
    held->release();

    registry->setUserModel(nullptr);
    EXPECT_EQ(registry->getUserModel(), nullptr);
    // Only the pool still holds it, since no frame has run since it was created.
    EXPECT_EQ(other->getReferenceCount(), 1u);
}

TEST_F(ModelManagerTest, ClearMemoryCacheReloadsOnlyTheCharacterMaster) {
    bnetest::writeFile(_package + "chara/json/chara.json", R"([{"chara_id": 1, "chara_cd": "001", "union_type": 1}])");
    ModelManager* registry = ModelManager::getInstance();
    const std::vector<Ref*> before = models(registry);
    registry->getUserModel()->setToken("kept");
    ASSERT_NE(registry->getCharacterDataManager()->getCharacterModelByCharacterCode("001"), nullptr);

    bnetest::writeFile(_package + "chara/json/chara.json", R"([{"chara_id": 2, "chara_cd": "002", "union_type": 1}])");
    // The lookup before has filled the manager, so the rewritten file stays unseen and 001 is
    // still found until the cache is cleared.
    EXPECT_NE(registry->getCharacterDataManager()->getCharacterModelByCharacterCode("001"), nullptr);
    registry->clearMemoryCache();
    EXPECT_EQ(registry->getCharacterDataManager()->getCharacterModelByCharacterCode("001"), nullptr);
    EXPECT_NE(registry->getCharacterDataManager()->getCharacterModelByCharacterCode("002"), nullptr);
    // The manager object itself is kept and only its rows are replaced. The token shows that the
    // user model was not reset either.
    EXPECT_EQ(models(registry), before);
    EXPECT_EQ(registry->getUserModel()->getToken(), "kept");
}
