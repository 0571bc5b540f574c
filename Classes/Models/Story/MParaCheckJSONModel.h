#pragma once

// Mission type 8 of the older story file: a check of a parameter against a required value.

#include "engine/Ref.h"
#include "engine/Value.h"

class MParaCheckJSONModel : public engine::Ref {
public:
    static MParaCheckJSONModel* create(const engine::ValueMap& missionInfo);

    // Missing keys keep their defaults; an invalid record is logged and kept.
    bool init(const engine::ValueMap& missionInfo);
    int getId() const { return _id; }
    int getRequiredValue() const { return _requiredValue; }

private:
    int _id = -1;
    int _requiredValue = -1;
};
