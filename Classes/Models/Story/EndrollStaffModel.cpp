#include "EndrollStaffModel.h"

#include "UtilClasses/Print.h"
#include "UtilClasses/ValueUtils.h"

EndrollStaffModel* EndrollStaffModel::create(const engine::ValueMap& staff) {
    return engine::createAutoreleasedBy<EndrollStaffModel>(
        [&](EndrollStaffModel* model) { return model->init(staff); });
}

bool EndrollStaffModel::init(const engine::ValueMap& staff) {
    _staffData = staff;
    if (!ValueUtils::isExistsKey(_staffData, "name")) {
        Print::error("%s / スタッフデータにキー\"name\"がありません。スタッフの名前は必須項目です。",
                     __PRETTY_FUNCTION__);
    } else {
        _name = _staffData.at("name").asString();
        if (_name.empty())
            Print::error("%s / スタッフデータのキー\"name\"の値がが空文字列です。スタッフの名前は必須項目です。",
                         __PRETTY_FUNCTION__);
    }
    _post = _staffData.at("post").asString();
    return true;
}
