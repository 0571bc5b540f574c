/*
 * Fills a button record from a map, testing for each key before reading it; the init succeeds even
 * when keys are missing, so its result does not tell whether the record is complete.
 */
#include "ButtonModel.h"

#include "UtilClasses/ValueUtils.h"

ButtonModel* ButtonModel::createWithValueMap(const engine::ValueMap& button) {
    return engine::createAutoreleasedBy<ButtonModel>(
        [&](ButtonModel* model) { return model->initWithValueMap(button); });
}

bool ButtonModel::initWithValueMap(const engine::ValueMap& button) {
    if (ValueUtils::isExistsKey(button, "type", true)) _type = button.at("type").asInt();
    if (ValueUtils::isExistsKey(button, "text", true)) _text = button.at("text").asString();
    if (ValueUtils::isExistsKey(button, "margin_bottom", true)) _marginBottom = button.at("margin_bottom").asInt();
    return true;
}
