#include "LayerDebugVoice.h"

#if defined(BNE_DEBUG_TOOLS)

#include <chrono>
#include <cstdio>
#include <map>
#include <mutex>
#include <vector>

#include "BaseClasses/BaseSprite.h"
#include "BaseClasses/Buttons/NinePatchTouchableSprite.h"
#include "BaseClasses/CustomControlSwitch.h"
#include "UtilClasses/CommonUtility.h"
#include "UtilClasses/FontUtils.h"
#include "UtilClasses/QVHttpClient.h"
#include "UtilClasses/QVHttpRequest.h"
#include "UtilClasses/SoundManager.h"
#include "UtilClasses/ZVVoiceManager.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/Label.h"
#include "engine/LayerColor.h"
#include "engine/MainThread.h"
#include "engine/Settings.h"
#include "engine/Slider.h"

namespace {

constexpr int kPlayerTypeFontSize = 36;
constexpr int kSwitchFontSize = 24;
constexpr int kButtonFontSize = 30;
constexpr int kCacheClearFontSize = 20;
constexpr float kGap = 20;
constexpr engine::Size kNoticeSize{400, 80};
constexpr int kBannerFontSize = 50;
constexpr float kBannerLabelY = 15;
constexpr int kToastFontSize = 20;
constexpr float kToastY = 100;

// Main thread only: the test buttons and the reports' posted work.
std::map<ZVVoicePlayer*, VoicePlayDebugInfo>& timingTable() {
    static auto* table = new std::map<ZVVoicePlayer*, VoicePlayDebugInfo>();
    return *table;
}

struct PlayingCounter {
    std::mutex mutex;
    int count = 0;
};

PlayingCounter& playingCounter() {
    static auto* counter = new PlayingCounter();
    return *counter;
}

const std::map<std::string, std::string>& voiceCodeTable(int playerType) {
    static const std::map<std::string, std::string> mp3 = {
        {"Voice1", "101100001"}, {"Voice2", "101100002"}, {"Voice3", "101100003"}, {"Voice4", "101100004"}};
    static const std::map<std::string, std::string> other = mp3;
    return playerType == 0 ? mp3 : other;
}

CustomControlSwitch* makeSwitch() {
    auto label = [](const char* text) {
        return engine::Label::createWithTTF(FontUtils::getConfig(kSwitchFontSize), text,
                                            engine::TextHAlignment::CENTER);
    };
    // The pictures go in as mask, "on", "off", thumb.
    return CustomControlSwitch::create(BaseSprite::create("story/main/onoff_button_mask.png", false),
                                       BaseSprite::create("story/main/onoff_button_off.png", false),
                                       BaseSprite::create("story/main/onoff_button_on.png", false),
                                       BaseSprite::create("story/main/onoff_button_maru.png", false), label("ON"),
                                       label("OFF"));
}

} // namespace

