/*
 * Loads one story ticket from JSON and serves it scene by scene: parseJsonAndCheckHash fills
 * _scenes, and the other methods look scenes up there by id. The current, previous and first scene
 * ids steer the getters, the read history and the freeing of sprite sheets, so they have to be
 * moved on before those run. Sheets sit in _loadedSheets, shared with the characters by reference
 * count, and are decoded either on the spot or by the worker thread. _queueMutex guards the jobs
 * going to the worker, _decodeMutex the picture coming back. beginPreloadCharactersTextureThread
 * comes before any preload request, finishPreloadCharactersTextureThread after the last one.
 */
#include "StoryModelManager.h"

#include <pthread.h>

#include <cstdio>

#include "UtilClasses/BaseImage.h"
#include "UtilClasses/F.h"
#include "UtilClasses/JsonUtils.h"
#include "UtilClasses/Print.h"
#include "UtilClasses/StrUtils.h"
#include "UtilClasses/UserConfig.h"
#include "UtilClasses/ValueUtils.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/MainThread.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"

using engine::Value;
using engine::ValueMap;

namespace {

// Deleter for the smart pointers below. BaseImage is reference counted, so an owner gives up its
// one reference instead of calling delete.
struct ReleaseImage {
    void operator()(BaseImage* image) const { image->release(); }
};

} // namespace

StoryModelManager::StoryModelManager(int chapterId, int ticketId, int storyType)
    : _ticketId(ticketId), _chapterId(chapterId), _storyType(storyType) {
    // A type outside the range leaves _resourceDirectory empty, and parseJsonAndCheckHash takes
    // the empty string as its sign to read nothing.
    if (storyType >= 1 && storyType <= 4) {
        char directory[32];
        std::snprintf(directory, sizeof directory, "story/%d", chapterId);
        _resourceDirectory = directory;
    } else {
        Print::error("%s / 予想外のストーリータイプ", __PRETTY_FUNCTION__);
    }
}

StoryModelManager::~StoryModelManager() {
    // A std::thread still joinable when destroyed terminates the program, so the worker is joined
    // first. The token is cleared here as well because finishPreloadCharactersTextureThread
    // returns early when no worker was started.
    finishPreloadCharactersTextureThread();
    *_alive = false;
}

// Chapter 3 and ticket 12 give "story/3/json/12.json". The longest int takes 11 characters, so the
// formatted part needs at most 23 bytes with its terminator.
std::string StoryModelManager::getJsonFile() const {
    char file[32];
    std::snprintf(file, sizeof file, "/json/%d.json", _ticketId);
    return _resourceDirectory + file;
}

bool StoryModelManager::parseJsonAndCheckHash() {
    const std::string path = getJsonFile();
    // Without a chapter folder the name is the root's "/json/…", which is no ticket file.
    const bool exists = !_resourceDirectory.empty() && engine::FileUtils::getInstance()->isFileExist(path);
    if (!exists) Print::error("%s / jsonファイル %s が存在していません", __PRETTY_FUNCTION__, path.c_str());
    // A missing file goes on as an empty map, so it ends in the same "no scenes" branch as a file
    // without the keys: two log lines, then a false result.
    const ValueMap root = exists ? JsonUtils::getMapFromFilePath(path) : ValueMap();

    const Value& tickets = root.at("tickets");
    if (!ValueUtils::isExistsKey(root, "tickets") || !ValueUtils::isExistsKey(tickets.asValueMap(), "scenes")) {
        Print::error("%s / シーンの情報がありませんでした / ファイル: %s", __PRETTY_FUNCTION__, path.c_str());
    } else {
        // The character folder does not change while the ticket is read.
        F::ListingScope listings;
        for (const Value& element : tickets.asValueMap().at("scenes").asValueVector()) {
            StorySceneModel* scene = StorySceneModel::createWithValueMap(element.asValueMap());
            // A record that cannot be built, such as one without a background, is left out and the
            // rest of the ticket is still read.
            if (!scene) continue;
            _scenes.insert(scene->getId(), scene);
            // -1 means no scene has been read yet, so the first usable record in file order
            // becomes both the first and the current scene. _previousSceneId stays -1 until
            // updateCurrentSceneID runs.
            if (_firstSceneId == -1) {
                _firstSceneId = scene->getId();
                _currentSceneId = _firstSceneId;
            }
        }
    }
    _isDeleteChapterResource = ValueUtils::isExistsKey(root, "chapter_resource_delete_flg") &&
                               root.at("chapter_resource_delete_flg").asInt() != 0;
    return !_scenes.empty();
}

