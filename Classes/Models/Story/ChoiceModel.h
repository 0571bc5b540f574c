#pragma once

// One answer offered at the end of a scene. The number is matched against the answer the server
// remembers for the story; what is sent back is the answer's place on screen.

#include <string>

#include "engine/Ref.h"
#include "engine/Value.h"

class ChoiceModel : public engine::Ref {
public:
    static ChoiceModel* createWithValueMap(const engine::ValueMap& answer);
    // False, with a log line, when a key is missing: every key is required.
    bool initWithValueMap(const engine::ValueMap& answer);

    int answerNo = 0;
    int nextSceneId = 0;
    std::string answerWord;
};
