#include "LayerDebugSoundPlayByCode.h"

#if defined(BNE_DEBUG_TOOLS)

#include "BaseClasses/Buttons/TNXButton.h"
#include "UtilClasses/FontUtils.h"
#include "UtilClasses/SoundManager.h"
#include "UtilClasses/ZVVoiceManager.h"
#include "UtilClasses/ZVVoicePlayer.h"
#include "engine/Label.h"
#include "engine/MainThread.h"
#include "engine/Scale9Sprite.h"
#include "engine/Value.h"

namespace {

constexpr int kFontSize = 30;
constexpr int kMaxLength = 100;
constexpr engine::Size kCodeBoxSize{300, 100};
constexpr engine::Size kVolumeBoxSize{100, 50};

// Leading blanks, a sign, then digits up to the first other character; 0 without digits.
int numberOf(const std::string& text) { return engine::Value(text).asInt(); }

} // namespace

LayerDebugSoundPlayByCode* LayerDebugSoundPlayByCode::create() {
    auto* layer = new LayerDebugSoundPlayByCode();
    if (layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

LayerDebugSoundPlayByCode::~LayerDebugSoundPlayByCode() { _voices.detachAll(); }

void LayerDebugSoundPlayByCode::_addRow(const char* text, float y, const engine::Size& boxSize, const char* placeholder,
                                        int tag, void (LayerDebugSoundPlayByCode::*play)()) {
    const engine::Size size = getContentSize();
    if (auto* label =
            engine::Label::createWithTTF(FontUtils::getConfig(kFontSize), text, engine::TextHAlignment::LEFT)) {
        label->setPosition(size.width / 8, y);
        addChild(label);
    }
    if (auto* box = engine::EditBox::create(boxSize, engine::Scale9Sprite::create(INPUT_IMAGE))) {
        box->setPlaceHolder(placeholder);
        box->setPlaceholderFontColor(engine::Color4B::BLACK);
        box->setFontColor(engine::Color4B::BLACK);
        box->setMaxLength(kMaxLength);
        box->setInputMode(engine::EditBox::InputMode::NUMERIC);
        box->setReturnType(engine::EditBox::KeyboardReturnType::GO);
        box->setDelegate(this);
        box->setTag(tag);
        box->setPosition(size.width / 2, y);
        addChild(box);
    }
    if (!play) return;
    // Its centre on the right edge: half the button lies outside the screen.
    if (TNXButton* button = TNXButton::create(PLAY_BUTTON_IMAGE)) {
        button->setTag(tag);
        button->setPosition(size.width, y);
        button->setTouchBeganCallback([this, play](engine::Ref*) { (this->*play)(); });
        addChild(button);
    }
}

bool LayerDebugSoundPlayByCode::init() {
    if (!LayerDebugBase::init()) return false;
    const float half = getContentSize().height / 2;
    _addRow("ボイス", half * 1.5f, kCodeBoxSize, "voiceCD", TAG_VOICE,
            &LayerDebugSoundPlayByCode::touchedOnVoiceButton);
    _addRow("ボイス音量", half * 1.3f, kVolumeBoxSize, "0~100", TAG_VOICE_VOLUME, nullptr);
    _addRow("BGM", half, kCodeBoxSize, "soundID", TAG_BGM, &LayerDebugSoundPlayByCode::touchedOnBgmButton);
    _addRow("BGM音量", half * 0.8f, kVolumeBoxSize, "0~100", TAG_BGM_VOLUME, nullptr);
    _addRow("SE", half * 0.5f, kCodeBoxSize, "soundID", TAG_SE, &LayerDebugSoundPlayByCode::touchedOnSeButton);
    _addRow("SE音量", half * 0.3f, kVolumeBoxSize, "0~100", TAG_SE_VOLUME, nullptr);
    return true;
}

ZVVoicePlayer* LayerDebugSoundPlayByCode::getVoicePlayer() const {
    return ZVVoicePlayer::getPlayerByHandle(_voicePlayer);
}

void LayerDebugSoundPlayByCode::touchedOnVoiceButton() {
    if (_voiceCode.empty()) return;
    ZVVoicePlayer* player = _voices.prepare(_voiceCode, this);
    _voicePlayer = player ? player->getHandle() : 0;
    ZVVoiceManager::getInstance()->playWithOutBgmTurnDown(player, true);
}

void LayerDebugSoundPlayByCode::touchedOnBgmButton() {
    if (_bgmSoundId.empty()) return;
    const int id = numberOf(_bgmSoundId);
    if (id <= 0) return;
    SoundManager::getInstance()->playBgm(id, 0);
}

void LayerDebugSoundPlayByCode::touchedOnSeButton() {
    if (_seSoundId.empty()) return;
    const int id = numberOf(_seSoundId);
    if (id <= 0) return;
    SoundManager::getInstance()->playEffect(id, -2);
}

void LayerDebugSoundPlayByCode::editBoxEditingDidBegin(engine::EditBox*) {}

void LayerDebugSoundPlayByCode::editBoxEditingDidEnd(engine::EditBox* editBox) {
    if (!editBox) return;
    const std::string& text = editBox->getText();
    switch (editBox->getTag()) {
    case TAG_VOICE: _voiceCode = text; break;
    case TAG_BGM: _bgmSoundId = text; break;
    case TAG_SE: _seSoundId = text; break;
    case TAG_VOICE_VOLUME:
        _voiceVolume = text;
        if (numberOf(text) >= 0) ZVVoiceManager::getInstance()->setVolume(numberOf(text));
        break;
    case TAG_BGM_VOLUME:
        _bgmVolume = text;
        if (numberOf(text) >= 0)
            SoundManager::getInstance()->setMasterBgmVolume(static_cast<float>(numberOf(text)) / 100);
        break;
    case TAG_SE_VOLUME:
        _seVolume = text;
        if (numberOf(text) >= 0)
            SoundManager::getInstance()->setMasterEffectVolume(static_cast<float>(numberOf(text)) / 100);
        break;
    default: break;
    }
}

void LayerDebugSoundPlayByCode::editBoxTextChanged(engine::EditBox*, const std::string&) {}

void LayerDebugSoundPlayByCode::editBoxReturn(engine::EditBox*) {}

// The voice manager is the main thread's: the three steps run there, by the voice's handle.
void LayerDebugSoundPlayByCode::voicePlayerDidFinishPlaying(ZVVoicePlayer* player) {
    const int64_t handle = player ? player->getHandle() : 0;
    retain();
    engine::postToMainThread([this, handle] {
        if (handle == _voicePlayer) _voicePlayer = 0;
        ZVVoiceManager* voices = ZVVoiceManager::getInstance();
        voices->releaseHandle(ZVVoicePlayer::getPlayerByHandle(handle));
        voices->turnUpPlayingBgmVolume(BGM_TURN_UP_VOLUME);
        release();
    });
}

#endif
