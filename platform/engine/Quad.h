#pragma once
// The vertex layout of a textured quad, as shader programs read it: position (three floats),
// colour (four bytes) and texture coordinate (two floats) per vertex.

#include "engine/Color.h"

namespace engine {

struct Vec3 {
    float x = 0, y = 0, z = 0;
};

struct Tex2F {
    float u = 0, v = 0;
};

struct V3F_C4B_T2F {
    Vec3 vertices;
    Color4B colors;
    Tex2F texCoords;
};

// Top-left, bottom-left, top-right, bottom-right.
struct V3F_C4B_T2F_Quad {
    V3F_C4B_T2F tl;
    V3F_C4B_T2F bl;
    V3F_C4B_T2F tr;
    V3F_C4B_T2F br;
};

} // namespace engine
