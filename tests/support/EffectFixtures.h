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

// The field lesson's project "fieldLesson/fieldLesson.ssbp" under root + "spritestudio/": the
// pack "fieldLesson" with fieldLesson_1 to fieldLesson_4 and fieldLesson_5_1 to fieldLesson_5_3
// of that many frames each (a frame per engine frame) carrying the given strings, and the cell
// maps my_card_main, cutin_1, cutin_3, cutin_text_1, cutin_text_3 and my_avatar over the
// project's own 8 x 8 picture.
void writeFieldLessonProject(const std::string& root, int frames,
                             const std::map<std::string, std::vector<EffectFrame>>& data = {});
// The VS lesson's project "vsLesson/vsLesson.ssbp": the packs friend_combo, rival_combo and
// no_combo, each with <combo>_1 to <combo>_3 and <combo>_4_1 to <combo>_4_3, the parts
// "my_card_sub" and "rival_card_sub" (shown to begin with), and the cell maps my_card_main,
// my_card_sub, rival_card_main, rival_card_sub, cutin_1, cutin_2, cutin_text_1, cutin_text_2,
// background, my_avatar and rival_avatar over the project's own 8 x 8 picture.
void writeVSLessonProject(const std::string& root, int frames,
                          const std::map<std::string, std::vector<EffectFrame>>& data = {});

// The lesson masters under root, with pictures told apart by their widths:
//   characters c01 (battle type 3, union type 3), c02 (1, 1), c03 (2, 2), c04 (1, 4);
//   cards card_a (c01), card_b (c02), card_r (c03), card_s (c04): under "cards/" the card
//   picture "<x>_t.png", the full picture "<x>_f.png" and the cut-in "<x>_c.png" 30, 31, 32
//   wide for a, 40.. for b, 50.. for r, 60.. for s;
//   field lesson 701: start voice "v_start", action voice "v_action";
//   VS combos of c01: no combo "v_no1", friend c02 ("v_f1", "v_f2"), rival c03 ("v_r1", "v_r2");
//   text images "lesson/textimage/<code>.png": v_start 70, v_action 71, v_no1 72, v_f1 73,
//   v_f2 74, v_r1 75, v_r2 76 wide;
//   backgrounds "spritestudio/vsLesson/image/background_<union>.jpg" 80 + union wide, 1 to 3.
void writeLessonMasters(const std::string& root);

} // namespace bnetest
