/*
 * Plays one story ticket from download to end flow. The arguments lead through download, parsing
 * and voice fetching to startStory; from there storyProceed shows the scene in _currentSceneId,
 * and taps, timers, finished text or a choice lead through goToSceneID to the next, until id -1
 * ends the ticket. _isFlowLocked holds back taps and scene changes while a choice or the end is
 * pending. Late answers carry a weak token of the screen and the story generation, and _wanted
 * drops those that belong to a destroyed screen, an earlier story or a screen no longer shown.
 */
#include "LayerStoryV2.h"

#include <algorithm>
#include <cstdio>

#include "Animations/ScrollColorSprite.h"
#include "Animations/ScrollGreyScaleSprite.h"
#include "Animations/ScrollSepiaSprite.h"
#include "BaseClasses/BaseSprite.h"
#include "BaseClasses/Buttons/TNXButton.h"
#include "Layers/BackgroundImage.h"
#include "Layers/FirstUseLayer.h"
#include "Layers/FirstUseManager.h"
#include "Layers/GlobalMenu.h"
#include "Layers/PopupHistory.h"
#include "Layers/PopupSettings.h"
#include "Layers/PopupSkipTutorial.h"
#include "Layers/ProgressCurrentIcon.h"
#include "Layers/SceneMain.h"
#include "Layers/ScriptAreaLayer.h"
#include "Layers/StoryAction.h"
#include "Layers/StoryCharacterManager.h"
#include "Layers/StoryChoiceLayer.h"
#include "Layers/StorySubTitleCallLayer.h"
#include "Layers/StoryTicketEndFlow.h"
#include "Layers/StoryVoiceIcon.h"
#include "Models/ModelManager.h"
#include "Models/Story/Story.h"
#include "Models/Story/StoryAPIModel.h"
#include "Models/Story/StoryController.h"
#include "Models/Story/StoryCurrentScene.h"
#include "Models/Story/StoryModelManager.h"
#include "Models/UserModel.h"
#include "UtilClasses/Print.h"
#include "UtilClasses/ProductionManager/SSEffect.h"
#include "UtilClasses/ProductionManager/SSEffectManager.h"
#include "UtilClasses/QVHttpRequest.h"
#include "UtilClasses/ResourceDownloadClient.h"
#include "UtilClasses/SoundManager.h"
#include "UtilClasses/StrUtils.h"
#include "UtilClasses/TNXHttpClientApi.h"
#include "UtilClasses/UserConfig.h"
#include "UtilClasses/Vibration.h"
#include "UtilClasses/ZVVoiceManager.h"
#include "UtilClasses/ZVVoicePlayer.h"
#include "animkit/ResourceManager.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListener.h"
#include "engine/LayerColor.h"
#include "engine/MainThread.h"
#include "engine/SpriteFrameCache.h"

using engine::Vec2;

namespace {

// The wait after a scene without text under auto play, by typing-speed index.
constexpr float kEmptyTextWaits[] = {6, 5, 2, 1, 1};

ScrollSprite* createStill(const std::string& path, int shaderType) {
    switch (shaderType) {
    case StoryAction::SHADER_TYPE_GREY_SCALE: return ScrollGreyScaleSprite::createSprite(path);
    case StoryAction::SHADER_TYPE_SEPIA: return ScrollSepiaSprite::createSprite(path);
    // Any other filter shows the picture in colour, as the background does.
    default: return ScrollColorSprite::createSprite(path);
    }
}

std::vector<int> nextChapterIds() {
    StoryAPIModel* results = ModelManager::getInstance()->getStoryAPIModel();
    return results ? results->getNextChapterIDList() : std::vector<int>{};
}

// Works on its own copy of the text. Without a user model the placeholder is replaced by an empty
// string.
std::string withNickname(std::string text) {
    UserModel* user = ModelManager::getInstance()->getUserModel();
    StrUtils::ReplaceStringInPlace(text, LayerStoryV2::NAME_PLACEHOLDER, user ? user->getNickname() : "");
    return text;
}

} // namespace

LayerStoryV2* LayerStoryV2::createWithArguments(engine::ValueMap& args, SceneMain* scene) {
    return engine::createAutoreleasedBy<LayerStoryV2>(
        [&](LayerStoryV2* layer) { return layer->initWithArguments(args, scene); });
}

// _self owns only a small cell with the screen's address, not the screen. Callbacks hold weak
// pointers to that cell, which expire in the destructor, so they can test whether the screen still
// exists without prolonging its life.
LayerStoryV2::LayerStoryV2() : _self(std::make_shared<LayerStoryV2*>(this)) {
    _apiClient = TNXHttpClientApi::create();
    if (_apiClient) _apiClient->retain();
    _downloadClient = ResourceDownloadClient::create();
    if (_downloadClient) _downloadClient->retain();
}

LayerStoryV2::~LayerStoryV2() {
    // Goes first, so that an answer arriving during the teardown below already finds the token
    // expired.
    _self.reset();
    // The voices that would still report to this screen are let go for good.
    ZVVoiceManager* voices = ZVVoiceManager::getInstance();
    for (int64_t handle : _voiceHandles) {
        ZVVoicePlayer* player = ZVVoicePlayer::getPlayerByHandle(handle);
        // Players are found again by handle because one may have been released meanwhile, and a
        // player that now reports to another delegate is left alone.
        if (!player || player->getDelegate() != this) continue;
        voices->unsetDelegate(player);
        voices->stop(player);
        voices->releaseHandle(player);
    }
    if (_storyModel) {
        // The preload thread is ended before the model it was started from is deleted. After
        // ticketEndFlow the pointer is null, so a model that was handed over is not deleted here.
        _storyModel->finishPreloadCharactersTextureThread();
        delete _storyModel;
    }
    if (_downloadClient) {
        _downloadClient->stop();
        _downloadClient->release();
    }
    if (_apiClient) _apiClient->release();
    animkit::ResourceManager::getInstance()->removeAllData();
    if (_characterManager) _characterManager->release();
    for (auto& [file, sprite] : _cutinSprites) sprite->release();
    for (SSEffect*& effect : _effectSlots) {
        if (effect) effect->release();
    }
}

bool LayerStoryV2::initWithArguments(engine::ValueMap& args, SceneMain* scene) {
    // The constructor cannot report failure, so missing clients are caught here; later code uses
    // _downloadClient without a check.
    if (!_apiClient || !_downloadClient) return false;
    if (!BaseLayerMain::initWithArguments(args, scene)) return false;
    auto* listener = engine::EventListenerTouchOneByOne::create();
    // A touch that onTouchBegan accepts stops here; one it refuses, before the parts are built or
    // while the flow is locked, goes on to other listeners.
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](engine::Touch* touch, engine::Event* event) { return onTouchBegan(touch, event); };
    listener->onTouchEnded = [this](engine::Touch* touch, engine::Event* event) { onTouchEnded(touch, event); };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    return true;
}

