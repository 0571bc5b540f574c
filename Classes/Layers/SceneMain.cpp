/*
 * Runs a scene that shows one screen at a time, made from a numeric layer type and kept on a
 * stack. A replace or push request is stored in the _pending fields, may wait for a server request
 * and a download, and is then carried out from those fields; a pop goes straight to the
 * transition. A transition closes the touch gate and ends in didFinishTransitionLayer(true), which
 * opens it. A loading overlay covers the waits, and the callbacks that end them check that the
 * scene still lives and runs before they touch it.
 */
#include "SceneMain.h"

#include <jni.h>

#include <mutex>
#include <string>
#include <utility>

#include "BaseClasses/BaseSprite.h"
#include "BaseClasses/EventControl.h"
#include "BaseClasses/Popup.h"
#include "Layers/LayerCalendar.h"
#include "Layers/LayerCalendarCollection.h"
#include "Layers/LayerCollectionGlossary.h"
#include "Layers/LayerCollectionHistory.h"
#include "Layers/LayerCollectionMap.h"
#include "Layers/LayerCollectionRelation.h"
#include "Layers/LayerCollectionTop.h"
#include "Layers/LayerCommon.h"
#include "Layers/LayerFieldLesson.h"
#include "Layers/LayerGacha.h"
#include "Layers/LayerNotice.h"
#include "Layers/LayerSplash.h"
#include "Layers/LayerSpriteStudio.h"
#include "Layers/LayerStoryV2.h"
#include "Layers/LayerTop.h"
#include "Layers/LayerVSLesson.h"
#include "Layers/LayerWebViewBackground.h"
#include "Models/ModelManager.h"
#include "Models/UserModel.h"
#include "UtilClasses/CommonUtility.h"
#include "UtilClasses/Print.h"
#include "UtilClasses/Request.h"
#include "UtilClasses/RequestError.h"
#include "UtilClasses/ResourceDownloadClient.h"
#include "UtilClasses/SoundManager.h"
#include "UtilClasses/SystemDialog.h"
#include "UtilClasses/TNXHttpClientApi.h"
#include "UtilClasses/UrlConfig.h"
#include "UtilClasses/ZVVoiceManager.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListener.h"
#include "engine/MainThread.h"

using engine::ValueMap;
using LayerType = BaseLayerMain::LayerType;

namespace {

constexpr float kLoadingFadeSeconds = 0.5f;
constexpr size_t kStackCapacity = 10;
// Used while the arriving screen has to lie under the leaving one; it is still above the backdrop,
// which is added at 0.
constexpr int kArrivingBelowZOrder = 1;
constexpr int kCoverZOrder = 65535;
constexpr uint8_t kHiddenOpacity = 1;

constexpr LayerType kCalendarLayerType = 332;
// LayerTypes that download a queue before the switch, while the tutorial is not finished.
constexpr LayerType kQueue2LayerType = 159;
constexpr LayerType kQueue3LayerType = 241;
constexpr const char* KEY_NEED_RESOURCE_DOWNLOAD = "need_resource_download";

// The factory's arguments.
constexpr const char* KEY_URL = "url";
constexpr const char* KEY_BEFORE_ROUTE = "before_route";
constexpr const char* KEY_TICKET_ID = "ticket_id";
constexpr const char* KEY_MISSION_MST_ID = "mission_mst_id";
constexpr const char* KEY_MISSION_GROUP_ID = "mission_group_id";
constexpr const char* KEY_NEW_COMPLETE_NEWCOMER_MISSION_ID = "new_complete_newcomer_mission_id";
constexpr const char* KEY_COMPLETE_ALL_NEWCOMER_MISSION_FLG = "complete_all_newcomer_mission_flg";
constexpr const char* KEY_TUTORIAL_ID = "tutorial_id";
// The mail list reached from the collection's character category takes no character code.
constexpr const char* kCollectionCharacterCategory = "collection_character_category";
constexpr const char* kDefaultRoute = "#effecttest/modal/3";

// The web routes that need no arguments.
constexpr std::pair<LayerType, const char*> kFixedRoutes[] = {
    {330, "#takeoverChecking"},
    {342, "#nLibraryStoryList"},
    {343, "#nLibraryStillList"},
    {344, "#nLibraryCardList"},
    {346, "#nLibraryMyAvatarList"},
    {347, "#nLibraryPrinceAvatarList"},
    {348, "#nLibraryRoomAvatarList"},
    {349, "#mypage"},
    {353, "#news"},
    {355, "#event"},
    {356, "#shop"},
    {357, "#gachaList"},
};

// A missing key gives an empty text, not an error, so a route built without its ids keeps its
// slashes, as in "#mission//".
std::string argument(const ValueMap& args, const char* key) {
    auto found = args.find(key);
    return found == args.end() ? std::string() : found->second.asString();
}

// The page of a web route under the web base; a type without a route of its own gets the
// default page.
std::string webRoute(const std::string& web, LayerType type, const ValueMap& args) {
    // The table is searched before the switch, so a type listed in both would get its fixed route.
    for (const auto& [routeType, route] : kFixedRoutes)
        if (routeType == type) return web + route;
    switch (type) {
    case 345: {
        std::string suffix;
        auto before = args.find(KEY_BEFORE_ROUTE);
        // The user's character code is added only when a previous route is given and is not the
        // character category. Without the key the plain list opens, just as for that category.
        if (before != args.end() && before->second.asString() != kCollectionCharacterCategory)
            suffix = "/" + ModelManager::getInstance()->getUserModel()->getCharaCd();
        return web + "#nLibraryMailList" + suffix;
    }
    case 350: {
        auto ticket = args.find(KEY_TICKET_ID);
        // Without a ticket the id is 0. Ticket 12 gives "/#story/completeticket/12" after the web
        // base.
        const int ticketId = ticket == args.end() ? 0 : ticket->second.asInt();
        return web + "/#story/completeticket/" + std::to_string(ticketId);
    }
    case 351:
        return web + "#mission/" + argument(args, KEY_MISSION_MST_ID) + "/" + argument(args, KEY_MISSION_GROUP_ID);
    case 352:
        return web + "#newcomermission/clear/" + argument(args, KEY_NEW_COMPLETE_NEWCOMER_MISSION_ID) + "/" +
               argument(args, KEY_COMPLETE_ALL_NEWCOMER_MISSION_FLG);
    case 354: return web + "#tutorial/" + argument(args, KEY_TUTORIAL_ID);
    default: return web + kDefaultRoute;
    }
}

bool isTutorialFinished() { return ModelManager::getInstance()->getUserModel()->getIsTutorialFinished(); }

// The nodes of one animated switch, held until its last step has run (or its actions were
// dropped with the scene), so that no step touches a node someone else let go meanwhile.
class SwitchNodes {
public:
    SwitchNodes(BaseLayerMain* leavingScreen, BaseLayerMain* arrivingScreen, engine::Node* backdropNode)
        : leaving(leavingScreen), arriving(arrivingScreen), backdrop(backdropNode) {
        // Any of the three may be null. The destructor releases exactly what was retained here,
        // which holds because the pointers are const.
        for (engine::Ref* ref : {static_cast<engine::Ref*>(leaving), static_cast<engine::Ref*>(arriving),
                                 static_cast<engine::Ref*>(backdrop)})
            if (ref) ref->retain();
    }
    ~SwitchNodes() {
        for (engine::Ref* ref : {static_cast<engine::Ref*>(leaving), static_cast<engine::Ref*>(arriving),
                                 static_cast<engine::Ref*>(backdrop)})
            if (ref) ref->release();
    }
    // A copy would release the nodes a second time without having retained them; the steps of a
    // switch share one object through a shared_ptr instead.
    SwitchNodes(const SwitchNodes&) = delete;
    SwitchNodes& operator=(const SwitchNodes&) = delete;

