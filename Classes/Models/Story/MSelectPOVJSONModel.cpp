#include "MSelectPOVJSONModel.h"

#include "StoryValueReader.h"
#include "UtilClasses/Print.h"

MSelectPOVJSONModel* MSelectPOVJSONModel::create(const engine::ValueMap& missionInfo) {
    return engine::createAutoreleased<MSelectPOVJSONModel>(missionInfo);
}

bool MSelectPOVJSONModel::init(const engine::ValueMap& missionInfo) {
    StoryValueReader read(missionInfo);
    read.ifPresent("id", _id);
    if (_id == 0) Print::error("%s / 彼目線分岐のmissionIDが不正", __PRETTY_FUNCTION__);
    return true;
}
