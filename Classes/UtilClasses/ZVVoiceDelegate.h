#pragma once
// Hears what becomes of one voice. The manager raises "not ready" from prepare and "finished"
// from play at once, on the caller's thread; everything the Java player reports arrives on the
// main thread. A delegate posts its work (releasing the handle and turning the music up
// included) to the main thread's queue all the same, so that it never depends on where a
// report came from.

class ZVVoicePlayer;

class ZVVoiceDelegate {
public:
    virtual void voicePlayerGetReadyToPlay(ZVVoicePlayer*, bool) {}
    virtual void voicePlayerWillStartPlaying(ZVVoicePlayer*) {}
    virtual void voicePlayerDidFinishPlaying(ZVVoicePlayer*) {}
    virtual void voicePlayerDidFailToPrepare(ZVVoicePlayer*) {}
    virtual ~ZVVoiceDelegate() = default;
};
