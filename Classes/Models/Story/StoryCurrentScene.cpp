/*
 * Keeps the resume position in the settings store and no copy of it in the object, so getters see
 * what was last written. Saving, resetting and the scene lookup share the instance's mutex; a
 * second mutex guards the making and dropping of the instance itself.
 */
#include "StoryCurrentScene.h"

#include "engine/Settings.h"

namespace {

// Looked up at every use rather than kept: the store may be dropped and read again (tests do).
engine::Settings* store() { return engine::Settings::getInstance(); }

// A Java thread may ask first: the instance is made and dropped under a lock.
StoryCurrentScene* s_instance = nullptr;
// Separate from the member mutex, which cannot be locked before an instance exists.
std::mutex s_instanceMutex;

} // namespace

StoryCurrentScene* StoryCurrentScene::getInstance() {
    std::lock_guard<std::mutex> lock(s_instanceMutex);
    if (!s_instance) s_instance = new StoryCurrentScene();
    return s_instance;
}

void StoryCurrentScene::destroyInstance() {
    std::lock_guard<std::mutex> lock(s_instanceMutex);
    // Gives back the reference held since new. The stored position is untouched, so the next
    // instance reads the same one.
    if (s_instance) s_instance->release();
    s_instance = nullptr;
}

void StoryCurrentScene::save(Story::Type storyType, int chapterId, int ticketId, int sceneId,
                             const std::string& callbackUrl) {
    std::lock_guard<std::mutex> lock(_mutex);
    engine::Settings* settings = store();
    settings->setIntegerForKey(KEY_STORY_TYPE, storyType);
    settings->setIntegerForKey(KEY_CHAPTER_ID, chapterId);
    settings->setIntegerForKey(KEY_TICKET_ID, ticketId);
    settings->setIntegerForKey(KEY_SCENE_ID, sceneId);
    settings->setStringForKey(KEY_CALLBACK_URL, callbackUrl);
    settings->flush();
}

void StoryCurrentScene::reset() {
    std::lock_guard<std::mutex> lock(_mutex);
    engine::Settings* settings = store();
    // The keys are overwritten, not removed; -1 equals the getters' default, so both states look
    // alike to a reader.
    settings->setIntegerForKey(KEY_STORY_TYPE, -1);
    settings->setIntegerForKey(KEY_CHAPTER_ID, -1);
    settings->setIntegerForKey(KEY_TICKET_ID, -1);
    settings->setIntegerForKey(KEY_SCENE_ID, -1);
    settings->setStringForKey(KEY_CALLBACK_URL, "");
    settings->flush();
}

int StoryCurrentScene::getStoryType() const { return store()->getIntegerForKey(KEY_STORY_TYPE, -1); }

int StoryCurrentScene::getSavedChapterId() const { return store()->getIntegerForKey(KEY_CHAPTER_ID, -1); }

int StoryCurrentScene::getSavedTicketId() const { return store()->getIntegerForKey(KEY_TICKET_ID, -1); }

std::string StoryCurrentScene::getSavedCallbackUrl() const { return store()->getStringForKey(KEY_CALLBACK_URL, ""); }

int StoryCurrentScene::getSavedSceneIdByTicketId(int ticketId) const {
    std::lock_guard<std::mutex> lock(_mutex);
    // Ticket and scene are read under one lock, so a save cannot slip between them and pair an old
    // ticket with a new scene. With ticket 7 and scene 30 saved, asking for 7 gives 30 and asking
    // for 8 gives -1.
    if (store()->getIntegerForKey(KEY_TICKET_ID, -1) != ticketId) return -1;
    return store()->getIntegerForKey(KEY_SCENE_ID, -1);
}
