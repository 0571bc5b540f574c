#pragma once
// What the host sees of the calendar, looked at once a frame by the observer: the days each time
// the calendar has been built from a "userCalendar" answer (index, episode, unlocked, read,
// sections, icons) with the player's holdings, the day selected and the voice it plays, each
// popup the calendar opens (its kind and its buttons) and the result code it leaves when it has
// gone, and the arguments each story screen starts with. Main thread.

#include <string>
#include <vector>

#include "RoadEvent.h"
#include "Transcript.h"

class BaseLayerMain;
class LayerCalendar;
class Popup;

namespace host {

class Observer;

class CalendarWatch {
public:
    explicit CalendarWatch(Observer& observer) : _observer(observer) {}

    void look();
    // The transcript's lines of one of the calendar's events; false for another kind.
    static bool print(const RoadEvent& event, Transcript& transcript);

    // The popup's kind and its buttons, as the transcript names them: "NormalStoryPopup"
    // [閱讀故事, 關閉].
    static std::string kindOf(const Popup* popup);
    static std::vector<std::string> buttonsOf(const Popup* popup);

private:
    void _lookAtCalendar(LayerCalendar* calendar);
    void _lookAtPopups();
    void _lookAtStory(BaseLayerMain* screen);

    Observer& _observer;
    const BaseLayerMain* _screen = nullptr; // compared, never followed
    bool _daysSeen = false;
    int _selected = -1;
    bool _voiceSeen = false;
    // The calendar's popups on the running scene, with the result code each holds; a popup
    // is gone once the scene no longer has it (the pointer is compared, never followed then).
    struct Shown {
        const Popup* popup;
        std::string kind;
        int tag;
        int result;
    };
    std::vector<Shown> _popups;
};

} // namespace host
