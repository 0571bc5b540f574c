/*
 * Fills a popup record from the "type" and "data" entries of a map; init refuses no input.
 */
#include "PopupModel.h"

PopupModel* PopupModel::create(const engine::ValueMap& popup) {
    return engine::createAutoreleasedBy<PopupModel>([&](PopupModel* model) { return model->init(popup); });
}

bool PopupModel::init(const engine::ValueMap& popup) {
    _type = popup.at("type").asInt();
    _data = popup.at("data").asValueMap();
    return true;
}
