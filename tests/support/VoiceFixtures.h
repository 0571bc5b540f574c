#pragma once
// Voices for the voice tests: a delegate that records what it hears, and voice files as the
// voice server stores them (MP3 tones encrypted under the resource key and IV).

#include <mutex>
#include <string>
#include <vector>

#include "UtilClasses/ZVVoiceDelegate.h"

namespace bnetest {

struct VoiceReport {
    std::string kind; // "ready", "not ready", "start", "finish", "fail"
    ZVVoicePlayer* player = nullptr;
    bool onMainThread = false;
    double time = 0; // the engine's clock when it came (0 off the main thread)
};

// Thread-safe; wakes a main loop waiting in runUntilAnswered.
class RecordingVoiceDelegate : public ZVVoiceDelegate {
public:
    void voicePlayerGetReadyToPlay(ZVVoicePlayer* player, bool ready) override;
    void voicePlayerWillStartPlaying(ZVVoicePlayer* player) override;
    void voicePlayerDidFinishPlaying(ZVVoicePlayer* player) override;
    void voicePlayerDidFailToPrepare(ZVVoicePlayer* player) override;

    std::vector<VoiceReport> reports() const;
    // The kinds heard about the player (any player when null), in order.
    std::vector<std::string> kinds(ZVVoicePlayer* player = nullptr) const;
    size_t count() const;
    void clear();

private:
    void _add(const char* kind, ZVVoicePlayer* player);

    mutable std::mutex _mutex;
    std::vector<VoiceReport> _reports;
};

// An encrypted MP3 of a tone this long (mono, 22050 Hz), as the voice server serves it.
std::string voiceFile(double seconds);

// The voice codes the Java voice players were made or called with by the method ("<init>",
// "play", "stop", "unsetDelegate"…), oldest first.
std::vector<std::string> javaVoiceCodes(const char* method);
// The Java player's report of the voice ("onReadyToPlayNative" with the ready flag true,
// "onPlaybackFinishedNative"…) from a Java thread, then the frame that hands it on.
void reportFromJava(const char* method, ZVVoicePlayer* player, bool withFlag);
// The delegate told 50 times that the voice is ready and then finished, by a thread of its own
// while frames run; false when it has not ended after an hour of simulated time.
bool reportFromAnotherThread(ZVVoiceDelegate* delegate, ZVVoicePlayer* player);

} // namespace bnetest
