#include "MGetItemPresentJSONModel.h"

#include "StoryValueReader.h"
#include "UtilClasses/Print.h"

MGetItemPresentJSONModel* MGetItemPresentJSONModel::create(const engine::ValueMap& missionInfo) {
    return engine::createAutoreleased<MGetItemPresentJSONModel>(missionInfo);
}

bool MGetItemPresentJSONModel::init(const engine::ValueMap& missionInfo) {
    StoryValueReader read(missionInfo);
    read.ifPresent("id", _id);
    read.ifPresent("chara_name", _charaName);
    read.ifPresent("item_name", _itemName);
    if (_id == -1 || _charaName.empty() || _itemName.empty())
        Print::error("%s / プレゼント獲得情報が不正", __PRETTY_FUNCTION__);
    return true;
}
