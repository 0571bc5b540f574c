#include "MFavorableUPJSONModel.h"

#include "StoryValueReader.h"
#include "UtilClasses/Print.h"

MFavorableUPJSONModel* MFavorableUPJSONModel::create(const engine::ValueMap& missionInfo) {
    return engine::createAutoreleased<MFavorableUPJSONModel>(missionInfo);
}

bool MFavorableUPJSONModel::init(const engine::ValueMap& missionInfo) {
    StoryValueReader read(missionInfo);
    read.ifPresent("isFavorableUP", _isFavorableUP);
    if (_isFavorableUP == -1) Print::error("%s / 好感度UPが不正", __PRETTY_FUNCTION__);
    return true;
}