    BaseLayerMain* const leaving; // null for the first screen of a bare scene
    BaseLayerMain* const arriving;
    engine::Node* const backdrop;
};

// The delegate of a switch's download, kept by the run (its completion holds it). Reports come
// from the download worker; the latest counts go to the scene's current screen on the main
// thread, and only while the scene runs, so nothing gone is ever reached.
class SwitchDownloadProgress : public ResourceDownloadClientDelegate,
                               public std::enable_shared_from_this<SwitchDownloadProgress> {
public:
    SwitchDownloadProgress(SceneMain* scene, std::weak_ptr<void> sceneToken)
        : _scene(scene), _sceneToken(std::move(sceneToken)) {}

    // Reports are merged. If 3, 4 and 5 of 10 arrive before the main thread gets its turn, the
    // first one posts a delivery, the other two only overwrite the counts, and the screen hears 5
    // of 10 once.
    void didDownloadProgress(int done, int total) override {
        {
            std::lock_guard<std::mutex> lock(_mutex);
            _done = done;
            _total = total;
            if (_posted) return; // the one posted reads these
            _posted = true;
        }
        // The posted task holds the relay itself, so it outlives a download that ends first. This
        // needs the relay to be owned by a shared_ptr, as createDownloadProgressRelay() makes it.
        engine::postToMainThread([self = shared_from_this()] { self->_deliver(); });
    }

private:
    void _deliver() {
        int done, total;
        {
            // The counts are copied and _posted is cleared under one lock. A report that comes
            // later therefore posts a new delivery, and the last counts are not lost. The screen
            // is called after the lock is released, so the worker does not wait for it.
            std::lock_guard<std::mutex> lock(_mutex);
            done = _done;
            total = _total;
            _posted = false;
        }
        // The order matters: _scene is a plain pointer and may be read only once the token has
        // shown that the scene still exists.
        if (_sceneToken.expired() || !_scene->isRunning()) return;
        if (BaseLayerMain* screen = _scene->getCurrentMainLayer()) screen->didDownloadProgress(done, total);
    }

    SceneMain* const _scene; // touched on the main thread only, while the token lives
    const std::weak_ptr<void> _sceneToken;
    std::mutex _mutex;
    int _done = 0;
    int _total = 0;
    bool _posted = false;
};

} // namespace

// ---- Creation and access ----

SceneMain* SceneMain::create(LayerType type, const ValueMap& args) {
    return engine::createAutoreleasedBy<SceneMain>(
        [&](SceneMain* scene) { return scene->initWithLayerType(type, args); });
}

SceneMain* SceneMain::create() { return engine::createAutoreleased<SceneMain>(); }

