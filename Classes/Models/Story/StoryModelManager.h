#pragma once

// The story model of one ticket while the story screen plays it: the ticket file's scenes by id,
// the current, previous and first scene, the answers to the screen's questions about the current
// scene, the read history, and the characters' sprite sheets around scene changes.
//
// Sheets: the current scene's are loaded on the main thread as it becomes current; at the start
// the current and the next scene's are loaded at once, and after every scene change the
// characters of the scene two steps ahead are handed to one worker thread of this model, which
// decodes their textures and passes each decoded picture to the main thread, one at a time; there
// it becomes a texture, its sprite frames and a loaded sheet.
//
// Everything but the worker's body runs on the main thread. The worker only decodes pictures and
// asks the texture cache, by full path, whether a texture is resident; its jobs are plain data
// made on the main thread. A hand-over that was posted but has not run when the thread is stopped
// does nothing: it holds a token that the stop clears.

#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "SpriteData.h"
#include "StorySSInfo.h"
#include "StorySceneModel.h"
#include "engine/RefMap.h"
#include "engine/RefVector.h"
#include "engine/Value.h"

class BaseImage;

namespace engine {
class TextureCache;
} // namespace engine

class StoryModelManager {
public:
    // The chapter names the folder, the ticket the file; the story type is 1 to 4.
    StoryModelManager(int chapterId, int ticketId, int storyType);
    virtual ~StoryModelManager();
    StoryModelManager(const StoryModelManager&) = delete;
    StoryModelManager& operator=(const StoryModelManager&) = delete;

    virtual int getCurrentSID() const { return _currentSceneId; }
    // Only the current scene changes: a resumed scene adds no history entry.
    virtual void setCurrentSID(int id) { _currentSceneId = id; }
    virtual std::string getResourceDirectory() const { return _resourceDirectory; }
    virtual bool getIsDeleteChapterResource() const { return _isDeleteChapterResource; }

    // Reads the ticket file into scenes; false when no scene was read (a missing or malformed
    // file, no "tickets" or "scenes", a story type outside 1 to 4), so the ticket cannot play.
    bool parseJsonAndCheckHash();
    std::string getJsonFile() const;
    // Every non-empty voice code of the ticket, repeats included, in no particular order.
    std::vector<std::string> getAllVoiceCodes() const;

    void updateCurrentSceneID(int id);
    int getFirstSceneID() const { return _firstSceneId; }
    // The current scene's record, or null (logged) without one.
    StorySceneModel* getCurrentSceneModel() const { return _currentScene(__func__); }
    bool isValidSceneID(int id) const { return _scenes.contains(id); }
    // Whether the scene leads on to another (its next id is neither 0 nor -1).
    bool isExistNextScene(int id) const;

    // The current scene's values. Without a current scene they are neutral (empty, 0, -1 for
    // the next scene and the values whose default is -1), with a log line.
    int getNextSceneID() const;
    std::string getSpeaker() const;
    std::string getStoryText() const;
    BackgroundModel* getBackgroundModel() const;
    std::string getStillImage1() const;
    std::string getStillImage2() const;
    int getPopupType() const;
    int getTutorialMissionID() const;
    int getVibrationFlag() const;
    int getBgmID() const;
    int getBgmEffectType() const;
    float getBgmDelay() const;
    int getSeID() const;
    int getSeEffectType() const;
    std::string getVoiceCode() const;
    int getFilterType() const;
    int getShakeType() const;
    int getParticalID() const;
    int getShaderType() const;
    std::string getCutInFileID() const;
    int getCutInEffectType() const;
    std::string getFrontispieceTitle() const;
    std::string getFrontispieceSubtitle() const;
    StorySceneModel::TextwindowType getTextwindowType() const;
    bool getIsShakeTextWindow() const;
    int getTextwindowShakeMaxWidth() const;
    int getTextwindowShakeMaxHeight() const;
    float getTextwindowShakingTime() const;
    bool getIsRunFlash() const;
    bool getIsRunVibration() const;
    float getSceneAutoplayDuration() const;
    engine::RefVector<StoryCharacterModel*> getCharacters() const;
    engine::RefVector<ChoiceModel*> getChoices() const;
    std::vector<StorySSInfo> getSpriteStudioEffects() const;
    std::vector<StorySSInfo> getPopupIconEffects() const;

    // The read history: entries "speaker:voice:text<>", "speaker:text<>" or "text<>".
    void resetScriptRead();
    void updateScriptRead();

    void loadCurrentSceneSpriteResource() { loadSceneSpriteResource(_currentSceneId); }
    void loadSceneSpriteResource(int sceneId);
    // Drops the sheets only the previous scene used; all of them once the ticket has ended.
    void clearUnusedResource();

    // The difference between two scenes' data; 0 stands for an empty scene.
    engine::ValueMap getSceneDiff(int sceneIdA, int sceneIdB) const;

    void beginPreloadCharactersTextureThread();
    void preloadCharactersTextureToCacheAsync();
    // Stops and joins the worker; a second call does nothing.
    void finishPreloadCharactersTextureThread();
    void addAsyncLoadImageWoksBySceneID(int sceneId);

protected:
    // Decodes one sheet's texture file (decrypting it when its path says so), on the worker or
    // the main thread. A subclass that replaces it stops the worker in its own destructor.
    virtual bool _decodeTexture(BaseImage* image, const std::string& textureName);

    // Passes of the worker's loop: one per job taken, and one that waits.
    std::atomic<unsigned> _preloadPasses{0};

private:
    struct PreloadSheet {
        std::string plistName;
        std::string textureName;
        std::string fullPath; // the texture cache's key
    };
    // One character of a scene ahead, as the worker sees it.
    struct PreloadJob {
        int sceneId = -1;
        size_t characterIndex = 0;
        std::vector<PreloadSheet> sheets;
    };

    StorySceneModel* _currentScene(const char* query) const;
    template <class T> T _ask(const char* query, T (StorySceneModel::*getter)() const, T neutral) const;
    StoryCharacterModel* _characterAt(int sceneId, size_t index) const;
    static std::string _textureNameOf(const std::string& plistName);
    static std::string _historyEntry(const StorySceneModel* scene);
    void loadImageAsyncThread();
    // The main thread's half of a hand-over.
    void _takeDecodedTexture(int sceneId, size_t characterIndex, const PreloadSheet& sheet, BaseImage* image);
    void _addLoadedSheet(const std::string& plistName, const std::string& textureName);

    int _ticketId = -1;
    [[maybe_unused]] int _chapterId = -1;
    [[maybe_unused]] int _storyType = -1;
    engine::RefMap<int, StorySceneModel*> _scenes;
    int _currentSceneId = -1;
    int _previousSceneId = -1;
    int _firstSceneId = -1;
    std::string _resourceDirectory;
    bool _isDeleteChapterResource = false;
    engine::RefMap<std::string, SpriteData*> _loadedSheets;
    int _preloadDepth = 2;

    // New jobs go in at the front; the worker serves the back, so jobs run in the order queued.
    std::deque<PreloadJob> _preloadQueue;
    std::thread _preloadThread;
    std::mutex _queueMutex;
    std::mutex _decodeMutex;
    std::condition_variable _decodeCondition; // a decoded picture was taken, or stop
    std::condition_variable _queueCondition;  // work was queued, or stop
    bool _imagePending = false;
    std::atomic<bool> _stopRequested{false};
    // Read by the worker; set before it starts. The model goes before the engine does.
    engine::TextureCache* _textureCache = nullptr;
    // Cleared when the worker stops; hand-overs still queued for the main thread then do nothing.
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};
