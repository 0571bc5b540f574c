/*
 * Fills a voice row from a parsed map just once; the flag set after the last read turns later
 * calls away.
 */
#include "VoiceModel.h"

bool VoiceModel::initWithValueMap(const engine::ValueMap& map) {
    if (_initialised) return false;
    _voiceId = map.at("voice_id").asInt();
    _voiceCd = map.at("voice_cd").asString();
    _name = map.at("name").asString();
    _charaCd = map.at("chara_cd").asString();
    _description = map.at("description").asString();
    _messageText = map.at("message_text").asString();
    _initialised = true;
    return true;
}