void LayerStoryV2::onEnter() {
    BaseLayerMain::onEnter();
    GlobalMenu::getInstance()->hide();
    GlobalMenu::getInstance()->changeEnableOfAllButtons(true);
}

void LayerStoryV2::didFinishTransitionLayerAnimation(bool arriving) {
    BaseLayerMain::didFinishTransitionLayerAnimation(arriving);
    if (arriving) setupStory();
}

void LayerStoryV2::didFinishTransitionLayer(bool arriving) {
    BaseLayerMain::didFinishTransitionLayer(arriving);
    if (arriving) setupStory();
}

// ---- Set-up and start ----

void LayerStoryV2::loadStoryWithArguments(const engine::ValueMap& args) {
    // The old story is ended before its arguments are replaced. This also raises the generation,
    // so downloads or voices still on their way for the old story cannot start the new one.
    _finishStory();
    _arguments = args;
    setupStory();
}

void LayerStoryV2::setupStory() {
    static const struct {
        const char* key;
        const char* message;
    } required[] = {
        {KEY_CHAPTER_ID, "There is no PARAMETER_KEY_CHAPTER_ID"},
        {KEY_TICKET_ID, "There is no PARAMETER_KEY_TICKET"},
        {KEY_STORY_TYPE, "There is no PARAMETER_KEY_STORY_TYPE"},
    };
    bool complete = true;
    // Goes through all the keys before giving up, so that one attempt logs every missing argument.
    for (const auto& r : required) {
        if (_arguments.contains(r.key)) continue;
        Print::error("%s", r.message);
        complete = false;
    }
    if (!complete) {
        _abandonStory();
        return;
    }
    const int chapterId = _argInt(KEY_CHAPTER_ID, -1);
    const int ticketId = _argInt(KEY_TICKET_ID, -1);
    std::vector<int> chapters;
    // If the chapter is present but lacks the ticket, the chapters the server named next are put
    // in front of it. Chapter 10 without the ticket and next ids 11 and 12 give 11, 12, 10; in any
    // other case the list is just 10. didDownloadResource takes the first chapter in this order
    // that holds the ticket.
    if (!StoryController::isExistTicket(chapterId, ticketId) && StoryController::isExistChapter(chapterId))
        chapters = nextChapterIds();
    chapters.push_back(chapterId);
    _hasRepeatedDownload = false;
    downloadResource(_argInt(KEY_STORY_TYPE, -1), chapters, ticketId);
}

void LayerStoryV2::downloadResource(int storyType, const std::vector<int>& chapterIds, int ticketId) {
    showLoadingLayer(true, LayerLoading::LOADING_TYPE_NORMAL, nullptr);
    const bool mainStory = storyType == Story::TYPE_NORMAL || storyType == Story::TYPE_NORMAL_WITHOUT_SAVE;
    _downloadClient->setIsRetry(true);
    // Token and generation are captured instead of this, since the download may end after the
    // screen has gone or after another story has been loaded.
    const std::weak_ptr<LayerStoryV2*> token = _self;
    const int generation = _storyGeneration;
    _downloadClient->downloadChapter(
        mainStory ? ResourceDownloadClient::MAIN_STORY : ResourceDownloadClient::OTHER_STORY, chapterIds,
        [token, generation, chapterIds, ticketId] {
            if (LayerStoryV2* self = _wanted(token, generation)) self->didDownloadResource(chapterIds, ticketId);
        },
        QVHttpRequest::ThreadType::MAIN);
}

void LayerStoryV2::didDownloadResource(const std::vector<int>& chapterIds, int ticketId) {
    auto found = std::find_if(chapterIds.begin(), chapterIds.end(), [ticketId](int chapterId) {
        return StoryController::isExistTicket(chapterId, ticketId);
    });
    if (found != chapterIds.end()) {
        loadStory(*found, ticketId);
        return;
    }
    Print::error("チケットがありません / チャプターID: %d, チケットID: %d",
                 chapterIds.empty() ? -1 : chapterIds.front(), ticketId);
    // One more try with the chapters the server named next; a ticket that is not there then
    // never will be.
    if (_hasRepeatedDownload) {
        _abandonStory();
        return;
    }
    // Set before the repeat, so a second miss ends in _abandonStory instead of another download.
    // setupStory clears it for each new story.
    _hasRepeatedDownload = true;
    downloadResource(_argInt(KEY_STORY_TYPE, -1), nextChapterIds(), ticketId);
}

void LayerStoryV2::loadStory(int chapterId, int ticketId) {
    if (_storyModel) {
        _storyModel->finishPreloadCharactersTextureThread();
        delete _storyModel;
    }
    _storyModel = new StoryModelManager(chapterId, ticketId, _argInt(KEY_STORY_TYPE, -1));
    // Everything after this needs a parsed model. On failure the model is deleted and the pointer
    // cleared first, so that _abandonStory does not handle it a second time.
    if (!_storyModel->parseJsonAndCheckHash()) {
        Print::error("%s / チケットを読み込めませんでした / チャプターID: %d, チケットID: %d", __PRETTY_FUNCTION__,
                     chapterId, ticketId);
        delete _storyModel;
        _storyModel = nullptr;
        _abandonStory();
        return;
    }
    _storyModel->beginPreloadCharactersTextureThread();
    const std::weak_ptr<LayerStoryV2*> token = _self;
    const int generation = _storyGeneration;
    // On the Java side's thread: only the posted work touches the screen.
    ZVVoiceManager::getInstance()->fetchVoices(_storyModel->getAllVoiceCodes(), [token, generation](bool ok) {
        engine::postToMainThread([token, generation, ok] {
            LayerStoryV2* self = _wanted(token, generation);
            if (!self) return;
            // Missing voices do not stop the story: playSounds just skips them until _finishStory
            // clears the flag.
            if (!ok) self->_isVoiceUnavailable = true;
            self->startStory();
        });
    });
}

void LayerStoryV2::startStory() {
    const int chapterId = _argInt(KEY_CHAPTER_ID, -1);
    const int ticketId = _argInt(KEY_TICKET_ID, -1);
    initUIParts();
    // Opens the flow before the first scene. A story abandoned earlier on this screen left it
    // locked, and finishScene would then refuse to move on.
    _isFlowLocked = false;
    hideLoadingLayer(true);
    if (!_storyModel) return;

    const int firstSceneId = _storyModel->getFirstSceneID();
    // A saved position is used only if it is valid and is not the first scene; otherwise the story
    // starts from the beginning, title call included. On resuming, the saved callback URL goes
    // back into the arguments, so later saves and the end flow carry it, and the music is
    // restarted because the scene that began it is not played again.
    if (_willLoadHistory()) {
        StoryCurrentScene* saved = StoryCurrentScene::getInstance();
        _currentSceneId = saved->getSavedSceneIdByTicketId(ticketId);
        if (_currentSceneId != firstSceneId && _storyModel->isValidSceneID(_currentSceneId)) {
            _arguments[KEY_CALLBACK_URL] = saved->getSavedCallbackUrl();
            checkBgmInStory();
            _storyModel->setCurrentSID(_currentSceneId);
            storyProceed();
            return;
        }
    }
    _currentSceneId = firstSceneId;
    _storyModel->resetScriptRead();
    saveCurrentSceneID(_currentSceneId);
    if (StorySubTitleCallLayer* titleCall = StorySubTitleCallLayer::create(chapterId, ticketId))
        startTitleCall(titleCall);
    else
        storyProceed();
}

