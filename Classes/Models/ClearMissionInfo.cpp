#include "ClearMissionInfo.h"

#include <cstdlib>

ClearMissionInfo::ClearMissionInfo(const engine::ValueMap& map) {
    _missionId = map.at("mission_id").asInt();
    // The server sends the group as a number or as a numeric text.
    _groupCd = std::atoi(map.at("group_cd").asString().c_str());
    _clearType = _groupCd == GROUP_WITH_CLEAR_TYPE ? map.at("clear_type").asString() : "n";
}