SceneMain::~SceneMain() {
    // The overlay and the API client each carry one retain taken by this class, given back here if
    // still held.
    if (_loadingLayer) _loadingLayer->release();
    if (_apiClient) _apiClient->release();
}

bool SceneMain::initWithLayerType(LayerType type, const ValueMap& args) {
    if (!BaseScene::init()) return false;
    // This only makes room in advance; it sets no limit on the number of screens.
    _layerStack.reserve(kStackCapacity);
    _currentLayerType = type;

    LayerCommon* common = LayerCommon::createWithParentScene(this);
    if (!common) return false;
    common->setTag(TAG_COMMON_LAYER);
    common->setLocalZOrder(Z_ORDER_COMMON_LAYER);
    addBaseLayer(common);
    common->setVisible(false);

    // The factory takes its arguments by non-const reference, so it gets a copy and the caller's
    // map stays as it was.
    ValueMap arguments = args;
    BaseLayerMain* layer = createMainLayer(type, arguments);
    if (!layer) return false;
    // The first screen becomes both a child of the scene and the bottom of the stack, so
    // popToRootLayer() returns to it until a root switch or a replace takes its place.
    addBaseLayer(layer);
    _layerStack.pushBack(layer);

    auto* keyboard = engine::EventListenerKeyboard::create();
    keyboard->onKeyReleased = [this](engine::KeyCode keyCode, engine::Event*) { _onKeyReleased(keyCode); };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keyboard, this);
    return true;
}

void SceneMain::onEnter() {
    BaseScene::onEnter();
    // The first screen does not pass through _runTransition(), so its music is started here, and
    // it hears of the finished transition in onEnterTransitionDidFinish().
    playBgmOnTransitionLayer(_currentLayerType);
}

void SceneMain::onEnterTransitionDidFinish() {
    BaseScene::onEnterTransitionDidFinish();
    if (BaseLayerMain* top = _layerStack.back()) top->didFinishTransitionLayer(true);
}

void SceneMain::onExit() {
    // The switch's last step, which opens the gate, goes with the scene's actions.
    if (_isTransitionRunning) didFinishTransitionLayer(true);
    BaseScene::onExit();
}

SceneMain* SceneMain::getRunningSceneMain() {
    engine::Director* director = engine::Director::peekInstance();
    // The result is also null when the running scene is of another class, so callers have to check
    // it.
    return director ? dynamic_cast<SceneMain*>(director->getRunningScene()) : nullptr;
}

LayerType SceneMain::getCurrentLayerTypeOfRunningScene() {
    SceneMain* scene = getRunningSceneMain();
    return scene ? scene->getCurrentLayerType() : ANY_LAYER_TYPE;
}

bool SceneMain::checkCurrentLayerType(LayerType type) {
    // ANY_LAYER_TYPE matches even when no SceneMain is running. In that case the current type is
    // itself ANY_LAYER_TYPE, so every specific type fails.
    return type == ANY_LAYER_TYPE || type == getCurrentLayerTypeOfRunningScene();
}

BaseLayerMain* SceneMain::getCurrentMainLayer() const {
    // The current screen is the child that carries the main tag, not simply the top of the stack.
    // _runTransition() relies on this to find the leaving screen after the stack has already
    // changed.
    return dynamic_cast<BaseLayerMain*>(getChildByTag(TAG_MAIN_LAYER));
}

void SceneMain::setCommonLayerConfig(BaseLayerMain* layer) {
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    // The rectangle is stored even for a null layer, because the loading overlay takes its size
    // from it.
    _contentRect = engine::Rect(0, 0, visible.width, visible.height);
    if (layer) layer->setContentRect(_contentRect);
}

bool SceneMain::_isStillRunning(const std::weak_ptr<void>& token, const SceneMain* scene) {
    // The token is tested first, since the scene pointer may be used only while the token lives.
    return !token.expired() && scene->isRunning();
}

// ---- Screen factory and music ----

BaseLayerMain* SceneMain::createMainLayer(LayerType type, ValueMap& args) {
    const std::string web = UrlConfig::getInstance()->getJsUrl();
    BaseLayerMain* layer = nullptr;
    switch (type) {
    case 0: {
        auto url = args.find(KEY_URL);
        // A missing address is logged but does not stop the switch: the page then is the web base
        // followed by a slash.
        if (url == args.end()) Print::log("%s / You must set [url] in arguments", __PRETTY_FUNCTION__);
        layer =
            LayerWebViewBackground::createWithURL(web + "/" + (url == args.end() ? "" : url->second.asString()), this);
        break;
    }
    case 1: layer = LayerTop::createWithParentScene(this); break;
    case 5: layer = LayerNotice::createWithParentScene(this); break;
    case 141: layer = LayerGacha::createWithArguments(args, this); break;
    case 150:
        layer = LayerStoryV2::createWithArguments(args, this);
        if (layer) layer->setTapEffectEventListener();
        break;
    case 260: layer = LayerSplash::createWithParentScene(this); break;
    case 332:
        layer = LayerCalendar::createWithArguments(args, this);
        if (layer) layer->setTapEffectEventListener();
        break;
    case 333: layer = LayerSpriteStudio::createWithArguments(args, this); break;
    case 334: layer = LayerVSLesson::createWithArguments(args, this); break;
    case 335: layer = LayerFieldLesson::createWithArguments(args, this); break;
    case 336: layer = LayerCollectionTop::createWithArguments(args, this); break;
    case 337: layer = LayerCollectionMap::createWithArguments(args, this); break;
    case 338: layer = LayerCollectionHistory::createWithArguments(args, this); break;
    case 339: layer = LayerCollectionRelation::createWithArguments(args, this); break;
    case 340: layer = LayerCalendarCollection::createWithParentScene(this); break;
    case 341: layer = LayerCollectionGlossary::createWithArguments(args, this); break;
    default: layer = LayerWebViewBackground::createWithURL(webRoute(web, type, args), this); break;
    }
    // The type, tag and order are set for every kind of screen in this one place. The screen is
    // not added to the scene yet; that is left to the caller.
    if (!layer) return nullptr;
    layer->setLayerType(type);
    layer->setTag(TAG_MAIN_LAYER);
    layer->setLocalZOrder(Z_ORDER_MAIN_LAYER);
    return layer;
}

