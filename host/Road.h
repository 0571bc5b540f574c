#pragma once
// The host's road through the system, as the phone runs it: the engine started headless, the
// game server (the double in-process with the sample pack, or another), the JVM with the Java
// stand-ins answering as the device, then the launch through the application object on the
// engine loop, the start-up screens (caution notice, title, splash gate with its download,
// movie and login) walked as the player walks them, and the player's script from there. Each
// step prints what it did to the transcript; the first step that fails ends the road with its
// reason. Main thread.

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Observer.h"
#include "Options.h"
#include "Player.h"
#include "RoadEvent.h"
#include "Script.h"
#include "StartUp.h"
#include "TicketCompletePage.h"
#include "Transcript.h"

#include "engine/Value.h"

class GameApplication;
class LayerStoryV2;

namespace gameserver {
class PackServer;
}

namespace host {

class Road {
public:
    // The device identifier the host's Java side reports.
    static constexpr const char* kDeviceId = "6f1c2b8e-0d4a-4c3e-9a57-2b1d8e6f4c10";
    // The one it reports with --new-player: a player the double does not know yet.
    static constexpr const char* kNewPlayerDeviceId = "0b7e4d2a-5c91-4f38-a6e0-93d2c7b15e48";
    // The install identifier a build hands the title screen after the agreement.
    static constexpr const char* kInstallId = "2f9d7c41-8b3e-4a65-b0d2-71c5e8a9f306";
    // The resource set chosen at launch (its directory name).
    static constexpr const char* kResourceType = "md";

    Road(Options options, Transcript& transcript);
    ~Road();
    Road(const Road&) = delete;
    Road& operator=(const Road&) = delete;

    // Runs the road to its end; 0 when every step succeeded. Set `interrupt` (from a signal
    // handler, say) to stop it.
    int run(const std::atomic<bool>* interrupt = nullptr);

    // The reason the road failed, "" while none.
    const std::string& failure() const { return _failure; }
    // The wall-clock seconds of each step that ended, in order ("title login", ...).
    const std::vector<std::pair<std::string, double>>& stepTimes() const { return _stepTimes; }
    // The wall-clock seconds of the longest frame the road ran.
    double longestFrame() const { return _longestFrame; }
    // The in-process double, null with --server.
    gameserver::PackServer* server() const { return _server.get(); }

    // Called with each count of the splash gate's download run ("resources", archives finished,
    // archives in the run) as the gate's progress shows it, on the main thread between frames.
    // For a test to act at a point of a run.
    using ProgressObserver = std::function<void(const std::string& run, int finished, int total)>;
    void setProgressObserver(ProgressObserver observer) { _progressObserver = std::move(observer); }

    // What the road saw, oldest first (the transcript prints the same), and a listener that
    // hears each event as it is seen.
    const std::vector<RoadEvent>& events() const { return _observer.events(); }
    std::vector<RoadEvent> events(RoadEvent::Kind kind) const { return _observer.events(kind); }
    void setEventListener(Observer::Listener listener) { _observer.setListener(std::move(listener)); }
    // The script's "quit" ended the road: nothing was saved on the way out.
    bool hasQuit() const { return _quit; }

    // My page, where a returning player arrives.
    static constexpr int kMyPageLayerType = 349;
    // The retry dialogs the player answers with their retry button in one road's play.
    static constexpr int kDialogRetries = 3;
    // A script that ends without starting a story ends the road this much later.
    static constexpr double kSettleSeconds = 2;

    // The simulated seconds the start-up screens may take to the gate's continue button (the
    // notice, the title and the movie take some 15 of them) before the road gives up on them.
    static constexpr double kStartUpSeconds = 300;

    // How long the end of the road waits for the HTTP worker to finish what it is doing.
    static constexpr int kWorkerDrainSeconds = 10;

private:
    bool startEngine();
    bool startServer();
    bool startJava();
    bool answerAsDevice();
    // The launch as the engine makes it: the application object's, which opens the caution
    // notice; the local databases are then open.
    bool launch();
    // The steps after the launch: each starts its work and, once it is over, calls nextStep()
    // or fail(); waitFor(done) ends the step in the first frame done() holds.
    void nextStep();
    void waitFor(std::function<bool()> done);
    // What the gate's run left in the writable folder: files per folder, pictures decoded.
    void inspectInstalled();
    // Once a frame from my page on: true when the road's play is over.
    bool playIsOver(double now);
    // A story screen's launch fetches its chapter: what it fetches and, once the story is
    // loaded, what it unpacked.
    void watchChapters();
    void endChapterRun(bool finished);

    // Runs frames until done() holds, the time is up or the road is interrupted.
    bool runFrames(const std::function<bool()>& done, const std::atomic<bool>* interrupt);
    // True (and the road failed) when the system showed a platform dialog since the last look.
    bool watchDialogs();
    bool fail(const std::string& reason);
    void abandonRuns();
    void stopEngine();
    void dropGameState();

    Options _options;
    Transcript& _transcript;
    std::unique_ptr<gameserver::PackServer> _server;
    std::string _apiBase;
    std::string _failure;
    bool _engineStarted = false;
    std::string _dataRoot; // ends in "/"
    std::vector<std::pair<const char*, std::function<void()>>> _steps;
    size_t _nextStep = 0;
    std::chrono::steady_clock::time_point _stepStart;
    std::vector<std::pair<std::string, double>> _stepTimes;
    double _longestFrame = 0;
    bool _finished = false;
    std::map<std::string, size_t> _dialogsSeen;
    ProgressObserver _progressObserver;
    Observer _observer;
    std::vector<ScriptStep> _script;
    std::unique_ptr<GameApplication> _application;
    std::unique_ptr<StartUp> _startUp;
    std::unique_ptr<Player> _player;
    std::function<bool()> _waiting;
    // The web page at the end of a main ticket, as far as the host plays it.
    TicketCompletePage _ticketPage{_transcript};
    bool _playing = false; // from my page on
    bool _quit = false;
    int _retriesPressed = 0;
    double _scriptDoneAt = -1;
    // The story screen whose chapter run is followed, and the run.
    const LayerStoryV2* _story = nullptr; // compared, never followed
    int _chapter = 0;
    engine::ValueVector _chapterArchives;
};

} // namespace host
