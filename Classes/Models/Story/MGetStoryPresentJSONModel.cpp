#include "MGetStoryPresentJSONModel.h"

#include "StoryValueReader.h"
#include "UtilClasses/Print.h"

MGetStoryPresentJSONModel* MGetStoryPresentJSONModel::create(const engine::ValueMap& missionInfo) {
    return engine::createAutoreleased<MGetStoryPresentJSONModel>(missionInfo);
}

bool MGetStoryPresentJSONModel::init(const engine::ValueMap& missionInfo) {
    StoryValueReader read(missionInfo);
    read.ifPresent("id", _id);
    read.ifPresent("story_name", _storyName);
    if (_id == -1 || _storyName.empty()) Print::error("%s / ストリー獲得情報が不正", __PRETTY_FUNCTION__);
    return true;
}
