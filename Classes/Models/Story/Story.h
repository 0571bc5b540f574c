#pragma once

// Enumerations the story player shares with the rest of the system.

namespace Story {

// A mission's kind, as the server sends it in "mission_group_cd" and "mission_group_id".
enum MissionType : int {
    MISSION_TYPE_DRESS_UP = 18,
    MISSION_TYPE_AFFECTION = 19,
    MISSION_TYPE_LOVE_LETTER = 41,
};

} // namespace Story
