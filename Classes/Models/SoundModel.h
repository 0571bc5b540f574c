#pragma once

// One row of the sound master "sound/json/sound.json": a music track or a sound effect by sound
// id, with its file, loop count, volume and availability window.

#include <string>

#include "engine/Ref.h"
#include "engine/Value.h"

class SoundModel : public engine::Ref {
public:
    enum SoundType : int {
        SOUND_TYPE_SE = 0,
        SOUND_TYPE_BGM = 1,
    };

    SoundModel() = default;

    // Reads every key of the row; a missing key reads as the value's default.
    bool initWithValueMap(const engine::ValueMap& map);

    virtual int getSoundId() const { return _soundId; }
    virtual int getSoundType() const { return _soundType; }
    virtual std::string getFileName() const { return _fileName; }
    virtual int getLoopCount() const { return _loopCount; }
    virtual float getVolume() const { return _volume; }
    virtual std::string getHash() const { return _hash; }
    virtual int getStart() const { return _start; }
    // 0: no end.
    virtual int getEnd() const { return _end; }
    // The audio engine's id of the effect's latest playback; -1 when it never played.
    virtual int getPlaySoundId() const { return _playSoundId; }
    virtual void setPlaySoundId(int playSoundId) { _playSoundId = playSoundId; }

private:
    int _soundId = 0;
    int _soundType = SOUND_TYPE_BGM;
    std::string _fileName;
    int _loopCount = 0;
    float _volume = 1.0f;
    std::string _hash;
    int _start = -1;
    int _end = -1;
    int _playSoundId = -1;
};