void SceneMain::playBgmOnTransitionLayer(LayerType type) {
    // Types that return at once keep the current music, others start a track or stop the sound.
    // The rest, such as the story screen 150, reach the default and let the music fade out.
    switch (type) {
    case 1:
    case 260:
    case 332:
    case 338:
    case 340:
    case 349:
    case 350:
    case 351:
    case 352:
    case 353:
    case 355:
    case 356:
    case 357: return; // whatever plays continues
    case 141: playBgm(1016); return;
    case 334:
    case 335: SoundManager::getInstance()->stopBgm(); return;
    case 336:
    case 337:
    case 339: playBgm(1011); return;
    case 341: playBgm(1019); return;
    default: SoundManager::getInstance()->fadeOutBgm(); return;
    }
}

void SceneMain::playBgm(int soundId) { SoundManager::getInstance()->playBgm(soundId, 0.0f); }

void SceneMain::playBgmByUnionType(int unionType) {
    switch (unionType) {
    case 1: playBgm(1001); return;
    case 2: playBgm(1005); return;
    case 3: playBgm(1019); return;
    case 4: playBgm(1022); return;
    default: SoundManager::getInstance()->fadeOutBgm(); return;
    }
}

// ---- Switch requests ----

void SceneMain::replaceLayer(LayerType type, bool animated, TransitionAnimationType animation) {
    replaceLayer(type, ValueMap(), animated, animation);
}

void SceneMain::replaceLayer(LayerType type, const ValueMap& args, bool animated, TransitionAnimationType animation) {
    // Popups are hidden even when the request is then dropped: asking for 336 while 336 is current
    // closes them and does nothing else.
    hideAllPopups();
    if (type == _currentLayerType) return;
    _storePendingSwitch(false, type, args, animated, animation);
    _pendingAsRoot = false;
    _requestPendingSwitch();
}

void SceneMain::replaceLayerAsRootLayer(LayerType type, bool animated, TransitionAnimationType animation) {
    replaceLayerAsRootLayer(type, ValueMap(), animated, animation);
}

void SceneMain::replaceLayerAsRootLayer(LayerType type, const ValueMap& args, bool animated,
                                        TransitionAnimationType animation) {
    hideAllPopups();
    if (type == _currentLayerType) return;
    _storePendingSwitch(false, type, args, animated, animation);
    // The flag makes _carryOutPendingSwitch() empty the stack first, so that no earlier screen is
    // left to go back to.
    _pendingAsRoot = true;
    _requestPendingSwitch();
}

void SceneMain::pushLayer(LayerType type, bool animated, TransitionAnimationType animation) {
    pushLayer(type, ValueMap(), animated, animation);
}

void SceneMain::pushLayer(LayerType type, const ValueMap& args, bool animated, TransitionAnimationType animation) {
    hideAllPopups();
    if (type == _currentLayerType) return;
    BaseLayerMain* current = getCurrentMainLayer();
    // Running actions mean the screen is still being animated, so the push is dropped, not queued;
    // the popups are hidden by then.
    if (current && current->getNumberOfRunningActions() > 0) return;
    // The as-root flag keeps its last value.
    _storePendingSwitch(true, type, args, animated, animation);
    _requestPendingSwitch();
}

void SceneMain::_storePendingSwitch(bool isPush, LayerType type, const ValueMap& args, bool animated,
                                    TransitionAnimationType animation) {
    // There is one set of fields, not a queue. A request made while an earlier one waits
    // overwrites it, and the switch uses the values found when it is carried out.
    _pendingIsPush = isPush;
    _pendingLayerType = type;
    _pendingArguments = args;
    _pendingAnimated = animated;
    _pendingAnimationType = animation;
}

void SceneMain::hideAllPopups() {
    // A copy: hiding may take a popup out of the children it walks.
    engine::RefVector<Popup*> popups;
    for (engine::Node* child : getChildren())
        if (auto* popup = dynamic_cast<Popup*>(child)) popups.pushBack(popup);
    for (Popup* popup : popups) popup->hide();
}

// ---- The steps of a switch ----

