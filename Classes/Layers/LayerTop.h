#pragma once

// The title screen (LayerType 1), after the caution notice: it asks for the agreement (refusing
// ends the application), logs in with "top" and "allTitleVoiceUrl" under the loading overlay,
// plays a random title call, points the shared web view at the web base and shows the title,
// whose taps it answers: start (the splash gate), hand-over (a web screen pushed on top),
// contact (ContactUsLayer) and cache clear (local data deleted, then downloaded again).
// Main thread.

#include <memory>
#include <string>

#include "BaseClasses/BaseLayerMain.h"
#include "Layers/TitleLayerDelegate.h"
#include "UtilClasses/RQRoundDelegate.h"
#include "UtilClasses/TNXHttpClientApi.h"
#include "UtilClasses/ZVVoiceDelegate.h"

class EasyPopup;
class TitleLayer;

class LayerTop : public BaseLayerMain, public ZVVoiceDelegate, public TitleLayerDelegate, public RQRoundDelegate {
public:
    static constexpr BaseLayerMain::LayerType SPLASH_LAYER_TYPE = 260;
    static constexpr BaseLayerMain::LayerType HANDOFF_LAYER_TYPE = 330;
    static constexpr const char* BACKGROUND_IMAGE = "top/main_visual.png";
    static constexpr const char* TAP_MUSIC = "common/sound/BGM/yf_BGM1011_vantrel.mp3";
    static constexpr const char* THEME_MUSIC = "common/sound/BGM/YF_MAIN_THEME.mp3";
    static constexpr const char* BUTTON_IMAGE = "common/button/common_button_bass.png";
    static constexpr const char* CACHE_CLEAR_TITLE = "重新下載資料";

    static LayerTop* createWithParentScene(SceneMain* scene);
    ~LayerTop() override;

    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    bool initWithParentScene(SceneMain* scene) override;
    // With maintenance announced to the login, the screen starts again.
    void applicationWillEnterForeground(double secondsAway) override;

    void onStartTapped(engine::Ref* sender) override;
    void onHandoffTapped(engine::Ref* sender) override;
    void onContactUsTapped(engine::Ref* sender) override;
    void onCacheClearTapped(engine::Ref* sender) override;

    void didCompleteLoadingForRQID(const std::string& rqid) override;

    void voicePlayerGetReadyToPlay(ZVVoicePlayer* player, bool ready) override;
    void voicePlayerWillStartPlaying(ZVVoicePlayer* player) override;
    void voicePlayerDidFinishPlaying(ZVVoicePlayer* player) override;
    void voicePlayerDidFailToPrepare(ZVVoicePlayer* player) override;

    // The agreement's answer (accepted: login with the build's install identifier; refused:
    // the application ends).
    void onAgreemenDialogFinished(bool accepted);
    void login(const std::string& installIdentifier);
    void updateSetting(TNXHttpClientApi::UpdateType type, RequestError* error);
    void initWithView(bool skipFriendCode);
    void onCacheClearYes() {}
    void endApp();

    // The running SceneMain's screens give way to the splash screen as the new root; nothing
    // happens when no SceneMain runs.
    static void moveToMain();

    // The install identifier of the build, sent after the agreement.
    static std::string getFixedInstallIdentifier();
    // The contact form's address of the build.
    static std::string getContactUrl();

    TNXHttpClientApi* getLoginClient() const { return _loginClient; }
    TitleLayer* getTitleLayer() const { return _titleLayer; }
    // The title call while the voice manager holds it.
    ZVVoicePlayer* getTitleCallPlayer() const;
    const std::string& getFriendSearchCode() const { return _friendSearchCode; }

private:
    void _prepareTitleCallVoice();
    void _releaseTitleCall();
    void _playTheme();
    void _clearCache(EasyPopup* confirmation);
    // A SystemDialog of type 2 with the error's text whose retry resends on the client.
    static void _showRetryDialog(TNXHttpClientApi* client, RequestError* error);

    TNXHttpClientApi* _loginClient = nullptr;      // retained while held
    TNXHttpClientApi* _cacheClearClient = nullptr; // retained, made on first use
    TitleLayer* _titleLayer = nullptr;             // a child
    int64_t _titleCallHandle = 0;                  // the voice manager may drop the player at any time
    std::string _friendSearchCode;
    // Dies with the screen: work posted to the main thread holds it weakly.
    std::shared_ptr<char> _lifetime = std::make_shared<char>();
};
