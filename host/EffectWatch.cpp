/*
 * Turns what the animation kit reports into road events for the observer. A listener set for the
 * object's lifetime queues reports in _heard as they come; look() hands on the whole queue in
 * order, while lookAtGone() hands on only the part of players that have left the scene, so it can
 * come before a new screen's event. Voices take another path: the first voice command notes how
 * many plays the Java side has recorded, and look() emits the plays beyond that count.
 */
#include "EffectWatch.h"

#include <algorithm>
#include <set>

#include "JavaSide.h"
#include "NodeSearch.h"
#include "Observer.h"
#include "engine/Director.h"
#include "engine/Scene.h"

namespace host {

namespace {

// What the Java side's voice player records of each play: the voice code.
constexpr const char* kVoicePlay = "PumoMp3VoiceWrapper.play";

// Calls visit with every node below the running scene, breadth first, until it returns true.
template <class Visit> bool visitScene(const Visit& visit) {
    return eachBelow(engine::Director::getInstance()->getRunningScene(), visit);
}

} // namespace

// The listener captures this, so the object must keep its address (copying is deleted) and the
// destructor must clear the listener.
EffectWatch::EffectWatch(Observer& observer) : _observer(observer) {
    animkit::Player::setActivityListener([this](const animkit::Player::Activity& activity) { _hear(activity); });
}

EffectWatch::~EffectWatch() { animkit::Player::setActivityListener(nullptr); }

// The reference points into _players and holds only until another player is added, since push_back
// may move the records.
EffectWatch::Followed& EffectWatch::_followed(const animkit::Player* player) {
    auto found = std::find_if(_players.begin(), _players.end(), [&](const Followed& f) { return f.player == player; });
    if (found != _players.end()) return *found;
    _players.push_back(Followed{player});
    return _players.back();
}

void EffectWatch::_hear(const animkit::Player::Activity& activity) {
    using Kind = animkit::Player::Activity::Kind;
    Followed& followed = _followed(activity.player);
    const std::string& animation = *activity.animation;
    auto heard = [&](RoadEvent event) { _heard.emplace_back(activity.player, std::move(event)); };
    switch (activity.kind) {
    case Kind::Play:
        // A fresh record clears lastFrame and loopedOn, so a player that plays again, or a new one
        // at a reused address, reports its commands from the start. A loop count of 0 or less is
        // endless and is sent as 0: -1 prints as "without end".
        followed = Followed{activity.player, activity.loops <= 0};
        heard({RoadEvent::Kind::Animation, std::max(activity.loops, 0), *activity.project + " " + animation, {}});
        return;
    case Kind::Jump:
        // One below the target, so that a datum on the target frame is not taken for a new loop: a
        // jump to 99 leaves 98, and 99 < 98 is false.
        followed.lastFrame = activity.frame - 1;
        // With a maximum of 100 the last frame is 99: a jump there from 30 is a skip, one from 99
        // is not.
        if (activity.player->getMaxFrame() - 1 == activity.frame && activity.from < activity.frame)
            heard({RoadEvent::Kind::Skip, activity.frame, animation, {{"from", std::to_string(activity.from)}}});
        return;
    case Kind::Stop: return;
    case Kind::UserData: {
        // An endless animation's later loops run the same commands again.
        if (activity.frame < followed.lastFrame && followed.endless) followed.loopedOn = true;
        // Kept for data without a string too, so they also help to show a new loop: 40 followed by
        // 5 in an endless play sets loopedOn.
        followed.lastFrame = activity.frame;
        const animkit::UserData& data = *activity.data;
        if (followed.loopedOn || !(data.flags & animkit::UserData::FLAG_STRING)) return;
        heard({RoadEvent::Kind::Command, activity.frame, animation, {{"command", data.str}}});
        // The voice player records each play as it starts, so the count before the command is
        // what later plays are told from.
        if (_voicesBefore < 0 && data.str.find("\"voice\"") != std::string::npos)
            _voicesBefore = static_cast<long>(_voicePlays());
        return;
    }
    case Kind::End: heard({RoadEvent::Kind::AnimationEnd, activity.frame, animation, {}}); return;
    }
}

// A play without arguments still adds an empty code, which keeps each code at the index of its
// call; look() relies on that.
size_t EffectWatch::_voicePlays(std::vector<std::string>* codes) {
    const auto calls = JavaSide::calls(kVoicePlay);
    if (codes)
        for (const auto& args : calls) codes->push_back(args.empty() ? std::string() : args.front());
    return calls.size();
}

void EffectWatch::look() {
    std::vector<std::pair<const animkit::Player*, RoadEvent>> heard;
    // Emptied before emitting, because whatever reacts to an event may start an animation and add
    // to _heard during the loop.
    heard.swap(_heard);
    for (auto& entry : heard) _observer.emit(std::move(entry.second));
    if (_voicesBefore < 0) return;
    std::vector<std::string> codes;
    _voicePlays(&codes);
    // With 2 plays counted before the command and 5 now, the plays at index 2, 3 and 4 are
    // emitted.
    for (size_t i = static_cast<size_t>(_voicesBefore); i < codes.size(); ++i)
        _observer.emit({RoadEvent::Kind::Voice, 0, codes[i], {}});
    _voicesBefore = -1;
}

void EffectWatch::lookAtGone() {
    if (_heard.empty()) return;
    std::set<const engine::Node*> present;
    visitScene([&](engine::Node* node) {
        if (dynamic_cast<animkit::Player*>(node)) present.insert(node);
        return false;
    });
    std::vector<std::pair<const animkit::Player*, RoadEvent>> kept;
    std::vector<std::pair<const animkit::Player*, RoadEvent>> heard;
    heard.swap(_heard);
    // Both groups keep their order. Voices are not emitted here: they stay due until look().
    for (auto& entry : heard) {
        if (present.count(entry.first))
            kept.push_back(std::move(entry));
        else
            _observer.emit(std::move(entry.second));
    }
    // Emitting may have let more be heard.
    kept.insert(kept.end(), std::make_move_iterator(_heard.begin()), std::make_move_iterator(_heard.end()));
    _heard.swap(kept);
}

bool EffectWatch::isPlaying(const std::string& animation) {
    return visitScene([&](engine::Node* node) {
        auto* player = dynamic_cast<animkit::Player*>(node);
        return player && player->isPlaying() && player->getPlayAnimeName() == animation;
    });
}

bool EffectWatch::print(Transcript& transcript, const RoadEvent& event) {
    using Kind = RoadEvent::Kind;
    switch (event.kind) {
    case Kind::Animation: {
        const std::string loops = event.id == 0   ? "without end"
                                  : event.id == 1 ? "once"
                                                  : std::to_string(event.id) + " times";
        transcript.line("animation: " + event.name + ", " + loops);
        return true;
    }
    case Kind::Command:
        transcript.linef("  frame %d: %s", event.id, Transcript::printable(event.field("command")).c_str());
        return true;
    case Kind::Skip:
        transcript.linef("  skip: %s from frame %s to %d", event.name.c_str(), event.field("from").c_str(), event.id);
        return true;
    case Kind::AnimationEnd: transcript.line("  end of " + event.name); return true;
    case Kind::Voice: transcript.line("  voice: " + event.name); return true;
    case Kind::EffectTap: transcript.line("tap: on " + event.name + ", which waits for it"); return true;
    default: return false;
    }
}

} // namespace host