std::vector<std::string> StoryModelManager::getAllVoiceCodes() const {
    std::vector<std::string> codes;
    for (const auto& [id, scene] : _scenes) {
        std::string code = scene->getVoiceCode();
        if (!code.empty()) codes.push_back(std::move(code));
    }
    return codes;
}

// The old id has to be saved before it is overwritten, and both have to be set before the history
// is written, since updateScriptRead compares them. If parsing left 101 current,
// updateCurrentSceneID(101) makes previous and current both 101.
void StoryModelManager::updateCurrentSceneID(int id) {
    _previousSceneId = _currentSceneId;
    _currentSceneId = id;
    updateScriptRead();
}

// Looks only at the next id stored in the scene, not at whether that scene was read. Callers that
// follow the id must still expect it to be absent from _scenes.
bool StoryModelManager::isExistNextScene(int id) const {
    StorySceneModel* scene = _scenes.at(id);
    if (!scene) {
        Print::error("%s / Reference Invalid Scene ID.", __PRETTY_FUNCTION__);
        return false;
    }
    const int next = scene->getNextSID();
    return next != 0 && next != -1;
}

// ---- The current scene ----

StorySceneModel* StoryModelManager::_currentScene(const char* query) const {
    // -1 is answered without a lookup, so a scene that carries that id in the file can never count
    // as the current one.
    StorySceneModel* scene = _currentSceneId == -1 ? nullptr : _scenes.at(_currentSceneId);
    if (!scene) Print::error("%s / %s: 現在のシーン %d がありません", __PRETTY_FUNCTION__, query, _currentSceneId);
    return scene;
}

// Shared body of the simple getters. They pass __func__ as the query, so the log line names the
// question that had no scene to answer it; the neutral value also fixes the return type T.
template <class T> T StoryModelManager::_ask(const char* query, T (StorySceneModel::*getter)() const, T neutral) const {
    StorySceneModel* scene = _currentScene(query);
    return scene ? (scene->*getter)() : neutral;
}

