#pragma once
// Large packs for benchmarks: archives of noise pictures (which no compression shrinks) on an
// encrypted path, so that a run spends its time in transfer, unpacking and decryption as the
// sample pack would at scale.

#include <cstddef>

#include "contentpack/ContentPack.h"

namespace contentpack {

// `archives` archives of about totalBytes / archives bytes each: the first `chapters` of them
// story chapters 1, 2, ... (each holding a ticket file and its pictures), the rest of the
// resource type "story_image" ("image/bg/..." pictures). Always the same bytes for the same
// arguments.
Pack syntheticPack(int archives, size_t totalBytes, int chapters = 0);

} // namespace contentpack
