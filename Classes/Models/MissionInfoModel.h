#pragma once

// One mission of the user's status: its master id and its kind (Story::MissionType).

#include "engine/Ref.h"
#include "engine/Value.h"

class MissionInfoModel : public engine::Ref {
public:
    static MissionInfoModel* createWithValueMap(const engine::ValueMap& map);

    // A key missing from the map is logged and leaves its initial value.
    virtual bool initWithValueMap(const engine::ValueMap& map);
    virtual int getMissionID() const { return _missionId; }
    virtual int getMissionType() const { return _missionType; }

private:
    int _missionId = -1;
    int _missionType = 0;
};
