/*
 * Loads an animation project, plays it through a retained player and turns the player's callbacks
 * and the user's taps into commands and callbacks. init registers the file, attaches the player
 * and then the touch listener; play starts the animation, and each user datum reaches
 * userDataCallback, which parses and runs it. Both ways to finish, the player's own end and a
 * skipping tap, meet in playEnd, and _isPlayEnd tells the tap code which side of the end it is on.
 * Voices sound only for slots already in _voiceMap, so preloadAllVoice or setVoiceMap comes before
 * play.
 */
#include "SSEffect.h"

#include <algorithm>
#include <cstdlib>
#include <new>

#include "BaseClasses/Buttons/TNXButton.h"
#include "UtilClasses/BaseImage.h"
#include "UtilClasses/JsonUtils.h"
#include "UtilClasses/Print.h"
#include "UtilClasses/SoundManager.h"
#include "UtilClasses/StrUtils.h"
#include "UtilClasses/ZVVoiceManager.h"
#include "animkit/Player.h"
#include "animkit/ResourceManager.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListener.h"
#include "engine/FileUtils.h"
#include "engine/TextureCache.h"

namespace {

// Space, ideographic space, tab, vertical tab, carriage return, line feed.
constexpr const char* kCommandBlanks = " \u3000\t\v\r\n";
constexpr const char* kNoPlayer = "エフェクトが正しく設定されていません";

std::string projectPath(const std::string& filePath) { return std::string(SSEffect::DIRECTORY) + "/" + filePath; }

bool carriesString(const animkit::UserData& data) { return (data.flags & animkit::UserData::FLAG_STRING) != 0; }

bool isNumber(const engine::Value& value) {
    switch (value.getType()) {
    case engine::Value::Type::BYTE:
    case engine::Value::Type::INTEGER:
    case engine::Value::Type::FLOAT:
    case engine::Value::Type::DOUBLE: return true;
    default: return false;
    }
}

// The sound ids of an "se" value: one number or string of digits, or an array of them.
template <class Each> void forEachSoundId(const engine::Value& value, Each each) {
    // Elements that are neither number nor string are passed over: [2010, "2011", null] calls each
    // for 2010 and 2011 only.
    auto one = [&](const engine::Value& id) {
        if (isNumber(id) || id.getType() == engine::Value::Type::STRING) each(id.asInt());
    };
    if (value.getType() == engine::Value::Type::VECTOR) {
        for (const engine::Value& element : value.asValueVector()) one(element);
    } else {
        one(value);
    }
}

// One slot's code of a "voice" object: a string, or one element of an array (at random when
// it has several).
std::string pickVoiceCode(const engine::Value& value) {
    // A value that is neither string nor array, or an empty array, gives an empty code; the slot
    // still enters the voice map with it.
    if (value.getType() == engine::Value::Type::STRING) return value.asString();
    if (value.getType() != engine::Value::Type::VECTOR) return "";
    const engine::ValueVector& codes = value.asValueVector();
    if (codes.empty()) return "";
    size_t index = 0;
    // Commands are read on the main thread, where every lrand48 of the game runs.
    if (codes.size() >= 2) index = size_t(lrand48()) % codes.size(); // NOLINT(concurrency-mt-unsafe)
    // A single code keeps index 0 without drawing a random number; with three codes a draw of 7
    // gives 7 % 3 = 1.
    return codes.at(index).asString();
}

} // namespace

SSEffect* SSEffect::create(const std::string& filePath, const std::string& projectName, int loopCount, bool allowSkip,
                           const std::string& charaCode) {
    auto* effect = new (std::nothrow) SSEffect();
    if (effect && effect->init(filePath, projectName, loopCount, allowSkip, charaCode)) {
        // From here the autorelease pool owns the first reference, so the caller must retain the
        // effect or add it to a parent to keep it.
        effect->autorelease();
        return effect;
    }
    delete effect;
    return nullptr;
}