int StoryModelManager::getNextSceneID() const { return _ask(__func__, &StorySceneModel::getNextSID, -1); }
std::string StoryModelManager::getSpeaker() const {
    return _ask(__func__, &StorySceneModel::getSpeaker, std::string());
}
std::string StoryModelManager::getStoryText() const {
    return _ask(__func__, &StorySceneModel::getStoryText, std::string());
}
BackgroundModel* StoryModelManager::getBackgroundModel() const {
    // T is spelled out because nullptr alone would be deduced as std::nullptr_t and clash with the
    // getter's pointer type.
    return _ask<BackgroundModel*>(__func__, &StorySceneModel::getBackgroundModel, nullptr);
}
std::string StoryModelManager::getStillImage1() const {
    return _ask(__func__, &StorySceneModel::getStillImage1, std::string());
}
std::string StoryModelManager::getStillImage2() const {
    return _ask(__func__, &StorySceneModel::getStillImage2, std::string());
}
int StoryModelManager::getPopupType() const { return _ask(__func__, &StorySceneModel::getPopupType, -1); }
int StoryModelManager::getTutorialMissionID() const { return _ask(__func__, &StorySceneModel::getMissionID, -1); }
int StoryModelManager::getVibrationFlag() const { return _ask(__func__, &StorySceneModel::getWillVibrate, 0); }
int StoryModelManager::getBgmID() const { return _ask(__func__, &StorySceneModel::getBgmId, 0); }
int StoryModelManager::getBgmEffectType() const { return _ask(__func__, &StorySceneModel::getBgmEffectType, 0); }
float StoryModelManager::getBgmDelay() const { return _ask(__func__, &StorySceneModel::getBgmDelay, 0.0f); }
int StoryModelManager::getSeID() const { return _ask(__func__, &StorySceneModel::getSeId, 0); }
int StoryModelManager::getSeEffectType() const { return _ask(__func__, &StorySceneModel::getSeEffectType, 0); }
std::string StoryModelManager::getVoiceCode() const {
    return _ask(__func__, &StorySceneModel::getVoiceCode, std::string());
}
int StoryModelManager::getFilterType() const { return _ask(__func__, &StorySceneModel::getFilterType, 0); }
int StoryModelManager::getShakeType() const { return _ask(__func__, &StorySceneModel::getShakeType, 0); }
int StoryModelManager::getParticalID() const { return _ask(__func__, &StorySceneModel::getParticalID, 0); }
int StoryModelManager::getShaderType() const { return _ask(__func__, &StorySceneModel::getShaderType, 0); }
std::string StoryModelManager::getCutInFileID() const {
    return _ask(__func__, &StorySceneModel::getCutInFileID, std::string());
}
int StoryModelManager::getCutInEffectType() const { return _ask(__func__, &StorySceneModel::getCutInEffectType, 0); }
std::string StoryModelManager::getFrontispieceTitle() const {
    return _ask(__func__, &StorySceneModel::getFrontispieceTitle, std::string());
}
std::string StoryModelManager::getFrontispieceSubtitle() const {
    return _ask(__func__, &StorySceneModel::getFrontispieceSubtitle, std::string());
}
StorySceneModel::TextwindowType StoryModelManager::getTextwindowType() const {
    // The braces give the enumerator whose value is 0 as the neutral answer.
    return _ask(__func__, &StorySceneModel::getTextwindowType, StorySceneModel::TextwindowType{});
}
bool StoryModelManager::getIsShakeTextWindow() const {
    return _ask(__func__, &StorySceneModel::getIsShakeTextwindow, false);
}
int StoryModelManager::getTextwindowShakeMaxWidth() const {
    return _ask(__func__, &StorySceneModel::getTextwindowShakeMaxWidth, -1);
}
int StoryModelManager::getTextwindowShakeMaxHeight() const {
    return _ask(__func__, &StorySceneModel::getTextwindowShakeMaxHeight, -1);
}
float StoryModelManager::getTextwindowShakingTime() const {
    return _ask(__func__, &StorySceneModel::getTextwindowShakingTime, 0.0f);
}
bool StoryModelManager::getIsRunFlash() const { return _ask(__func__, &StorySceneModel::getIsRunFlash, false); }
bool StoryModelManager::getIsRunVibration() const { return _ask(__func__, &StorySceneModel::getIsRunVibration, false); }
float StoryModelManager::getSceneAutoplayDuration() const {
    return _ask(__func__, &StorySceneModel::getSceneAutoplayDuration, 0.0f);
}

// The list is returned by value, so adding or removing entries in it does not change the scene,
// though the entries are the same character objects.
engine::RefVector<StoryCharacterModel*> StoryModelManager::getCharacters() const {
    StorySceneModel* scene = _currentScene(__func__);
    return scene ? scene->getCharacters() : engine::RefVector<StoryCharacterModel*>();
}

engine::RefVector<ChoiceModel*> StoryModelManager::getChoices() const {
    StorySceneModel* scene = _currentScene(__func__);
    return scene ? scene->getChoices() : engine::RefVector<ChoiceModel*>();
}

std::vector<StorySSInfo> StoryModelManager::getSpriteStudioEffects() const {
    StorySceneModel* scene = _currentScene(__func__);
    return scene ? scene->getSpriteStudioEffects() : std::vector<StorySSInfo>();
}

std::vector<StorySSInfo> StoryModelManager::getPopupIconEffects() const {
    StorySceneModel* scene = _currentScene(__func__);
    return scene ? scene->getPopupIconEffects() : std::vector<StorySSInfo>();
}

// ---- Read history ----

void StoryModelManager::resetScriptRead() { UserConfig::getInstance()->setHistoryScript(""); }

// The voice code is written only together with a speaker, so a voiced line without a name is
// stored as plain text. Speaker "A", voice "v1" and text "Hi" give "A:v1:Hi<>"; with no speaker
// the entry is "Hi<>".
std::string StoryModelManager::_historyEntry(const StorySceneModel* scene) {
    std::string entry;
    if (const std::string speaker = scene->getSpeaker(); !speaker.empty()) {
        entry = speaker + ":";
        if (const std::string voice = scene->getVoiceCode(); !voice.empty()) entry += voice + ":";
    }
    return entry + scene->getStoryText() + "<>";
}

