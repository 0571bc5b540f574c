/*
 * Records what voice players report and sends them reports from other threads. The reports may
 * arrive on the main thread or on a Java one, so each access to the shared list takes the mutex.
 * Tests provoke reports through a Java callback or a plain thread while the main thread runs
 * frames, then read copies of the record. A report made off the main thread also wakes the main
 * loop, so a waiting test can notice it.
 */
#include "VoiceFixtures.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "EngineTest.h"
#include "GameServerTest.h"
#include "JavaThreadCall.h"
#include "StandIns.h"
#include "UtilClasses/ZVVoicePlayer.h"
#include "contentpack/Manifest.h"
#include "contentpack/Sounds.h"
#include "engine/Director.h"
#include "engine/MainThread.h"

namespace bnetest {

void RecordingVoiceDelegate::voicePlayerGetReadyToPlay(ZVVoicePlayer* player, bool ready) {
    _add(ready ? "ready" : "not ready", player);
}

void RecordingVoiceDelegate::voicePlayerWillStartPlaying(ZVVoicePlayer* player) { _add("start", player); }

void RecordingVoiceDelegate::voicePlayerDidFinishPlaying(ZVVoicePlayer* player) { _add("finish", player); }

void RecordingVoiceDelegate::voicePlayerDidFailToPrepare(ZVVoicePlayer* player) { _add("fail", player); }

void RecordingVoiceDelegate::_add(const char* kind, ZVVoicePlayer* player) {
    VoiceReport report{kind, player, engine::isMainThread(), 0};
    // The director belongs to the main thread, so a report from another thread does not read its
    // clock and keeps time 0.
    if (report.onMainThread) report.time = engine::Director::getInstance()->getTotalTime();
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _reports.push_back(report);
    }
    // Done after the lock is released, so the woken main thread can read the list without waiting
    // for this one.
    if (!report.onMainThread) wakeMainLoop();
}

std::vector<VoiceReport> RecordingVoiceDelegate::reports() const {
    std::lock_guard<std::mutex> lock(_mutex);
    // The copy is made under the lock, so the caller can walk it while new reports come in.
    return _reports;
}

std::vector<std::string> RecordingVoiceDelegate::kinds(ZVVoicePlayer* player) const {
    std::lock_guard<std::mutex> lock(_mutex);
    std::vector<std::string> kinds;
    // A null player selects the reports of every player; the order of arrival is kept.
    for (const VoiceReport& r : _reports)
        if (!player || r.player == player) kinds.push_back(r.kind);
    return kinds;
}

size_t RecordingVoiceDelegate::count() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _reports.size();
}

void RecordingVoiceDelegate::clear() {
    std::lock_guard<std::mutex> lock(_mutex);
    _reports.clear();
}

// A mono MP3 of the given length, encrypted like the game's resources. The path only labels the
// recipe; nothing is written to disk.
std::string voiceFile(double seconds) {
    contentpack::SoundRecipe recipe;
    recipe.path = "voice.mp3";
    recipe.seconds = seconds;
    recipe.notes = {330, 392};
    recipe.sampleRate = 22050;
    recipe.channels = 1;
    return contentpack::encryptResource(contentpack::encodeMp3(recipe));
}

std::vector<std::string> javaVoiceCodes(const char* method) {
    std::vector<std::string> codes;
    for (const JavaCall& call : StandIns::calls(std::string("PumoMp3VoiceWrapper.") + method))
        codes.push_back(call.args.empty() ? "" : std::get<std::string>(call.args[0]));
    return codes;
}

void reportFromJava(const char* method, ZVVoicePlayer* player, bool withFlag) {
    std::vector<JavaValue> args{player->getHandle(), player->getDelegateHandle()};
    // The flag is always true, so a report of failure cannot be sent through this function.
    if (withFlag) args.emplace_back(true);
    auto call = JavaThreadCall::start("bne-voice", "org/brivel/nativeengine/voice/ZvVoicePlayerDelegate", method, args);
    call.wait();
    EXPECT_EQ(call.error(), "");
    // The Java thread has ended by now; one frame lets the main thread handle what it left there.
    engine::test::runFrames(1);
}

bool reportFromAnotherThread(ZVVoiceDelegate* delegate, ZVVoicePlayer* player) {
    std::atomic<bool> done{false};
    std::thread java([&] {
        // Sends 100 reports in 50 rounds: ready is true in the 25 even rounds and false in the 25
        // odd ones, each followed by a finish.
        for (int i = 0; i < 50; ++i) {
            delegate->voicePlayerGetReadyToPlay(player, i % 2 == 0);
            delegate->voicePlayerDidFinishPlaying(player);
        }
        done = true;
    });
    // Frames run while the reports come; the thread may be slow to start.
    const bool ended = engine::test::runUntil([&] { return done.load(); }, 3600);
    // Joined even when the wait gave up, because the thread uses the local flag and destroying a
    // joinable std::thread ends the process. After false, all reports have still been sent, only
    // later than the wait allowed.
    java.join();
    return ended;
}

} // namespace bnetest
