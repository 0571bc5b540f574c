/*
 * Turns one scene record of a ticket file into a StorySceneModel. initWithValueMap copies the
 * record, reads the plain fields through a StoryValueReader, and passes the nested characters,
 * answers and effect slots to helpers. The background is the one part whose absence rejects the
 * scene; optional fields that are missing keep their defaults.
 */
#include "StorySceneModel.h"

#include <cstdio>

#include "StoryValueReader.h"
#include "UtilClasses/Print.h"

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;

StorySceneModel* StorySceneModel::createWithValueMap(const ValueMap& scene) {
    return engine::createAutoreleasedBy<StorySceneModel>(
        [&](StorySceneModel* model) { return model->initWithValueMap(scene); });
}

StorySceneModel::~StorySceneModel() {
    // The background is held by a plain pointer, so this matches the retain in initWithValueMap.
    // It is null when reading stopped before a background was made.
    if (_background) _background->release();
}

bool StorySceneModel::initWithValueMap(const ValueMap& scene) {
    // The record is kept as the file gave it, for comparing scenes later, and the reader works on
    // this copy.
    _sceneData = scene;
    StoryValueReader read(_sceneData);
    _id = read.at("scene_id").asInt();
    _nextSceneId = read.at("next_scene_id").asInt();
    _speaker = read.at("name_window_text").asString();
    _storyText = read.at("story_text").asString();
    _willVibrate = read.at("vibration_flg").asInt();

    if (!read.has("background")) {
        Print::error("%s / キー\"%s\"は必須です。", __PRETTY_FUNCTION__, "background");
        return false;
    }
    _background = BackgroundModel::create(read.at("background").asValueMap());
    if (!_background) return false;
    _background->setPathPrefix(BG_PATH_PREFIX);
    // Keeps the background beyond the current autorelease pool, for as long as the scene lives.
    _background->retain();

    // The file's second still is the one shown with faces on: it becomes still picture 1.
    read.picture("still_image_2", BG_PATH_PREFIX, _stillImage1);
    // Only the fields are swapped; _sceneData keeps the file's own numbering.
    read.picture("still_image_1", BG_PATH_PREFIX, _stillImage2);
    if (read.has("characters")) _readCharacters(read.at("characters").asValueVector());
    if (read.has("answers")) _readChoices(read.at("answers").asValueVector());

    read.ifPresent("popup_type", _popupType);
    read.ifPresent("mission_id", _missionId); // -1 given in the file is the default anyway
    read.ifNonzero("bgm_id", _bgmId);
    read.ifNonzero("bgm_effect", _bgmEffectType);
    read.ifNonzero("bgm_delay", _bgmDelay);
    read.ifNonzero("se_id", _seId);
    read.ifNonzero("se_effect", _seEffectType);
    read.ifNotEmpty("voice_cd", _voiceCode);
    read.ifNonzero("filter", _filterType);
    read.ifNonzero("shake", _shakeType);
    // The file's number is used directly as the enumerator value, so renumbering the enum would
    // change the meaning of existing ticket files.
    if (read.has("textwindow_type")) _textwindowType = static_cast<TextwindowType>(read.at("textwindow_type").asInt());
    read.ifPresent("textwindow_shake_flg", _isShakeTextwindow);
    read.ifPresent("textwindow_shake_max_width", _textwindowShakeMaxWidth);
    read.ifPresent("textwindow_shake_max_height", _textwindowShakeMaxHeight);
    read.ifPresent("textwindow_shake_sec", _textwindowShakingTime);
    read.ifNonzero("screen_effect", _particleId);

    _spriteStudioEffects = _readEffectSlots(_sceneData, "ss", true);
    _popupIconEffects = _readEffectSlots(_sceneData, "popup", false);

    read.ifNonzero("change_color", _shaderType);
    read.picture("cut_in_file", CUT_IN_PATH_PREFIX, _cutInFile);
    read.ifNonzero("cut_in_effect", _cutInEffectType);
    read.ifNotEmpty("frontispiece_title", _frontispieceTitle);
    read.ifNotEmpty("frontispiece_subtitle", _frontispieceSubtitle);
    read.ifPresent("flash_flg", _isRunFlash);
    // This key is read twice, as a number into _willVibrate above and as a flag here.
    read.ifPresent("vibration_flg", _isRunVibration);
    read.ifPresent("auto_play", _sceneAutoplayDuration);
    return true;
}

void StorySceneModel::_readCharacters(const ValueVector& characters) {
    for (const Value& element : characters) {
        // Copied because the prefix has to be added before the character is created, and the
        // stored scene data must stay as it was read.
        ValueMap character = element.asValueMap();
        character["path_prefix"] = Value(CHARA_PATH_PREFIX);
        _characters.pushBack(StoryCharacterModel::createWithValueMap(character));
    }
}

void StorySceneModel::_readChoices(const ValueVector& answers) {
    for (const Value& element : answers) _choices.pushBack(ChoiceModel::createWithValueMap(element.asValueMap()));
}

// Returns EFFECT_SLOT_COUNT entries, unused ones included, so the entry at index 0 belongs to slot
// 1. Kind "ss", slot 2 and field "position_x" make the key "ss_2_position_x". Without
// withPositionZ the depth stays at its default of 10.
std::vector<StorySSInfo> StorySceneModel::_readEffectSlots(const ValueMap& scene, const char* kind,
                                                           bool withPositionZ) {
    StoryValueReader read(scene);
    std::vector<StorySSInfo> slots(EFFECT_SLOT_COUNT);
    for (int slot = 1; slot <= EFFECT_SLOT_COUNT; ++slot) {
        char key[48];
        // Each call overwrites the same buffer, so a key is good only until the next call and two
        // must not be used in one expression.
        auto name = [&](const char* field) {
            std::snprintf(key, sizeof key, "%s_%d_%s", kind, slot, field);
            return key;
        };
        StorySSInfo& info = slots[slot - 1];
        read.ifNonzero(name("effect"), info.effectId);
        // 0 marks an unused slot, whose other keys are not read. -1 is kept and goes on to the
        // position fields.
        if (info.effectId == 0) continue;
        read.ifPresent(name("position_x"), info.positionX);
        read.ifPresent(name("position_y"), info.positionY);
        if (withPositionZ) read.ifPresent(name("position_z"), info.positionZ);
        read.ifPresent(name("continue_flg"), info.continueFlg);
    }
    return slots;
}
