#pragma once
// What the host sees of the running game, looked at once a frame: the envelopes and files the
// in-process double served, the screens the running SceneMain enters, the story screen's scenes,
// title call and questions, the saved story position and the music. Each change becomes a
// RoadEvent, printed to the transcript and handed to the listener. Main thread.

#include <functional>
#include <string>
#include <vector>

#include "CalendarWatch.h"
#include "EffectWatch.h"
#include "RoadEvent.h"
#include "StagingWatch.h"
#include "Transcript.h"

class BaseLayerMain;
class LayerStoryV2;

namespace gameserver {
class PackServer;
}

namespace host {

class Observer {
public:
    using Listener = std::function<void(const RoadEvent&)>;

    explicit Observer(Transcript& transcript) : _transcript(transcript) {}

    void setListener(Listener listener) { _listener = std::move(listener); }
    // The double whose requests are followed; null: none (another server).
    void setServer(gameserver::PackServer* server);

    // Looks at what changed since the last look.
    void look();
    // Records, prints and hands on an event.
    void emit(RoadEvent event);

    const std::vector<RoadEvent>& events() const { return _events; }
    // The events of a kind, oldest first.
    std::vector<RoadEvent> events(RoadEvent::Kind kind) const;

    // The text as the story text window laid it out: one entry a line, red spans in "[...]".
    static std::vector<std::string> laidOutLines(const LayerStoryV2* story);

private:
    void _lookAtServer();
    void _lookAtScreens();
    void _lookAtStory(LayerStoryV2* story);
    void _lookAtSavedPosition();
    void _print(const RoadEvent& event);

    Transcript& _transcript;
    Listener _listener;
    std::vector<RoadEvent> _events;
    gameserver::PackServer* _server = nullptr;
    size_t _callsSeen = 0;
    size_t _requestsSeen = 0;
    const BaseLayerMain* _screen = nullptr; // compared, never followed
    int _screenType = -1;
    // The story on stage.
    const LayerStoryV2* _story = nullptr; // compared, never followed
    int _sceneId = -1;
    bool _sceneSeenForStory = false;
    bool _titleCallShown = false;
    bool _choicesShown = false;
    int _savedScene = -2; // not looked at yet
    CalendarWatch _calendar{*this};
    EffectWatch _effects{*this};
    StagingWatch _staging{*this};
};

} // namespace host