LayerDebugVoice* LayerDebugVoice::create() {
    auto* layer = new LayerDebugVoice();
    if (layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

LayerDebugVoice::~LayerDebugVoice() {
    _voices.detachAll();
    if (_discardListener) engine::Director::getInstance()->getEventDispatcher()->removeEventListener(_discardListener);
}

bool LayerDebugVoice::init() {
    if (!LayerDebugBase::init()) return false;
    _setPlayerTypeSwitch();
    _setBgmSwitch();
    _setPlaySeButton();
    _setCacheClearButton();
    _setVoiceStopButton();
    _setVolumeSlider();
    _setTestButtons();
    _discardListener = engine::Director::getInstance()->getEventDispatcher()->addCustomEventListener(
        ZVVoiceManager::EVENT_ALL_VOICES_DISCARDED, [this](engine::EventCustom*) { _forceHideInPlayback(); });
    return true;
}

int64_t LayerDebugVoice::_now() const {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

int LayerDebugVoice::getPlayingCount() {
    PlayingCounter& counter = playingCounter();
    std::lock_guard<std::mutex> lock(counter.mutex);
    return counter.count;
}

// ---- controls ----

void LayerDebugVoice::_setPlayerTypeSwitch() {
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    if (CustomControlSwitch* control = makeSwitch()) {
        control->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
        control->setPosition(visible.width / 4, visible.height / 2 + 400);
        control->addTargetWithActionForControlEvents(this, ENGINE_CONTROL_SELECTOR(LayerDebugVoice::_togglePlayerType),
                                                     engine::Control::EventType::VALUE_CHANGED);
        addChild(control);
    }
    _setPlayerTypeLabel();
}

void LayerDebugVoice::_setPlayerTypeLabel() {
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    auto* label = engine::Label::createWithTTF(FontUtils::getConfig(kPlayerTypeFontSize), _getPlayerTypeText());
    if (!label) return;
    label->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE_LEFT);
    label->setPosition(visible.width / 2, visible.height / 2 + 400);
    addChild(label, 1, TAG_PLAYER_TYPE_LABEL);
}

std::string LayerDebugVoice::_getPlayerTypeText() const { return _playerType == 0 ? "MP3プレイヤー" : ""; }

void LayerDebugVoice::_togglePlayerType(engine::Ref*, engine::Control::EventType) {
    // Only the MP3 player is in use, whichever way the switch stands.
    _playerType = 0;
    if (auto* label = dynamic_cast<engine::Label*>(getChildByTag(TAG_PLAYER_TYPE_LABEL)))
        label->setString(_getPlayerTypeText());
}

void LayerDebugVoice::_setBgmSwitch() {
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    const float y = visible.height / 2 - 100;
    float labelWidth = 0;
    if (auto* label = engine::Label::createWithTTF(FontUtils::getConfig(kPlayerTypeFontSize), "BGM")) {
        label->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE_LEFT);
        label->setPosition(50, y);
        addChild(label, 1, TAG_PLAYER_TYPE_LABEL);
        labelWidth = label->getContentSize().width;
    }
    if (CustomControlSwitch* control = makeSwitch()) {
        control->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE_LEFT);
        control->setPosition(50 + labelWidth + kGap, y);
        control->addTargetWithActionForControlEvents(this, ENGINE_CONTROL_SELECTOR(LayerDebugVoice::_toggleBgm),
                                                     engine::Control::EventType::VALUE_CHANGED);
        addChild(control);
    }
}

void LayerDebugVoice::_toggleBgm(engine::Ref* sender, engine::Control::EventType) {
    auto* control = dynamic_cast<engine::ControlSwitch*>(sender);
    if (!control) return;
    if (control->isOn())
        SoundManager::getInstance()->resumeBgm();
    else
        SoundManager::getInstance()->pauseBgm();
}

namespace {

NinePatchTouchableSprite* addButton(engine::Node* parent, const engine::Vec2& position, const std::string& text,
                                    int fontSize, SEButtonTypeManager::SEButtonType sound,
                                    const NinePatchTouchableSprite::Callback& action) {
    auto* button = NinePatchTouchableSprite::createWithFile(LayerDebugVoice::BUTTON_IMAGE, 0, sound);
    if (!button) return nullptr;
    button->setContentSize(engine::Size(LayerDebugVoice::BUTTON_WIDTH, LayerDebugVoice::BUTTON_HEIGHT));
    button->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
    button->setPosition(position);
    button->addCenterLabel(fontSize, text, engine::Color4B::WHITE, true);
    button->setTouchEndCallback(action);
    parent->addChild(button);
    return button;
}

// The two columns of buttons either side of the middle.
float leftColumn(const engine::Size& visible) { return (visible.width - LayerDebugVoice::BUTTON_WIDTH) / 2 - kGap; }
float rightColumn(const engine::Size& visible) { return (visible.width + LayerDebugVoice::BUTTON_WIDTH) / 2 + kGap; }

} // namespace

void LayerDebugVoice::_setPlaySeButton() {
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    addButton(this, engine::Vec2(rightColumn(visible), visible.height / 2 - 100), "SE再生", kButtonFontSize,
              SEButtonTypeManager::OK, [](engine::Ref*) { SoundManager::getInstance()->playEffect(SE_SOUND_ID, -2); });
}

