#pragma once
// The sample content pack's sounds for the sound tests: its sound master and MP3s (the music
// encrypted under the resource key as the game stores it), as the downloads of the types
// "sound" and "common" leave them.

#include <string>

namespace bnetest {

// Writes root + "sound/json/sound.json", "sound/bgm/...", "sound/se/..." and
// "common/sound/SE/..." (root ends in "/"). The pack is built once per process.
void writePackSounds(const std::string& root);

} // namespace bnetest
