#include "LayerDebugStrelmo.h"

#if defined(BNE_DEBUG_TOOLS)

#include "Layers/LayerEndroll.h"
#include "Layers/LayerWebViewError.h"
#include "Layers/SceneManager.h"
#include "Models/Story/EndrollModel.h"
#include "UtilClasses/VideoPlayer.h"
#include "UtilClasses/WebTimer.h"
#include "UtilClasses/ZVVoiceManager.h"
#include "engine/ActionInterval.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/Settings.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"

namespace {

constexpr const char* kFirstUseKeys[] = {"nCalenderStoryFlg", "nCalenderLetterFlg", "nCalenderHisStoryFlg", "nStoryFlg",
                                         "nStoryChoicesFlg"};
constexpr float kAtlasOffset = 200;

} // namespace

LayerDebugStrelmo* LayerDebugStrelmo::create() {
    auto* layer = new LayerDebugStrelmo();
    if (layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

LayerDebugStrelmo::~LayerDebugStrelmo() {
    _voices.detachAll();
    if (_timerSet) WebTimer::cancelTimer(TIMER_KEY);
}

bool LayerDebugStrelmo::init() {
    if (!LayerDebugBase::init()) return false;
    voiceTest();
    endrollTest();
    atlasTest();
    firstUseTest();
    webTimerTest();
    auto* menu = engine::Menu::createWithArray(_menuItems);
    menu->alignItemsVerticallyWithPadding(PADDING);
    addChild(menu);
    return true;
}

void LayerDebugStrelmo::_addButton(const std::string& text, const engine::MenuItem::ccMenuCallback& press) {
    auto* label = engine::Label::createWithSystemFont(text, FONT_NAME, FONT_SIZE, engine::Size::ZERO,
                                                      engine::TextHAlignment::LEFT, engine::TextVAlignment::TOP);
    _menuItems.pushBack(engine::MenuItemLabel::create(label, press));
}

void LayerDebugStrelmo::tutorialLayerTest() {}

void LayerDebugStrelmo::takeoverTest() {
    _addButton("データ引き継ぎ 準備", [](engine::Ref*) {
        SceneManager::goToMain(0, {{"url", engine::Value("#takeoverPreparation")}});
    });
}

void LayerDebugStrelmo::_prepareVoice(const std::string& voiceCode, const std::string& path) {
    const std::string base = engine::Settings::getInstance()->getStringForKey(SETTING_VOICE_FILE_URL, "");
    _voicePlayer = _voices.prepare(voiceCode, this, base + path);
}

void LayerDebugStrelmo::voiceTest() {
    _addButton("ボイス 1 (prepare成功)", [this](engine::Ref*) { _prepareVoice("14001", VOICE_FILE_PATH); });
    _addButton("ボイス 2 (prepare失敗)", [this](engine::Ref*) { _prepareVoice("14001a", MISSING_VOICE_FILE_PATH); });
}

void LayerDebugStrelmo::splashVideoTest() {
    _addButton("スプラッシュ動画再生", [this](engine::Ref*) {
        VideoPlayer* player = VideoPlayer::create("video/opening.mp4", this);
        if (!player) return;
        addChild(player);
        player->play();
        player->showSkipButton();
    });
}

void LayerDebugStrelmo::storyShakeEffectTest() {
    _addButton("ストーリーシェイク確認", [](engine::Ref*) {
        SceneManager::goToMain(0, {{"url", engine::Value("#nativestory/6/11/%23mypage")}});
    });
}

void LayerDebugStrelmo::spriteStudioLayerTest() {
    _addButton("LayerSpriteStudio", [](engine::Ref*) {
        SceneManager::goToMain(333, {{"sprite_studio_code", engine::Value("SS030_100_15")},
                                     {"callback_layer_type", engine::Value(0)},
                                     {"is_allow_skip", engine::Value(false)}});
    });
}

void LayerDebugStrelmo::webViewErrorLayerTest() {
    _addButton("WebView Error", [this](engine::Ref*) {
        if (auto* error = LayerWebViewError::createWithReloadProcess([] {}, true)) addChild(error);
    });
}

void LayerDebugStrelmo::endrollTest() {
    _addButton("エンドロール", [this](engine::Ref*) {
        LayerEndroll* endroll = LayerEndroll::create(EndrollModel::create(ENDROLL_FILE));
        if (!endroll) return;
        endroll->setDelegate(this);
        addChild(endroll);
        endroll->play();
    });
}

void LayerDebugStrelmo::atlasTest() {
    _addButton("アトラス化テスト", [this](engine::Ref*) {
        auto* cache = engine::SpriteFrameCache::getInstance();
        cache->addSpriteFramesWithFile("atlas/11_2_1_1_0.plist", "atlas/11_2_1_1_0.png");
        cache->addSpriteFramesWithFile("atlas/11_2_1_1_1.plist", "atlas/11_2_1_1_1.png");
        const engine::Size size = getContentSize();
        const std::pair<const char*, float> sprites[] = {{"11_2_1_1_no.png", kAtlasOffset},
                                                         {"11_2_1_1_wo_red_msk_bl.png", -kAtlasOffset}};
        for (const auto& [frame, offset] : sprites) {
            engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(frame);
            if (!sprite) continue;
            sprite->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
            sprite->setPosition(size.width / 2, size.height / 2 + offset);
            addChild(sprite);
        }
    });
}

void LayerDebugStrelmo::firstUseTest() {
    _addButton("Unset FirstUseKey on client", [](engine::Ref*) {
        for (const char* key : kFirstUseKeys) engine::Settings::getInstance()->setBoolForKey(key, false);
    });
}

void LayerDebugStrelmo::webTimerTest() {
    _addButton("set web timer", [this](engine::Ref*) {
        WebTimer::setTimer(TIMER_KEY, TIMER_MILLISECONDS, this);
        _timerSet = true;
    });
    _addButton("cancel web timer", [this](engine::Ref*) {
        WebTimer::cancelTimer(TIMER_KEY);
        _timerSet = false;
    });
}

void LayerDebugStrelmo::didFinishVideo(VideoPlayerStatus::PlayedStatus) {}

void LayerDebugStrelmo::didFinishEndroll(LayerEndroll* endroll) {
    if (endroll) endroll->runAction(engine::FadeOut::create(ENDROLL_FADE_OUT));
}

void LayerDebugStrelmo::timeoutWebTimer(const std::string& key) {
    if (key == TIMER_KEY) _timerSet = false;
}

// Ready or not, the voice plays (or ends at once); the voice manager is the main thread's.
void LayerDebugStrelmo::voicePlayerGetReadyToPlay(ZVVoicePlayer* player, bool) {
    VoiceHandleList::playWhenReady(player, this, true);
}

void LayerDebugStrelmo::voicePlayerWillStartPlaying(ZVVoicePlayer*) {}

void LayerDebugStrelmo::voicePlayerDidFinishPlaying(ZVVoicePlayer*) {}

void LayerDebugStrelmo::voicePlayerDidFailToPrepare(ZVVoicePlayer*) {}

#endif
