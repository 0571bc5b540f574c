/*
 * Builds and owns the registry of models behind one static pointer. The first getInstance call
 * makes the object and runs init, which prepares the database and fills the slots; later calls
 * only return the pointer. Slots change through the setters, which share one reference-counting
 * helper, and the destructor empties them the same way.
 */
#include "ModelManager.h"

#include "CalendarApiModel.h"
#include "CharacterDataManager.h"
#include "CollectionApiModel.h"
#include "PeepingModel.h"
#include "ProgressModelManager.h"
#include "Story/StoryAPIModel.h"
#include "TutorialModelManager.h"
#include "TutorialProgressModel.h"
#include "UserModel.h"
#include "UtilClasses/DBHelper.h"
#include "UtilClasses/ModelDataBase.h"

namespace {

ModelManager* s_instance = nullptr;

// The engine's retain-property rule.
template <class T> void assign(T*& member, T* model) {
    // Setting the model already held must leave its count alone, since one slot stands for one
    // reference.
    if (member == model) return;
    // Retain comes before release because the old model may hold the last reference to the new
    // one.
    if (model) model->retain();
    if (member) member->release();
    member = model;
}

} // namespace

ModelManager* ModelManager::getInstance() {
    if (s_instance) return s_instance;
    s_instance = new ModelManager();
    s_instance->init();
    return s_instance;
}

void ModelManager::destroyInstance() {
    // Deleting null does nothing, so this may be called with no registry made. The next
    // getInstance then builds a new registry with new models.
    delete s_instance;
    s_instance = nullptr;
}

ModelManager::~ModelManager() {
    // Null makes each setter drop its reference; a model retained elsewhere outlives the registry.
    setUserModel(nullptr);
    setCharacterDataManager(nullptr);
    setProgressModelManager(nullptr);
    setTutorialProgressModel(nullptr);
    setStoryAPIModel(nullptr);
    setTutorialModelManager(nullptr);
    setPeepingModel(nullptr);
    setCalendarApiModel(nullptr);
    setCollectionApiModel(nullptr);
}

bool ModelManager::init() {
    // Runs before the models are created, so one that touches the database finds it there.
    if (!DBHelper::isExistDatabase(ModelDataBase::DATABASE_NAME)) ModelDataBase::createDatabase();
    // If a create returns null, its slot stays null and init still returns true, so a getter can
    // return null.
    setUserModel(UserModel::create());
    setCharacterDataManager(CharacterDataManager::create());
    setStoryAPIModel(StoryAPIModel::create());
    setProgressModelManager(ProgressModelManager::create());
    setTutorialModelManager(TutorialModelManager::create());
    setTutorialProgressModel(TutorialProgressModel::create());
    setPeepingModel(PeepingModel::create());
    setCalendarApiModel(CalendarApiModel::create());
    setCollectionApiModel(CollectionApiModel::create());
    return true;
}

void ModelManager::clearMemoryCache() {
    // With an empty slot there is nothing to reload, and the call does nothing.
    if (_characterDataManager) _characterDataManager->reLoadMaster();
}

void ModelManager::setUserModel(UserModel* model) { assign(_userModel, model); }
void ModelManager::setCharacterDataManager(CharacterDataManager* model) { assign(_characterDataManager, model); }
void ModelManager::setProgressModelManager(ProgressModelManager* model) { assign(_progressModelManager, model); }
void ModelManager::setTutorialProgressModel(TutorialProgressModel* model) { assign(_tutorialProgressModel, model); }
void ModelManager::setStoryAPIModel(StoryAPIModel* model) { assign(_storyAPIModel, model); }
void ModelManager::setTutorialModelManager(TutorialModelManager* model) { assign(_tutorialModelManager, model); }
void ModelManager::setPeepingModel(PeepingModel* model) { assign(_peepingModel, model); }
void ModelManager::setCalendarApiModel(CalendarApiModel* model) { assign(_calendarApiModel, model); }
void ModelManager::setCollectionApiModel(CollectionApiModel* model) { assign(_collectionApiModel, model); }