void SceneMain::_requestPendingSwitch() {
    engine::ValueVector requests;
    // Only entering the calendar before the tutorial is finished needs the server. Every other
    // switch goes on to the download step within the same call.
    if (!isTutorialFinished() && _pendingLayerType == kCalendarLayerType) {
        requests.push_back(Request::getRequestParam("top", ValueMap()));
        CommonUtility::finishPrologue();
    }
    if (requests.empty()) {
        _downloadPendingSwitch();
        return;
    }
    showLoadingLayer(true, LayerLoading::LOADING_TYPE_NORMAL, nullptr);
    TNXHttpClientApi* client = TNXHttpClientApi::create();
    if (!client) return;
    // The client has to outlive this call, because the error dialog's retry uses it again. The one
    // from an earlier switch is given up only after the new one has been retained.
    client->retain();
    if (_apiClient) _apiClient->release();
    _apiClient = client;
    // The token is weak, so a waiting request does not keep the scene alive; the callback merely
    // finds out that it has gone.
    std::weak_ptr<void> token = _lifetimeToken();
    client->post(
        requests,
        [this, token](TNXHttpClientApi::UpdateType type, RequestError* error) {
            if (!_isStillRunning(token, this)) return;
            if (type == TNXHttpClientApi::UPDATE_TYPE_FAILURE) {
                const std::string message = error ? error->getErrorMessage() : "";
                Print::log("%s / responseError:%s", __PRETTY_FUNCTION__, message.c_str());
                SystemDialog* dialog = SystemDialog::create(SystemDialog::CONNECTION_ERROR_RETRY);
                if (!dialog) return;
                // A transport failure has no text: the preset message stays.
                if (!message.empty()) dialog->setMessage(message);
                // The player may answer the dialog much later, so the scene is checked again.
                // Until a retry succeeds, the overlay stays up and the switch stays pending.
                dialog->setRetryCallback([this, token] {
                    if (_isStillRunning(token, this) && _apiClient) _apiClient->retry();
                });
                dialog->show();
                return;
            }
            // This overlay must go before the download step, which may want one of another type:
            // showLoadingLayer() does nothing while an overlay is held.
            hideLoadingLayer(true);
            _downloadPendingSwitch();
        },
        false, LayerLoading::LOADING_TYPE_SIMPLE, QVHttpRequest::ThreadType::MAIN);
}

void SceneMain::_downloadPendingSwitch() {
    // Once the tutorial is finished a switch downloads nothing here, whatever its arguments say.
    if (isTutorialFinished()) {
        _carryOutPendingSwitch();
        return;
    }
    ResourceDownloadClient::DownloadType queue;
    auto need = _pendingArguments.find(KEY_NEED_RESOURCE_DOWNLOAD);
    // The argument counts before the type: with it set, even type 159 takes the queue
    // ALL_AFTER_TUTORIAL. Any type other than 159 and 241 without it switches at once.
    const bool needsDownload = need != _pendingArguments.end() && need->second.asBool();
    if (needsDownload || _pendingLayerType == kQueue3LayerType)
        queue = ResourceDownloadClient::ALL_AFTER_TUTORIAL;
    else if (_pendingLayerType == kQueue2LayerType)
        queue = ResourceDownloadClient::NOTHING;
    else {
        _carryOutPendingSwitch();
        return;
    }
    if (!ResourceDownloadClient::isExistsDownloadQue(queue)) {
        _carryOutPendingSwitch();
        return;
    }
    showLoadingLayer(true, LayerLoading::LOADING_TYPE_CHARACTER_INTRODUCTION, nullptr);
    ResourceDownloadClient* client = ResourceDownloadClient::create();
    if (!client) return;
    client->setIsRetry(true);
    showProgress(true);
    std::weak_ptr<void> token = _lifetimeToken();
    std::shared_ptr<ResourceDownloadClientDelegate> progress = createDownloadProgressRelay();
    // The client gets only a plain pointer. The completion below captures the shared pointer as
    // well, and that keeps the relay alive during the run.
    client->setDelegate(progress.get());
    client->download(
        [this, token, progress] {
            // On the download worker.
            engine::postToMainThread([this, token] {
                if (!_isStillRunning(token, this)) return;
                hideLoadingLayer(false);
                _carryOutPendingSwitch();
            });
        },
        QVHttpRequest::ThreadType::WORKER, queue);
}

void SceneMain::_carryOutPendingSwitch() {
    const LayerType type = _pendingLayerType;
    // Checked before the screen is made, so that a screen that will not come in starts nothing.
    if (type == _currentLayerType) return;
    BaseLayerMain* current = getCurrentMainLayer();
    // Asked again although pushLayer() has checked it, because a request or a download may have
    // passed in between and the screen may be moving now.
    if (_pendingIsPush && current && current->getNumberOfRunningActions() > 0) return;
    BaseLayerMain* layer = createMainLayer(type, _pendingArguments);
    // Nothing has been changed up to here, so a screen that cannot be made leaves the stack, the
    // current type and the shown screen as they were.
    if (!layer) {
        Print::error("%s / LayerType %d の画面が作れないので、切り替えません", __PRETTY_FUNCTION__, type);
        return;
    }
    layer->setLayerType(type);
    layer->setTag(TAG_MAIN_LAYER);
    layer->setLocalZOrder(Z_ORDER_MAIN_LAYER);
    // With [349, 336] on the stack, pushing 337 gives [349, 336, 337], replacing with 337 gives
    // [349, 337], and replacing as root gives [337]. The leaving screen is still a child of the
    // scene, which keeps it for the transition.
    if (_pendingIsPush) {
        _layerStack.pushBack(layer);
    } else if (_pendingAsRoot || _layerStack.empty()) {
        _layerStack.clear();
        _layerStack.pushBack(layer);
    } else {
        _layerStack.replace(_layerStack.size() - 1, layer);
    }
    // Set before the transition starts, so that a second request for the same type is refused
    // while the first is still being animated.
    _currentLayerType = layer->getLayerType();
    _runTransition(layer, _pendingAnimated, _pendingAnimationType);
}

