#include "MLetterPresentJSONModel.h"

#include "StoryValueReader.h"
#include "UtilClasses/Print.h"

MLetterPresentJSONModel* MLetterPresentJSONModel::create(const engine::ValueMap& missionInfo) {
    return engine::createAutoreleased<MLetterPresentJSONModel>(missionInfo);
}

bool MLetterPresentJSONModel::init(const engine::ValueMap& missionInfo) {
    StoryValueReader read(missionInfo);
    read.ifPresent("id", _id);
    read.ifPresent("required_value", _requiredValue);
    read.ifPresent("name", _name);
    if (_id == -1 || _requiredValue == -1 || _name.empty())
        Print::error("%s / 好感度条件またはIDまたは相手名が不正", __PRETTY_FUNCTION__);
    return true;
}
