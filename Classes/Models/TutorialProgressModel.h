#pragma once

// The answer of the server action "getTutorialProgress", kept as the one row of the table
// "getTutorialProgress" of the local API database. Main thread.

#include "engine/Ref.h"
#include "engine/Value.h"

class TutorialProgressModel : public engine::Ref {
public:
    // A stored progress below this reads back as it.
    static constexpr int MIN_TUTORIAL_PROGRESS = 4;

    ENGINE_CREATE_FUNC(TutorialProgressModel);

    virtual bool getTutorialFlg() const { return _tutorialFlg; }
    virtual void setTutorialFlg(bool flag) { _tutorialFlg = flag; }
    virtual int getTutorialProgress() const { return _tutorialProgress; }
    virtual void setTutorialProgress(int progress) { _tutorialProgress = progress; }
    virtual bool init() { return true; }

    static engine::ValueMap getSaveKeys();
    // Stores a "getTutorialProgress" item; any item then reloads the flag and progress.
    void save(engine::ValueMap* item);
    // Replaces the row in one transaction. False, with the old row kept, for an item without a
    // "data" map or when a write fails.
    bool saveGetTutorialProgress(engine::ValueMap* item);
    // Without a row (or a readable table) the flag and progress stay as they are.
    void load();

private:
    bool _tutorialFlg = false;
    int _tutorialProgress = MIN_TUTORIAL_PROGRESS;
};