SSEffect* SSEffect::create(const std::string& filePath, const std::string& projectName,
                           const std::string& animationName, int loopCount, bool allowSkip,
                           const std::string& charaCode) {
    auto* effect = new (std::nothrow) SSEffect();
    if (effect && effect->init(filePath, projectName, animationName, loopCount, allowSkip, charaCode)) {
        effect->autorelease();
        return effect;
    }
    delete effect;
    return nullptr;
}

SSEffect::SSEffect() = default;

SSEffect::~SSEffect() {
    // The removal goes by project name, not by effect, so clear the flag when the project's data
    // has to outlive this one.
    if (_shouldReleaseOnDestroy) animkit::ResourceManager::getInstance()->removeData(_projectName);
    if (_player) {
        // Whoever else holds the player must not call into the effect that has gone.
        _player->setUserDataCallback(nullptr);
        _player->setPlayEndCallback(nullptr);
        // Gives back the reference taken in setPlayer; the one held as a parent is separate.
        _player->release();
    }
    // A "bgm" command may have changed the spans; without a sound manager nothing has.
    if (SoundManager* sound = SoundManager::peekInstance()) sound->resetBgmFadeSpan();
}

bool SSEffect::init(const std::string& filePath, const std::string& projectName, int loopCount, bool allowSkip,
                    const std::string& charaCode) {
    return init(filePath, projectName, "", loopCount, allowSkip, charaCode);
}

bool SSEffect::init(const std::string& filePath, const std::string& projectName, const std::string& animationName,
                    int loopCount, bool allowSkip, const std::string& charaCode) {
    if (!engine::Layer::init()) return false;
    _filePath = filePath;
    _projectName = projectName;
    _animationName = animationName;
    _loopCount = loopCount;
    _isAllowSkip = allowSkip;
    _charaCode = charaCode;
    // The fields must be set by now: loadEffectFile reads _filePath, and addPlayer reads
    // _projectName and copies _charaCode. The file is registered before the player asks for its
    // project by name.
    loadEffectFile();
    addPlayer();
    setListener();
    return true;
}

void SSEffect::loadEffectFile() { animkit::ResourceManager::getInstance()->addData(projectPath(_filePath)); }

void SSEffect::addPlayer() {
    setPlayer(animkit::Player::create());
    _player->setData(_projectName);
    // The lambda keeps its own copy of the character code but a bare this, which is why the
    // destructor clears the callback. The call is virtual, so a subclass can change a command
    // before it runs.
    _player->setUserDataCallback(
        [this, charaCode = _charaCode](animkit::Player* player, const animkit::UserData* data) {
            userDataCallback(player, data, charaCode);
        });
    addChild(_player);
}

void SSEffect::setPlayer(animkit::Player* player) {
    // Retaining before releasing keeps the player alive when the same one is set again.
    if (player) player->retain();
    if (_player) _player->release();
    _player = player;
}

void SSEffect::setListener() {
    auto* listener = engine::EventListenerTouchOneByOne::create();
    // A touch that onTouchBegan accepts goes no further; one it refuses passes on to the listeners
    // behind.
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](engine::Touch* touch, engine::Event* event) { return onTouchBegan(touch, event); };
    listener->onTouchEnded = [this](engine::Touch* touch, engine::Event* event) { onTouchEnded(touch, event); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
}

void SSEffect::play(const std::string& animationName) {
    if (!_player) {
        Print::error("%s / %s", __PRETTY_FUNCTION__, kNoPlayer);
        return;
    }
    // Cleared on every play, so that a replayed effect can be skipped and can end again.
    _isPlayEnd = false;
    _player->setPlayEndCallback([this](animkit::Player*) {
        // The play-end callback may remove the effect: it goes at the end of the frame.
        retain();
        playEnd();
        autorelease();
    });
    // The later assignments win, so an empty argument falls back to the name given to init.
    std::string name = DEFAULT_ANIMATION_NAME;
    if (!_animationName.empty()) name = _animationName;
    if (!animationName.empty()) name = animationName;
    _player->play(name, _loopCount, 0);
}

