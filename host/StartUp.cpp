/*
 * Plays the player's part on the start-up screens: each frame, tick looks at which layer is on top
 * and hands over to the title's or the gate's handler, which taps through the input injector and
 * writes to the transcript. The stage only moves forward, and the last step at the gate waits for
 * passGate. The download run belongs to the gate and is only watched here: the queue is noted
 * before the run starts and later compared with what is still queued. An archive counts as
 * unpacked once its url has left the queue.
 */
#include "StartUp.h"

#include <algorithm>
#include <set>

#include "BaseClasses/Buttons/TNXButton.h"
#include "JavaSide.h"
#include "Layers/LayerLoading.h"
#include "Layers/LayerSplash.h"
#include "Layers/LayerTop.h"
#include "Layers/SceneMain.h"
#include "Layers/TitleLayer.h"
#include "Models/ModelManager.h"
#include "Models/UserModel.h"
#include "UtilClasses/ResourceDBHelper.h"
#include "UtilClasses/ResourceDownloadClient.h"
#include "UtilClasses/UserConfig.h"
#include "engine/InputInjector.h"

namespace host {

namespace {

std::string fileName(const std::string& url) {
    size_t slash = url.rfind('/');
    return slash == std::string::npos ? url : url.substr(slash + 1);
}

// The queue the gate downloads: all of it once the tutorial is finished, else the start-up types.
ResourceDownloadClient::DownloadType gateQueue() {
    // Without a user model the tutorial counts as unfinished, so the smaller queue is taken.
    UserModel* user = ModelManager::getInstance()->getUserModel();
    return user && user->getIsTutorialFinished() ? ResourceDownloadClient::ALL_AFTER_TUTORIAL
                                                 : ResourceDownloadClient::LISTED_TYPES;
}

// A node can be visible itself and still be hidden by an ancestor, so the whole parent chain is
// checked. A null node would pass the loop and give true, which is why _canTap tests for null
// first.
bool isShownToTap(const engine::Node* node) {
    for (const engine::Node* n = node; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return true;
}

} // namespace

StartUp::StartUp(Transcript& transcript, ProgressListener progress)
    : _transcript(transcript), _progress(std::move(progress)) {}

bool StartUp::isStartUpScreen() {
    // A negative type is taken as no layer being on yet.
    const int type = SceneMain::getCurrentLayerTypeOfRunningScene();
    return type < 0 || type == kNoticeLayerType || type == kTitleLayerType || type == kGateLayerType;
}

// While the stage is still Notice, a screen that is neither title nor gate is left to itself. From
// Title on, the same case means the start-up is over, and _afterGate ends the work for good.
void StartUp::tick(double now) {
    if (_stage == Stage::Done) return;
    SceneMain* scene = SceneMain::getRunningSceneMain();
    BaseLayerMain* screen = scene ? scene->getCurrentMainLayer() : nullptr;
    if (!screen) return;
    if (auto* top = dynamic_cast<LayerTop*>(screen)) {
        if (_stage == Stage::Notice) _stage = Stage::Title;
        _atTitle(top, now);
    } else if (auto* gate = dynamic_cast<LayerSplash*>(screen)) {
        // The gate may come up without the title having been seen, so Notice moves on here too.
        // GateOpen and PassingGate must stay as they are, since this branch runs on every frame at
        // the gate.
        if (_stage == Stage::Notice || _stage == Stage::Title) _stage = Stage::Gate;
        _atGate(gate, now);
    } else if (_stage != Stage::Notice) {
        _afterGate(now);
    }
}

void StartUp::_atTitle(LayerTop* top, double now) {
    // The number of calls recorded so far is compared with the number already reported, so each
    // rise is written once, however many frames pass.
    const size_t agreements = JavaSide::calls("AppActivity.showAgreementDialog").size();
    if (agreements > _agreementsSeen) {
        _agreementsSeen = agreements;
        _transcript.line("title: the agreement dialog; the player agrees");
    }
    TitleLayer* title = top->getTitleLayer();
    if (!title) return;
    if (!_titleShown) {
        _titleShown = true;
        _transcript.line("title: logged in, the title shown");
        _reportUser(top);
        reportQueue(_transcript, "  ");
    }
    // Once the title has faded in: its start button, or anywhere on the title when it has none.
    if (title->getNumberOfRunningActions() > 0) return;
    const engine::Node* start = title->getStartButton();
    // The gate starts its run as it comes in, within the tap: what is queued before it is
    // what the run fetches.
    if (!_canTap(start ? start : title, now)) return;
    _transcript.line("title: the player taps to start");
    // The tap condition is tested ahead of _tap so that the queue is looked at only in a frame in
    // which the tap is really given. _tap tests it again with the same clock value. If the title
    // stays up, the tap is repeated after kTapAgainSeconds, but the queue is not looked at again.
    _lookAtQueue();
    _tap(start ? start : title, now);
}

void StartUp::_atGate(LayerSplash* gate, double now) {
    // Followed before any stage check, so the run's progress is seen in each frame at the gate.
    // Once the run has ended this returns early.
    _followRun(gate);
    const bool movie = gate->getVideoPlayer() && !UserConfig::getInstance()->getWasPlayedVideo();
    // Only a change is written, one line when the movie starts and one when it ends.
    if (movie != _moviePlaying) {
        _moviePlaying = movie;
        if (movie)
            _transcript.linef("splash: the opening movie %s plays (the Java side ends it after %g s)",
                              LayerSplash::OPENING_MOVIE, JavaSide::kMovieSeconds);
        else
            _transcript.line("splash: the opening movie ended");
    }
    if (!gate->isContinueOffered()) return;
    if (_stage == Stage::Gate) {
        // The run is closed first, so that its final progress line and the list of unpacked
        // archives stand before the login line. The stage then stays at GateOpen until passGate is
        // called.
        _endRun();
        _stage = Stage::GateOpen;
        _transcript.line("splash: logged in, 繼續 offered");
        _reportUser(nullptr);
        return;
    }
    if (_stage != Stage::PassingGate) return;
    // The continue button is tapped until the gate has gone; a new player's nickname
    // registration then comes up on the gate, for its own walk.
    SceneMain* scene = gate->getParentScene();
    LayerLoading* overlay = scene ? scene->getLoadingLayer() : nullptr;
    TNXButton* next = overlay ? overlay->getNextSceneButton() : nullptr;
    if (next && next->isTouchEnable() && _tap(next, now)) _transcript.line("splash: the player taps 繼續");
}

void StartUp::passGate() {
    // A call before the gate has offered its button has no effect and is not remembered.
    if (_stage == Stage::GateOpen) _stage = Stage::PassingGate;
}

void StartUp::_afterGate(double) {
    // My page for a returning player; the tutorial page for a new one, after the registration.
    _stage = Stage::Done;
}

void StartUp::_followRun(LayerSplash* gate) {
    // Does nothing if the queue was already looked at before the title tap; otherwise this is the
    // first chance to note it.
    _lookAtQueue();
    if (!_runInFlight) return;
    SceneMain* scene = gate->getParentScene();
    LayerLoading* overlay = scene ? scene->getLoadingLayer() : nullptr;
    if (overlay) {
        const auto [count, total] = overlay->getProgress();
        // A restarted run counts the archives still queued; those it unpacked before have left
        // the queue.
        const int queued = static_cast<int>(total);
        // With 10 archives noted and 10 still queued, a count of 3 gives 0 + 3 = 3. If the run
        // restarts with 7 queued, a count of 2 gives 3 + 2 = 5. The result is capped at the run's
        // own number, since the overlay's total may be larger than it.
        const int finished = std::min(_runArchives, std::max(0, _runArchives - queued) + static_cast<int>(count));
        // Progress never goes back: a restart whose count begins again at zero leaves the last
        // figure standing.
        if (queued > 0 && finished > _runFinished) {
            _runFinished = finished;
            _transcript.progressCount(finished, _runArchives);
            _transcript.progressBytes(_unpackedBytes(), _runBytes);
            if (_progress) _progress(kRunLabel, finished, _runArchives);
        }
    }
    // The gate logs in once its run (and the movie) is over.
    if (gate->getApiClient() || gate->isContinueOffered()) _endRun();
}

double StartUp::_unpackedBytes() const {
    std::set<std::string> left;
    // Asks for the queue of type ALL, not the run's own type, so a url is missing from the set
    // only when no row of that queue holds it.
    for (const auto& row : ResourceDBHelper::getDownloadQue(ResourceDownloadClient::ALL))
        left.insert(row.asValueMap().at("url").asString());
    double bytes = 0;
    for (const auto& value : _runQueue)
        if (!left.count(value.asValueMap().at("url").asString())) bytes += value.asValueMap().at("size").asInt();
    return bytes;
}

void StartUp::_lookAtQueue() {
    {
        if (_runLooked) return;
        // Set before the queue is read, so an empty queue is also looked at only once.
        _runLooked = true;
        const auto type = gateQueue();
        _runQueue = ResourceDBHelper::getDownloadQue(type);
        const int bytes = ResourceDownloadClient::getDownloadSize(type);
        _runArchives = static_cast<int>(_runQueue.size());
        _transcript.linef("splash: download type %d (%s): %d archives, %s", static_cast<int>(type),
                          type == ResourceDownloadClient::ALL_AFTER_TUTORIAL ? "the whole queue" : "the start-up types",
                          _runArchives, Transcript::bytesText(bytes).c_str());
        if (_runArchives == 0) {
            _transcript.line("  nothing to download");
            // The run is not marked as in flight here, so _followRun, _endRun and abandon have
            // nothing to do for an empty queue.
            return;
        }
        _runInFlight = true;
        _runBytes = bytes;
        _transcript.beginProgress(kRunLabel, _runArchives, bytes);
    }
}

void StartUp::_endRun() {
    if (!_runInFlight) return;
    // Cleared at once, which makes further calls from _followRun and _atGate harmless repeats.
    _runInFlight = false;
    std::set<std::string> left;
    for (const auto& row : ResourceDBHelper::getDownloadQue(ResourceDownloadClient::ALL))
        left.insert(row.asValueMap().at("url").asString());
    int unpacked = 0;
    for (const auto& value : _runQueue) unpacked += !left.count(value.asValueMap().at("url").asString());
    // The last archives may finish between two frames, or after the overlay has gone, so the queue
    // can show more than the counter did; the larger figure is written. This has to come before
    // endProgress, which prints the stored count and closes the progress.
    _transcript.progressCount(std::max(_runFinished, unpacked), _runArchives);
    _transcript.endProgress();
    for (const auto& value : _runQueue) {
        const engine::ValueMap& row = value.asValueMap();
        const std::string& url = row.at("url").asString();
        if (left.count(url)) continue;
        _transcript.linef("  unpacked %s (%s) into %s/", fileName(url).c_str(),
                          Transcript::bytesText(row.at("size").asInt()).c_str(), row.at("type").asString().c_str());
    }
    reportQueue(_transcript, "  ");
}

void StartUp::reportQueue(Transcript& transcript, const char* indent) {
    const int queued = ResourceDBHelper::getCountDownloadQue(ResourceDownloadClient::ALL);
    const double bytes = ResourceDBHelper::getDownloadQueTotal(ResourceDownloadClient::ALL, "total(size)");
    std::string hash = ResourceDBHelper::getLastUpdateHash();
    // The temporary strings behind these c_str() pointers live until the end of the whole call,
    // long enough for linef to format them.
    transcript.linef("%smanifest %s; %d archives queued (%s)", indent,
                     hash.empty() ? "not fetched yet" : ("hash " + hash).c_str(), queued,
                     Transcript::bytesText(bytes).c_str());
}

void StartUp::abandon() {
    if (!_runInFlight) return;
    _runInFlight = false;
    _transcript.endProgress(false);
}

bool StartUp::_canTap(const engine::Node* node, double now) const {
    // A negative _lastTap means no tap has been given yet. After a tap at 12.0 the next is
    // possible from 13.0 on.
    return node && isShownToTap(node) && (_lastTap < 0 || now - _lastTap >= kTapAgainSeconds);
}

bool StartUp::_tap(const engine::Node* node, double now) {
    if (!_canTap(node, now)) return false;
    _lastTap = now;
    const engine::Size size = node->getContentSize();
    // The middle is taken in the node's own coordinates and then converted, so the position and
    // scale of its parents are accounted for.
    engine::InputInjector::tap(node->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2)));
    return true;
}

void StartUp::_reportUser(LayerTop* top) {
    UserModel* user = ModelManager::getInstance()->getUserModel();
    if (!user) return;
    if (top) {
        _transcript.linef("  user model: tutorial %d (%s), first login %s; friend search code %s",
                          user->getTutorialId(), user->getIsTutorialFinished() ? "finished" : "not finished",
                          user->getIsFirstLogin() ? "yes" : "no",
                          top->getFriendSearchCode().empty() ? "(none)" : top->getFriendSearchCode().c_str());
        return;
    }
    _transcript.linef("  user model: %s, character %s (%d), gold %d, point %d, %zu missions, login stamp %d",
                      user->getNickname().empty() ? "(no nickname)" : user->getNickname().c_str(),
                      user->getCharaCd().c_str(), user->getCharaId(), user->getGold(), user->getPoint(),
                      static_cast<size_t>(user->getMissionList().size()), user->getLoginStampId());
}

} // namespace host