void StoryModelManager::updateScriptRead() {
    // Looked up directly instead of through _currentScene, so having no current scene, as at the
    // end of a ticket, passes without an error in the log.
    StorySceneModel* scene = _currentSceneId == -1 ? nullptr : _scenes.at(_currentSceneId);
    if (!scene || scene->getStoryText().empty()) return;
    // The same scene again right after itself adds nothing, but the first scene always counts.
    if (_currentSceneId != _firstSceneId && _currentSceneId == _previousSceneId) return;
    UserConfig* config = UserConfig::getInstance();
    // Appends by reading the whole stored history and writing it back one entry longer.
    config->setHistoryScript(config->getHistoryScript() + _historyEntry(scene));
}

// ---- Sprite sheets ----

std::string StoryModelManager::_textureNameOf(const std::string& plistName) {
    std::string texture = plistName;
    StrUtils::replace(texture, ".plist", ".png");
    return texture;
}

// Called with no mutex held, on the worker or on the main thread, and possibly on both at once for
// different pictures. An override should therefore touch nothing shared beyond the image it is
// given.
bool StoryModelManager::_decodeTexture(BaseImage* image, const std::string& textureName) {
    return image->initWithImageFile(textureName);
}

void StoryModelManager::loadSceneSpriteResource(int sceneId) {
    // Only reports the state. Whether anything is loaded depends on sceneId alone.
    if (_currentSceneId == -1) Print::log("%s / Story Resource hasn't been Loaded yet.", __PRETTY_FUNCTION__);
    // -1 names no scene, as for the current one, even when the file gave a scene that id: its
    // sheets would outlive the end of the ticket, which is -1 too.
    StorySceneModel* scene = sceneId == -1 ? nullptr : _scenes.at(sceneId);
    if (!scene) return;
    engine::TextureCache* textures = engine::Director::getInstance()->getTextureCache();
    for (StoryCharacterModel* character : scene->getCharacters()) {
        for (const std::string& plist : character->getSpritePlists()) {
            // Sheets are shared by plist name, so one already loaded for another character or
            // scene is neither decoded nor registered again.
            if (!_loadedSheets.contains(plist)) {
                const std::string texture = _textureNameOf(plist);
                // Under its full path before the frame list is read: the frame cache looks the
                // sheet's texture up there, and would otherwise read the encrypted file itself.
                const std::string fullPath = engine::FileUtils::getInstance()->fullPathForFilename(texture);
                if (!fullPath.empty() && !textures->getTextureForKey(fullPath)) {
                    std::unique_ptr<BaseImage, ReleaseImage> image(new BaseImage());
                    if (_decodeTexture(image.get(), texture)) textures->addImage(image.get(), fullPath);
                }
                engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(plist);
                _addLoadedSheet(plist, texture);
            }
            // Also reached for a sheet that was loaded earlier, because every character that uses
            // it has to become a holder. clearUnusedResource relies on those holders to tell which
            // sheets are still needed.
            character->addSpriteData(_loadedSheets.at(plist));
        }
    }
}

void StoryModelManager::clearUnusedResource() {
    // No scene has been left yet, so there is nothing to free.
    if (_previousSceneId == -1) return;
    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
    engine::TextureCache* textures = engine::Director::getInstance()->getTextureCache();
    if (_currentSceneId == -1) {
        // The ticket has ended. The map gives up its sheets first, then the unused frames go, and
        // textures come last because frames refer to them.
        _loadedSheets.clear();
        frames->removeUnusedSpriteFrames();
        textures->removeUnusedTextures();
        return;
    }
    // The first and a resumed scene are set twice: their "previous" scene is the one on stage.
    if (_previousSceneId == _currentSceneId) return;
    StorySceneModel* previous = _scenes.at(_previousSceneId);
    if (!previous || previous->getCharacters().empty()) return;
    // The characters of the scene just left let go of their sheets before the counts are checked;
    // otherwise their own references would keep every one of those sheets loaded.
    for (StoryCharacterModel* character : previous->getCharacters()) character->removeAllSpriteData();
    for (auto it = _loadedSheets.begin(); it != _loadedSheets.end();) {
        // A count of 1 means the map is the only holder. If the old scene used A and B and the
        // loaded current scene uses B, A drops to 1 and is removed while B stays. The current
        // scene therefore needs its sheets loaded before this runs, or B would go too.
        if (it->second->getReferenceCount() != 1) {
            ++it;
            continue;
        }
        frames->removeSpriteFramesFromFile(it->first);
        // erase returns the next entry, which is why the loop header does not advance the iterator
        // itself.
        it = _loadedSheets.erase(it);
    }
    textures->removeUnusedTextures();
}

