#pragma once

// The position of the story being read, kept in the settings store so that a story left in the
// middle can be resumed, also after a restart: story type, chapter, ticket, scene and callback
// route. One position for the whole application, either whole (saved) or reset; a store that
// never held one reads as reset. The keys are stored data: never rename one.
//
// Threads: the main thread, and the web pages' save-data exports on the Java side's threads.
// The instance is made once, under the language's guard; a save and a reset each write their
// five keys and flush under one lock, so a position is never half one story and half reset.

#include <mutex>
#include <string>

#include "Models/Story/Story.h"
#include "engine/Ref.h"

class StoryCurrentScene : public engine::Ref {
public:
    static constexpr const char* KEY_STORY_TYPE = "BNE_story_current_story_type";
    static constexpr const char* KEY_CHAPTER_ID = "BNE_story_current_chapter_id";
    static constexpr const char* KEY_TICKET_ID = "BNE_story_current_ticket_id";
    static constexpr const char* KEY_SCENE_ID = "BNE_story_current_scene_id";
    static constexpr const char* KEY_CALLBACK_URL = "BNE_story_current_callback_url";

    static StoryCurrentScene* getInstance();
    // The next getInstance makes a new instance. Not while another thread uses the instance.
    static void destroyInstance();

    // The five keys, in the order above, then flushed.
    void save(Story::Type storyType, int chapterId, int ticketId, int sceneId, const std::string& callbackUrl);
    // -1 into the four numbers, "" into the callback route, then flushed.
    void reset();

    // -1 (or "") when no position is saved.
    int getStoryType() const;
    int getSavedChapterId() const;
    int getSavedTicketId() const;
    std::string getSavedCallbackUrl() const;
    // The saved scene when the saved position is of this ticket, else -1.
    int getSavedSceneIdByTicketId(int ticketId) const;

private:
    StoryCurrentScene() = default;

    // Held over each save and reset and over the two reads of a scene lookup.
    mutable std::mutex _mutex;
};
