#pragma once

// Mission type 7 of the older story file: a story given as a present.

#include <string>

#include "engine/Ref.h"
#include "engine/Value.h"

class MGetStoryPresentJSONModel : public engine::Ref {
public:
    static MGetStoryPresentJSONModel* create(const engine::ValueMap& missionInfo);

    // Missing keys keep their defaults; an invalid record is logged and kept.
    bool init(const engine::ValueMap& missionInfo);
    int getId() const { return _id; }
    std::string getStoryName() const { return _storyName; }

private:
    int _id = -1;
    std::string _storyName;
};
