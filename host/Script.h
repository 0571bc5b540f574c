#pragma once
// A host script: what the player does, one step a line, run in order once the previous step has
// been carried out. Blank lines and lines starting with "#" are skipped.
//
//   wait SECONDS        let the simulated clock run
//   tap X Y             a tap at a design point
//   tap PATH            a tap at the middle of the node at that path of names from the running
//                       scene, "/" between them ("story/script_area"); a name may be the text of a
//                       label instead (a button's caption: "閱讀故事")
//   back                the Android back key
//   type TEXT           the text typed into the focused edit box (the rest of the line)
//   choose N            the story's answer N (from 1), confirmed
//   until scene N       read the story along until its scene N is on stage
//   until screen N      play on until the screen on top has LayerType N
//   until animation NAME  play on until an animation effect plays NAME ("fieldLesson/fieldLesson_3")
//   call URL            a web-page call ("application://?func=story&chapter_id=1"), made once a
//                       page past the start-up screens is on; "%BASE%" in it stands for the game
//                       server's address
//   settings N          the story's settings popup closed with task N
//   quit                the process killed where it stands: nothing more is saved

#include <string>
#include <vector>

namespace host {

struct ScriptStep {
    enum class Kind {
        Wait,
        TapPoint,
        TapNode,
        Back,
        Type,
        Choose,
        UntilScene,
        Call,
        Settings,
        Quit,
        UntilScreen,
        UntilAnimation
    };
    Kind kind = Kind::Wait;
    double seconds = 0; // wait
    float x = 0;        // tap at a point
    float y = 0;
    int number = 0;   // choose, until scene/screen, settings
    std::string text; // tap at a node (its path), type, call, until animation
    int line = 0;     // in the script, from 1
};

class Script {
public:
    // False with "line N: reason" for the first malformed line.
    static bool parse(const std::string& text, std::vector<ScriptStep>& steps, std::string& error);
    static bool load(const std::string& path, std::vector<ScriptStep>& steps, std::string& error);
    // The step as the script writes it.
    static std::string describe(const ScriptStep& step);
};

} // namespace host
