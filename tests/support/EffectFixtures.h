#pragma once
// Animation-kit projects that carry effect commands, and the sounds those commands name, for
// the tests and benchmarks of the animation effect node.

#include <string>
#include <vector>

namespace bnetest {

// A string user datum on a frame.
struct EffectFrame {
    int frame = 0;
    std::string text;
};

// Writes root + "spritestudio/" + file (root ends in "/"): a project called name with one pack
// "p" holding one part "root" and the animation "anime_1" of that many frames at fps (at 60 a
// frame per engine frame), its frames carrying the given strings in the given order.
void writeEffectProject(const std::string& root, const std::string& file, const std::string& name, int frames,
                        const std::vector<EffectFrame>& data, float fps = 60);

// The sample pack's sounds under root with a sound master of the music 1001 and 1011 (3 s
// each, looping) and the effects 2001, 2002 (0.25 s) and 2003 (0.15 s).
void writeEffectSounds(const std::string& root);

} // namespace bnetest
