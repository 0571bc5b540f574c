#include "VoiceFixtures.h"

#include "GameServerTest.h"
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
    if (report.onMainThread) report.time = engine::Director::getInstance()->getTotalTime();
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _reports.push_back(report);
    }
    if (!report.onMainThread) wakeMainLoop();
}

std::vector<VoiceReport> RecordingVoiceDelegate::reports() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _reports;
}

std::vector<std::string> RecordingVoiceDelegate::kinds(ZVVoicePlayer* player) const {
    std::lock_guard<std::mutex> lock(_mutex);
    std::vector<std::string> kinds;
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

std::string voiceFile(double seconds) {
    contentpack::SoundRecipe recipe;
    recipe.path = "voice.mp3";
    recipe.seconds = seconds;
    recipe.notes = {330, 392};
    recipe.sampleRate = 22050;
    recipe.channels = 1;
    return contentpack::encryptResource(contentpack::encodeMp3(recipe));
}

} // namespace bnetest
