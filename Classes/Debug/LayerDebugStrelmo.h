#pragma once

// The feature test board: a column of text buttons, each starting one feature on its own (a
// voice from a fixed address, the end roll, atlas sprites, the first-use flags, a web timer),
// and the delegate of the features it starts. Its other test builders stay off the board.
//
// The voice module, the end roll and the web timer table keep bare pointers to their delegate:
// a board that goes detaches the voices it prepared and cancels the timer it set, and a ready
// voice is played by its handle on the main thread only while this board is still its delegate.

#if defined(BNE_DEBUG_TOOLS)

#include <string>

#include "Debug/LayerDebugBase.h"
#include "Layers/EndrollDelegate.h"
#include "UtilClasses/VideoPlayerDelegate.h"
#include "UtilClasses/VoiceHandleList.h"
#include "UtilClasses/WebTimerDelegate.h"
#include "UtilClasses/ZVVoiceDelegate.h"
#include "engine/MenuItem.h"
#include "engine/RefVector.h"

class LayerDebugStrelmo : public LayerDebugBase,
                          public VideoPlayerDelegate,
                          public EndrollDelegate,
                          public WebTimerDelegate,
                          public ZVVoiceDelegate {
public:
    static constexpr const char* FONT_NAME = "Helvetica";
    static constexpr int FONT_SIZE = 30;
    static constexpr float PADDING = 25;
    // The voice file server's base (scheme and host), empty by default.
    static constexpr const char* SETTING_VOICE_FILE_URL = "BNE_DEBUG_VOICE_FILE_URL";
    static constexpr const char* VOICE_FILE_PATH = "/14/fb7250da47cabcb3dcbc143e4665e6723eb7f58b.mp3";
    static constexpr const char* MISSING_VOICE_FILE_PATH = "/14/fb7250da47cabcb3dcbc143e4665e6723eb7f58bhoge.mp3";
    static constexpr const char* ENDROLL_FILE = "md/story/1/json/endroll.json";
    static constexpr float ENDROLL_FADE_OUT = 5.0f;
    static constexpr const char* TIMER_KEY = "key";
    static constexpr int TIMER_MILLISECONDS = 10000;

    static LayerDebugStrelmo* create();
    ~LayerDebugStrelmo() override;
    bool init() override;

    void tutorialLayerTest();
    void takeoverTest();
    void voiceTest();
    void splashVideoTest();
    void storyShakeEffectTest();
    void spriteStudioLayerTest();
    void webViewErrorLayerTest();
    void endrollTest();
    void atlasTest();
    void firstUseTest();
    void webTimerTest();

    void didFinishVideo(VideoPlayerStatus::PlayedStatus status) override;
    void didFinishEndroll(LayerEndroll* endroll) override;
    void timeoutWebTimer(const std::string& key) override;
    void voicePlayerGetReadyToPlay(ZVVoicePlayer* player, bool success) override;
    void voicePlayerWillStartPlaying(ZVVoicePlayer* player) override;
    void voicePlayerDidFinishPlaying(ZVVoicePlayer* player) override;
    void voicePlayerDidFailToPrepare(ZVVoicePlayer* player) override;

    const engine::RefVector<engine::MenuItem*>& getMenuItems() const { return _menuItems; }
    ZVVoicePlayer* getVoicePlayer() const { return _voicePlayer; }

private:
    void _addButton(const std::string& text, const engine::MenuItem::ccMenuCallback& press);
    void _prepareVoice(const std::string& voiceCode, const std::string& path);

    engine::RefVector<engine::MenuItem*> _menuItems;
    ZVVoicePlayer* _voicePlayer = nullptr; // the voice manager's
    VoiceHandleList _voices;               // every voice this board prepared
    bool _timerSet = false;
};

#endif
