/*
 * Plays a project's animations by moving a fractional playhead at the animation's frame rate and
 * reporting the user data of the frames it passes. setData chooses the project and must come
 * before play, which looks the animation up in it. Listeners and callbacks may call back into the
 * player, so setData, play, stop, setFrameNo and the end of an animation raise a change counter,
 * by which update notices that its own state is out of date. Drawing uses the project's parts and
 * their visibility, not the playhead.
 */
#include "animkit/Player.h"

#include <algorithm>
#include <cmath>

#include "animkit/ResourceManager.h"
#include "engine/Log.h"
#include "engine/Renderer.h"
#include "engine/Texture2D.h"

namespace animkit {

namespace {
// A playhead this close to a frame has reached it (the clock's steps are floats).
constexpr double kReached = 1e-4;

// One listener shared by all players, created on first use.
Player::ActivityListener& activityListener() {
    static Player::ActivityListener listener;
    return listener;
}
} // namespace

void Player::setActivityListener(ActivityListener listener) { activityListener() = std::move(listener); }

void Player::_report(Activity::Kind kind, int frame, int loops, const UserData* data, int from) const {
    const ActivityListener& listener = activityListener();
    if (!listener) return;
    static const std::string none;
    Activity activity;
    activity.kind = kind;
    // The activity points into this player and its project, so a listener that wants to keep the
    // names must copy them.
    activity.player = this;
    activity.project = _project ? &_project->getName() : &none;
    activity.animation = &_animationName;
    activity.frame = frame;
    activity.loops = loops;
    activity.data = data;
    activity.from = from;
    listener(activity);
}

Player* Player::create(ResourceManager* manager) {
    return engine::createAutoreleasedBy<Player>([&](Player* p) {
        p->_manager = manager ? manager : ResourceManager::getInstance();
        return p->init();
    });
}

bool Player::init() {
    if (!Node::init()) return false;
    scheduleUpdate();
    return true;
}

void Player::setData(const std::string& projectName) {
    // An unknown project leaves the current one and its animation untouched.
    std::shared_ptr<Project> project = _manager->getProject(projectName);
    if (!project) {
        engine::log("animkit: no project %s", projectName.c_str());
        return;
    }
    _project = std::move(project);
    // The old animation belonged to the project just let go, so the pointer must not outlive it.
    _animation = nullptr;
    _animationName.clear();
    _playing = false;
    ++_changes;
    _partVisible.clear();
    // emplace keeps the first entry, so parts that share a name also share the visibility of the
    // first one.
    for (const Project::Pack& pack : _project->packs())
        for (const Project::Part& part : pack.parts) _partVisible.emplace(part.name, part.visible);
}

void Player::play(const std::string& animationName, int loops, int startFrame) {
    const Project::Animation* animation = _project ? _project->findAnimation(animationName) : nullptr;
    if (!animation) {
        engine::log("animkit: no animation %s in %s", animationName.c_str(),
                    _project ? _project->getName().c_str() : "(no project)");
        return;
    }
    _animation = animation;
    _animationName = animation->name;
    // Zero or fewer loops means endless; _loopsLeft is then not used.
    _endless = loops <= 0;
    _loopsLeft = loops;
    // The clamp needs an animation of at least one frame, otherwise its upper bound would be below
    // the lower.
    _nextFrame = std::clamp(startFrame, 0, animation->frames - 1);
    _playhead = _nextFrame;
    // Makes the first update leave the playhead where it is, so the start frame's user data is
    // reported before time moves on.
    _fresh = true;
    _playing = true;
    _paused = false;
    ++_changes;
    _report(Activity::Kind::Play, _nextFrame, loops);
}

void Player::stop() {
    // The playhead stays, so getFrameNo still gives the frame where it stopped. The play-end
    // callback is not called.
    _playing = false;
    ++_changes;
    _report(Activity::Kind::Stop, getFrameNo());
}

void Player::animePause() { _paused = true; }
void Player::animeResume() { _paused = false; }

int Player::getFrameNo() const {
    if (!_animation) return 0;
    // A playhead of 2.99995 already counts as frame 3. The clamp also covers a playhead slightly
    // below zero after a loop.
    return std::clamp(int(std::floor(_playhead + kReached)), 0, _animation->frames - 1);
}

void Player::setFrameNo(int frame) {
    if (!_animation) return;
    // Read before the playhead moves, since the report names both ends of the jump.
    const int from = getFrameNo();
    _nextFrame = std::clamp(frame, 0, _animation->frames - 1);
    _playhead = _nextFrame;
    ++_changes;
    _report(Activity::Kind::Jump, _nextFrame, 0, nullptr, from);
}

void Player::setPartVisible(const std::string& partName, bool visible) {
    auto it = _partVisible.find(partName);
    if (it == _partVisible.end()) {
        engine::log("animkit: no part %s", partName.c_str());
        return;
    }
    it->second = visible;
}

bool Player::isPartVisible(const std::string& partName) const {
    auto it = _partVisible.find(partName);
    return it != _partVisible.end() && it->second;
}

void Player::update(float dt) {
    if (!_playing || _paused || !_animation) return;
    // A callback may let go of the player.
    retain();
    const uint64_t changes = _changes;
    // Kept locally for this run; it holds only as long as _changes is the same, because a callback
    // may load another project.
    const Project::Animation* animation = _animation;
    const int last = animation->frames - 1;
    if (_fresh)
        _fresh = false;
    else
        _playhead += double(dt) * animation->fps;
    for (;;) {
        int reached = std::min(int(std::floor(_playhead + kReached)), last);
        // Walks through all frames reached since the last update, so a long dt skips no user data.
        for (; _nextFrame <= reached; ++_nextFrame) {
            for (const UserData& data : animation->userData[size_t(_nextFrame)]) {
                _report(Activity::Kind::UserData, _nextFrame, 0, &data);
                if (_userDataCallback) _userDataCallback(this, &data);
                // A callback has restarted, stopped, moved or reloaded the player, so the rest of
                // this step no longer applies. Pausing does not raise the counter, so then the
                // step is finished first.
                if (_changes != changes) return release();
            }
        }
        if (_playhead <= last + kReached) break;
        // With loops = 1 the first pass over the end stops here; with loops = 2 it wraps once and
        // stops at the second.
        if (!_endless && --_loopsLeft <= 0) {
            _playing = false;
            _playhead = last;
            // The stopped state is complete before anyone is told, so the end callback can start
            // another animation and nothing here overwrites it.
            ++_changes;
            _report(Activity::Kind::End, last);
            if (_playEndCallback) _playEndCallback(this);
            return release();
        }
        // Takes off the whole length and keeps the overshoot: with 10 frames, 12.5 becomes 2.5,
        // and the loop then reports frames 0 to 2.
        _playhead -= animation->frames;
        _nextFrame = 0;
    }
    release();
}

void Player::draw(engine::Renderer* renderer, const engine::AffineTransform& transform) {
    if (!_project) return;
    for (const Project::Pack& pack : _project->packs()) {
        for (const Project::Part& part : pack.parts) {
            // Parts without a cell map or without an area have nothing to draw.
            if (part.cellMap.empty() || part.rect.size.width <= 0 || part.rect.size.height <= 0) continue;
            if (!isPartVisible(part.name)) continue;
            const Project::CellMap* map = nullptr;
            // The search does not stop at a match, so among cell maps of the same name the last
            // one is used.
            for (const Project::CellMap& m : _project->cellMaps())
                if (m.name == part.cellMap) map = &m;
            if (!map || !map->texture) continue;
            engine::Renderer::Quad quad;
            quad.texture = map->texture;
            quad.frame = part.rect;
            quad.source = engine::Rect(engine::Vec2::ZERO, part.rect.size);
            // The position is the part's centre: a 40 by 20 part at (100, 50) starts at (80, 40).
            quad.dest =
                engine::Rect(part.position.x - part.rect.size.width / 2, part.position.y - part.rect.size.height / 2,
                             part.rect.size.width, part.rect.size.height);
            quad.color = engine::Color4B(_displayedColor, _displayedOpacity);
            renderer->drawQuad(quad, transform);
        }
    }
}

void Player::appendDumpFields(std::string& line) const {
    if (!_animation) return;
    line += engine::format(" anime=\"%s\" frame=%d/%d%s", _animationName.c_str(), getFrameNo(), getMaxFrame(),
                           _playing ? "" : " stopped");
}

} // namespace animkit
