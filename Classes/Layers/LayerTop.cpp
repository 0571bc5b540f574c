#include "LayerTop.h"

#include <jni.h>

#include <cstdlib>

#include "BaseClasses/Buttons/TNXButton.h"
#include "BaseClasses/EasyPopup.h"
#include "GameApplication.h"
#include "Layers/ContactUsLayer.h"
#include "Layers/FirstUseManager.h"
#include "Layers/GlobalMenu.h"
#include "Layers/SceneMain.h"
#include "Layers/SceneManager.h"
#include "Layers/TitleLayer.h"
#include "UtilClasses/CommonUtility.h"
#include "UtilClasses/Request.h"
#include "UtilClasses/RequestError.h"
#include "UtilClasses/ResourceDownloadClient.h"
#include "UtilClasses/SoundManager.h"
#include "UtilClasses/SystemDialog.h"
#include "UtilClasses/UrlConfig.h"
#include "UtilClasses/UserConfig.h"
#include "UtilClasses/WebView.h"
#include "UtilClasses/YfSecurity.h"
#include "UtilClasses/ZVAgreementDialog.h"
#include "UtilClasses/ZVVoiceManager.h"
#include "UtilClasses/ZVVoicePlayer.h"
#include "engine/Director.h"
#include "engine/MainThread.h"

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;
using engine::Vec2;

namespace {

constexpr const char* kTopAction = "top";
constexpr const char* kTitleVoiceAction = "allTitleVoiceUrl";
constexpr int kPopupHeight = 600;
constexpr int kButtonFontSize = 22;

// The resource class name the server knows the application's art by.
ValueMap topParameters() { return ValueMap{{"resource_type", Value(GameApplication::_resource.directory)}}; }

// The text encrypted under the key and IV, in Base64; empty when it cannot be.
std::string encrypted(const std::string& key, const std::string& iv, const std::string& text) {
    char* out = nullptr;
    CommonUtility::encryptToBase64ByAES(key, iv, static_cast<int>(text.size()), text.c_str(), out);
    std::string result = out ? out : "";
    std::free(out);
    return result;
}

void playMusic(const char* path) { SoundManager::getInstance()->playBgmWithFilePath(path, 0, 1); }

TNXButton* addPopupButton(EasyPopup* popup, const char* caption, const Vec2& position) {
    TNXButton* button = TNXButton::create(LayerTop::BUTTON_IMAGE);
    if (!button) return nullptr;
    button->setSEButtonType(SEButtonTypeManager::Cancel);
    button->setLabel(caption, kButtonFontSize);
    popup->addUI(button, position);
    return button;
}

} // namespace

LayerTop* LayerTop::createWithParentScene(SceneMain* scene) {
    return engine::createAutoreleasedBy<LayerTop>([&](LayerTop* layer) { return layer->initWithParentScene(scene); });
}

LayerTop::~LayerTop() {
    ZVVoiceManager::getInstance()->unsetDelegate(getTitleCallPlayer());
    if (_loginClient) _loginClient->release();
    if (_cacheClearClient) _cacheClearClient->release();
}

std::string LayerTop::getFixedInstallIdentifier() { return BNE_FIXED_INSTALL_ID; }

std::string LayerTop::getContactUrl() { return BNE_CONTACT_URL; }

bool LayerTop::initWithParentScene(SceneMain* scene) {
    if (!BaseLayerMain::initWithParentScene(scene)) return false;
    setBackground(BACKGROUND_IMAGE, Vec2(0, 0.2f * (getContentSize().height + 20 - 1334)));
    return true;
}

void LayerTop::onEnter() { BaseLayerMain::onEnter(); }

void LayerTop::onEnterTransitionDidFinish() {
    BaseLayerMain::onEnterTransitionDidFinish();
    GlobalMenu::getInstance()->hide();
    showLoadingLayer(false, LayerLoading::LOADING_TYPE_NORMAL, nullptr);
    std::weak_ptr<char> alive = _lifetime;
    ZVAgreementDialog::showAgreementDialog(std::make_unique<ZVAgreementDialog::Callback>([this, alive](bool accepted) {
        if (!alive.expired()) onAgreemenDialogFinished(accepted);
    }));
}

