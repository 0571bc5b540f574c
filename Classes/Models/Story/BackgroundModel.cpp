/*
 * Turns a scene's background map into a record with usable values throughout. A missing or refused
 * picture name is logged and leaves the file name unset, while the remaining settings are still
 * read. Optional keys fall back to defaults, so init always returns true.
 */
#include "BackgroundModel.h"

#include "StoryValueReader.h"
#include "UtilClasses/Print.h"
#include "UtilClasses/StrUtils.h"

namespace {

// "center", "left" and "right" exactly; anything else is the centre.
int readPosition(const engine::Value& value) {
    const std::string text = value.asString();
    if (text == "left") return BackgroundModel::POSITION_LEFT;
    if (text == "right") return BackgroundModel::POSITION_RIGHT;
    return BackgroundModel::POSITION_CENTER;
}

} // namespace

BackgroundModel* BackgroundModel::create(const engine::ValueMap& background) {
    return engine::createAutoreleasedBy<BackgroundModel>(
        [&](BackgroundModel* model) { return model->init(background); });
}

bool BackgroundModel::init(const engine::ValueMap& background) {
    _backgroundData = background;
    StoryValueReader read(_backgroundData);

    bool named = true;
    // Goes through both keys even when the first is missing, so that each missing one is logged.
    for (const char* key : {"img_hash", "extension"}) {
        if (read.has(key)) continue;
        Print::error("%s / キー\"%s\"はストーリー背景を生成する上で必須です。", __PRETTY_FUNCTION__, key);
        named = false;
    }
    if (named) {
        // "ab12" and "png" give "ab12.png"; the joined name is what gets checked.
        std::string fileName = read.at("img_hash").asString() + "." + read.at("extension").asString();
        if (StoryValueReader::isSafePictureName(fileName))
            _fileName = std::move(fileName);
        else
            Print::error("%s / 背景画像名 %s は使えません", __PRETTY_FUNCTION__, fileName.c_str());
    }

    // Black when no colour is given.
    _baseColor = StrUtils::convertToColor(read.has("base_color") ? read.at("base_color").asString() : "000000");
    read.ifPresent("effect", _effectType);
    // Only 1 to 4 are kept; 5, for example, becomes 0, the same as no effect.
    if (_effectType < 1 || _effectType > 4) _effectType = 0;
    _initPosition = readPosition(read.at("init_position"));
    _moveDirection = readPosition(read.at("move_direction"));
    // Set before the optional read, so a background without the key moves for half a second
    // instead of the member's 0.
    _moveDuration = 0.5f;
    read.ifPresent("move_duration", _moveDuration);
    read.ifPresent("scroll_x", _scrollSpeed.x);
    read.ifPresent("scroll_y", _scrollSpeed.y);
    return true;
}
