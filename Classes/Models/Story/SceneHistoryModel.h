#pragma once

// One line of the read history as the history popup shows it: who spoke, the line, and the
// voice line to replay (empty when the line was not voiced).

#include <string>

#include "engine/Ref.h"
#include "engine/Value.h"

class SceneHistoryModel : public engine::Ref {
public:
    static constexpr const char* KEY_SPEAKER = "speaker";
    static constexpr const char* KEY_VOICE_CODE = "voiceCode";
    static constexpr const char* KEY_TEXT = "text";

    static SceneHistoryModel* createWithValueMap(const engine::ValueMap& entry);

    // Takes each key that is there as a string; the others stay empty.
    virtual bool initWithValueMap(const engine::ValueMap& entry);
    virtual std::string getSpeaker() const { return _speaker; }
    virtual std::string getText() const { return _text; }
    virtual std::string getVoiceCode() const { return _voiceCode; }

private:
    std::string _speaker;
    std::string _text;
    std::string _voiceCode;
};