void LayerTop::onAgreemenDialogFinished(bool accepted) {
    if (!accepted) {
        endApp();
        return;
    }
    // The answer may come from the Java side's thread: the login belongs to the main thread.
    std::weak_ptr<char> alive = _lifetime;
    engine::postToMainThread([this, alive] {
        if (!alive.expired()) login(getFixedInstallIdentifier());
    });
}

void LayerTop::didCompleteLoadingForRQID(const std::string& rqid) { login(rqid); }

void LayerTop::login(const std::string& installIdentifier) {
    const std::string iv = CommonUtility::getRandomString(16);
    const std::string key = YfSecurity::getParamEncryptKey();
    ValueMap parameters = topParameters();
    parameters["rune_quarry_id"] = encrypted(key, iv, installIdentifier);
    parameters["device_id"] = encrypted(key, iv, CommonUtility::getRerarDID());
    parameters["rq_iv"] = iv;
    ValueVector requests{Request::getRequestParam(kTopAction, parameters),
                         Request::getRequestParam(kTitleVoiceAction, ValueMap())};

    TNXHttpClientApi* client = TNXHttpClientApi::create();
    if (!client) return;
    if (_loginClient) _loginClient->release();
    _loginClient = client;
    _loginClient->retain();
    _loginClient->enableErrorCallback(true);
    _loginClient->setHttpRequestLayerType();
    // The overlay of type 2 is up already.
    std::weak_ptr<char> alive = _lifetime;
    _loginClient->post(
        requests,
        [this, alive](TNXHttpClientApi::UpdateType type, RequestError* error) {
            if (!alive.expired()) updateSetting(type, error);
        },
        false, LayerLoading::LOADING_TYPE_SIMPLE, QVHttpRequest::ThreadType::MAIN);
}

void LayerTop::_showRetryDialog(TNXHttpClientApi* client, RequestError* error) {
    SystemDialog* dialog = SystemDialog::create(SystemDialog::CONNECTION_ERROR_RETRY);
    if (!dialog) return;
    // A transport failure carries no text: the preset message stays then.
    if (error && !error->getErrorMessage().empty()) dialog->setMessage(error->getErrorMessage());
    client->retain();
    dialog->setRetryCallback([client] {
        client->retry();
        client->release();
    });
    dialog->show();
}

void LayerTop::updateSetting(TNXHttpClientApi::UpdateType type, RequestError* error) {
    if (type == TNXHttpClientApi::UPDATE_TYPE_FAILURE) {
        if (_loginClient) _showRetryDialog(_loginClient, error);
        return;
    }
    SoundManager::getInstance()->stopBgm();
    _prepareTitleCallVoice();
    FirstUseManager::getInstance();
    // 4 is no answer of the client; kept as the screen has always checked it.
    initWithView(type == 4);
    if (WebView* webView = WebView::getWebView()) {
        webView->setURL(UrlConfig::getInstance()->getJsUrl());
        webView->load();
        webView->setLocalStorageItem("resourceHash", ResourceDownloadClient::getLatestHash());
    }
    hideLoadingLayer(false);
    if (_loginClient) {
        _loginClient->release();
        _loginClient = nullptr;
    }
}

void LayerTop::initWithView(bool skipFriendCode) {
    if (!skipFriendCode && _loginClient) {
        const ValueMap& top = _loginClient->getResponseDataByAction(kTopAction);
        if (auto found = top.find("friend_search_code"); found != top.end())
            _friendSearchCode = found->second.asString();
    }
    _titleLayer = TitleLayer::create(_friendSearchCode, skipFriendCode, this);
    if (!_titleLayer) return;
    _titleLayer->setIgnoreAnchorPointForPosition(false);
    _titleLayer->setPosition(Vec2(getContentSize().width / 2, getContentSize().height / 2));
    addChild(_titleLayer, 0);
}

