#pragma once

// The voices one node prepared for itself, kept by handle (the voice manager may drop a player
// at any time), and the work of their delegate reports, which come from the Java side's threads
// and are done on the main thread: a ready voice is played (the others stopped unless asked not to), an ended
// one released with the music turned up. A voice whose delegate is no longer the one that
// reported it is not played. Main thread, but for the two report helpers.

#include <cstdint>
#include <string>
#include <vector>

class ZVVoiceDelegate;
class ZVVoicePlayer;

class VoiceHandleList {
public:
    // Prepares the voice for the delegate and lists it; voices already gone leave the list first.
    // An empty URL lets the Java side find the voice by its code.
    ZVVoicePlayer* prepare(const std::string& voiceCode, ZVVoiceDelegate* delegate, const std::string& url = "");
    // The voice prepared last, while the voice manager holds it; else null.
    ZVVoicePlayer* latest() const;
    // Every listed voice still held stops reporting.
    void detachAll();
    // Detaches, stops and releases every listed voice; the music is turned up when there was one.
    void releaseAll(float bgmTurnUpVolume);

    // From any thread. stopOthers false lets the voices already playing go on.
    static void playWhenReady(ZVVoicePlayer* player, const ZVVoiceDelegate* delegate, bool stopOthers = true);
    static void releaseWhenFinished(ZVVoicePlayer* player, float bgmTurnUpVolume);

private:
    std::vector<int64_t> _handles;
};