void LayerDebugVoice::_setCacheClearButton() {
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    addButton(this, engine::Vec2(leftColumn(visible), visible.height / 2 - 200), "キャッシュクリア",
              kCacheClearFontSize, SEButtonTypeManager::Silent, [this](engine::Ref*) {
                  ZVVoiceManager::clearCache();
                  _showToast("キャッシュをクリアしました");
              });
}

void LayerDebugVoice::_setVoiceStopButton() {
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    addButton(this, engine::Vec2(rightColumn(visible), visible.height / 2 - 200), "ボイス停止", kButtonFontSize,
              SEButtonTypeManager::OK, [](engine::Ref*) { ZVVoiceManager::getInstance()->stopAll(); });
}

void LayerDebugVoice::_setVolumeSlider() {
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    auto* slider = engine::Slider::create("common/setting/common_setting_slider_frame.png",
                                          "common/setting/common_setting_slider_button.png",
                                          "common/setting/common_setting_slider_progress.png");
    if (!slider) return;
    slider->setPercent(ZVVoiceManager::getInstance()->getVolume());
    slider->setPosition(visible.width / 2, visible.height / 2 + 100);
    slider->addEventListener([slider](engine::Ref*, engine::Slider::EventType) {
        ZVVoiceManager::getInstance()->setVolume(slider->getPercent());
    });
    addChild(slider);
    auto* label = engine::Label::createWithSystemFont("vol.", "Arial", 20);
    label->setColor(engine::Color3B::WHITE);
    label->setPosition(visible.width / 2 + slider->getContentSize().width / 2 + kGap, visible.height / 2 + 100);
    addChild(label, 1);
}

void LayerDebugVoice::_setTestButtons() {
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    struct TestButton {
        const char* key;
        const char* text;
        float x, y;
        bool stopOthers;
    };
    const TestButton buttons[] = {
        {"Voice1", "Voice1", leftColumn(visible), visible.height / 2 + 300, true},
        {"Voice2", "Voice2", rightColumn(visible), visible.height / 2 + 300, true},
        {"Voice3", "前のは停止", leftColumn(visible), visible.height / 2 + 200, true},
        {"Voice4", "前のと同時", rightColumn(visible), visible.height / 2 + 200, false},
    };
    for (const TestButton& button : buttons) {
        const std::string key = button.key;
        const bool stopOthers = button.stopOthers;
        addButton(this, engine::Vec2(button.x, button.y), button.text, kButtonFontSize, SEButtonTypeManager::Silent,
                  [this, key, stopOthers](engine::Ref*) { _playTestVoice(key, stopOthers); });
    }
}

std::string LayerDebugVoice::_getVoiceCode(const std::string& key) const {
    const auto& table = voiceCodeTable(_playerType);
    auto found = table.find(key);
    return found == table.end() ? std::string() : found->second;
}

void LayerDebugVoice::_playTestVoice(const std::string& key, bool stopOthers) {
    const std::string code = _getVoiceCode(key);
    ZVVoicePlayer* player = _voices.prepare(code, this);
    VoicePlayDebugInfo info;
    info.voiceCode = _getVoiceCode(key);
    info.requestTime = _now();
    timingTable()[player] = info;
    ZVVoiceManager::getInstance()->play(player, stopOthers);
}

// ---- voice reports ----

void LayerDebugVoice::_onMainThread(const std::function<void()>& work) {
    retain();
    engine::postToMainThread([this, work] {
        work();
        release();
    });
}

void LayerDebugVoice::voicePlayerGetReadyToPlay(ZVVoicePlayer* player, bool download) {
    const int64_t readyTime = _now();
    _onMainThread([player, readyTime, download] {
        VoicePlayDebugInfo& info = timingTable()[player];
        info.readyTime = readyTime;
        info.download = download;
    });
}

void LayerDebugVoice::voicePlayerWillStartPlaying(ZVVoicePlayer* player) {
    const int64_t startTime = _now();
    _onMainThread([this, player, startTime] {
        VoicePlayDebugInfo& info = timingTable()[player];
        info.startTime = startTime;
        _sendPlaybackInfo(info);
        timingTable().erase(player);
        _showInPlayback();
    });
}

void LayerDebugVoice::voicePlayerDidFinishPlaying(ZVVoicePlayer* player) {
    _onMainThread([this, player] {
        ZVVoiceManager::getInstance()->releaseHandle(player);
        _hideInPlayback();
    });
}

