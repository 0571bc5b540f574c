#pragma once

// One row of the particle-effect master "particle_effect/json/particle_effect.json": an effect
// id and the name of the effect's folder and description file.

#include <string>

#include "engine/Ref.h"
#include "engine/Value.h"

class ParticleEffectInfo : public engine::Ref {
public:
    static constexpr const char* KEY_PARTICLE_EFFECT_ID = "particle_effect_id";
    static constexpr const char* KEY_FILE_NAME = "file_name";

    static ParticleEffectInfo* create();

    bool init() { return true; }
    // A missing key reads as 0 or "".
    void setDataFromMap(const engine::ValueMap& map);

    virtual int getEffectId() const { return _effectId; }
    virtual void setEffectId(int effectId) { _effectId = effectId; }
    virtual std::string getFileName() const { return _fileName; }
    virtual void setFileName(const std::string& fileName) { _fileName = fileName; }

private:
    int _effectId = -1;
    std::string _fileName;
};
