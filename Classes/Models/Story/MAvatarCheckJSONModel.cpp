#include "MAvatarCheckJSONModel.h"

#include "StoryValueReader.h"
#include "UtilClasses/Print.h"

MAvatarCheckJSONModel* MAvatarCheckJSONModel::create(const engine::ValueMap& missionInfo) {
    return engine::createAutoreleased<MAvatarCheckJSONModel>(missionInfo);
}

bool MAvatarCheckJSONModel::init(const engine::ValueMap& missionInfo) {
    StoryValueReader read(missionInfo);
    read.ifPresent("id", _id);
    read.ifPresent("get_scenes_id", _getScenesId);
    if (_id == 0 || _getScenesId == 0)
        Print::error("%s / アバターチェックのID或はご褒美ストリーIDが不正", __PRETTY_FUNCTION__);
    return true;
}
