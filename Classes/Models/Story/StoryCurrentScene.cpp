#include "StoryCurrentScene.h"

#include "engine/Settings.h"

namespace {

// Looked up at every use rather than kept: the store may be dropped and read again (tests do).
engine::Settings* store() { return engine::Settings::getInstance(); }

} // namespace

StoryCurrentScene* StoryCurrentScene::getInstance() {
    static auto* instance = new StoryCurrentScene();
    return instance;
}

int StoryCurrentScene::getSavedTicketId() const { return store()->getIntegerForKey(KEY_TICKET_ID, -1); }

void StoryCurrentScene::reset() {
    store()->setIntegerForKey(KEY_STORY_TYPE, -1);
    store()->setIntegerForKey(KEY_CHAPTER_ID, -1);
    store()->setIntegerForKey(KEY_TICKET_ID, -1);
    store()->setIntegerForKey(KEY_SCENE_ID, -1);
    store()->setStringForKey(KEY_CALLBACK_URL, "");
    store()->flush();
}