ValueMap StoryModelManager::getSceneDiff(int sceneIdA, int sceneIdB) const {
    auto dataOf = [this](int id) {
        // An id that is not in _scenes gives an empty map just as 0 does, so the diff is then
        // taken against no data.
        StorySceneModel* scene = id == 0 ? nullptr : _scenes.at(id);
        return scene ? scene->getSceneData() : ValueMap();
    };
    return ValueUtils::getDiff(dataOf(sceneIdA), dataOf(sceneIdB));
}

// ---- Texture preload thread ----

void StoryModelManager::beginPreloadCharactersTextureThread() {
    // A joinable thread means the worker is already running, and assigning a new one over it would
    // terminate the program.
    if (_preloadThread.joinable()) return;
    if (_currentSceneId == -1) {
        Print::log("%s / Story Resource hasn't been Loaded yet.", __PRETTY_FUNCTION__);
    } else {
        int id = _currentSceneId;
        // With a depth of 2 and scenes 1, 2, 3 in a row, 1 and 2 are loaded here on the calling
        // thread before the worker exists. The loop ends early when a scene leads nowhere.
        for (int depth = 0; depth < _preloadDepth; ++depth) {
            loadSceneSpriteResource(id);
            if (!isExistNextScene(id)) break;
            // The lookup cannot be null here, since isExistNextScene has just found the same
            // scene.
            id = _scenes.at(id)->getNextSID();
        }
    }
    // Fetched before the thread is created, so the worker is sure to see the pointer and need not
    // go through the Director itself.
    _textureCache = engine::Director::getInstance()->getTextureCache();
    _preloadThread = std::thread([this] { loadImageAsyncThread(); });
}

void StoryModelManager::preloadCharactersTextureToCacheAsync() {
    if (!_preloadThread.joinable())
        engine::emitLine(engine::LogSink::Assert, engine::ANDROID_LOG_FATAL, "assert",
                         "loadImgThread hasn't been initialized yet!");
    int id = _currentSceneId;
    // Walks _preloadDepth steps ahead and queues only the scene it lands on, since nearer ones
    // were dealt with at the start or by earlier calls. Along 1, 2, 3, 4 with a depth of 2, a call
    // with 1 current queues 3 and one with 2 current queues 4. A chain that ends sooner queues
    // nothing.
    for (int depth = 0; depth < _preloadDepth; ++depth) {
        if (!isExistNextScene(id)) return;
        id = _scenes.at(id)->getNextSID();
    }
    addAsyncLoadImageWoksBySceneID(id);
}

void StoryModelManager::addAsyncLoadImageWoksBySceneID(int sceneId) {
    StorySceneModel* scene = _scenes.at(sceneId);
    if (!scene) return;
    engine::FileUtils* files = engine::FileUtils::getInstance();
    // Jobs are built before the lock is taken, so the worker is not held up by the file lookups.
    std::vector<PreloadJob> jobs;
    const auto& characters = scene->getCharacters();
    for (size_t index = 0; index < characters.size(); ++index) {
        // The character is recorded by scene id and index rather than by pointer, and is looked up
        // again on the main thread when its picture arrives.
        PreloadJob job{sceneId, index, {}};
        for (const std::string& plist : characters.at(index)->getSpritePlists()) {
            std::string texture = _textureNameOf(plist);
            std::string fullPath = files->fullPathForFilename(texture);
            // No texture file, nothing to decode.
            if (!fullPath.empty()) job.sheets.push_back({plist, std::move(texture), std::move(fullPath)});
        }
        jobs.push_back(std::move(job));
    }
    {
        std::lock_guard<std::mutex> lock(_queueMutex);
        // Characters 0 and 1 leave the queue as [1, 0], and the worker, which takes from the back,
        // serves 0 first.
        for (PreloadJob& job : jobs) _preloadQueue.push_front(std::move(job));
    }
    _queueCondition.notify_all();
}

void StoryModelManager::finishPreloadCharactersTextureThread() {
    if (!_preloadThread.joinable()) return;
    {
        // The flag is atomic, yet it is set under the mutex: otherwise the stop could fall between
        // the worker's check and its sleep, and the wake-up would be lost.
        std::lock_guard<std::mutex> lock(_decodeMutex);
        _stopRequested = true;
    }
    _decodeCondition.notify_all();
    {
        // A worker between looking at the queue and waiting holds this mutex, so it either sees
        // the stop or is already waiting when woken.
        std::lock_guard<std::mutex> lock(_queueMutex);
        _queueCondition.notify_all();
    }
    // The worker may be waiting for a hand-over that only this thread could run. The stop flag
    // ends that wait, so the join does not deadlock.
    _preloadThread.join();
    *_alive = false;
    std::lock_guard<std::mutex> lock(_queueMutex);
    _preloadQueue.clear();
}

