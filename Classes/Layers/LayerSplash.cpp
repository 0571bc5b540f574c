/*
 * Runs the resource download and the opening movie side by side and logs in when the later of the
 * two is over. Neither side keeps a flag of its own for this: each end looks at the other's state,
 * the download queue or the played flag in UserConfig, and calls userInit only if nothing is left
 * to wait for. A successful login leads through didLoadResources to the continue button, and
 * transitionToNextScene then picks the next screen from the user model. Work that outlives a call
 * holds a reference to the layer, and each such retain has its own release.
 */
#include "LayerSplash.h"

#include "Layers/PopupRegisterUser.h"
#include "Layers/SceneMain.h"
#include "Models/ModelManager.h"
#include "Models/Story/StoryCurrentScene.h"
#include "Models/UserModel.h"
#include "UtilClasses/Print.h"
#include "UtilClasses/Request.h"
#include "UtilClasses/RequestError.h"
#include "UtilClasses/SoundManager.h"
#include "UtilClasses/SystemDialog.h"
#include "UtilClasses/TimeCountManager.h"
#include "UtilClasses/UserConfig.h"
#include "UtilClasses/VideoPlayer.h"
#include "UtilClasses/WebView.h"
#include "engine/MainThread.h"

namespace {

constexpr int kTopLayerType = 1;
constexpr int kMyPageLayerType = 349;
constexpr int kTutorialLayerType = 354;

} // namespace

LayerSplash* LayerSplash::createWithParentScene(SceneMain* scene) {
    return engine::createAutoreleasedBy<LayerSplash>(
        [&](LayerSplash* layer) { return layer->initWithParentScene(scene); });
}

LayerSplash::~LayerSplash() {
    if (_apiClient) _apiClient->release();
    if (_downloadClient) _downloadClient->release();
}

bool LayerSplash::initWithParentScene(SceneMain* scene) {
    if (!BaseLayerMain::initWithParentScene(scene)) return false;
    _userModel = ModelManager::getInstance()->getUserModel();
    return true;
}

// Calls engine::Node's version directly, so an onEnter in a class between Node and this one does
// not run.
void LayerSplash::onEnter() {
    engine::Node::onEnter();
    showLoadingLayer(true, LayerLoading::LOADING_TYPE_CHARACTER_INTRODUCTION, nullptr);
}

void LayerSplash::onEnterTransitionDidFinish() { engine::Node::onEnterTransitionDidFinish(); }

void LayerSplash::didFinishTransitionLayerAnimation(bool arriving) {
    if (arriving) _decideDownload();
}

void LayerSplash::didFinishTransitionLayer(bool arriving) {
    if (arriving) _decideDownload();
}

// Worked out afresh at each call from the tutorial state; a missing user model counts as an
// unfinished tutorial. The size check, the queue check and the download itself all go through
// here, so they speak of the same set of files.
ResourceDownloadClient::DownloadType LayerSplash::_downloadType() const {
    return _userModel && _userModel->getIsTutorialFinished() ? ResourceDownloadClient::ALL_AFTER_TUTORIAL
                                                             : ResourceDownloadClient::LISTED_TYPES;
}

void LayerSplash::_runOnMainThread(const std::function<void()>& work) {
    // Taken before posting, because the posted work may run before postToMainThread returns. It is
    // given back once: at the end of the posted work or, if nothing was posted, right below.
    retain();
    const bool posted = engine::postToMainThread([this, work] {
        if (getParent()) work();
        release();
    });
    if (!posted) release();
}

void LayerSplash::_decideDownload() {
    // The limit itself still counts as small: 20,000,000 bytes start at once, 20,000,001 bring up
    // the dialog.
    if (ResourceDownloadClient::getDownloadSize(_downloadType()) <= MAX_SIZE_WITHOUT_NOTICE)
        downloadProcess();
    else
        showDownloadNotice();
}

