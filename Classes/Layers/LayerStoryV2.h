#pragma once

// The story screen (LayerType 150): plays a ticket of a downloaded chapter scene by scene. Its
// screen arguments are the story arguments below. Here: it is made from them, and, while it is
// the current screen, takes new ones in place. Main thread.

#include "BaseClasses/BaseLayerMain.h"
#include "engine/Value.h"

class LayerStoryV2 : public BaseLayerMain {
public:
    // The story arguments.
    static constexpr const char* KEY_CHAPTER_ID = "chapter_id";
    static constexpr const char* KEY_TICKET_ID = "ticket_id";
    static constexpr const char* KEY_STORY_TYPE = "story_type";
    static constexpr const char* KEY_WILL_LOAD_HISTORY = "will_load_history";
    static constexpr const char* KEY_CALLBACK_URL = "callback_url";
    static constexpr const char* KEY_DISP_PRESENT = "disp_present";
    static constexpr const char* KEY_TICKET_END_TYPE = "ticket_end_type";
    // Passed on by the web pages; the screen does not read it.
    static constexpr const char* KEY_CHARA_MST_ID = "chara_mst_id";

    static LayerStoryV2* createWithArguments(engine::ValueMap& args, SceneMain* scene);

    // Replaces the story arguments: the screen loads the story they name without a switch.
    virtual void loadStoryWithArguments(const engine::ValueMap& args);
};