void LayerStoryV2::startTitleCall(StorySubTitleCallLayer* titleCall) {
    _scriptArea->setVisible(false);
    _setSettingsAndAutoButtonsEnabled(false);
    // The model answers for its current scene, so the id has to be set before the background and
    // shader are asked for.
    _storyModel->updateCurrentSceneID(_currentSceneId);
    // The title plays over the first scene's background, which that scene then keeps.
    if (_backgroundNode) _backgroundNode->removeFromParent();
    _backgroundNode = BackgroundImage::create(_storyModel->getBackgroundModel(),
                                              static_cast<StoryAction::ShaderType>(_storyModel->getShaderType()));
    if (_backgroundNode) addChild(_backgroundNode, Z_BACKGROUND);

    const std::weak_ptr<LayerStoryV2*> token = _self;
    const int generation = _storyGeneration;
    titleCall->setPlayEndCallBack([this, token, generation, titleCall] {
        // The token is tested before any member is touched, since this may already be destroyed.
        // The second test ignores an end reported by a title call that _finishStory has removed or
        // that has already been handled.
        if (token.expired() || titleCall != _titleCall) return;
        _titleCall = nullptr;
        // The title call's animation is still inside its play end: it goes with the frame.
        titleCall->retain();
        titleCall->autorelease();
        titleCall->removeFromParent();
        // The title call is cleaned up in either case, but only the story that started it may go
        // on to its first scene.
        if (generation != _storyGeneration) return;
        _scriptArea->setVisible(true);
        _setSettingsAndAutoButtonsEnabled(true);
        storyProceed();
    });
    const engine::Size size = getContentSize();
    titleCall->setPosition(_contentRect.size.width * 0.5f, size.height * 0.5f);
    addChild(titleCall, Z_TITLE_CALL);
    // Set before play, so that an end reported from inside play is recognised as that of the
    // current title call.
    _titleCall = titleCall;
    titleCall->play();
}

void LayerStoryV2::initUIParts() {
    // The parts outlive a story: one loaded later on the same screen finds them built and uses
    // them again.
    if (_isUIPartsInitialized) {
        Print::log("UI was allready initialized");
        return;
    }
    UserConfig* config = UserConfig::getInstance();
    config->setAutoPlayFlag(false);
    config->setDebugAutoPlayFlag(false);

    _characterContainer = engine::Node::create();
    _characterContainer->setPosition(0, -calcOffsetForWideWindow(WIDE_WINDOW_OFFSET));
    addChild(_characterContainer, Z_CHARACTERS);
    _characterManager = StoryCharacterManager::create(_characterContainer);
    if (_characterManager) _characterManager->retain();

    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(UI_ATLAS);
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(THUMBNAIL_ATLAS);

    _scriptArea = ScriptAreaLayer::create();
    _scriptArea->setTouchEndCallback([this](engine::Ref* sender) { didTouchScriptArea(sender); });
    _scriptArea->setAutoTypingFinishedCallback([this] { onScriptTypingFinished(); });
    _scriptArea->setAnchorPoint(Vec2::ANCHOR_MIDDLE_BOTTOM);
    _scriptArea->setTag(TAG_SCRIPT_AREA);
    // Clamped before narrowing to eight bits: a stored 300 becomes 255, where a plain cast would
    // wrap round to 44.
    _scriptArea->setOpacity(static_cast<uint8_t>(std::clamp(config->getTrans(), 0, 255)));
    addChild(_scriptArea, Z_SCRIPT_AREA);
    // The tap icon does not exist yet, so this call places only the window and returns early; the
    // icons get their first places below. Later calls move them too.
    setScriptAreaPositionByOffsetIndex(clampValidTextAreaOffsetIndex(config->getTextAreaOffsetIndex()));

    const float windowWidth = _scriptArea->getContentSize().width;
    const float lineY = buttonLineY(engine::Director::getInstance()->getVisibleSize().height);

    _tapIcon = ProgressCurrentIcon::create(TAP_ICON_IMAGE, Vec2(windowWidth - 65, 60));
    _tapIcon->setVisible(false);
    _tapIcon->setTag(TAG_TAP_ICON);
    // A child of the screen and not of the script area, because scenes without text hide the area
    // but still show this icon.
    addChild(_tapIcon, Z_TAP_ICON);

    _voiceIcon = StoryVoiceIcon::create();
    _voiceIcon->setPosition(_contentRect.size.width / 2 - 30, lineY);
    _voiceIcon->setVisible(false);
    _voiceIcon->setAnchorPoint(Vec2::ANCHOR_MIDDLE_LEFT);
    _voiceIcon->setTag(TAG_VOICE_ICON);
    _scriptArea->addChild(_voiceIcon, Z_TAP_ICON);

    _settingsButton = TNXButton::createWithSpriteFrameName(SETTINGS_BUTTON_FRAME, 0);
    _settingsButton->setAnchorPoint(Vec2::ANCHOR_MIDDLE_RIGHT);
    _settingsButton->setPosition(windowWidth - 50, lineY);
    _settingsButton->setTouchEndCallback([this](engine::Ref* sender) { settingsBtnCallback(sender); });
    _settingsButton->setTag(TAG_SETTINGS_BUTTON);
    _scriptArea->addChild(_settingsButton, -1);

    _autoButtonFrame = config->getAutoPlayFlag() ? AUTO_OFF_FRAME : AUTO_ON_FRAME;
    _autoButton = TNXButton::createWithSpriteFrameName(_autoButtonFrame, 0);
    _autoButton->setAnchorPoint(Vec2::ANCHOR_MIDDLE_RIGHT);
    _autoButton->setPosition(windowWidth - 140, lineY);
    _autoButton->setTouchEndCallback([this](engine::Ref* sender) { didTapStopAutoPlayer(sender); });
    _scriptArea->addChild(_autoButton, -1);
    if (!config->getShowAutoPlayFlag()) {
        _autoButton->setVisible(false);
        config->setAutoPlayFlag(false);
    }

    const double q = engine::Director::getInstance()->getVisibleSize().height / DESIGN_VISIBLE_HEIGHT;
    _displayOffButton = TNXButton::create(DISPLAY_OFF_BUTTON_IMAGE);
    _displayOffButton->setAnchorPoint(Vec2::ANCHOR_MIDDLE_RIGHT);
    _displayOffButton->setPosition(windowWidth + _displayOffButton->getContentSize().width / 2 - 4,
                                   static_cast<float>(q >= 1 ? 120.0 : 84.5 * q + 120.0));
    _displayOffButton->setTouchEndCallback([this](engine::Ref* sender) { hideScriptAreaBtnCallback(sender); });
    _displayOffButton->setTag(TAG_DISPLAY_OFF_BUTTON);
    _scriptArea->addChild(_displayOffButton);

    _isUIPartsInitialized = true;
}

