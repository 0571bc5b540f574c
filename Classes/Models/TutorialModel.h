#pragma once

// The introduction of one tutorial screen: the character who speaks and the lines, in order,
// as an entry of the tutorial master holds them. Main thread.

#include <string>
#include <vector>

#include "engine/Ref.h"
#include "engine/Value.h"

class TutorialModel : public engine::Ref {
public:
    ENGINE_CREATE_FUNC(TutorialModel);

    ~TutorialModel() override = default;
    virtual int getCharaID() const { return _charaId; }
    virtual void setCharaID(int charaId) { _charaId = charaId; }
    virtual std::vector<std::string> getIntroduction() const { return _introduction; }
    virtual void setIntroduction(const std::vector<std::string>& introduction) { _introduction = introduction; }

    bool init() { return true; }
    // "chara_id" and the "introduction" of each element of "introduction_list"; missing keys
    // read as 0 and as no line.
    void setDataFromMap(const engine::ValueMap& map);

private:
    int _charaId = 0;
    std::vector<std::string> _introduction;
};