// ---- Title call ----

ZVVoicePlayer* LayerTop::getTitleCallPlayer() const { return ZVVoicePlayer::getPlayerByHandle(_titleCallHandle); }

void LayerTop::_prepareTitleCallVoice() {
    if (!_loginClient) return;
    const ValueMap& data = _loginClient->getResponseDataByAction(kTitleVoiceAction);
    auto voices = data.find("voices");
    if (voices == data.end() || voices->second.getType() != Value::Type::MAP) return;
    const ValueMap& byKind = voices->second.asValueMap();
    auto calls = byKind.find("title_call");
    if (calls == byKind.end() || calls->second.getType() != Value::Type::VECTOR) return;
    const ValueVector& list = calls->second.asValueVector();
    if (list.empty()) return;
    // Drawn on the main thread, where every lrand48 of the game runs.
    const Value& picked = list[static_cast<size_t>(lrand48()) % list.size()]; // NOLINT(concurrency-mt-unsafe)
    if (picked.getType() != Value::Type::MAP) return;
    const ValueMap& voice = picked.asValueMap();
    auto text = [&voice](const char* key) {
        auto found = voice.find(key);
        return found == voice.end() ? std::string() : found->second.asString();
    };
    ZVVoicePlayer* player = ZVVoiceManager::getInstance()->prepare(text("cd"), text("url"), this);
    _titleCallHandle = player ? player->getHandle() : 0;
    if (!UserConfig::getInstance()->getVoiceSound()) {
        // Nothing will play: the theme starts at once, and no report acts on the released voice.
        _releaseTitleCall();
        _playTheme();
    }
}

void LayerTop::_releaseTitleCall() {
    ZVVoicePlayer* player = getTitleCallPlayer();
    _titleCallHandle = 0;
    if (!player) return;
    ZVVoiceManager* voices = ZVVoiceManager::getInstance();
    voices->unsetDelegate(player);
    voices->releaseHandle(player);
}

void LayerTop::_playTheme() { playMusic(THEME_MUSIC); }

// The reports may come from the Java side's thread; each acts, on the main thread, only on the
// title call still kept.
void LayerTop::voicePlayerGetReadyToPlay(ZVVoicePlayer* player, bool) {
    std::weak_ptr<char> alive = _lifetime;
    const int64_t handle = player ? player->getHandle() : 0;
    engine::postToMainThread([this, alive, handle] {
        if (alive.expired() || handle == 0 || handle != _titleCallHandle) return;
        if (ZVVoicePlayer* kept = getTitleCallPlayer()) ZVVoiceManager::getInstance()->play(kept, true);
    });
}

void LayerTop::voicePlayerWillStartPlaying(ZVVoicePlayer*) {}

void LayerTop::voicePlayerDidFinishPlaying(ZVVoicePlayer* player) {
    std::weak_ptr<char> alive = _lifetime;
    const int64_t handle = player ? player->getHandle() : 0;
    engine::postToMainThread([this, alive, handle] {
        if (alive.expired() || handle == 0 || handle != _titleCallHandle) return;
        _releaseTitleCall();
        _playTheme();
    });
}

void LayerTop::voicePlayerDidFailToPrepare(ZVVoicePlayer* player) {
    std::weak_ptr<char> alive = _lifetime;
    const int64_t handle = player ? player->getHandle() : 0;
    engine::postToMainThread([this, alive, handle] {
        if (alive.expired()) return;
        if (handle != 0 && handle == _titleCallHandle) _releaseTitleCall();
        _playTheme();
    });
}

// ---- Title taps ----

void LayerTop::moveToMain() {
    SceneMain* scene = SceneMain::getRunningSceneMain();
    if (!scene) return;
    scene->replaceLayerAsRootLayer(SPLASH_LAYER_TYPE, false, SceneMain::TRANSITION_FADE_OUT);
}

void LayerTop::onStartTapped(engine::Ref*) { moveToMain(); }