void SceneMain::popLayer(bool animated, TransitionAnimationType animation) {
    // Three screens give index 1, the one below the top. The test also keeps the unsigned
    // subtraction from wrapping on a stack of one or none.
    if (_layerStack.size() > 1) _popTo(_layerStack.size() - 2, animated, animation);
}

void SceneMain::popToRootLayer(bool animated, TransitionAnimationType animation) { _popTo(0, animated, animation); }

void SceneMain::_popTo(size_t index, bool animated, TransitionAnimationType animation) {
    // Nothing to take off: the screen at this index is already the top, or the stack is empty.
    // Adding to the index instead of subtracting from the size keeps this right for size 0.
    if (index + 1 >= _layerStack.size()) return;
    BaseLayerMain* current = getCurrentMainLayer();
    if (current && current->getNumberOfRunningActions() > 0) return;
    // The screens taken off stay alive while the scene still shows them.
    while (_layerStack.size() > index + 1) _layerStack.popBack();
    BaseLayerMain* layer = _layerStack.back();
    // It gave up its tag when it left.
    layer->setTag(TAG_MAIN_LAYER);
    layer->setLocalZOrder(Z_ORDER_MAIN_LAYER);
    _currentLayerType = layer->getLayerType();
    _runTransition(layer, animated, animation);
}

// ---- Transitions ----

