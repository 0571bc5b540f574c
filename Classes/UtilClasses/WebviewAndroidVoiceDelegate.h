#pragma once

// The web pages' voice delegate: what becomes of a voice a page prepared goes on to the page's
// Java side, named by the voice's handle; a voice that is over is released, and the music
// turned up, on the main thread. It also tells the page when every voice was discarded, which
// leaves the page's handles dead. One instance, made by the page's first initVoiceDelegate (on
// a Java thread) and kept for the life of the process.

#include "ZVVoiceDelegate.h"

namespace engine {
class EventListenerCustom;
}

class WebviewAndroidVoiceDelegate : public ZVVoiceDelegate {
public:
    // Makes the one instance unless there is one; any thread. It listens for the discard event
    // from the main thread's next frame on.
    static void initVoiceDelegate();
    // Null until initVoiceDelegate; any thread.
    static WebviewAndroidVoiceDelegate* getInstance();
    // Drops the instance (tests); main thread, with no voice left that reports to it.
    static void destroyInstance();

    ~WebviewAndroidVoiceDelegate() override;

    void voicePlayerGetReadyToPlay(ZVVoicePlayer* player, bool ready) override;
    void voicePlayerWillStartPlaying(ZVVoicePlayer* player) override;
    void voicePlayerDidFinishPlaying(ZVVoicePlayer* player) override;
    void voicePlayerDidFailToPrepare(ZVVoicePlayer* player) override;

private:
    WebviewAndroidVoiceDelegate() = default;
    void _listen();

    engine::EventListenerCustom* _listener = nullptr; // main thread
};
