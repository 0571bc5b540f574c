/*
 * Fills a tutorial model from one master entry; the lines are replaced as a whole, so none from an
 * earlier entry remain.
 */
#include "TutorialModel.h"

void TutorialModel::setDataFromMap(const engine::ValueMap& map) {
    setCharaID(map.at("chara_id").asInt());
    std::vector<std::string> lines;
    for (const engine::Value& element : map.at("introduction_list").asValueVector())
        lines.push_back(element.asValueMap().at("introduction").asString());
    setIntroduction(lines);
}