// Nothing up to a width to height ratio of 2:3, then growing in proportion and not capped: 640 by
// 960 gives 0, 768 by 1024 (0.75) gives about x, and a square about 4x. A height of zero returns
// early and avoids the division.
float LayerStoryV2::calcOffsetForWideWindow(float x) const {
    const engine::Size size = getContentSize();
    if (size.height <= 0) return 0;
    const float ratio = size.width / size.height;
    constexpr float kNarrow = 0.6666667f;
    if (ratio <= kNarrow) return 0;
    return x * (ratio - kNarrow) / 0.08333331f;
}

// At or above the design height the line is at 170. Below it the height ratio is used: at 0.8 of
// the design height it is 84.5 * 0.8 + 170 = 237.6.
float LayerStoryV2::buttonLineY(double visibleHeight) {
    const double q = visibleHeight / DESIGN_VISIBLE_HEIGHT;
    return static_cast<float>(q >= 1 ? 170.0 : 84.5 * q + 170.0);
}

// ---- Scene playback ----

void LayerStoryV2::storyProceed() {
    // Timers and effects of the scene being left go first, so that a late timer cannot skip the
    // new scene. The model is then moved to the new id, since everything updateScene asks it
    // refers to its current scene.
    _cancelSceneTimers();
    cleanPreviousEffect();
    if (_storyModel) _storyModel->updateCurrentSceneID(_currentSceneId);
    if (_currentSceneId == -1) {
        ticketEndFlow();
        return;
    }
    updateScene();
    if (_storyModel) {
        _storyModel->preloadCharactersTextureToCacheAsync();
        _storyModel->clearUnusedResource();
    }
}

void LayerStoryV2::goToSceneID(int sceneId) {
    // 0 (a scene without answers names no next scene) and unknown ids would make every query
    // read a missing scene.
    if (sceneId != -1 && (!_storyModel || !_storyModel->isValidSceneID(sceneId))) {
        Print::error("Reference Invalid Scene ID.");
        _abandonStory();
        return;
    }
    // Saved before the scene is shown, so a player who leaves in the middle resumes at this scene.
    // The end id -1 passes the check above, is saved too and makes storyProceed start the end
    // flow.
    _currentSceneId = sceneId;
    saveCurrentSceneID(sceneId);
    storyProceed();
}

void LayerStoryV2::finishScene() {
    // Taps, auto play and the scene timer all come through this gate: the text must be complete
    // and the flow unlocked.
    if (!_storyModel || !_scriptArea || !_scriptArea->isTypingFinished() || _isFlowLocked) return;
    if (_characterManager) _characterManager->finishCharactersEffectForcibily();
    // Closes the gate again, so a second call for the same scene does nothing. The next scene
    // opens it when its text is finished, or at once if it has none.
    _scriptArea->setTypingFinished(false);
    // Answers take precedence: a scene with choices waits for the choice layer and does not follow
    // its own next scene id.
    if (!_storyModel->getChoices().empty())
        showChoiceLayer();
    else
        goToSceneID(_storyModel->getNextSceneID());
}

void LayerStoryV2::goToNextScene(float) {
    if (_storyModel) goToSceneID(_storyModel->getNextSceneID());
}

// Also called from _finishStory, possibly before the parts are built, hence the test for the
// script area. Stopping its actions ends a running jitter, and the rotation leads the whole screen
// back to level.
void LayerStoryV2::cleanPreviousEffect() {
    if (_scriptArea) {
        _scriptArea->stopAllActions();
        // A jitter stopped between a step and its undoing would leave the window off its place.
        if (_isTextWindowJittering) _scriptArea->setPosition(_textWindowRest);
    }
    _isTextWindowJittering = false;
    runAction(engine::RotateTo::create(TITLE_CALL_BACK_ROTATION_SECONDS, 0));
    removeChildByTag(StoryAction::TAG_DARKNESS);
    removeChildByTag(StoryAction::TAG_WHITE_MASK);
    if (engine::Node* flash = getChildByTag(StoryAction::TAG_FLASH)) {
        flash->stopAllActions();
        flash->removeFromParent();
    }
}

void LayerStoryV2::updateScene() {
    if (_argInt(KEY_TICKET_ID, -1) == FIRST_USE_TICKET_ID && !_isStoryGuideShown &&
        FirstUseManager::getInstance()->isVirgin(FirstUseLayer::getKeyOfPage(FIRST_USE_PAGE_STORY))) {
        // One guide at a time: it stays over the scenes that follow until the player is through.
        if (FirstUseLayer* guide = FirstUseLayer::create(FIRST_USE_PAGE_STORY, this)) {
            addChild(guide, Z_FIRST_USE);
            _isStoryGuideShown = true;
        }
    }
    // The order matters in two places. updateScriptArea hides the voice icon, so playSounds, which
    // shows it, has to come after it; and drawFrontispiece writes on the background that
    // updateBackground has just chosen.
    updateBackground();
    updateCharacters();
    updateScriptArea();
    playSounds();
    playScreenEffect();
    playParticleEffect();
    playSpriteStudioEffect();
    playCutinEffect();
    drawFrontispiece();

    // A positive duration makes the scene move on by itself, whatever the auto play setting.
    const float duration = _storyModel->getSceneAutoplayDuration();
    if (duration > 0) {
        char key[64];
        std::snprintf(key, sizeof key, AUTOPLAY_SCHEDULE_FORMAT, _storyModel->getNextSceneID());
        // The key contains the next scene's id and so changes from scene to scene; it is kept so
        // that _cancelSceneTimers can find the timer.
        _autoplayScheduleKey = key;
        scheduleOnce(
            [this](float) {
                // Cleared first because this timer has already fired, and storyProceed would
                // otherwise try to cancel it.
                _autoplayScheduleKey.clear();
                // Marks the text complete even if it is still being typed; without this
                // finishScene would refuse and the scene would stay.
                _scriptArea->setTypingFinished(true);
                finishScene();
            },
            duration, _autoplayScheduleKey);
    }
    if (UserConfig::getInstance()->getVibrationFlag() && _storyModel->getIsRunVibration()) Vibration::vibrate();
}

