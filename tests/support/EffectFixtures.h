#pragma once
// Animation-kit projects that carry effect commands, and the sounds those commands name, for
// the tests and benchmarks of the animation effect node.

#include <map>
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

// The card draw's project "gacha/gacha.ssbp" under root + "spritestudio/": the pack "gacha"
// with the animations gacha_1, gacha_2, gacha_3_1 and gacha_3_10 of that many frames each (a
// frame per engine frame) carrying the given strings, the parts "door_eff_rare4",
// "door_eff_rare5" and "card_top_eff_rare3" to 5 (all shown to begin with), and the cell maps
// card1 to card10 and door over their own pictures ("own_card.png" 16 x 16, "own_door.png"
// 20 x 20), stored encrypted as the game keeps them.
void writeGachaProject(const std::string& root, int frames,
                       const std::map<std::string, std::vector<EffectFrame>>& data = {});
// The rarity pictures under root + "spritestudio/gacha/image/", encrypted as stored:
// "rare%d_card.png" (20 + r) x 40 for rarities 1 to 5 and "rare%d_door.png" (40 + r) x 60 for
// rarities 2 to 5.
void writeGachaPictures(const std::string& root);

} // namespace bnetest
