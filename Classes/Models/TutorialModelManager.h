#pragma once

// The tutorial master "tutorial/json/tutorial.json": the introduction texts of the first-use
// tutorial, kept as the file's value map and looked up by first-access type. Loaded at
// creation, and again by a lookup that finds it empty. Main thread.

#include <string>

#include "UtilClasses/UserConfig.h"
#include "engine/Ref.h"
#include "engine/Value.h"

class TutorialModel;

class TutorialModelManager : public engine::Ref {
public:
    static constexpr const char* MASTER_FILE = "tutorial/json/tutorial.json";

    ENGINE_CREATE_FUNC(TutorialModelManager);

    virtual bool init();
    // Replaces the map with the file's contents; a missing or unreadable file leaves it empty.
    void loadMst();
    // A new model of the type's entry; a type without a key, or a key the master lacks, gives
    // the empty model (character 0, no line).
    TutorialModel* getModelByType(UserConfig::TutorialFirstAccessType type);
    // The master's key of the type; "" for a type without one.
    static std::string getIntroductionKey(UserConfig::TutorialFirstAccessType type);

private:
    engine::ValueMap _master;
};
