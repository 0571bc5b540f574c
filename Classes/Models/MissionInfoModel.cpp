/*
 * Makes a mission from a status map, treating its two keys independently, so an incomplete map
 * still gives a model.
 */
#include "MissionInfoModel.h"

#include "UtilClasses/Print.h"
#include "UtilClasses/ValueUtils.h"

MissionInfoModel* MissionInfoModel::createWithValueMap(const engine::ValueMap& map) {
    auto* model = new (std::nothrow) MissionInfoModel();
    if (model && model->initWithValueMap(map)) {
        model->autorelease();
        return model;
    }
    delete model;
    return nullptr;
}

bool MissionInfoModel::initWithValueMap(const engine::ValueMap& map) {
    const bool hasId = ValueUtils::isExistsKey(map, "mission_mst_id");
    const bool hasType = ValueUtils::isExistsKey(map, "mission_group_cd");
    if (!hasId) Print::error("%s / there is no must key [mission_mst_id].", __PRETTY_FUNCTION__);
    if (!hasType) Print::error("%s / there is no must key [mission_group_cd].", __PRETTY_FUNCTION__);
    // Read only when present, so the initial value survives: a map with just a mission_group_cd of
    // 3 gives id -1 and type 3.
    if (hasId) _missionId = map.at("mission_mst_id").asInt();
    if (hasType) _missionType = map.at("mission_group_cd").asInt();
    return true;
}