void LayerDebugVoice::_sendPlaybackInfo(const VoicePlayDebugInfo& info) {
    const std::string base = engine::Settings::getInstance()->getStringForKey(SETTING_REPORT_URL, "");
    if (base.empty()) return;
    const std::string uuid = CommonUtility::getUUID();
    auto format = [&](char* out, size_t size) {
        return std::snprintf(out, size, REPORT_FORMAT, info.voiceCode.c_str(),
                             static_cast<unsigned long long>(info.readyTime - info.requestTime),
                             static_cast<unsigned long long>(info.startTime - info.readyTime),
                             info.download ? "true" : "false", uuid.c_str());
    };
    const int length = format(nullptr, 0);
    if (length < 0) return;
    std::vector<char> path(static_cast<size_t>(length) + 1);
    format(path.data(), path.size());
    auto* request = new QVHttpRequest();
    request->setRequestType(QVHttpRequest::Type::GET);
    request->setUrl((base + path.data()).c_str());
    request->setThreadType(QVHttpRequest::ThreadType::WORKER);
    QVHttpClient::getInstance()->send(request, QVHttpRequest::ThreadType::WORKER);
    request->release();
}

// ---- banner and toast ----

void LayerDebugVoice::_showInPlayback() {
    PlayingCounter& counter = playingCounter();
    std::lock_guard<std::mutex> lock(counter.mutex);
    if (++counter.count >= 2) return;
    const engine::Size window = engine::Director::getInstance()->getWinSize();
    auto* banner = engine::LayerColor::create(engine::Color4B::RED, kNoticeSize.width, kNoticeSize.height);
    banner->setIgnoreAnchorPointForPosition(false);
    banner->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
    banner->setPosition(window.width / 2, window.height / 2);
    if (auto* label = engine::Label::createWithTTF(FontUtils::getConfig(kBannerFontSize), "再生中")) {
        label->setColor(engine::Color3B::WHITE);
        label->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
        label->setPosition(kNoticeSize.width / 2, kBannerLabelY);
        banner->addChild(label);
    }
    banner->setOpacity(0);
    addChild(banner, 1, TAG_BANNER);
    banner->runAction(engine::FadeIn::create(FADE_IN));
}

void LayerDebugVoice::_hideInPlayback() {
    PlayingCounter& counter = playingCounter();
    std::lock_guard<std::mutex> lock(counter.mutex);
    // A voice that ends without having started (voices off, no player) counts nothing down.
    if (counter.count > 0) --counter.count;
    if (counter.count < 1) removeChildByTag(TAG_BANNER, true);
}

void LayerDebugVoice::_forceHideInPlayback() {
    {
        PlayingCounter& counter = playingCounter();
        std::lock_guard<std::mutex> lock(counter.mutex);
        counter.count = 0;
    }
    removeChildByTag(TAG_BANNER, true);
}

void LayerDebugVoice::_showToast(const std::string& text) {
    removeChildByTag(TAG_TOAST, true);
    // The removal still pending was the old toast's.
    unschedule(TOAST_REMOVAL_KEY);
    auto* toast = engine::LayerColor::create(engine::Color4B::GREEN, kNoticeSize.width, kNoticeSize.height);
    toast->setIgnoreAnchorPointForPosition(false);
    toast->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
    if (auto* label = engine::Label::createWithTTF(FontUtils::getConfig(kToastFontSize), text)) {
        label->setColor(engine::Color3B::BLACK);
        label->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
        label->setPosition(kNoticeSize.width / 2, kNoticeSize.height / 2);
        toast->addChild(label);
    }
    toast->setPosition(engine::Director::getInstance()->getWinSize().width / 2, kToastY);
    toast->setOpacity(0);
    addChild(toast, 1, TAG_TOAST);
    toast->runAction(engine::Sequence::create(engine::FadeIn::create(FADE_IN), engine::CallFunc::create([this] {
                                                  scheduleOnce([this](float) { removeChildByTag(TAG_TOAST, true); },
                                                               TOAST_TIME, TOAST_REMOVAL_KEY);
                                              })));
}

#endif