void LayerStoryV2::updateBackground() {
    const std::string still1 = _storyModel->getStillImage1();
    const std::string still2 = _storyModel->getStillImage2();
    const int shaderType = _storyModel->getShaderType();
    // One still is enough to replace the normal background. The picture is a child of the black
    // plate, so removing the plate in a later scene takes both away, and a picture that cannot be
    // made leaves plain black.
    if (!still1.empty() || !still2.empty()) {
        if (_backgroundNode) _backgroundNode->removeFromParent();
        auto* plate = engine::LayerColor::create(engine::Color4B(0, 0, 0, 255));
        plate->setPosition(0, 0);
        addChild(plate, Z_BACKGROUND);
        _backgroundNode = plate;
        const std::string& picture = UserConfig::getInstance()->getShowFace() ? still1 : still2;
        if (ScrollSprite* sprite = createStill(picture, shaderType)) {
            sprite->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
            sprite->setPosition(_contentRect.size.width / 2, _contentRect.size.height / 2);
            plate->addChild(sprite);
        }
        return;
    }
    BackgroundModel* model = _storyModel->getBackgroundModel();
    const auto shader = static_cast<StoryAction::ShaderType>(shaderType);
    // Null if there is no background or if it is a still's plate, and then a new one is built. An
    // equal background is kept and only updated, so consecutive scenes in one place do not rebuild
    // it.
    auto* background = dynamic_cast<BackgroundImage*>(_backgroundNode);
    if (background && background->isEqualBackgroundByModel(model, shader)) {
        background->updateStateWithModel(model);
    } else {
        if (_backgroundNode) _backgroundNode->removeFromParent();
        background = BackgroundImage::create(model, shader);
        // Stored before the null test, so that after a failure the member is null and does not
        // point at the node just removed.
        _backgroundNode = background;
        if (!background) return;
        addChild(background, Z_BACKGROUND);
    }
    background->runEffect();
    background->runPanoramicEffect();
}

void LayerStoryV2::updateCharacters() {
    _storyModel->loadCurrentSceneSpriteResource();
    if (!_characterManager) return;
    _characterManager->updateCharacters(_storyModel->getCharacters(),
                                        static_cast<StoryAction::ShaderType>(_storyModel->getShaderType()));
    _characterManager->runCharactersEffect();
    _characterManager->runShakeEffectAllCharacters();
}

void LayerStoryV2::updateScriptArea() {
    const std::string speaker = withNickname(_storyModel->getSpeaker());
    const std::string text = withNickname(_storyModel->getStoryText());
    _tapIcon->setVisible(false);
    _voiceIcon->setVisible(false);
    if (text.empty()) {
        _scriptArea->setVisible(false);
        _setSettingsAndAutoButtonsEnabled(false);
        _tapIcon->setVisible(true);
        // There is nothing to type, so the scene counts as complete at once and a tap can move on.
        _scriptArea->setTypingFinished(true);
        UserConfig* config = UserConfig::getInstance();
        if (config->getDebugAutoPlayFlag()) {
            scheduleOnce([this](float dt) { goToNextScene(dt); }, DEBUG_AUTO_PLAY_WAIT, NEXT_SCENE_SCHEDULE);
        } else if (config->getAutoPlayFlag()) {
            // Keeps the index inside the table: 0 waits 6 s, 2 waits 2 s, and a stored 9 is read
            // as 4 and waits 1 s.
            const int index = std::clamp(config->getTypingIntervalIndex(), 0, 4);
            scheduleOnce([this](float dt) { goToNextScene(dt); }, kEmptyTextWaits[index], NEXT_SCENE_SCHEDULE);
        }
    } else {
        _scriptArea->setVisible(true);
        _setSettingsAndAutoButtonsEnabled(true);
        _scriptArea->startTyping(speaker, text);
    }
    _scriptArea->changeTextwindow(_storyModel->getTextwindowType());
    if (_storyModel->getIsShakeTextWindow()) {
        _isTextWindowJittering = true;
        // The place is noted before the jitter starts, because cleanPreviousEffect puts the window
        // back there if the scene is left halfway through a shake.
        _textWindowRest = _scriptArea->getPosition();
        StoryAction::shakeTextwindow(_scriptArea, _storyModel->getTextwindowShakeMaxWidth(),
                                     _storyModel->getTextwindowShakeMaxHeight(),
                                     _storyModel->getTextwindowShakingTime());
    }
}

void LayerStoryV2::playSounds() {
    SoundManager* sound = SoundManager::getInstance();
    UserConfig* config = UserConfig::getInstance();
    const int bgmId = _storyModel->getBgmID();
    switch (_storyModel->getBgmEffectType()) {
    // Starting music, at once or with a fade, stores its id, and stopping it clears the id, so
    // checkBgmInStory can bring back the right piece when a story is resumed. Any other type
    // leaves the music of earlier scenes running.
    case 1:
        sound->playBgm(bgmId, _storyModel->getBgmDelay());
        config->setStoryBgmID(bgmId);
        break;
    case 2:
        sound->stopBgm();
        config->clearStoryBgmId();
        break;
    case 3:
        sound->fadeInBgm(bgmId, _storyModel->getBgmDelay());
        config->setStoryBgmID(bgmId);
        break;
    case 4:
        sound->fadeOutBgm();
        config->clearStoryBgmId();
        break;
    default: break;
    }

    const int seId = _storyModel->getSeID();
    // The player's sound setting is asked only before starting an effect; stopping works
    // regardless. An id of 0 stops all effects, any other id just that one.
    switch (_storyModel->getSeEffectType()) {
    case 1:
        if (config->getSeEnabled()) sound->playEffect(seId, -2);
        break;
    case 2:
        if (seId == 0)
            sound->stopAllEffects();
        else
            sound->stopEffect(seId);
        break;
    case 3:
        if (config->getSeEnabled()) sound->playEffect(seId, -1);
        break;
    default: break;
    }

    const std::string voiceCode = _storyModel->getVoiceCode();
    if (_isVoiceUnavailable || voiceCode.empty()) return;
    ZVVoiceManager* voices = ZVVoiceManager::getInstance();
    ZVVoicePlayer* player = voices->prepare(voiceCode, "", this);
    if (!player) return;
    // Handles are kept instead of player pointers, since a player may be released while the screen
    // lives. The list lets the destructor detach all voices that have not ended, while the current
    // handle tells which of them may change the icons.
    _currentVoiceHandle = player->getHandle();
    _voiceHandles.push_back(_currentVoiceHandle);
    // Shown first: a voice that cannot play reports its end at once, and that end hides them.
    _voiceIcon->setVisible(true);
    _tapIcon->setVisible(false);
    voices->play(player, true);
}

