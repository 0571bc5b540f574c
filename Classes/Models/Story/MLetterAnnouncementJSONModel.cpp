#include "MLetterAnnouncementJSONModel.h"

#include "StoryValueReader.h"
#include "UtilClasses/Print.h"

MLetterAnnouncementJSONModel* MLetterAnnouncementJSONModel::create(const engine::ValueMap& missionInfo) {
    return engine::createAutoreleased<MLetterAnnouncementJSONModel>(missionInfo);
}

bool MLetterAnnouncementJSONModel::init(const engine::ValueMap& missionInfo) {
    StoryValueReader read(missionInfo);
    read.ifPresent("id", _id);
    read.ifPresent("required_value", _requiredValue);
    read.ifPresent("name", _name);
    if (_id == 0 || _requiredValue == 0 || _name.empty())
        Print::error("%s / 手紙予告必要な好感度値またはIDまたは相手前が不正", __PRETTY_FUNCTION__);
    return true;
}
