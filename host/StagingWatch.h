#pragma once
// What the story stage plays, watched frame by frame from its nodes rather than read from the
// scene's record: the background's pan, a still picture, cut-ins sliding or fading, particle
// emitters, the white mask or darkening, the screen's rocking or bounce, each character's
// effect and shake, a scene going on by its own timer and the text window's jitter. Each
// becomes a Staging event of the scene it played in, once it has been seen (a motion once it
// has ended, with where it went). The Observer calls it once a frame. Main thread.

#include <string>
#include <vector>

#include "RoadEvent.h"
#include "engine/Geometry.h"

class LayerStoryV2;

namespace engine {
class Node;
}

namespace host {

class Observer;

class StagingWatch {
public:
    explicit StagingWatch(Observer& observer) : _observer(observer) {}

    // sceneShown: the Observer has reported the scene on stage; what was seen before waits
    // for it.
    void look(LayerStoryV2* story, bool sceneShown);
    // The story left the screen: motions under way are reported as they stand.
    void reset();

    // A node followed while it moves, fades or scales, until its motion has ended or the node
    // has left the stage.
    struct Motion {
        engine::Node* node = nullptr; // followed only while it is on the stage
        int scene = 0;
        std::string feature;
        RoadEvent::Fields about; // what the event says besides the motion
        double start = 0;
        engine::Vec2 from;
        engine::Vec2 last;
        float fromScale = 1;
        float fromRotation = 0;
        int fromOpacity = 255;
        float widestX = 0; // from the start position
        float widestY = 0;
        float widestRotation = 0;
        float widestScale = 1;
    };

private:
    void _watchBackground(LayerStoryV2* story, double now);
    void _watchCutins(LayerStoryV2* story, double now);
    void _watchLayerEffects(LayerStoryV2* story);
    void _watchScreen(LayerStoryV2* story, double now);
    void _watchCharacters(LayerStoryV2* story, double now);
    void _watchTextWindow(LayerStoryV2* story, double now);
    void _watchAutoplay(LayerStoryV2* story);

    // Follows the node's motion from now on.
    void _follow(engine::Node* node, const std::string& feature, double now, RoadEvent::Fields about);
    bool _isFollowed(const engine::Node* node, const std::string& feature) const;
    // Each motion a frame further; those whose node left the stage or that came to rest end.
    void _stepMotions(const std::vector<engine::Node*>& onStage, double now);
    bool _hasEnded(const Motion& motion) const;
    // Reports the motion; removed: its node left the stage on the way.
    void _end(const Motion& motion, bool removed, double now);
    // Once for the scene; held until the scene has been reported.
    void _once(const std::string& feature, RoadEvent::Fields fields);
    void _emit(RoadEvent event);

    Observer& _observer;
    int _scene = -1;
    bool _sceneShown = false;
    double _sceneStart = 0;
    std::vector<std::string> _seenThisScene;
    std::vector<RoadEvent> _held;
    std::vector<Motion> _motions;
    // The background picture and where it stood in the last frame.
    const engine::Node* _picture = nullptr; // compared, never followed
    engine::Vec2 _pictureAt;
    const engine::Node* _textWindow = nullptr; // compared, never followed
    engine::Vec2 _textWindowAt;
    std::vector<const engine::Node*> _emitters; // compared, never followed
    bool _emittersReported = false;
    std::vector<const engine::Node*> _layerEffects;
    std::string _autoplayKey; // the timer of the scene on stage, "" when none
    double _autoplayAfter = 0;
};

} // namespace host