void LayerStoryV2::playScreenEffect() {
    switch (_storyModel->getFilterType()) {
    case 1: StoryAction::whiteness_mask(this); break;
    case 2: StoryAction::darkness(this); break;
    default: break;
    }
    if (_storyModel->getIsRunFlash()) StoryAction::flash(this);
    switch (_storyModel->getShakeType()) {
    case 1: StoryAction::shake(this); break;
    case 2: StoryAction::bounce(this); break;
    default: break;
    }
}

void LayerStoryV2::playParticleEffect() {
    const int particleId = _storyModel->getParticalID();
    // Id 0 leaves the running particles alone, so they last across scenes until another id
    // replaces them or the story ends.
    if (particleId == 0) return;
    StoryAction::removeParticle(this);
    StoryAction::addParticle(this, static_cast<StoryAction::ParticleType>(particleId));
}

// Entry i controls slot i: 0 keeps what the slot plays, -1 empties it, and any other id replaces
// it. The ids 5, 0, -1 start effect 5 in the first slot, leave the second running and clear the
// third. Entries beyond the number of slots are ignored.
void LayerStoryV2::playSpriteStudioEffect() {
    const std::vector<StorySSInfo> infos = _storyModel->getSpriteStudioEffects();
    const size_t count = std::min(infos.size(), _effectSlots.size());
    for (size_t i = 0; i < count; ++i) {
        const StorySSInfo& info = infos[i];
        if (info.effectId == 0) continue;
        if (SSEffect* old = _effectSlots[i]) {
            // Emptied before the stop, so the slot no longer names an effect that is being taken
            // down. The stop removes it from the screen, and the release gives up the slot's own
            // reference.
            _effectSlots[i] = nullptr;
            old->stop(); // its stop callback takes it off the screen
            old->release();
        }
        if (info.effectId == -1) continue;
        SSEffect* effect = SSEffectManager::getInstance()->getEffect(info.effectId, false);
        if (!effect) continue;
        effect->setPosition(_contentRect.size.width / 2 + info.positionX,
                            _contentRect.size.height / 2 + info.positionY);
        effect->setShouldReleaseOnDestroy(false);
        addChild(effect, Z_EFFECT);
        effect->setLocalZOrder(info.positionZ);
        effect->setPlayEndCallback([] {});
        effect->setStopCallback([effect] { effect->removeFromParent(); });
        effect->play("");
        // The slot's own reference, besides the parent's: the effect may leave the screen by its
        // stop callback and still be valid for the slot.
        effect->retain();
        _effectSlots[i] = effect;
    }
}

void LayerStoryV2::playCutinEffect() {
    const auto type = static_cast<StoryAction::CutInType>(_storyModel->getCutInEffectType());
    if (type == 0) return;
    const std::string file = _storyModel->getCutInFileID();
    // Sprites are kept by file name, because one scene shows a cut-in and a later one hides it by
    // the same name. Showing a file that is already present uses its sprite again.
    auto found = _cutinSprites.find(file);
    if (StoryAction::isCategoryCutinShow(type)) {
        BaseSprite* sprite = found != _cutinSprites.end() ? found->second : nullptr;
        if (!sprite) {
            sprite = BaseSprite::create(file, true);
            if (!sprite) return;
            sprite->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
            addChild(sprite, Z_CUTIN);
            sprite->retain();
            _cutinSprites[file] = sprite;
        }
        StoryAction::showCutin(this, type, sprite);
    } else if (StoryAction::isCategoryCutinHide(type) && found != _cutinSprites.end()) {
        BaseSprite* sprite = found->second;
        // Forgotten here before hiding, so a later show of the same file makes a fresh sprite. The
        // map's reference is given up only after hideCutin has worked with the sprite.
        _cutinSprites.erase(found);
        StoryAction::hideCutin(this, type, sprite);
        sprite->release();
    }
}

void LayerStoryV2::drawFrontispiece() {
    // Titles exist only on a normal background; over a still the cast gives null and nothing is
    // drawn.
    if (auto* background = dynamic_cast<BackgroundImage*>(_backgroundNode))
        background->setFrontispieceTitle(_storyModel->getFrontispieceTitle(), _storyModel->getFrontispieceSubtitle());
}

void LayerStoryV2::onScriptTypingFinished() {
    UserConfig* config = UserConfig::getInstance();
    if (config->getDebugAutoPlayFlag() || config->getAutoPlayFlag()) {
        finishScene();
        return;
    }
    // While a voice plays the arrow waits for its end.
    if (!_voiceIcon->isVisible()) _tapIcon->setVisible(true);
}

void LayerStoryV2::showChoiceLayer() {
    StorySceneModel* scene = _storyModel ? _storyModel->getCurrentSceneModel() : nullptr;
    if (!scene) return;
    // An answer the server already holds is followed inside, before this returns.
    _choiceOverlay = StoryChoiceLayer::showChoiceLayer(this, scene, getContentSize(), _contentRect, this);
}

// From here until an answer is chosen, finishScene and new touches on the screen are refused.
void LayerStoryV2::choiceLayerWillShow() { _isFlowLocked = true; }

void LayerStoryV2::choiceLayerDidChoose(int nextSceneId) {
    _choiceOverlay = nullptr;
    // Unlocked before moving on and not after: if the chosen id is -1, goToSceneID runs the end
    // flow, which locks the screen, and unlocking afterwards would undo that.
    _isFlowLocked = false;
    goToSceneID(nextSceneId);
}

void LayerStoryV2::ticketEndFlow() {
    // The parts stay built: the screen only waits to be left now.
    _isFlowLocked = true;
    _currentSceneId = -1;
    // Makes answers still on their way for this story stale.
    ++_storyGeneration;
    _cancelSceneTimers();
    StoryModelManager* model = _storyModel;
    // The model is handed to the end flow. Clearing the member keeps the destructor and
    // _finishStory from deleting it and makes taps return early.
    _storyModel = nullptr;
    StoryTicketEndFlow::ticketEndFlow(model, _arguments, [this] {
        if (_backgroundNode) {
            _backgroundNode->removeFromParent();
            _backgroundNode = nullptr;
        }
        if (_characterManager) _characterManager->clearAllCharacters();
    });
}

// ---- Player controls and position saving ----

bool LayerStoryV2::onTouchBegan(engine::Touch*, engine::Event*) { return _isUIPartsInitialized && !_isFlowLocked; }

void LayerStoryV2::onTouchEnded(engine::Touch*, engine::Event*) {
    if (!_storyModel || !_scriptArea) return;
    // Scenes without text come first, since their script area is hidden. Otherwise a tap does one
    // thing only: it stops auto play, brings back a hidden window, moves on from finished text or,
    // while text is still being typed, finishes the characters' effects. So during auto play the
    // first tap stops it and a later one moves on.
    if (_storyModel->getStoryText().empty()) {
        if (_scriptArea->isTypingFinished()) finishScene();
        return;
    }
    if (UserConfig::getInstance()->getAutoPlayFlag()) {
        _setAutoPlay(false);
    } else if (_isScriptAreaHidden) {
        setScriptAreaVisible(true);
    } else if (_scriptArea->isTypingFinished()) {
        finishScene();
    } else if (_characterManager) {
        _characterManager->finishCharactersEffectForcibily();
    }
}