void LayerTop::onHandoffTapped(engine::Ref*) {
    playMusic(TAP_MUSIC);
    if (_parentScene) _parentScene->pushLayer(HANDOFF_LAYER_TYPE, true, SceneMain::TRANSITION_FADE_OUT);
}

void LayerTop::onContactUsTapped(engine::Ref*) {
    playMusic(TAP_MUSIC);
    ContactUsLayer* contact = ContactUsLayer::create(getContactUrl() + "?id=" + _friendSearchCode, _titleLayer);
    if (!contact) return;
    addChild(contact, 0);
    if (_titleLayer) _titleLayer->enableButtons(false);
}

void LayerTop::onCacheClearTapped(engine::Ref*) {
    playMusic(TAP_MUSIC);
    EasyPopup* popup = EasyPopup::createByTemplate(kPopupHeight, CACHE_CLEAR_TITLE, Popup::CLOSE);
    if (!popup) return;
    if (engine::Node* content = popup->getContentLayer()) content->setCascadeOpacityEnabled(true);
    const int y = popup->getCentralY();
    popup->addLabel("將刪除現有遊戲資料，並重新下載遊戲檔案，確定要開始嗎？", y + 100, false,
                    engine::TextHAlignment::CENTER, engine::Color3B::BLACK, 480);
    popup->addLabel("※不會影響個人資料和遊戲進度。", y - 30, false, engine::TextHAlignment::LEFT,
                    engine::Color3B(255, 0, 0), 480);
    if (TNXButton* close = addPopupButton(popup, "關閉", Vec2(158, 100)))
        close->setTouchEndCallback([popup](engine::Ref*) {
            playMusic(THEME_MUSIC);
            popup->hide();
        });
    if (TNXButton* yes = addPopupButton(popup, "是", Vec2(474, 100)))
        yes->setTouchEndCallback([this, popup](engine::Ref*) { _clearCache(popup); });
    popup->hideCloseButton();
    popup->show();
}

void LayerTop::_clearCache(EasyPopup* confirmation) {
    CommonUtility::clearCache();
    if (!_cacheClearClient) {
        _cacheClearClient = TNXHttpClientApi::create();
        if (_cacheClearClient) _cacheClearClient->retain();
    }
    if (TNXHttpClientApi* client = _cacheClearClient) {
        ValueVector requests{Request::getRequestParam(kTopAction, topParameters())};
        client->post(
            requests,
            [client](TNXHttpClientApi::UpdateType type, RequestError* error) {
                if (type == TNXHttpClientApi::UPDATE_TYPE_FAILURE) _showRetryDialog(client, error);
            },
            true, LayerLoading::LOADING_TYPE_SIMPLE, QVHttpRequest::ThreadType::MAIN);
    }
    confirmation->hide();
    if (WebView* webView = WebView::getWebView()) webView->clearWebStorageData();

    EasyPopup* done = EasyPopup::createByTemplate(kPopupHeight, CACHE_CLEAR_TITLE, Popup::CLOSE);
    if (!done) return;
    done->addLabel("遊戲資料刪除完畢。\n接下來請重新下載資料。", done->getCentralY() + 100, false,
                   engine::TextHAlignment::CENTER, engine::Color3B::BLACK, 500);
    if (TNXButton* again = addPopupButton(done, "重新下載", Vec2(316, 100)))
        again->setTouchEndCallback([](engine::Ref*) { moveToMain(); });
    done->hideCloseButton();
    done->show();
}

// ---- Lifecycle ----

void LayerTop::applicationWillEnterForeground(double) {
    if (_loginClient && !_loginClient->getMaintenanceData().empty()) SceneManager::goToMain(1, ValueMap());
}

void LayerTop::endApp() { engine::Director::getInstance()->end(); }

// AppActivity.startGameMain, on a Java thread: the screen change belongs to the main thread.
extern "C" JNIEXPORT void JNICALL Java_org_brivel_nativeengine_AppActivity_startGameMain(JNIEnv*, jobject) {
    engine::postToMainThread([] { LayerTop::moveToMain(); });
}
