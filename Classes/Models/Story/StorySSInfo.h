#pragma once

// One effect slot of a scene: the animation effect it plays, where, and in front of what.
struct StorySSInfo {
    int effectId = 0; // 0 leaves the slot as it is, -1 stops what plays in it
    float positionX = 0;
    float positionY = 0;
    int positionZ = 10;
    bool continueFlg = false;
};
