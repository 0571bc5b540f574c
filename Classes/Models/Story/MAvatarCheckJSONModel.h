#pragma once

// Mission type 3 of the older story file: an avatar check and the story it rewards.

#include "engine/Ref.h"
#include "engine/Value.h"

class MAvatarCheckJSONModel : public engine::Ref {
public:
    static MAvatarCheckJSONModel* create(const engine::ValueMap& missionInfo);

    // Missing keys keep their defaults; an invalid record is logged and kept.
    bool init(const engine::ValueMap& missionInfo);
    int getId() const { return _id; }
    int getGetScenesId() const { return _getScenesId; }

private:
    int _id = 0;
    int _getScenesId = 0;
};