void LayerSplash::showDownloadNotice() {
    SystemDialog* dialog = SystemDialog::create(NOTICE_TITLE, NOTICE_MESSAGE, NOTICE_YES, NOTICE_NO);
    if (!dialog) return;
    // The dialog answers on the main thread; the gate lives until then.
    retain();
    dialog->setRetryCallback([this] {
        // The layer may have left its scene while the dialog was open; then the answer is ignored
        // and only the reference is given back. The release comes last since it may destroy the
        // layer. One retain serves both buttons, so only one of the two callbacks may run, and
        // only once.
        if (getParent()) downloadProcess();
        release();
    });
    dialog->setCancelCallback([this] {
        if (getParent()) onCancelDownLoad();
        release();
    });
    dialog->show();
}

void LayerSplash::onCancelDownLoad() {
    hideLoadingLayer(false);
    if (_parentScene) _parentScene->replaceLayerAsRootLayer(kTopLayerType, false, SceneMain::TRANSITION_FADE_OUT);
}

// Four cases: with files queued and the movie unplayed both run and the later end logs in; with
// only files queued didFinishDownload logs in; with only the movie due didFinishVideo does; with
// neither the login starts here.
void LayerSplash::downloadProcess() {
    const ResourceDownloadClient::DownloadType type = _downloadType();
    const bool queued = ResourceDownloadClient::isExistsDownloadQue(type);
    if (queued) {
        if (ResourceDownloadClient* client = ResourceDownloadClient::create()) {
            client->retain();
            if (_downloadClient) _downloadClient->release();
            _downloadClient = client;
            showProgress(true);
            // The client gets a bare delegate pointer, so the relay is also captured by the
            // completion callback below, which keeps it alive as long as that callback exists.
            // Without a relay the layer itself takes the progress.
            std::shared_ptr<ResourceDownloadClientDelegate> progress;
            if (_parentScene) progress = _parentScene->createDownloadProgressRelay();
            client->setDelegate(progress ? progress.get() : this);
            retain();
            client->download(
                [this, progress] {
                    // On the download worker.
                    _runOnMainThread([this] { didFinishDownload(); });
                    // The callback runs on a worker thread, and the last release would destroy the
                    // layer there; so it is passed to the main thread. _runOnMainThread holds a
                    // reference of its own for the posted work.
                    engine::releaseOnMainThread(this);
                },
                QVHttpRequest::ThreadType::WORKER, type);
        }
    }
    // Read once, before the movie starts. didFinishVideo sets the stored flag, so asking again at
    // the end of this method could start a second login if the movie ended at once.
    const bool played = UserConfig::getInstance()->getWasPlayedVideo();
    if (!played) {
        SoundManager::getInstance()->stopBgm();
        playVideo();
    } else {
        _playBgm();
    }
    if (!queued && played) userInit();
}

void LayerSplash::playVideo() {
    _videoPlayer = VideoPlayer::create(OPENING_MOVIE, this);
    if (!_videoPlayer) return;
    addChild(_videoPlayer, 0);
    _videoPlayer->play();
}

void LayerSplash::didFinishDownload() {
    if (!UserConfig::getInstance()->getWasPlayedVideo()) {
        // The movie still runs: the player may leave it now.
        if (_videoPlayer) _videoPlayer->showSkipButton();
        return;
    }
    userInit();
}

// The flag is set before the queue is checked. If files are still queued, didFinishDownload will
// find the movie played and log in; if the download ended first, it left the login to this method.
void LayerSplash::didFinishVideo(VideoPlayerStatus::PlayedStatus status) {
    (void)status;
    UserConfig::getInstance()->setWasPlayedVideo(true);
    _playBgm();
    if (!ResourceDownloadClient::isExistsDownloadQue(_downloadType())) userInit();
}

void LayerSplash::_playBgm() {
    // The music changes over the default fade span of 0.5 s.
    SoundManager::getInstance()->playBgmWithFilePath(BGM, 0, 1.0f);
}

void LayerSplash::userInit() {
    ModelManager::getInstance()->clearMemoryCache();
    TimeCountManager::getInstance()->startTimeCounter(TIME_COUNTER);
    engine::ValueVector requests{Request::getRequestParam("loginstamp", {}), Request::getRequestParam("status", {})};
    if (_apiClient) _apiClient->release();
    _apiClient = TNXHttpClientApi::create();
    if (!_apiClient) return;
    _apiClient->retain();
    _apiClient->setIsAutoRetry(true);
    retain();
    _apiClient->post(
        requests,
        [this](TNXHttpClientApi::UpdateType type, RequestError* error) {
            updateSetting(type, error);
            engine::releaseOnMainThread(this);
        },
        false, LayerLoading::LOADING_TYPE_SIMPLE, QVHttpRequest::ThreadType::MAIN);
}