void SSEffect::skip() {
    if (!_player) {
        Print::error("%s / %s", __PRETTY_FUNCTION__, kNoPlayer);
        return;
    }
    // Frames count from 0: with 60 frames the last is 59, and a player already there is left
    // alone.
    const int last = _player->getMaxFrame() - 1;
    if (!_isPlayEnd && _player->getFrameNo() < last) _player->setFrameNo(last);
}

void SSEffect::stop() {
    if (!_player) {
        Print::error("%s / %s", __PRETTY_FUNCTION__, kNoPlayer);
        return;
    }
    // _isPlayEnd stays false, so while skipping is allowed a tap after stop still takes the skip
    // branch of onTouchEnded and ends the play.
    _player->stop();
    if (_stopCallback) _stopCallback();
}

void SSEffect::playEnd() {
    // Set before the callback runs: the callback sees the play as ended, and if it calls play
    // again the flag cleared there is not overwritten.
    _isPlayEnd = true;
    // With a callback set, neither the button nor the timer that enables taps is made; a caller
    // who wants taps then calls setTapEnable.
    if (_playEndCallback) {
        _playEndCallback();
        return;
    }
    TNXButton* button = TNXButton::create(TAP_BUTTON_IMAGE, TAP_BUTTON_IMAGE, "", 0, SEButtonTypeManager::OK);
    if (!button) return;
    // The computed place is stored, so later endings reuse it. It is relative to an effect centred
    // on the screen: for a visible size of 1000 x 600 and a button of 100 x 60, x = 500 - 50 - 30
    // = 420 and y = -300 + 30 + 150 = -120, which leaves 30 free at the right and 150 below.
    if (_buttonPosition == engine::Vec2::ZERO) {
        engine::Size visible = engine::Director::getInstance()->getVisibleSize();
        const engine::Size& size = button->getContentSize();
        _buttonPosition =
            engine::Vec2(visible.width / 2 - size.width / 2 - 30, -visible.height / 2 + size.height / 2 + 150);
    }
    button->setPosition(_buttonPosition);
    // Starts invisible, so the first fade-in does not flash; one blink lasts 0.3 + 0.5 + 0.3 = 1.1
    // s.
    button->setOpacity(0);
    // The effect's own listener takes the tap; the button only shows where.
    button->setTouchEnable(false);
    addChild(button);
    button->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::FadeIn::create(0.3f), engine::DelayTime::create(0.5f), engine::FadeOut::create(0.3f))));
    scheduleOnce([this](float dt) { tapEnabled(dt); }, 0.5f, "tapEnabled");
}

void SSEffect::tapEnabled(float /*dt*/) { _tapEnable = true; }

// A refused touch gets no onTouchEnded. While skipping is allowed touches are accepted both before
// and after the end, whatever _tapEnable says.
bool SSEffect::onTouchBegan(engine::Touch* /*touch*/, engine::Event* /*event*/) { return _isAllowSkip || _tapEnable; }

void SSEffect::onTouchEnded(engine::Touch* /*touch*/, engine::Event* /*event*/) {
    // The callbacks may remove the effect: it goes at the end of the frame.
    retain();
    // Runs at most once per play, because playEnd sets _isPlayEnd and the next tap goes to the
    // other branch. The stop callback is heard before the play-end one, and playEnd is called
    // directly on the stopped player.
    if (_isAllowSkip && !_isPlayEnd) {
        _player->stop();
        _player->setFrameNo(_player->getMaxFrame() - 1);
        if (_stopCallback) _stopCallback();
        playEnd();
    } else if (_buttonTouchEndCallback) {
        _buttonTouchEndCallback();
    }
    autorelease();
}

// ---- voices and sound ----

