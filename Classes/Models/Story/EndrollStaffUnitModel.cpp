#include "EndrollStaffUnitModel.h"

#include "UtilClasses/Print.h"
#include "UtilClasses/ValueUtils.h"

EndrollStaffUnitModel* EndrollStaffUnitModel::create(const engine::ValueMap& unit) {
    return engine::createAutoreleasedBy<EndrollStaffUnitModel>(
        [&](EndrollStaffUnitModel* model) { return model->init(unit); });
}

bool EndrollStaffUnitModel::init(const engine::ValueMap& unit) {
    _unitData = unit;
    if (!ValueUtils::isExistsKey(_unitData, "grid_type")) {
        Print::error("%s / スタッフユニットデータにキー\"grid_type\"がありません。これは必須です。",
                     __PRETTY_FUNCTION__);
    } else {
        const int gridType = _unitData.at("grid_type").asInt();
        if (gridType >= 1 && gridType <= 3)
            _gridType = gridType;
        else
            Print::error("%s / スタッフユニットデータのキー\"grid_type\"の値が不正です。: %d", __PRETTY_FUNCTION__,
                         gridType);
    }
    _title = _unitData.at("title").asString();
    _staffModels.clear();
    for (const engine::Value& staff : _unitData.at("staffs").asValueVector())
        _staffModels.pushBack(EndrollStaffModel::create(staff.asValueMap()));
    _isFreeze = _unitData.at("freeze_flg").asBool();
    return true;
}