void LayerSplash::updateSetting(TNXHttpClientApi::UpdateType type, RequestError* error) {
    // Only an outright failure brings up the retry dialog; every other update type counts as a
    // successful login.
    if (type != TNXHttpClientApi::UPDATE_TYPE_FAILURE) {
        didLoadResources();
        return;
    }
    SystemDialog* dialog = SystemDialog::create(SystemDialog::CONNECTION_ERROR_RETRY);
    if (!dialog) return;
    if (error) dialog->setMessage(error->getErrorMessage());
    retain();
    dialog->setRetryCallback([this] {
        if (_apiClient) {
            // The callback given to post releases the layer each time it runs, so a retry needs a
            // retain of its own. The release below belongs to the dialog.
            retain();
            _apiClient->retry();
        }
        release();
    });
    dialog->show();
}

void LayerSplash::didLoadResources() {
    scheduleOnce(
        [this](float) {
            if (!_parentScene) return;
            _parentScene->hideProgress();
            _parentScene->showFinishLoadingButton(this);
            _isContinueOffered = true;
        },
        CONTINUE_DELAY_SECONDS, KEY_DID_LOAD_RESOURCES);
}

void LayerSplash::onNextSceneButtonTouched() { transitionToNextScene(); }

// A finished tutorial opens my page. Without a nickname the registration popup comes first, and
// popupRemoved carries on from there once it closes. With a nickname but an unfinished tutorial
// the tutorial page opens directly, provided a web view exists.
void LayerSplash::transitionToNextScene() {
    hideLoadingLayer(false);
    if (!_parentScene || !_userModel) return;
    if (_userModel->getIsTutorialFinished()) {
        _parentScene->replaceLayerAsRootLayer(kMyPageLayerType, {{"fromTop", engine::Value(true)}}, true,
                                              SceneMain::TRANSITION_FADE_OUT);
        return;
    }
    if (_userModel->getNickname().empty()) {
        StoryCurrentScene::getInstance()->reset();
        PopupRegisterUser* popup = PopupRegisterUser::createFromJsonFile(REGISTER_LAYOUT, true, {}, false);
        if (!popup) {
            Print::error("%s / 登録ポップアップが作れない: %s", __PRETTY_FUNCTION__, REGISTER_LAYOUT);
            return;
        }
        popup->hideCloseButton();
        popup->setTag(REGISTER_POPUP_TAG);
        popup->setDelegate(this);
        popup->show();
        return;
    }
    if (!WebView::isExist()) return;
    _parentScene->replaceLayerAsRootLayer(kTutorialLayerType,
                                          {{"tutorial_id", engine::Value(_userModel->getTutorialId())}}, true,
                                          SceneMain::TRANSITION_FADE_OUT);
}

void LayerSplash::popupRemoved(Popup* popup) {
    if (!popup || popup->getTag() != REGISTER_POPUP_TAG || !_parentScene || !_userModel) return;
    if (!WebView::isExist()) {
        Print::error("%s / WebView がないので、チュートリアルを開けない", __PRETTY_FUNCTION__);
        return;
    }
    // Read after the popup has closed, not before it opened. An id of 9999 opens layer 349, while
    // 12, say, opens layer 354 with tutorial_id 12.
    const int tutorialId = _userModel->getTutorialId();
    // A finished tutorial leads to my page, as the continue button would.
    if (tutorialId == TUTORIAL_FINISHED_ID)
        _parentScene->replaceLayerAsRootLayer(kMyPageLayerType, {{"fromTop", engine::Value(true)}}, true,
                                              SceneMain::TRANSITION_FADE_OUT);
    else
        _parentScene->replaceLayerAsRootLayer(kTutorialLayerType, {{"tutorial_id", engine::Value(tutorialId)}}, true,
                                              SceneMain::TRANSITION_FADE_OUT);
}
