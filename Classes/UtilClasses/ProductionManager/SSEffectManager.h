#pragma once

// The animation-effect master: the rows of "spritestudio/json/ss_effect.json" by effect id and
// by effect code, read once at the first getInstance, and a ready SSEffect made for a row on
// request. A node that is never added to a scene. Main thread only.

#include <climits>
#include <string>

#include "Models/SSEffectInfo.h"
#include "UtilClasses/ProductionManager/SSEffect.h"
#include "engine/Node.h"
#include "engine/RefMap.h"

class SSEffectManager : public engine::Node {
public:
    static constexpr const char* MASTER_FILE = "spritestudio/json/ss_effect.json";

    // Made and loaded on the first call; lives until the process ends.
    static SSEffectManager* getInstance();
    // Drops the singleton (tests: the next one reads the master again).
    static void destroyInstance();

    bool init() override;
    // A later row with the same id, or the same code, replaces the earlier one in that map; a
    // missing or broken file loads nothing.
    void loadMaster();

    // A new autoreleased effect of the row, not yet playing: the project file "<directory>/
    // <file with extension>", the project name, the animation, the row's loop count + 1, no
    // character code. Null for an id the master does not hold.
    SSEffect* getEffect(int effectId, bool allowSkip);
    // The row of the code, owned by the manager; null (logged) for a code the master lacks.
    SSEffectInfo* getEffectInfoByCode(const std::string& effectCode);
    // The row of the id, or null; owned by the manager.
    SSEffectInfo* getEffectInfo(int effectId) const { return _effectsById.at(effectId); }

    // The player's loop count of a master loop count: plays after the first, so n + 1 (the
    // largest count stays as it is, which plays as long as without end).
    static int convertLoopCount(int loopCount) { return loopCount < INT_MAX ? loopCount + 1 : INT_MAX; }

private:
    engine::RefMap<int, SSEffectInfo*> _effectsById;
    engine::RefMap<std::string, SSEffectInfo*> _effectsByCode;
};
