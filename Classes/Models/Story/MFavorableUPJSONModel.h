#pragma once

// Mission type 4 of the older story file: whether the ticket raises the affection (it then offers a choice).

#include "engine/Ref.h"
#include "engine/Value.h"

class MFavorableUPJSONModel : public engine::Ref {
public:
    static MFavorableUPJSONModel* create(const engine::ValueMap& missionInfo);

    // Missing keys keep their defaults; an invalid record is logged and kept.
    bool init(const engine::ValueMap& missionInfo);
    int getIsFavorableUP() const { return _isFavorableUP; }

private:
    int _isFavorableUP = -1;
};
