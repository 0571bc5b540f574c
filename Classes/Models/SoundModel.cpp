/*
 * Copies one row of the sound master into the members, turning the type text into the enum.
 */
#include "SoundModel.h"

bool SoundModel::initWithValueMap(const engine::ValueMap& map) {
    _soundId = map.at("sound_id").asInt();
    // Any other text leaves the type as it was.
    const std::string type = map.at("sound_type").asString();
    // The match is exact: on a new model "se" leaves SOUND_TYPE_BGM.
    if (type == "BGM")
        _soundType = SOUND_TYPE_BGM;
    else if (type == "SE")
        _soundType = SOUND_TYPE_SE;
    _loopCount = map.at("loop_count").asInt();
    _fileName = map.at("file_name").asString();
    _volume = map.at("volume").asFloat();
    _hash = map.at("hash").asString();
    _start = map.at("start").asInt();
    // A missing "end" replaces -1 with 0, which means no end.
    _end = map.at("end").asInt();
    return true;
}
