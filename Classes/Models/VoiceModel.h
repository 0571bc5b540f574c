#pragma once

// One row of the voice master "voice/json/voice_mst.json": a voice line by voice code, with its
// character, name, description and the line's text.

#include <string>

#include "engine/Ref.h"
#include "engine/Value.h"

class VoiceModel : public engine::Ref {
public:
    VoiceModel() = default;

    // False, changing nothing, when the row was initialised before; a missing key reads as the
    // value's default.
    bool initWithValueMap(const engine::ValueMap& map);

    virtual int getVoiceId() const { return _voiceId; }
    virtual std::string getVoiceCd() const { return _voiceCd; }
    virtual std::string getName() const { return _name; }
    virtual std::string getCharaCd() const { return _charaCd; }
    virtual std::string getDescription() const { return _description; }
    virtual std::string getMessageText() const { return _messageText; }

private:
    int _voiceId = 0;
    std::string _voiceCd;
    std::string _name;
    std::string _charaCd;
    std::string _description;
    std::string _messageText;
    bool _initialised = false;
};
