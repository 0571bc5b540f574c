#pragma once

// The position of the story being read, kept in the settings store so that a story left in the
// middle can be resumed: story type, chapter, ticket, scene and callback route. One position
// for the whole application; a store that never held one reads as reset. The keys are stored
// data: never rename one.
//
// Threads: the main thread, and the web pages' save-data exports on the Java side's threads
// (the settings store locks itself; the instance is made once, under the language's guard).

#include "engine/Ref.h"

class StoryCurrentScene : public engine::Ref {
public:
    static constexpr const char* KEY_STORY_TYPE = "BNE_story_current_story_type";
    static constexpr const char* KEY_CHAPTER_ID = "BNE_story_current_chapter_id";
    static constexpr const char* KEY_TICKET_ID = "BNE_story_current_ticket_id";
    static constexpr const char* KEY_SCENE_ID = "BNE_story_current_scene_id";
    static constexpr const char* KEY_CALLBACK_URL = "BNE_story_current_callback_url";

    static StoryCurrentScene* getInstance();

    // -1 when no position is saved.
    int getSavedTicketId() const;
    // -1 into the four numbers, "" into the callback route, then flushed.
    void reset();

private:
    StoryCurrentScene() = default;
};
