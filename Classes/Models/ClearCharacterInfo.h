#pragma once

// One cleared character route of the calendar reply, held by value.

#include <string>

#include "engine/Value.h"

class ClearCharacterInfo final {
public:
    explicit ClearCharacterInfo(const engine::ValueMap& map)
        : _charaCd(map.at("chara_cd").asString()), _clearRoute(map.at("route").asString()) {}

    virtual std::string getCharaCd() const { return _charaCd; }
    virtual std::string getClearRoute() const { return _clearRoute; }

private:
    std::string _charaCd;
    std::string _clearRoute;
};
