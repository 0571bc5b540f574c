#include "StoryCharacterModel.h"

#include "StoryValueReader.h"
#include "UtilClasses/F.h"
#include "UtilClasses/Print.h"
#include "UtilClasses/StrUtils.h"

StoryCharacterModel* StoryCharacterModel::createWithValueMap(const engine::ValueMap& character) {
    return engine::createAutoreleasedBy<StoryCharacterModel>(
        [&](StoryCharacterModel* model) { return model->initWithValueMap(character); });
}

StoryCharacterModel::~StoryCharacterModel() {
    if (_shakeEffect) _shakeEffect->release();
}

bool StoryCharacterModel::initWithValueMap(const engine::ValueMap& character) {
    StoryValueReader read(character);
    for (const char* key : {"chara_cd", "main_chara_img", "changed_face_img", "position_type", "z_order"}) {
        if (read.has(key)) continue;
        Print::error("%s / キー\"%s\"は必須です。", __PRETTY_FUNCTION__, key);
        return false;
    }
    _charaCode = read.at("chara_cd").asString();
    _filePath = read.at("path_prefix").asString();
    _baseImgName = read.at("main_chara_img").asString();
    _changedFaceImgName = read.at("changed_face_img").asString();
    _spriteName =
        StrUtils::getFileNameFromPath(_changedFaceImgName.empty() ? _baseImgName : _changedFaceImgName, false);

    read.ifPresent("face_blink_img", _blinkFaceImgName);
    _positionType = read.at("position_type").asInt();
    read.ifPresent("chara_effect", _effect);
    if (_effect < 1) _effect = 1;
    read.ifPresent("position_delay", _effectDelay);
    _zOrder = read.at("z_order").asInt();
    read.ifPresent("dark_flg", _darkFlg);
    read.ifPresent("zoom_flg", _zoomFlg);
    if (read.has("shake_pattern") && read.has("shake_count")) {
        _shakeEffect =
            StoryCharacterShakeEffect::createWithType(read.at("shake_pattern").asInt(), read.at("shake_count").asInt());
        if (_shakeEffect) _shakeEffect->retain();
    }
    _findSpritePlists();
    return true;
}

void StoryCharacterModel::_findSpritePlists() {
    // Without any picture name every sheet of every character would match.
    if (_spriteName.empty()) return;
    const size_t fourth = StrUtils::strFind(_spriteName, "_", 4);
    const std::string prefix = fourth == std::string::npos ? _spriteName : _spriteName.substr(0, fourth);
    for (const std::string& path : F::getFilePathsWithWildCard(_filePath + prefix + "*")) {
        if (path.find(".plist") != std::string::npos) _spritePlists.push_back(path);
    }
}

void StoryCharacterModel::addSpriteData(SpriteData* data) {
    if (!data) return;
    Print::log("%s / add %s", __PRETTY_FUNCTION__, data->getPlistFileName().c_str());
    _spriteData.pushBack(data);
}

void StoryCharacterModel::removeAllSpriteData() { _spriteData.clear(); }
