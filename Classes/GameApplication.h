#pragma once

// The application object the engine starts. For now only the class-wide values that other
// parts read.

#include <string>

#include "engine/Geometry.h"

// ---- Resource sets ----
// One resource set: a design size and the folder that holds its art.
struct tagResource {
    engine::Size size;
    std::string directory;
};

inline const tagResource smallResource{engine::Size(320, 568), "sd"};
inline const tagResource mediumResource{engine::Size(750, 1334), "md"};
inline const tagResource largeResource{engine::Size(960, 1704), "hd"};

class GameApplication {
public:
    // ---- Side frames ----
    // The width in design points of one side frame: 0 from launch until a screen with side
    // frames first shows them, which writes it.
    static int _adjustFrameWidth;

    // ---- Resource sets ----
    // The current resource set: the small one until the launch chooses the medium one. Its
    // directory names the set to the server when the manifest is renewed.
    static tagResource _resource;
};
