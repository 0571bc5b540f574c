#pragma once

// Mission type 1 of the older story file: a letter announced once the affection reaches a value.

#include <string>

#include "engine/Ref.h"
#include "engine/Value.h"

class MLetterAnnouncementJSONModel : public engine::Ref {
public:
    static MLetterAnnouncementJSONModel* create(const engine::ValueMap& missionInfo);

    // Missing keys keep their defaults; an invalid record is logged and kept.
    bool init(const engine::ValueMap& missionInfo);
    int getId() const { return _id; }
    int getRequiredValue() const { return _requiredValue; }
    std::string getName() const { return _name; }

private:
    int _id = 0;
    int _requiredValue = 0;
    std::string _name;
};
