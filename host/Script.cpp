/*
 * Turns script text into a list of typed steps, and a step back into words. load reads the file
 * whole and hands it to parse, which trims each line, cuts it at the first blank into a step word
 * and the rest, and checks the rest by that word's rules. Parsing is all or nothing: the first bad
 * line empties the list and leaves a message with its line number. describe goes the other way,
 * from the fields parse filled in.
 */
#include "Script.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace host {

namespace {

// Carriage returns count as blanks, so a script with Windows line ends parses like any other,
// though load reads it in binary mode. A text of blanks alone gives "".
std::string trim(const std::string& text) {
    const char* space = " \t\r";
    const size_t begin = text.find_first_not_of(space);
    if (begin == std::string::npos) return {};
    return text.substr(begin, text.find_last_not_of(space) - begin + 1);
}

// The whole text must be the number: "1.5x" fails because strtod stops at the x. errno catches
// overflow such as "1e999", and isfinite refuses the words "inf" and "nan", which strtod accepts.
// out may be written even when the answer is false.
bool number(const std::string& text, double& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    errno = 0;
    out = std::strtod(text.c_str(), &end);
    return errno == 0 && *end == '\0' && std::isfinite(out);
}

// Takes whole numbers from 1 to 1000000 and leaves out alone otherwise. The text is read as a
// double, so "2.0" and "1e3" pass while "2.5" fails the floor test. The range is checked before
// the cast, which keeps the cast within int.
bool count(const std::string& text, int& out) {
    double value = 0;
    if (!number(text, value) || value < 1 || value > 1000000 || value != std::floor(value)) return false;
    out = static_cast<int>(value);
    return true;
}

// %g keeps six significant digits and drops trailing zeros: 1.50 becomes "1.5", 1234567 becomes
// "1.23457e+06".
std::string formatNumber(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

} // namespace

// error is written only on failure; after a success it still holds whatever the caller had in it.
bool Script::parse(const std::string& text, std::vector<ScriptStep>& steps, std::string& error) {
    steps.clear();
    std::istringstream in(text);
    std::string raw;
    // Skipped lines are counted too, so the number in a message is the line's place in the file.
    for (int lineNo = 1; std::getline(in, raw); ++lineNo) {
        const std::string line = trim(raw);
        if (line.empty() || line[0] == '#') continue;
        const size_t space = line.find_first_of(" \t");
        const std::string word = line.substr(0, space);
        const std::string rest = space == std::string::npos ? "" : trim(line.substr(space));
        ScriptStep step;
        step.line = lineNo;
        // Returns false so that a check can fail and leave parse in one statement. Steps already
        // read are dropped with it.
        auto bad = [&](const std::string& reason) {
            error = "line " + std::to_string(lineNo) + ": " + reason;
            steps.clear();
            return false;
        };
        if (word == "wait") {
            step.kind = ScriptStep::Kind::Wait;
            if (!number(rest, step.seconds) || step.seconds < 0)
                return bad("wait needs a number of seconds, 0 or more");
        } else if (word == "tap") {
            if (rest.empty()) return bad("tap needs a point (X Y) or a node path");
            const size_t gap = rest.find_first_of(" \t");
            double x = 0;
            double y = 0;
            // A point needs two numbers. "480 320" is one; "480" alone is refused below as half a
            // point; "480 foo" is not a number as a whole, so it becomes a node path, blanks
            // included.
            if (gap != std::string::npos && number(rest.substr(0, gap), x) && number(trim(rest.substr(gap)), y)) {
                step.kind = ScriptStep::Kind::TapPoint;
                step.x = static_cast<float>(x);
                step.y = static_cast<float>(y);
            } else if (number(rest, x)) {
                return bad("tap needs both coordinates");
            } else {
                step.kind = ScriptStep::Kind::TapNode;
                step.text = rest;
            }
        } else if (word == "back") {
            step.kind = ScriptStep::Kind::Back;
            if (!rest.empty()) return bad("back takes nothing more");
        } else if (word == "type") {
            step.kind = ScriptStep::Kind::Type;
            if (rest.empty()) return bad("type needs a text");
            step.text = rest;
        } else if (word == "choose") {
            step.kind = ScriptStep::Kind::Choose;
            if (!count(rest, step.number)) return bad("choose needs an answer number, from 1");
        } else if (word == "until" && rest.rfind("animation", 0) == 0) {
            // This branch has to stand before the general "until", which would refuse the word
            // "animation". rfind from position 0 is a prefix test, and 9 is the length of that
            // word.
            step.kind = ScriptStep::Kind::UntilAnimation;
            step.text = trim(rest.substr(9));
            if (step.text.empty()) return bad("until animation needs its name (pack/animation)");
        } else if (word == "until") {
            const bool screen = rest.rfind("screen", 0) == 0;
            // Anything but "screen" is taken for a scene at first; the last check of this branch
            // refuses it if the prefix or the number is wrong.
            step.kind = screen ? ScriptStep::Kind::UntilScreen : ScriptStep::Kind::UntilScene;
            double type = -1;
            if (screen) {
                // LayerType 0 is a screen too (the web view).
                if (!number(trim(rest.substr(6)), type) || type < 0 || type > 1000000 || type != std::floor(type))
                    return bad("until needs \"scene N\" or \"screen N\"");
                step.number = static_cast<int>(type);
            } else if (rest.rfind("scene", 0) != 0 || !count(trim(rest.substr(5)), step.number)) {
                return bad("until needs \"scene N\" or \"screen N\"");
            }
        } else if (word == "call") {
            step.kind = ScriptStep::Kind::Call;
            if (rest.rfind("application://", 0) != 0) return bad("call needs an application:// URL");
            // Kept as written: a "%BASE%" in the URL is not replaced here.
            step.text = rest;
        } else if (word == "settings") {
            step.kind = ScriptStep::Kind::Settings;
            double task = 0;
            if (!number(rest, task) || task < 0 || task > 100 || task != std::floor(task))
                return bad("settings needs a task number");
            step.number = static_cast<int>(task);
        } else if (word == "quit") {
            step.kind = ScriptStep::Kind::Quit;
            if (!rest.empty()) return bad("quit takes nothing more");
        } else {
            return bad("unknown step \"" + word + "\"");
        }
        steps.push_back(std::move(step));
    }
    return true;
}

bool Script::load(const std::string& path, std::vector<ScriptStep>& steps, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read the script " + path;
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    if (!parse(text.str(), steps, error)) {
        error = path + ": " + error;
        return false;
    }
    return true;
}

// Numbers come back in their short form, so "wait 1.50" reads "wait 1.5". The switch has no
// default, which lets a compiler warn when a new kind is not handled; the last return serves
// values outside the enum.
std::string Script::describe(const ScriptStep& step) {
    switch (step.kind) {
    case ScriptStep::Kind::Wait: return "wait " + formatNumber(step.seconds);
    case ScriptStep::Kind::TapPoint: return "tap " + formatNumber(step.x) + " " + formatNumber(step.y);
    case ScriptStep::Kind::TapNode: return "tap " + step.text;
    case ScriptStep::Kind::Back: return "back";
    case ScriptStep::Kind::Type: return "type " + step.text;
    case ScriptStep::Kind::Choose: return "choose " + std::to_string(step.number);
    case ScriptStep::Kind::UntilScene: return "until scene " + std::to_string(step.number);
    case ScriptStep::Kind::Call: return "call " + step.text;
    case ScriptStep::Kind::Settings: return "settings " + std::to_string(step.number);
    case ScriptStep::Kind::Quit: return "quit";
    case ScriptStep::Kind::UntilScreen: return "until screen " + std::to_string(step.number);
    case ScriptStep::Kind::UntilAnimation: return "until animation " + step.text;
    }
    return {};
}

} // namespace host