void StoryModelManager::loadImageAsyncThread() {
    pthread_setname_np(pthread_self(), "StoryPreload");
    while (!_stopRequested) {
        ++_preloadPasses;
        PreloadJob job;
        {
            std::unique_lock<std::mutex> lock(_queueMutex);
            _queueCondition.wait(lock, [this] { return !_preloadQueue.empty() || _stopRequested; });
            if (_stopRequested) return;
            // Copied, not removed. New jobs enter at the front, so this one stays at the back
            // until it is popped at the end of the pass.
            job = _preloadQueue.back();
        }
        for (const PreloadSheet& sheet : job.sheets) {
            if (_stopRequested) return;
            // Already a texture: the character gets the sheet when its scene becomes current.
            if (_textureCache->isTextureResident(sheet.fullPath)) continue;
            std::unique_ptr<BaseImage, ReleaseImage> decoded(new BaseImage());
            // A picture that cannot be decoded costs only its own sheet; the job goes on with the
            // next one.
            if (!_decodeTexture(decoded.get(), sheet.textureName)) continue;

            std::unique_lock<std::mutex> lock(_decodeMutex);
            if (_stopRequested) return;
            // The posted closure is the picture's only owner from here on. It takes the decode
            // mutex to say it is done, so it cannot finish before the wait below begins.
            std::shared_ptr<BaseImage> picture(decoded.release(), ReleaseImage());
            // The closure holds its own copies of the sheet and the token, and touches the model
            // only while the token is true. The token is a plain bool because it is read and
            // cleared on the main thread alone. A false result from the post leaves nothing
            // pending, so the wait below ends at once.
            _imagePending = engine::postToMainThread([this, alive = _alive, sceneId = job.sceneId,
                                                      index = job.characterIndex, sheet, image = std::move(picture)] {
                if (*alive) _takeDecodedTexture(sceneId, index, sheet, image.get());
            });
            // Waiting releases the mutex, which lets the main thread report back, and keeps at
            // most one decoded picture in flight.
            _decodeCondition.wait(lock, [this] { return !_imagePending || _stopRequested; });
        }
        std::lock_guard<std::mutex> lock(_queueMutex);
        // The job worked on is still the one at the back, so this removes exactly that job. A stop
        // in mid-job leaves it there, and finishPreloadCharactersTextureThread clears the queue.
        if (!_preloadQueue.empty()) _preloadQueue.pop_back();
    }
}

void StoryModelManager::_addLoadedSheet(const std::string& plistName, const std::string& textureName) {
    // Not autoreleased: a sheet's reference count is its number of holders, in any frame.
    SpriteData* sheet = engine::createRetained<SpriteData>(plistName, textureName);
    if (!sheet) return;
    _loadedSheets.insert(plistName, sheet);
    sheet->release();
}

StoryCharacterModel* StoryModelManager::_characterAt(int sceneId, size_t index) const {
    StorySceneModel* scene = _scenes.at(sceneId);
    return scene ? scene->getCharacters().at(index) : nullptr;
}

void StoryModelManager::_takeDecodedTexture(int sceneId, size_t characterIndex, const PreloadSheet& sheet,
                                            BaseImage* image) {
    // The sheet may have been loaded directly while the worker was decoding it. The new picture is
    // then dropped and the character simply gets the existing sheet.
    if (!_loadedSheets.contains(sheet.plistName)) {
        engine::Director::getInstance()->getTextureCache()->addImage(image, sheet.fullPath);
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet.plistName);
        _addLoadedSheet(sheet.plistName, sheet.textureName);
    }
    if (StoryCharacterModel* character = _characterAt(sceneId, characterIndex))
        character->addSpriteData(_loadedSheets.at(sheet.plistName));
    {
        std::lock_guard<std::mutex> lock(_decodeMutex);
        // Lets the worker go on to its next sheet. The lock ends before the notify, so the woken
        // worker does not block on it.
        _imagePending = false;
    }
    _decodeCondition.notify_all();
}