void SSEffect::preloadAllVoice(const std::function<void(bool)>& callback) {
    // The random choice among a slot's codes is made here, not at playback: a slot named by
    // several frames sounds the same each time until the map is filled again.
    _voiceMap = getVoiceCodes(projectPath(_filePath), _charaCode);
    fetchVoiceMap(callback);
}

void SSEffect::fetchVoiceMap(const std::function<void(bool)>& callback) {
    std::vector<std::string> codes;
    codes.reserve(_voiceMap.size());
    // Two slots may share a code, which then stands in the list twice.
    for (const auto& [slot, code] : _voiceMap) codes.push_back(code);
    ZVVoiceManager::getInstance()->fetchVoices(codes, callback);
}

SSEffect::VoiceMap SSEffect::getVoiceCodes(const std::string& path, const std::string& charaCode) {
    return getVoiceCodes(path, VoicePlaceholders{{VOICE_PLACEHOLDER, charaCode}});
}

SSEffect::VoiceMap SSEffect::getVoiceCodes(const std::string& path, const VoicePlaceholders& placeholders) {
    VoiceMap voiceMap;
    for (const animkit::UserData& data : animkit::ResourceManager::readUserData(path)) {
        if (!carriesString(data)) continue;
        const engine::ValueMap command = JsonUtils::getMapFromJsonString(data.str);
        const engine::Value& voice = command.at(KEY_VOICE);
        // Commands without a "voice" object add nothing to the map.
        if (voice.getType() != engine::Value::Type::MAP) continue;
        for (const auto& [slot, codes] : voice.asValueMap()) {
            std::string code = pickVoiceCode(codes);
            // The code is picked first and filled in after. Each pair works on the result of the
            // one before, so text put in by an earlier pair can itself be matched by a later one.
            for (const auto& [placeholder, replacement] : placeholders)
                StrUtils::replace(code, placeholder, replacement);
            voiceMap[slot] = std::move(code);
        }
    }
    return voiceMap;
}

std::vector<std::string> SSEffect::readVoiceCodes(const std::string& path) {
    const std::string prefix = VOICE_PREFIX;
    std::vector<std::string> codes;
    for (const animkit::UserData& data : animkit::ResourceManager::readUserData(path)) {
        if (carriesString(data) && data.str.starts_with(prefix)) codes.push_back(data.str.substr(prefix.size()));
    }
    // std::unique drops only equal neighbours, so the sort has to come first. "voice_b", "voice_a"
    // and "voice_b" give "a" and "b".
    std::sort(codes.begin(), codes.end());
    codes.erase(std::unique(codes.begin(), codes.end()), codes.end());
    return codes;
}

void SSEffect::userDataCallback(animkit::Player* /*player*/, const animkit::UserData* data,
                                const std::string& /*charaCode*/) {
    // The character code is not needed here, as preloadAllVoice has already put it into the voice
    // map.
    runCommand(parseCommand(data));
}

engine::ValueMap SSEffect::parseCommand(const animkit::UserData* data) {
    // A missing datum or one without a string becomes an empty command, which runCommand ignores.
    if (!data || !carriesString(*data)) return {};
    return JsonUtils::getMapFromJsonString(StrUtils::trim(data->str, kCommandBlanks));
}

