#pragma once

// The download and login gate (LayerType 260), under the character-introduction overlay: it
// downloads what is still queued (asking first above 20,000,000 bytes), plays the opening movie
// once per installation meanwhile, logs in once both are over, and offers the overlay's
// continue button, which leads to my page, nickname registration or the tutorial page. It has
// nothing to show of its own. Main thread: the download's end, the movie's end and the dialog
// buttons are handed over before they are looked at.

#include "BaseClasses/BaseLayerMain.h"
#include "BaseClasses/PopupDelegate.h"
#include "Layers/NextSceneButtonDelegate.h"
#include "UtilClasses/ResourceDownloadClient.h"
#include "UtilClasses/TNXHttpClientApi.h"
#include "UtilClasses/VideoPlayerDelegate.h"

class RequestError;
class UserModel;
class VideoPlayer;

class LayerSplash : public BaseLayerMain,
                    public VideoPlayerDelegate,
                    public NextSceneButtonDelegate,
                    public PopupDelegate {
public:
    static constexpr int MAX_SIZE_WITHOUT_NOTICE = 20000000;
    static constexpr const char* OPENING_MOVIE = "video/opening.mp4";
    static constexpr const char* BGM = "common/sound/BGM/yf_BGM1011_vantrel.mp3";
    static constexpr float CONTINUE_DELAY_SECONDS = 1.0f;
    static constexpr const char* KEY_DID_LOAD_RESOURCES = "didLoadResources";
    static constexpr int REGISTER_POPUP_TAG = 1001;
    static constexpr int TUTORIAL_FINISHED_ID = 9999;
    static constexpr const char* REGISTER_LAYOUT = "popups/tutorial/register_user.json";
    static constexpr const char* TIME_COUNTER = "GetUserInfo";
    static constexpr const char* NOTICE_TITLE = "資料下載";
    static constexpr const char* NOTICE_MESSAGE =
        "遊戲資料獲取中。\n根據網路的狀況，可能會花費一些時間，建議您在Wi-Fi環境下進行。";
    static constexpr const char* NOTICE_YES = "是";
    static constexpr const char* NOTICE_NO = "否";

    static LayerSplash* createWithParentScene(SceneMain* scene);
    ~LayerSplash() override;

    bool initWithParentScene(SceneMain* scene) override;
    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void transitionLayerAnimationWillStart(bool arriving) override { (void)arriving; }
    void didFinishTransitionLayerAnimation(bool arriving) override;
    void didFinishTransitionLayer(bool arriving) override;

    void didFinishVideo(VideoPlayerStatus::PlayedStatus status) override;
    void onNextSceneButtonTouched() override;
    void popupRemoved(Popup* popup) override;

    VideoPlayer* getVideoPlayer() const { return _videoPlayer; }
    TNXHttpClientApi* getApiClient() const { return _apiClient; }
    // The gate's download run, null before it starts.
    ResourceDownloadClient* getDownloadClient() const { return _downloadClient; }
    // The login has succeeded and the continue button is offered.
    bool isContinueOffered() const { return _isContinueOffered; }

private:
    ResourceDownloadClient::DownloadType _downloadType() const;
    void _decideDownload();
    void showDownloadNotice();
    void onCancelDownLoad();
    void downloadProcess();
    void playVideo();
    void userInit();
    void updateSetting(TNXHttpClientApi::UpdateType type, RequestError* error);
    void didLoadResources();
    void didFinishDownload();
    void transitionToNextScene();
    void _playBgm();
    // The screen stays alive until the work has run on the main thread; a screen no longer in
    // its scene does nothing.
    void _runOnMainThread(const std::function<void()>& work);

    TNXHttpClientApi* _apiClient = nullptr;            // one reference
    ResourceDownloadClient* _downloadClient = nullptr; // one reference
    VideoPlayer* _videoPlayer = nullptr;               // child
    UserModel* _userModel = nullptr;                   // not owned
    bool _isContinueOffered = false;
};
