#include "DefaultWalk.h"

#include <string>

namespace host {

std::vector<ScriptStep> defaultWalk() {
    // Written as a script would be, so the walk reads as one and fails as one.
    const char* walk =
        // My page starts the chapter 1 ticket as the home page does.
        "call application://?func=story&chapter_id=1&ticket_id=1\n";
    std::vector<ScriptStep> steps;
    std::string error;
    Script::parse(walk, steps, error);
    return steps;
}

} // namespace host
