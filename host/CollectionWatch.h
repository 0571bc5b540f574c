#pragma once
// What the host sees of the collection, looked at once a frame by the observer: the page each
// collection screen shows (the collection top's category, the story list's rows, a calendar in
// collection mode), the popups opened over those screens, and the music playing on any screen.
// Each change becomes an event of the observer. Main thread.

#include <string>

class BaseLayerMain;
class Popup;

namespace host {

class Observer;

class CollectionWatch {
public:
    explicit CollectionWatch(Observer& observer) : _observer(observer) {}

    void look();

private:
    void _lookAtPage(BaseLayerMain* screen);
    void _lookAtPopups(BaseLayerMain* screen);
    void _lookAtMusic();

    Observer& _observer;
    const BaseLayerMain* _screen = nullptr; // compared, never followed
    std::string _page;                      // what the last page event said of the screen
    const Popup* _popup = nullptr;          // compared, never followed
    int _music = -2;                        // not looked at yet
};

} // namespace host
