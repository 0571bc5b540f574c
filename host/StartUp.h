#pragma once
// The start-up screens as a player passes them on a phone, after the launch opened the caution
// notice: the notice plays out by itself; the title screen asks for the agreement (the Java
// side's player accepts it) and logs in, and the player taps the title once it shows; the
// splash gate downloads what is queued, plays the opening movie on a first start (the Java
// side ends it) and logs in, and the player taps its continue button once the road has looked
// at what it installed. What the screens did goes to the transcript: the agreement, the user
// model after each login, the gate's download run with what it unpacked, the movie. Main thread,
// once a frame.

#include <functional>
#include <string>

#include "Transcript.h"
#include "engine/Value.h"

class LayerSplash;
class LayerTop;

namespace engine {
class Node;
}

namespace host {

class StartUp {
public:
    // The gate's download run: archives finished of the run's archives, as the gate's progress
    // shows them.
    using ProgressListener = std::function<void(const std::string& run, int finished, int total)>;

    static constexpr int kNoticeLayerType = 5;
    static constexpr int kTitleLayerType = 1;
    static constexpr int kGateLayerType = 260;
    // The label of the gate's run in the transcript and to the listener.
    static constexpr const char* kRunLabel = "resources";
    // A tap that did not take is given again this much later (simulated seconds).
    static constexpr double kTapAgainSeconds = 1;

    StartUp(Transcript& transcript, ProgressListener progress);

    // What the player does in this frame; now is the simulated clock.
    void tick(double now);

    // The gate offers its continue button: its download, movie and login are over.
    bool isGateOpen() const { return _stage == Stage::GateOpen; }
    // From now on the player taps the gate's continue button.
    void passGate();
    // A screen past the start-up is on (my page, or the tutorial page).
    bool isDone() const { return _stage == Stage::Done; }
    // The screen on top is one of the start-up screens (or none is yet).
    static bool isStartUpScreen();

    // The gate's run cut short: its progress line says where it stood.
    void abandon();

    // The manifest record and the download queue, as the resource database holds them.
    static void reportQueue(Transcript& transcript, const char* indent);

private:
    enum class Stage { Notice, Title, Gate, GateOpen, PassingGate, Done };

    void _atTitle(LayerTop* top, double now);
    void _atGate(LayerSplash* gate, double now);
    // The run's progress as the gate's overlay shows it, and its end.
    void _followRun(LayerSplash* gate);
    void _endRun();
    // Past the continue button: the screen it leads to. A new player's nickname registration
    // comes up on the gate itself, and is walked by its own class from there.
    void _afterGate(double now);
    // True when the tap was given (at most one each kTapAgainSeconds).
    bool _tap(const engine::Node* node, double now);
    bool _canTap(const engine::Node* node, double now) const;
    // After the title's login (top), or the gate's (null).
    void _reportUser(LayerTop* top);
    // The queue the gate's run fetches, looked at once before the run starts.
    void _lookAtQueue();
    double _unpackedBytes() const;

    Transcript& _transcript;
    ProgressListener _progress;
    Stage _stage = Stage::Notice;
    double _lastTap = -1;
    size_t _agreementsSeen = 0;
    bool _titleShown = false;
    // The gate's run.
    bool _runLooked = false;
    bool _runInFlight = false;
    int _runArchives = 0;
    int _runFinished = 0;
    double _runBytes = 0;
    engine::ValueVector _runQueue;
    bool _moviePlaying = false;
};

} // namespace host
