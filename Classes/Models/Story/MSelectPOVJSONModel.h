#pragma once

// Mission type 2 of the older story file: a branch into his point of view.

#include "engine/Ref.h"
#include "engine/Value.h"

class MSelectPOVJSONModel : public engine::Ref {
public:
    static MSelectPOVJSONModel* create(const engine::ValueMap& missionInfo);

    // Missing keys keep their defaults; an invalid record is logged and kept.
    bool init(const engine::ValueMap& missionInfo);
    int getId() const { return _id; }

private:
    int _id = 0;
};
