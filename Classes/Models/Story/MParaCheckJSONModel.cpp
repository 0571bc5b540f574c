#include "MParaCheckJSONModel.h"

#include "StoryValueReader.h"
#include "UtilClasses/Print.h"

MParaCheckJSONModel* MParaCheckJSONModel::create(const engine::ValueMap& missionInfo) {
    return engine::createAutoreleased<MParaCheckJSONModel>(missionInfo);
}

bool MParaCheckJSONModel::init(const engine::ValueMap& missionInfo) {
    StoryValueReader read(missionInfo);
    read.ifPresent("id", _id);
    read.ifPresent("required_value", _requiredValue);
    if (_id == -1 || _requiredValue == -1) Print::error("%s / パラメーターチェック情報が不正", __PRETTY_FUNCTION__);
    return true;
}