void SSEffect::runCommand(const engine::ValueMap& command) {
    if (command.empty()) return;

    const engine::Value& voice = command.at(KEY_VOICE);
    if (voice.getType() == engine::Value::Type::MAP) {
        ZVVoiceManager* voices = ZVVoiceManager::getInstance();
        for (const auto& [slot, codes] : voice.asValueMap()) {
            // Only the slot name is taken from the command; the code comes from the map, so the
            // voice played is the one chosen at preload. Slots the map lacks stay silent.
            auto found = _voiceMap.find(slot);
            if (found == _voiceMap.end()) continue;
            // Nobody keeps the handle: the screen's switch discards it with every other voice.
            voices->play(voices->prepare(found->second, "", nullptr), true);
        }
    }

    const engine::Value& bgm = command.at(KEY_BGM);
    int code = 0;
    float fadeOut = 0, fadeIn = 0;
    switch (bgm.getType()) {
    case engine::Value::Type::STRING: code = bgm.asInt(); break;
    // Only the first id of an array is used.
    case engine::Value::Type::VECTOR: code = bgm.asValueVector().at(0).asInt(); break;
    case engine::Value::Type::MAP: {
        const engine::ValueMap& fields = bgm.asValueMap();
        code = fields.at(KEY_BGM_CODE).asInt();
        fadeOut = fields.at(KEY_BGM_FADE_OUT).asFloat();
        fadeIn = fields.at(KEY_BGM_FADE_IN).asFloat();
        break;
    }
    default: break; // a bare number included: the music stays as it is
    }
    // code stays 0 when the command names no music, and neither 0 nor a negative id touches the
    // music or its spans.
    if (code > 0) {
        SoundManager* sound = SoundManager::getInstance();
        // One span above 0 is enough: a "fade_out" of 1.5 with a "fade_in" of 0 still takes this
        // path. Note that setBgmFadeSpan takes the fade-in first.
        if (fadeOut > 0 || fadeIn > 0) {
            sound->setBgmFadeSpan(fadeIn, fadeOut);
            sound->fadeInBgm(code, 0);
        } else {
            // Spans set by an earlier fading command would otherwise carry over to this change.
            sound->resetBgmFadeSpan();
            sound->playBgm(code, 0);
        }
    }

    // Starts come before stops, so an id under both "se_loop" and "se_loop_stop" in one command is
    // started and then stopped.
    if (command.count(KEY_SE)) playSe(command.at(KEY_SE), false);
    if (command.count(KEY_SE_LOOP)) playSe(command.at(KEY_SE_LOOP), true);
    if (command.count(KEY_SE_LOOP_STOP)) stopSe(command.at(KEY_SE_LOOP_STOP));
}

void SSEffect::playSe(const engine::Value& value, bool loop) {
    // The second argument counts repeats: -1 loops without end, 0 plays once.
    forEachSoundId(value, [loop](int id) { SoundManager::getInstance()->playEffect(id, loop ? -1 : 0); });
}

void SSEffect::stopSe(const engine::Value& value) {
    forEachSoundId(value, [](int id) { SoundManager::getInstance()->stopEffect(id); });
}

void SSEffect::stopAllSe() { SoundManager::getInstance()->stopAllEffects(); }

void SSEffect::stopBgm() { SoundManager::getInstance()->stopBgm(); }

engine::Texture2D* SSEffect::changeTexture(const std::string& path, const std::string& cellMap) {
    // The full path is the cache key for both the lookup and the add below, so a second call for
    // the same picture finds the texture without decoding it again. An empty key skips the cache
    // and the loading and ends in the error branch.
    const std::string key = engine::FileUtils::getInstance()->fullPathForFilename(path);
    engine::TextureCache* cache = engine::Director::getInstance()->getTextureCache();
    engine::Texture2D* texture = key.empty() ? nullptr : cache->getTextureForKey(key);
    if (!texture && !key.empty()) {
        auto* image = new (std::nothrow) BaseImage();
        if (image && image->initWithImageFile(path)) texture = cache->addImage(image, key);
        // Drops the reference from new, whether or not the picture loaded; the texture lives on in
        // the cache.
        if (image) image->release();
    }
    if (!texture) {
        Print::error("%s / 画像を読み込めません : %s", __PRETTY_FUNCTION__, path.c_str());
        return nullptr;
    }
    // Reached only with a texture in hand, so a failed load never disturbs the cell map.
    animkit::ResourceManager::getInstance()->changeTexture(_projectName, cellMap, texture);
    return texture;
}
