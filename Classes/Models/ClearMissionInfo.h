#pragma once

// One cleared mission of the calendar reply, held by value.

#include <string>

#include "engine/Value.h"

class ClearMissionInfo final {
public:
    // Missions of group 18 carry the clear type the server sends; every other group clears "n".
    static constexpr int GROUP_WITH_CLEAR_TYPE = 18;

    explicit ClearMissionInfo(const engine::ValueMap& map);

    virtual int getMissionId() const { return _missionId; }
    virtual int getGroupCd() const { return _groupCd; }
    virtual std::string getClearType() const { return _clearType; }

private:
    int _missionId = -1;
    int _groupCd = -1;
    std::string _clearType;
};
