#pragma once

// Mission type 9 of the older story file: an item given as a present by a character.

#include <string>

#include "engine/Ref.h"
#include "engine/Value.h"

class MGetItemPresentJSONModel : public engine::Ref {
public:
    static MGetItemPresentJSONModel* create(const engine::ValueMap& missionInfo);

    // Missing keys keep their defaults; an invalid record is logged and kept.
    bool init(const engine::ValueMap& missionInfo);
    int getId() const { return _id; }
    std::string getCharaName() const { return _charaName; }
    std::string getItemName() const { return _itemName; }

private:
    int _id = -1;
    std::string _charaName;
    std::string _itemName;
};
