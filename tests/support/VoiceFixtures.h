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

} // namespace bnetest
