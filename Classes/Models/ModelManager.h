#pragma once

// The process-wide registry of the models of server state and master data. Its first use
// makes sure the local API database exists, then creates every model once. Screens, the API
// client and the resource bookkeeping reach a model only through it. Main thread.

class UserModel;
class CharacterDataManager;
class ProgressModelManager;
class TutorialProgressModel;
class StoryAPIModel;
class TutorialModelManager;
class PeepingModel;
class CalendarApiModel;
class CollectionApiModel;

class ModelManager final {
public:
    // Set before init runs, so a model that asks for the registry while it is made gets this one.
    static ModelManager* getInstance();
    // Releases the models and forgets the registry; nothing in the system calls it (tests and
    // the host start afresh with it).
    static void destroyInstance();

    bool init();
    // Reloads the character master; every model stays the same object.
    void clearMemoryCache();

    // Getters hand out the pointer without retaining it; setters retain the new model and
    // release the old one.
    virtual UserModel* getUserModel() const { return _userModel; }
    virtual void setUserModel(UserModel* model);
    virtual CharacterDataManager* getCharacterDataManager() const { return _characterDataManager; }
    virtual void setCharacterDataManager(CharacterDataManager* model);
    virtual ProgressModelManager* getProgressModelManager() const { return _progressModelManager; }
    virtual void setProgressModelManager(ProgressModelManager* model);
    virtual TutorialProgressModel* getTutorialProgressModel() const { return _tutorialProgressModel; }
    virtual void setTutorialProgressModel(TutorialProgressModel* model);
    virtual StoryAPIModel* getStoryAPIModel() const { return _storyAPIModel; }
    virtual void setStoryAPIModel(StoryAPIModel* model);
    virtual TutorialModelManager* getTutorialModelManager() const { return _tutorialModelManager; }
    virtual void setTutorialModelManager(TutorialModelManager* model);
    virtual PeepingModel* getPeepingModel() const { return _peepingModel; }
    virtual void setPeepingModel(PeepingModel* model);
    virtual CalendarApiModel* getCalendarApiModel() const { return _calendarApiModel; }
    virtual void setCalendarApiModel(CalendarApiModel* model);
    virtual CollectionApiModel* getCollectionApiModel() const { return _collectionApiModel; }
    virtual void setCollectionApiModel(CollectionApiModel* model);

private:
    ModelManager() = default;
    ~ModelManager();
    ModelManager(const ModelManager&) = delete;
    ModelManager& operator=(const ModelManager&) = delete;

    UserModel* _userModel = nullptr;
    CharacterDataManager* _characterDataManager = nullptr;
    ProgressModelManager* _progressModelManager = nullptr;
    TutorialProgressModel* _tutorialProgressModel = nullptr;
    StoryAPIModel* _storyAPIModel = nullptr;
    TutorialModelManager* _tutorialModelManager = nullptr;
    PeepingModel* _peepingModel = nullptr;
    CalendarApiModel* _calendarApiModel = nullptr;
    CollectionApiModel* _collectionApiModel = nullptr;
};