void SceneMain::_runTransition(BaseLayerMain* layer, bool animated, TransitionAnimationType animation) {
    // Touches are blocked from here until didFinishTransitionLayer(true), so each way through this
    // method, and each action sequence it starts, has to end in that call.
    EventControl::touchEnabled = false;
    _isTransitionRunning = true;
    ZVVoiceManager::getInstance()->discardAll();
    // Looked up before the new screen is added, since both carry the main tag at this point.
    // Clearing the old one's tag then makes getCurrentMainLayer() find only the arriving screen.
    BaseLayerMain* old = getCurrentMainLayer();
    if (old) old->setTag(0);
    playBgmOnTransitionLayer(layer->getLayerType());

    // Without animation everything happens within this call: the old screen hears that it is done
    // and is removed before the new one is added.
    if (!animated) {
        if (old) {
            old->didFinishTransitionLayer(false);
            removeChild(old);
        }
        addBaseLayer(layer);
        layer->didFinishTransitionLayer(true);
        didFinishTransitionLayer(true);
        return;
    }

    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    BaseSprite* backdrop = BaseSprite::create(TRANSITION_BACKGROUND, true);
    if (backdrop) {
        backdrop->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        backdrop->setPosition(visible.width / 2, visible.height / 2);
        addChild(backdrop, 0);
    }
    // Two kinds bring the new screen in almost transparent, to be shown later. Two others place it
    // fully visible under the old one, which uncovers it by fading or shrinking.
    if (animation == TRANSITION_COVER_FADE || animation == TRANSITION_LOADING) {
        layer->setOpacity(kHiddenOpacity);
    } else if (animation == TRANSITION_FADE_OUT || animation == TRANSITION_SHRINK) {
        layer->setLocalZOrder(kArrivingBelowZOrder);
        // A screen returning from the stack can still have the opacity 0 that its own fade-out
        // left.
        layer->setOpacity(255);
    }
    addBaseLayer(layer);

    // The steps below run in later frames and share this holder; the nodes are released when the
    // last of those closures is destroyed.
    auto nodes = std::make_shared<SwitchNodes>(old, layer, backdrop);
    auto removeBackdrop = [nodes] {
        if (nodes->backdrop) nodes->backdrop->removeFromParent();
    };
    auto removeOld = [nodes] {
        if (nodes->leaving) nodes->leaving->removeFromParent();
    };
    // The hooks' argument tells a screen its side: false for the one leaving, true for the one
    // arriving. A missing old screen is passed over.
    auto oldHook = [nodes](void (BaseLayerMain::*hook)(bool)) {
        if (nodes->leaving) (nodes->leaving->*hook)(false);
    };
    // The end of kinds 2 and 4, once the old screen has faded or shrunk.
    auto endUncovering = [this, nodes, removeOld, removeBackdrop, oldHook] {
        oldHook(&BaseLayerMain::didFinishTransitionLayerAnimation);
        removeOld();
        // The screen may have been taken out of the scene during the animation, so it is moved up
        // to its normal order only if it is still a child.
        if (nodes->arriving->getParent() == this) reorderChild(nodes->arriving, Z_ORDER_MAIN_LAYER);
        nodes->arriving->transitionLayerAnimationWillStart(true);
        nodes->arriving->didFinishTransitionLayerAnimation(true);
        removeBackdrop();
        didFinishTransitionLayer(true);
    };
    auto coverNode = [] {
        BaseSprite* cover = BaseSprite::create(TRANSITION_BACKGROUND, true);
        if (cover) {
            cover->setAnchorPoint(engine::Vec2::ZERO);
            cover->setPosition(engine::Vec2::ZERO);
        }
        return cover;
    };

    switch (animation) {
    case TRANSITION_NONE:
        oldHook(&BaseLayerMain::didFinishTransitionLayer);
        removeOld();
        removeBackdrop();
        layer->didFinishTransitionLayer(true);
        didFinishTransitionLayer(true);
        return;
    case TRANSITION_COVER_FADE: {
        oldHook(&BaseLayerMain::transitionLayerAnimationWillStart);
        // The second half: the old screen goes while the cover hides it, and the new one becomes
        // visible under an identical cover, which then fades out. With the fade-in before it, the
        // whole change lasts twice TRANSITION_SECONDS.
        auto uncover = [this, nodes, coverNode, removeOld, removeBackdrop, oldHook](engine::Node* first) {
            if (first) first->removeFromParent();
            oldHook(&BaseLayerMain::didFinishTransitionLayerAnimation);
            removeOld();
            BaseLayerMain* arriving = nodes->arriving;
            arriving->transitionLayerAnimationWillStart(true);
            BaseSprite* second = coverNode();
            if (second) arriving->addChild(second, kCoverZOrder);
            arriving->setOpacity(255);
            auto end = engine::CallFunc::create([this, nodes, second, removeBackdrop] {
                if (second) second->removeFromParent();
                nodes->arriving->didFinishTransitionLayerAnimation(true);
                removeBackdrop();
                didFinishTransitionLayer(true);
            });
            engine::Node* runner = second ? static_cast<engine::Node*>(second) : this;
            runner->runAction(engine::Sequence::create(engine::FadeOut::create(TRANSITION_SECONDS), end));
        };
        // Without an old screen or a cover picture there is nothing to fade in, so a delay of the
        // same length on the scene takes its place and the second half still follows.
        BaseSprite* first = old ? coverNode() : nullptr;
        if (first) {
            first->setOpacity(0);
            old->addChild(first, kCoverZOrder);
            first->runAction(engine::Sequence::create(engine::FadeIn::create(TRANSITION_SECONDS),
                                                      engine::CallFunc::create([uncover, first] { uncover(first); })));
        } else {
            runAction(engine::Sequence::create(engine::DelayTime::create(TRANSITION_SECONDS),
                                               engine::CallFunc::create([uncover] { uncover(nullptr); })));
        }
        return;
    }
    case TRANSITION_FADE_OUT:
    case TRANSITION_SHRINK: {
        oldHook(&BaseLayerMain::transitionLayerAnimationWillStart);
        // The shrink goes to 0 in width and keeps the full height, so the old screen closes
        // sideways.
        engine::FiniteTimeAction* leave =
            animation == TRANSITION_FADE_OUT
                ? static_cast<engine::FiniteTimeAction*>(engine::FadeOut::create(TRANSITION_SECONDS))
                : engine::ScaleTo::create(TRANSITION_SECONDS, 0, 1);
        engine::Node* runner = old ? static_cast<engine::Node*>(old) : this;
        // With no old screen to animate, the scene only waits for the same time, so that
        // endUncovering still runs and opens the touch gate.
        if (!old) leave = engine::DelayTime::create(TRANSITION_SECONDS);
        runner->runAction(engine::Sequence::create(leave, engine::CallFunc::create(endUncovering)));
        return;
    }
    case TRANSITION_GROW:
        // The new screen widens from nothing over the old one, which stands still. That is why the
        // old one gets both animation hooks at once but is removed only after the growth.
        layer->setScaleX(0);
        oldHook(&BaseLayerMain::transitionLayerAnimationWillStart);
        oldHook(&BaseLayerMain::didFinishTransitionLayerAnimation);
        layer->transitionLayerAnimationWillStart(true);
        layer->runAction(engine::Sequence::create(engine::ScaleTo::create(TRANSITION_SECONDS, 1, 1),
                                                  engine::CallFunc::create([this, nodes, removeOld, removeBackdrop] {
                                                      removeOld();
                                                      nodes->arriving->didFinishTransitionLayerAnimation(true);
                                                      removeBackdrop();
                                                      didFinishTransitionLayer(true);
                                                  })));
        return;
    case TRANSITION_LOADING:
        oldHook(&BaseLayerMain::transitionLayerAnimationWillStart);
        oldHook(&BaseLayerMain::didFinishTransitionLayerAnimation);
        // The scene runs this sequence itself, since neither screen moves. The new one shows its
        // own loading layer while almost transparent, and turns opaque only after the old one is
        // gone and its hooks have run.
        runAction(engine::Sequence::create(
            engine::CallFunc::create([nodes, animated] { nodes->arriving->showLoadingLayerAsTransition(animated); }),
            engine::DelayTime::create(TRANSITION_SECONDS),
            engine::CallFunc::create([this, nodes, removeOld, removeBackdrop] {
                removeOld();
                nodes->arriving->transitionLayerAnimationWillStart(true);
                nodes->arriving->didFinishTransitionLayerAnimation(true);
                nodes->arriving->setOpacity(255);
                removeBackdrop();
                didFinishTransitionLayer(true);
            })));
        return;
    }
    // Callers pass 0 to 5 only; any other kind switches as kind 0 does.
    Print::error("%s / 不明なアニメーションの種類: %d", __PRETTY_FUNCTION__, static_cast<int>(animation));
    oldHook(&BaseLayerMain::didFinishTransitionLayer);
    removeOld();
    removeBackdrop();
    layer->didFinishTransitionLayer(true);
    didFinishTransitionLayer(true);
}