void LayerStoryV2::didTouchScriptArea(engine::Ref*) {
    if (UserConfig::getInstance()->getAutoPlayFlag())
        _setAutoPlay(false);
    else if (_isScriptAreaHidden)
        setScriptAreaVisible(true);
    else if (_scriptArea->isTypingFinished())
        finishScene();
}

void LayerStoryV2::didTapStopAutoPlayer(engine::Ref*) {
    if (UserConfig::getInstance()->getAutoPlayFlag()) {
        _setAutoPlay(false);
        return;
    }
    _setAutoPlay(true);
    _scriptArea->resumeTyping();
    // Moves on at once if the text is already complete. If not, this does nothing, and
    // onScriptTypingFinished moves on when the typing ends.
    finishScene();
}

void LayerStoryV2::hideScriptAreaBtnCallback(engine::Ref*) {
    _setAutoPlay(false);
    setScriptAreaVisible(false);
}

void LayerStoryV2::setScriptAreaVisible(bool visible) {
    if (visible)
        _scriptArea->resumeTyping();
    else
        _scriptArea->pauseTyping();
    // Records that the player hid the window. This goes by opacity, apart from the setVisible that
    // updateScriptArea uses for scenes without text, so the buttons must be disabled as well: they
    // would otherwise take touches while transparent.
    _isScriptAreaHidden = !visible;
    const uint8_t opacity = visible ? 255 : 0;
    _scriptArea->setOpacity(opacity);
    _tapIcon->setOpacity(opacity);
    _voiceIcon->setOpacity(opacity);
    _setSettingsAndAutoButtonsEnabled(visible);
}

void LayerStoryV2::settingsBtnCallback(engine::Ref*) { showSettingpPopup(); }

void LayerStoryV2::showSettingpPopup() { Print::log("%s / 設定ポップアップ", __PRETTY_FUNCTION__); }

void LayerStoryV2::showHistoryLayer() { Print::log("%s / 履歴ポップアップ", __PRETTY_FUNCTION__); }

void LayerStoryV2::showSkipTutorialPopup() {
    Print::log("%s / チュートリアルスキップポップアップ", __PRETTY_FUNCTION__);
}

void LayerStoryV2::resumeTypingInScriptArea() {
    // A window the player has hidden stays paused when a popup closes; typing resumes when the
    // window is shown again.
    if (!_isScriptAreaHidden && _scriptArea) _scriptArea->resumeTyping();
}

void LayerStoryV2::onSettingsTask(int task) {
    switch (task) {
    case 1: resumeTypingInScriptArea(); break;
    case 2:
        if (SceneMain* scene = SceneMain::getRunningSceneMain())
            scene->replaceLayerAsRootLayer(MY_PAGE_LAYER_TYPE, true, SceneMain::TRANSITION_FADE_OUT);
        break;
    case 3: showHistoryLayer(); break;
    case 4: showSkipTutorialPopup(); break;
    default: break;
    }
}

void LayerStoryV2::popupRemoved(Popup* popup) {
    switch (popup ? popup->getTag() : 0) {
    case TAG_POPUP_SETTINGS:
        if (auto* settings = dynamic_cast<PopupSettings*>(popup)) onSettingsTask(settings->getTask());
        break;
    case TAG_POPUP_SKIP_TUTORIAL: {
        auto* skip = dynamic_cast<PopupSkipTutorial*>(popup);
        if (!skip || !skip->getIsSkipTutorial() || !_storyModel) {
            resumeTypingInScriptArea();
            break;
        }
        // Both the model's scene id and the end type have to be set before ticketEndFlow, which
        // hands the model and the arguments on.
        _storyModel->setCurrentSID(-1);
        _arguments[KEY_TICKET_END_TYPE] =
            engine::Value(static_cast<int>(StoryController::TYPE_TICKET_END_TUTORIAL_SKIP));
        _isFlowLocked = true;
        ticketEndFlow();
        break;
    }
    case TAG_POPUP_HISTORY: resumeTypingInScriptArea(); break;
    default: Print::error("予想外の値"); break;
    }
}

void LayerStoryV2::didFinishFirstUseFlow(FirstUsePage page) {
    if (page != FIRST_USE_PAGE_STORY) return;
    _isStoryGuideShown = false;
    showSkipTutorialPopup();
}

// Any thread: the handling goes to the main thread, where the screen is looked up again.
void LayerStoryV2::voicePlayerDidFinishPlaying(ZVVoicePlayer* player) {
    // Only the handle crosses to the main thread, since the player may be gone by the time the
    // work runs. Releasing it and raising the music do not depend on the screen and happen even
    // when the token has expired.
    const int64_t handle = player ? player->getHandle() : 0;
    const std::weak_ptr<LayerStoryV2*> token = _self;
    engine::postToMainThread([token, handle] {
        if (auto self = token.lock()) (*self)->_onVoiceFinished(handle);
        ZVVoiceManager* voices = ZVVoiceManager::getInstance();
        // Released first: the music comes back only once no voice is listed.
        voices->releaseHandle(ZVVoicePlayer::getPlayerByHandle(handle));
        voices->turnUpPlayingBgmVolume(BGM_TURN_UP_VOLUME);
    });
}

void LayerStoryV2::_onVoiceFinished(int64_t handle) {
    _voiceHandles.erase(std::remove(_voiceHandles.begin(), _voiceHandles.end(), handle), _voiceHandles.end());
    // Every voice that ends leaves the list, but only the current one changes the icons. If voice
    // 3 ends after voice 4 has started, the voice icon stays on for 4.
    if (handle == 0 || handle != _currentVoiceHandle) return;
    _currentVoiceHandle = 0;
    if (_voiceIcon) _voiceIcon->setVisible(false);
    if (_tapIcon && !UserConfig::getInstance()->getAutoPlayFlag() && _scriptArea && _scriptArea->isTypingFinished())
        _tapIcon->setVisible(true);
}

ZVVoicePlayer* LayerStoryV2::getCurrentVoicePlayer() const {
    return ZVVoicePlayer::getPlayerByHandle(_currentVoiceHandle);
}

void LayerStoryV2::checkAutoTypingFlag() {
    if (_autoButton) _autoButton->setVisible(UserConfig::getInstance()->getShowAutoPlayFlag());
}

void LayerStoryV2::checkBgmInStory() {
    const int bgmId = UserConfig::getInstance()->getStoryBgmID();
    if (bgmId != -1) SoundManager::getInstance()->playBgm(bgmId, 0);
}

