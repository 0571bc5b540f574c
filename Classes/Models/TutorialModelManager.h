#pragma once

// The tutorial master "tutorial/json/tutorial.json": the introduction texts of the first-use
// tutorial, kept as the file's value map. Loaded at creation. Main thread.

#include "engine/Ref.h"
#include "engine/Value.h"

class TutorialModelManager : public engine::Ref {
public:
    ENGINE_CREATE_FUNC(TutorialModelManager);

    virtual bool init();
    // Replaces the map with the file's contents; a missing or unreadable file leaves it empty.
    void loadMst();

private:
    engine::ValueMap _master;
};
