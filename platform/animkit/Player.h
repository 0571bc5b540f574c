#pragma once
// The kit's player: a node that plays one animation of a registered project at a time, on the
// engine's frame update (so only while it runs in the scene).
//
// play(name, loops, start frame) starts an animation ("pack/animation", or the animation's own
// name in its first pack); loops > 0 plays it that many times, 0 (or less) without end. The
// first update after play shows the start frame and counts no time, as an action's first step;
// from then on the playhead moves by dt x fps. The user data of every frame the playhead
// reaches are delivered during the update, frame by frame in order (a frame jumped to with
// setFrameNo at the next update, the frames jumped over never). When the playhead passes the
// last frame, a next loop starts at frame 0; after the last loop the player stops on the last
// frame itself and then reports the end, once. A stopped, paused or ended player delivers
// nothing. A callback may play, stop, jump or remove the player: what was left of the update is
// then dropped. Unknown projects, animations and parts are logged and change nothing.
//
// Drawing: each visible part with a cell map shows the cell's rectangle of the cell map's
// texture (as the resource manager holds it now, replacements included), centred on the
// part's position. Main thread only.
//
// For the host and tests to follow what every player does, one process-wide listener hears each
// play, jump, stop, user datum delivered and end as it happens, before the player's own callback.

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

#include "animkit/Project.h"
#include "engine/Node.h"

namespace animkit {

class ResourceManager;

class Player : public engine::Node {
public:
    using UserDataCallback = std::function<void(Player*, const UserData*)>;
    using PlayEndCallback = std::function<void(Player*)>;

    struct Activity {
        enum class Kind { Play, Jump, Stop, UserData, End };
        Kind kind = Kind::Play;
        const Player* player = nullptr;
        const std::string* project = nullptr;   // its name
        const std::string* animation = nullptr; // "pack/animation"
        int frame = 0;                          // where the playhead stands, or the datum's frame
        int loops = 0;                          // of a play: as given
        int from = 0;                           // of a jump: where the playhead stood
        const UserData* data = nullptr;         // of a delivery
    };
    using ActivityListener = std::function<void(const Activity&)>;
    // Replaces the listener; an empty one hears nothing.
    static void setActivityListener(ActivityListener listener);

    // Over the given resource manager (the shared one when null).
    static Player* create(ResourceManager* manager = nullptr);

    bool init() override;

    // The registered project to play from; its parts' visibility starts as the file says.
    void setData(const std::string& projectName);
    void play(const std::string& animationName, int loops = 0, int startFrame = 0);
    void stop();
    void animePause();
    void animeResume();
    bool isPlaying() const { return _playing; }
    bool isPaused() const { return _paused; }
    const std::string& getPlayAnimeName() const { return _animationName; }

    // Frames of the animation (0 before one plays); frames count from 0.
    int getMaxFrame() const { return _animation ? _animation->frames : 0; }
    int getFrameNo() const;
    // Clamped to the animation's frames.
    void setFrameNo(int frame);

    void setPartVisible(const std::string& partName, bool visible);
    bool isPartVisible(const std::string& partName) const;

    void setUserDataCallback(UserDataCallback callback) { _userDataCallback = std::move(callback); }
    void setPlayEndCallback(PlayEndCallback callback) { _playEndCallback = std::move(callback); }

    void update(float dt) override;
    void draw(engine::Renderer* renderer, const engine::AffineTransform& transform) override;

protected:
    void appendDumpFields(std::string& line) const override;

private:
    ResourceManager* _manager = nullptr;
    std::shared_ptr<Project> _project;
    const Project::Animation* _animation = nullptr;
    std::string _animationName;
    std::unordered_map<std::string, bool> _partVisible;
    bool _playing = false;
    bool _paused = false;
    bool _fresh = false; // the first update after play counts no time
    bool _endless = false;
    int _loopsLeft = 0;
    double _playhead = 0;  // in frames
    int _nextFrame = 0;    // the next frame whose user data are due
    uint64_t _changes = 0; // counted up by every play, stop and jump
    UserDataCallback _userDataCallback;
    PlayEndCallback _playEndCallback;

    void _report(Activity::Kind kind, int frame, int loops = 0, const UserData* data = nullptr, int from = 0) const;
};

} // namespace animkit
