#pragma once
// The new player at the nickname registration, as a user answers its popups: he types a
// nickname into the box (the text of the script's next "type" step, else kNickname), taps
// "確定", answers the confirmation "是" and closes the announcement with its button. A name the
// popup refuses (its red message) is cleared and the next one typed. Each of these moments is a
// RoadEvent of kind Registration. Main thread, once a frame.

#include <string>
#include <vector>

#include "RoadEvent.h"
#include "Script.h"
#include "Transcript.h"

namespace host {

class Observer;

class Registration {
public:
    // The name typed when the script gives none.
    static constexpr const char* kNickname = "小雪";
    // Names refused in a row before the road fails.
    static constexpr int kMaxRefusals = 3;

    // The web tutorial page, where a registered new player arrives.
    static constexpr int kTutorialLayerType = 354;

    // A new player's own walk, played without a script: registered, he ends on the tutorial page.
    static std::vector<ScriptStep> walk();

    explicit Registration(Observer& observer) : _observer(observer) {}

    // True while a registration popup is on screen: the player answers it and does nothing
    // else. `typeStep`: the script's next step when it is a "type" step, else null; `used` is set
    // when its text was typed into the box.
    bool tick(double now, const ScriptStep* typeStep, bool& used);

    // The transcript's line of a Registration event.
    static void print(Transcript& transcript, const RoadEvent& event);

    // Why the registration cannot go on, "" while it can.
    const std::string& failure() const { return _failure; }

private:
    void _emit(const char* moment, const std::string& nickname, const std::string& message = {});

    Observer& _observer;
    double _lastTap = -1;
    bool _checking = false; // "確定" tapped: the popup's answer is looked at next
    bool _defaultTyped = false;
    int _refusals = 0;
    std::string _failure;
};

} // namespace host
