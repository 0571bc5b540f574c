#pragma once
// The player the host stands in for: it carries out the script's steps one after another, each
// once the game can take it, and reads the story along: it taps on to the next scene once a
// scene's text has been typed, and answers a question with the script's next "choose" step (the
// first answer once the script has none); it closes the first-use guides it meets, and any over
// the screen before a tap at a node. A step that cannot be carried out
// (no node at the path, no question to answer) fails the road. Main thread, once a frame.

#include <string>
#include <vector>

#include "EffectPlayer.h"
#include "Registration.h"
#include "Script.h"

class LayerStoryV2;
class StoryChoiceLayer;

namespace host {

class Observer;

class Player {
public:
    Player(std::vector<ScriptStep> steps, Observer& observer);

    // What the player does in this frame; now is the simulated clock.
    void tick(double now);

    bool hasQuit() const { return _quit; }
    const std::string& failure() const { return _failure; }
    // Every step of the script carried out.
    bool isScriptDone() const { return _next >= _steps.size(); }

private:
    // The step touches the screen (or presses a key).
    static bool _touches(const ScriptStep& step);
    // An "until" step's point is reached.
    bool _reached(const ScriptStep& step) const;
    // True when the step is done (or failed); false to try again next frame.
    bool _carryOut(const ScriptStep& step, double now);
    void _readAlong(LayerStoryV2* story, double now);
    // Taps the answer, then its confirmation; true once confirmed.
    bool _answer(StoryChoiceLayer* choices, int number, double now);
    // Taps the close node of a first-use guide's popup; true while a guide is on screen.
    bool _closeGuide(double now);
    bool _fail(const std::string& reason);

    std::vector<ScriptStep> _steps;
    size_t _next = 0;
    Observer& _observer;
    double _waitUntil = -1;
    double _lastTap = -1;
    int _tappedScene = -1;
    int _answering = 0; // the answer tapped, waiting for its confirmation
    bool _quit = false;
    std::string _failure;
    EffectPlayer _effects{_observer};
    Registration _registration;
};

} // namespace host
