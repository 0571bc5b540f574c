#include "EndrollModel.h"

#include "StoryValueReader.h"
#include "UtilClasses/JsonUtils.h"
#include "UtilClasses/Print.h"
#include "UtilClasses/ValueUtils.h"

namespace {

// The file comes with the downloaded story data: a name that could leave the folders the
// pictures are looked up in is left out, as the story's own pictures are.
std::string pictureName(const std::string& name) {
    if (name.empty() || StoryValueReader::isSafePictureName(name)) return name;
    Print::error("%s / 画像名 %s は使えません", __PRETTY_FUNCTION__, name.c_str());
    return "";
}

} // namespace

EndrollModel* EndrollModel::create(const std::string& path) { return create(JsonUtils::getMapFromFilePath(path)); }

EndrollModel* EndrollModel::create(const engine::ValueMap& endroll) {
    return engine::createAutoreleasedBy<EndrollModel>([&](EndrollModel* model) { return model->init(endroll); });
}

bool EndrollModel::init(const engine::ValueMap& endroll) {
    _endrollData = endroll;
    if (ValueUtils::isExistsKey(_endrollData, "background_img_hash") &&
        ValueUtils::isExistsKey(_endrollData, "background_img_extension"))
        _bgFileName = pictureName(_endrollData.at("background_img_hash").asString() + "." +
                                  _endrollData.at("background_img_extension").asString());
    _characterFileName = pictureName(_endrollData.at("chara_img").asString());
    if (ValueUtils::isExistsKey(_endrollData, "bgm_id")) _bgmId = _endrollData.at("bgm_id").asInt();
    _staffUnitModels.clear();
    for (const engine::Value& unit : _endrollData.at("staff_units").asValueVector())
        _staffUnitModels.pushBack(EndrollStaffUnitModel::create(unit.asValueMap()));
    return true;
}
