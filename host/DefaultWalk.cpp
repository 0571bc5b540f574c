#include "DefaultWalk.h"

#include "EffectWalk.h"

#include <string>

namespace host {

std::vector<ScriptStep> defaultWalk() {
    // Written as a script would be, so the walk reads as one and fails as one. The start-up
    // screens come before it: StartUp walks the notice, the title and the splash gate as the
    // player does, and its steps wait for a page past them.
    const std::string walk =
        std::string(
            // My page starts the chapter 1 ticket as the home page does.
            "call application://?func=story&chapter_id=1&ticket_id=1\n"
            // The calendar from my page: the current day's popup reads the next section with a
            // ticket, the story plays to its end, and the calendar comes back with the section read.
            "until screen 350\n"
            "call application://?func=calendar\n"
            "until screen 332\n"
            "wait 3\n"
            "tap day0\n"
            "wait 1\n"
            "tap 閱讀故事\n"
            "until screen 350\n"
            "call application://?func=calendar\n"
            "until screen 332\n"
            "wait 3\n") +
        // An animation between pages, then a lesson's result.
        kEffectWalk +
        std::string(
            // The collection: the world view's map, a spot on it and back; the character page's
            // story list, a character's calendar in collection mode and back to the list.
            "call application://?func=collection\n"
            "until screen 336\n"
            "wait 0.6\n"
            "tap collection_world_plate.png\n"
            "wait 0.3\n"
            "tap collection_map_btn.png\n"
            "until screen 337\n"
            "wait 0.6\n"
            "tap public_hall.png\n"
            "wait 0.6\n"
            "tap common_button_close.png\n"
            "wait 0.3\n"
            "tap back_button.png\n"
            "until screen 336\n"
            "wait 0.6\n"
            "tap back_button.png\n"
            "wait 0.3\n"
            "tap collection_character_plate.png\n"
            "wait 0.3\n"
            "tap collection_story_list_btn.png\n"
            "until screen 340\n"
            "wait 0.6\n"
            "tap c01\n"
            "until screen 332\n"
            "wait 1.5\n"
            "tap back_button.png\n"
            "until screen 340\n"
            "wait 0.6\n");
    std::vector<ScriptStep> steps;
    std::string error;
    Script::parse(walk, steps, error);
    return steps;
}

} // namespace host