void SceneMain::didFinishTransitionLayer(bool finished) {
    // A call with false changes nothing; touches stay as they are.
    if (!finished) return;
    _isTransitionRunning = false;
    EventControl::touchEnabled = true;
}

// ---- Loading overlay ----

void SceneMain::showLoadingLayer(bool animated, LayerLoading::LoadingType type, WebViewDelegate* delegate) {
    // Only one overlay is held at a time; a second call is ignored, along with its type and
    // delegate.
    if (_loadingLayer) return;
    LayerLoading* layer = LayerLoading::create(_contentRect.size, type);
    if (!layer) return;
    layer->setLocalZOrder(Z_ORDER_LOADING_LAYER);
    layer->setTag(TAG_LOADING_LAYER);
    if (delegate) layer->setWebViewDelegate(delegate);
    addBaseLayer(layer);
    // An extra hold, so that _loadingLayer stays valid even if someone else removes the overlay
    // from the scene. hideLoadingLayer() or the destructor gives it back.
    layer->retain();
    _loadingLayer = layer;
    if (animated) {
        layer->setOpacity(1);
        layer->runAction(engine::FadeIn::create(kLoadingFadeSeconds));
    }
}

void SceneMain::hideLoadingLayer(bool animated) {
    LayerLoading* layer = _loadingLayer;
    if (!layer) return;
    // Cleared before the fade, so that a new overlay can be shown while this one is still fading
    // out. The tag goes for the same reason: a lookup must not find the old one.
    _loadingLayer = nullptr;
    // Someone else removed it: nothing to fade.
    if (layer->getParent() == this) {
        layer->setTag(0);
        if (animated)
            layer->runAction(
                engine::Sequence::create(engine::FadeOut::create(kLoadingFadeSeconds), engine::RemoveSelf::create()));
        else
            layer->runAction(engine::RemoveSelf::create());
    }
    // Only this class's hold ends here; as a child of the scene the overlay lives on until
    // RemoveSelf has run.
    layer->release();
}

std::shared_ptr<ResourceDownloadClientDelegate> SceneMain::createDownloadProgressRelay() {
    // The relay gets a weak token, so holding it during a download does not keep the scene alive.
    return std::make_shared<SwitchDownloadProgress>(this, _lifetimeToken());
}

void SceneMain::showProgress(bool withDetail) {
    // This and the progress calls below do nothing while no overlay is held, so late reports after
    // hideLoadingLayer() do no harm.
    if (_loadingLayer) _loadingLayer->showProgress(withDetail);
}

void SceneMain::hideProgress() {
    if (_loadingLayer) _loadingLayer->hideProgress();
}

void SceneMain::updateProgress(int done, int total) {
    if (_loadingLayer) _loadingLayer->setProgress(done, total);
}

void SceneMain::showFinishLoadingButton(NextSceneButtonDelegate* delegate) {
    if (!_loadingLayer) return;
    _loadingLayer->setNextSceneButtonDelegate(delegate);
    _loadingLayer->showNextSceneButton();
}

// ---- Events ----

void SceneMain::_onKeyReleased(engine::KeyCode keyCode) {
    Print::log("%s / keyCode:%d", __PRETTY_FUNCTION__, static_cast<int>(keyCode));
    if (keyCode != engine::KeyCode::KEY_BACK) return;
    // The screen itself decides what going back means; the scene does not pop its stack here.
    if (BaseLayerMain* screen = getCurrentMainLayer()) screen->onBackReleased();
}

void SceneMain::applicationDidEnterBackground() {
    BaseLayerMain* screen = getCurrentMainLayer();
    if (!screen) {
        Print::error("%s / 現在の画面がありません", __PRETTY_FUNCTION__);
        return;
    }
    screen->applicationDidEnterBackground();
}

void SceneMain::applicationWillEnterForeground(double secondsAway) {
    BaseLayerMain* screen = getCurrentMainLayer();
    if (!screen) {
        Print::error("%s / 現在の画面がありません", __PRETTY_FUNCTION__);
        return;
    }
    screen->applicationWillEnterForeground(secondsAway);
}

// AppActivity.hideLoadingLayer, on a Java thread: the scene belongs to the main thread.
extern "C" JNIEXPORT void JNICALL Java_org_brivel_nativeengine_AppActivity_hideLoadingLayer(JNIEnv*, jclass) {
    // The scene is looked up inside the task, not before it, because another scene may be running
    // by the time the main thread gets to it; with no SceneMain running, nothing happens.
    engine::postToMainThread([] {
        if (SceneMain* scene = SceneMain::getRunningSceneMain()) scene->hideLoadingLayer(true);
    });
}