void LayerStoryV2::setScriptAreaPositionByOffsetIndex(int index) {
    if (!_scriptArea) return;
    const engine::Size window = _scriptArea->getContentSize();
    const engine::Rect& r = _contentRect;
    // On a content height of 1136 with a window 300 high the edge is 88 and the step (1136 - 300 -
    // 176) / 4 = 165. Index 0 puts the window at y 88 and index 4 at 748, where its top is 88
    // below the upper edge. Up to a height of 960 the edge is 0.
    const double edge = std::max(static_cast<double>(r.size.height) - 960.0, 0.0) / 2;
    const double step = (r.size.height - window.height - edge - edge) / 4;
    const auto y = static_cast<float>(index * step + edge);
    const float midX = r.getMidX();
    _scriptArea->setPosition(midX, y);
    // A jitter that is stopped later must return to the new place, not to the one before the move.
    _textWindowRest = _scriptArea->getPosition();
    if (!_tapIcon) return;
    _tapIcon->setOriginalPosition(Vec2(window.width / 2 + midX - 40, y - 130));
    if (_voiceIcon) _voiceIcon->setPosition(window.width / 2 + midX - 20, y + 30);
}

void LayerStoryV2::saveCurrentSceneID(int sceneId) {
    // Stories opened without the history argument leave the saved position of another story
    // untouched.
    if (!_willLoadHistory()) return;
    const engine::Value& callbackUrl = _arguments.at(KEY_CALLBACK_URL);
    StoryCurrentScene::getInstance()->save(static_cast<Story::Type>(_argInt(KEY_STORY_TYPE, -1)),
                                           _argInt(KEY_CHAPTER_ID, -1), _argInt(KEY_TICKET_ID, -1), sceneId,
                                           callbackUrl.isNull() ? "" : callbackUrl.asString());
}

// ---- State ----

SSEffect* LayerStoryV2::getEffectInSlot(int slot) const {
    return slot >= 0 && slot < EFFECT_SLOT_COUNT ? _effectSlots[static_cast<size_t>(slot)] : nullptr;
}

BaseSprite* LayerStoryV2::getCutinSprite(const std::string& file) const {
    auto found = _cutinSprites.find(file);
    return found != _cutinSprites.end() ? found->second : nullptr;
}

void LayerStoryV2::_abandonStory() {
    _finishStory();
    _isFlowLocked = true;
    hideLoadingLayer(false);
    // A screen that is no longer shown must not navigate, or it would replace the one the player
    // is now on. The test also proves that _parentScene is not null.
    if (!_isCurrentScreen()) return;
    _parentScene->replaceLayerAsRootLayer(MY_PAGE_LAYER_TYPE, true, SceneMain::TRANSITION_FADE_OUT);
}

// Clears what belongs to one story and keeps the built parts. It may run before those parts exist
// and more than once, so pointers are tested and then cleared.
void LayerStoryV2::_finishStory() {
    ++_storyGeneration;
    _cancelSceneTimers();
    if (_titleCall) {
        _titleCall->removeFromParent();
        _titleCall = nullptr;
    }
    if (_choiceOverlay) {
        _choiceOverlay->removeFromParent();
        _choiceOverlay = nullptr;
    }
    if (_storyModel) {
        // The order is deliberate: the preload thread ends, the characters leave the screen, the
        // model is told that no scene is current and drops unused resources, and only then is it
        // deleted.
        _storyModel->finishPreloadCharactersTextureThread();
        if (_characterManager) _characterManager->clearAllCharacters();
        _storyModel->updateCurrentSceneID(-1);
        _storyModel->clearUnusedResource();
        delete _storyModel;
        _storyModel = nullptr;
    }
    if (_backgroundNode) {
        _backgroundNode->removeFromParent();
        _backgroundNode = nullptr;
    }
    for (SSEffect*& effect : _effectSlots) {
        if (!effect) continue;
        SSEffect* old = effect;
        effect = nullptr;
        old->stop();
        old->release();
    }
    for (auto& [file, sprite] : _cutinSprites) {
        sprite->removeFromParent();
        sprite->release();
    }
    _cutinSprites.clear();
    StoryAction::removeParticle(this);
    cleanPreviousEffect();
    if (ZVVoicePlayer* voice = getCurrentVoicePlayer()) ZVVoiceManager::getInstance()->stop(voice);
    // With no current handle, a late end report from the stopped voice only removes it from the
    // list and leaves the icons of the next story alone.
    _currentVoiceHandle = 0;
    if (_voiceIcon) _voiceIcon->setVisible(false);
    if (_tapIcon) _tapIcon->setVisible(false);
    _currentSceneId = -1;
    _isVoiceUnavailable = false;
}

void LayerStoryV2::_setAutoPlay(bool on) {
    UserConfig::getInstance()->setAutoPlayFlag(on);
    // The button's frame follows the flag, AUTO_OFF_FRAME while auto play is on, so all changes
    // during play go through here to keep both in step.
    _autoButtonFrame = on ? AUTO_OFF_FRAME : AUTO_ON_FRAME;
    if (_autoButton) _autoButton->changeSprite(_autoButtonFrame, _autoButtonFrame, "");
}

void LayerStoryV2::_setSettingsAndAutoButtonsEnabled(bool enabled) {
    if (_settingsButton) _settingsButton->setTouchEnable(enabled);
    if (_autoButton) _autoButton->setTouchEnable(enabled);
}

void LayerStoryV2::_cancelSceneTimers() {
    if (!_autoplayScheduleKey.empty()) unschedule(_autoplayScheduleKey);
    _autoplayScheduleKey.clear();
    unschedule(NEXT_SCENE_SCHEDULE);
}

int LayerStoryV2::_argInt(const char* key, int fallback) const {
    // An absent key reads as a null value and gives the fallback, whereas a stored 0 is returned
    // as 0.
    const engine::Value& value = _arguments.at(key);
    return value.isNull() ? fallback : value.asInt();
}

bool LayerStoryV2::_willLoadHistory() const {
    const engine::Value& value = _arguments.at(KEY_WILL_LOAD_HISTORY);
    return !value.isNull() && value.asBool();
}

bool LayerStoryV2::_isCurrentScreen() const {
    SceneMain* scene = SceneMain::getRunningSceneMain();
    return scene && scene == _parentScene && scene->getCurrentMainLayer() == this;
}

LayerStoryV2* LayerStoryV2::_wanted(const std::weak_ptr<LayerStoryV2*>& token, int generation) {
    const std::shared_ptr<LayerStoryV2*> self = token.lock();
    // If a download began at generation 1 and another story raised it to 2, the late answer gets
    // null here. The lock keeps only the address cell alive, not the screen, so the result is for
    // immediate use on the main thread and must not be stored.
    if (!self || generation != (*self)->_storyGeneration || !(*self)->_isCurrentScreen()) return nullptr;
    return *self;
}
