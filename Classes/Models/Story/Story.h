#pragma once

// Enumerations the story player shares with the rest of the system.

namespace Story {

// The kind of a story, carried as "story_type" in the story arguments. Types 1 and 4 read
// their chapters from the manifest's "story" list, 2 and 3 from "otherstory"; only 1 and 2
// save and resume their position.
enum Type : int {
    TYPE_NORMAL = 1,               // normal story with save data
    TYPE_SPECIAL = 2,              // special story with save data
    TYPE_SPECIAL_WITHOUT_SAVE = 3, // special story without save data
    TYPE_NORMAL_WITHOUT_SAVE = 4,  // normal story without save data
};

// Whether stories of the type save and resume their position.
constexpr bool hasSaveData(int type) { return type != TYPE_SPECIAL_WITHOUT_SAVE && type != TYPE_NORMAL_WITHOUT_SAVE; }

// A mission's kind, as the server sends it in "mission_group_cd" and "mission_group_id".
enum MissionType : int {
    MISSION_TYPE_DRESS_UP = 18,
    MISSION_TYPE_AFFECTION = 19,
    MISSION_TYPE_LOVE_LETTER = 41,
};

} // namespace Story
