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
        kEffectWalk;
    std::vector<ScriptStep> steps;
    std::string error;
    Script::parse(walk, steps, error);
    return steps;
}

} // namespace host
