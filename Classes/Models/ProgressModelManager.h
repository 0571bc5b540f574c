#pragma once

// Story progress: writes the server's "storyStatus" reply into the tables "StoryStatus" and
// "StoryStatusItemList" of the local API database and rebuilds from them one ProgressModel per
// character, in ascending character id. Main thread.

#include "ProgressModel.h"
#include "engine/Ref.h"
#include "engine/RefVector.h"
#include "engine/Value.h"

class ProgressModelManager : public engine::Ref {
public:
    ENGINE_CREATE_FUNC(ProgressModelManager);

    bool init();

    static engine::ValueMap getSaveKeys();
    // Stores a "storyStatus" item; any item then reloads the list.
    void save(engine::ValueMap* item);
    // Replaces both tables in one transaction. False, with the old rows kept, for a reply
    // without its "data" map, "chara_list" array or any character's "history" array, or when
    // a write fails.
    bool saveStoryStatus(engine::ValueMap* item);
    // Rebuilds the list from the tables; false, with the list left as it was, when they cannot
    // be read.
    bool load();
    // Rereads the tables every time.
    engine::RefVector<ProgressModel*> getProgresses();

private:
    engine::RefVector<ProgressModel*> _progresses;
};
