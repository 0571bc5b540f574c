#pragma once

// The character codes whose calendar the player may open, from the reply to
// "userCharaSelected". Until the first reply only the code "1" is selectable. Main thread.

#include <string>
#include <vector>

#include "engine/Ref.h"
#include "engine/Value.h"

class CollectionApiModel : public engine::Ref {
public:
    ENGINE_CREATE_FUNC(CollectionApiModel);

    virtual bool init();

    static engine::ValueMap getSaveKeys();
    // An item without a "data" map is refused, with a log line, and changes nothing.
    void save(engine::ValueMap* item);
    // A reply without "chara_cd_list" (or with one that is not an array) leaves no code.
    void saveUserCharacterList(const engine::ValueMap& data);
    bool isSelectableCalendarByCharaCode(const std::string& charaCd) const;

private:
    std::vector<std::string> _charaCodes;
};
