/*
 * Builds animation projects as nested value maps and writes them as JSON text, along with the
 * pictures, sounds and masters that go with them. The nesting is the same in each project: string
 * data go into an animation, animations and parts into a pack, packs and cell maps into the
 * project. The card draw and lesson writers look up each animation's strings by its name, and both
 * lesson projects share one helper. Nothing is kept between calls, and paths are formed by plain
 * concatenation, so root must end in a slash.
 */
#include "EffectFixtures.h"

#include "SoundFixtures.h"
#include "TempDir.h"
#include "UiFixtures.h"
#include "UtilClasses/JsonUtils.h"
#include "engine/Value.h"

namespace bnetest {

namespace {

// An animation whose frames carry the strings on the part "root".
engine::ValueMap animationOf(const char* name, float fps, int frames, const std::vector<EffectFrame>& data) {
    // One datum is made per entry, in the order given, without sorting or merging: two strings on
    // frame 5 stay two data, the first one first. Frame numbers are not checked against the
    // animation's length.
    engine::ValueVector userData;
    for (const EffectFrame& entry : data) {
        engine::ValueMap datum;
        datum["frame"] = engine::Value(entry.frame);
        datum["part"] = engine::Value("root");
        datum["string"] = engine::Value(entry.text);
        userData.emplace_back(std::move(datum));
    }
    engine::ValueMap animation;
    animation["name"] = engine::Value(name);
    animation["fps"] = engine::Value(fps);
    animation["frames"] = engine::Value(frames);
    animation["userdata"] = engine::Value(std::move(userData));
    return animation;
}

} // namespace

void writeEffectProject(const std::string& root, const std::string& file, const std::string& name, int frames,
                        const std::vector<EffectFrame>& data, float fps) {
    // The names "anime_1", "p" and "root" are fixed; name becomes the project's own name and file
    // decides where it is stored, so the two may differ.
    engine::ValueMap animation = animationOf("anime_1", fps, frames, data);
    engine::ValueMap part;
    part["name"] = engine::Value("root");
    engine::ValueMap pack;
    pack["name"] = engine::Value("p");
    pack["parts"] = engine::Value(engine::ValueVector{engine::Value(std::move(part))});
    pack["animations"] = engine::Value(engine::ValueVector{engine::Value(std::move(animation))});
    engine::ValueMap project;
    project["name"] = engine::Value(name);
    // The key is written even though the list is empty, so the project has the same set of keys as
    // the others made here.
    project["cellmaps"] = engine::Value(engine::ValueVector{});
    project["packs"] = engine::Value(engine::ValueVector{engine::Value(std::move(pack))});
    writeFile(root + "spritestudio/" + file, JsonUtils::getJsonStringFromMap(&project));
}

void writeEffectSounds(const std::string& root) {
    writePackSounds(root);
    writeFile(root + "sound/json/sound.json", R"([
        {"sound_id": 1001, "sound_type": "BGM", "file_name": "YF_MAIN_THEME.mp3", "loop_count": -1, "volume": 1.0,
         "start": 0, "end": 0},
        {"sound_id": 1011, "sound_type": "BGM", "file_name": "yf_BGM1011_vantrel.mp3", "loop_count": -1,
         "volume": 1.0, "start": 0, "end": 0},
        {"sound_id": 2001, "sound_type": "SE", "file_name": "se_ok.mp3", "loop_count": 0, "volume": 1.0,
         "start": 0, "end": 0},
        {"sound_id": 2002, "sound_type": "SE", "file_name": "se_cancel.mp3", "loop_count": 0, "volume": 1.0,
         "start": 0, "end": 0},
        {"sound_id": 2003, "sound_type": "SE", "file_name": "se_tab.mp3", "loop_count": 0, "volume": 1.0,
         "start": 0, "end": 0}])");
}

void writeGachaProject(const std::string& root, int frames,
                       const std::map<std::string, std::vector<EffectFrame>>& data) {
    engine::ValueVector cellMaps;
    // The lambda appends to cellMaps by reference. The list is moved into the project further
    // down, so new cell maps have to be added before that.
    auto cellMap = [&](const std::string& name, const char* image) {
        engine::ValueMap map;
        map["name"] = engine::Value(name);
        map["image"] = engine::Value(image);
        cellMaps.emplace_back(std::move(map));
    };
    // All ten cards share one 16 x 16 picture. The rarity cards of writeGachaPictures are 21 to 25
    // wide and 40 high, so a size tells a card's own picture from a rarity one.
    for (int i = 1; i <= 10; ++i) cellMap("card" + std::to_string(i), "own_card.png");
    cellMap("door", "own_door.png");
    engine::ValueVector parts;
    for (const char* name : {"root", "door_eff_rare4", "door_eff_rare5", "card_top_eff_rare3", "card_top_eff_rare4",
                             "card_top_eff_rare5"}) {
        engine::ValueMap part;
        part["name"] = engine::Value(name);
        parts.emplace_back(std::move(part));
    }
    engine::ValueVector animations;
    for (const char* name : {"gacha_1", "gacha_2", "gacha_3_1", "gacha_3_10"}) {
        // An animation without an entry in data gets an empty string list. A key in data that
        // matches none of the four names is ignored without an error, so a misspelt name shows up
        // as missing strings.
        auto found = data.find(name);
        animations.emplace_back(
            animationOf(name, 60, frames, found == data.end() ? std::vector<EffectFrame>{} : found->second));
    }
    engine::ValueMap pack;
    pack["name"] = engine::Value("gacha");
    pack["parts"] = engine::Value(std::move(parts));
    pack["animations"] = engine::Value(std::move(animations));
    engine::ValueMap project;
    project["name"] = engine::Value("gacha");
    project["cellmaps"] = engine::Value(std::move(cellMaps));
    project["packs"] = engine::Value(engine::ValueVector{engine::Value(std::move(pack))});
    writeFile(root + "spritestudio/gacha/gacha.ssbp", JsonUtils::getJsonStringFromMap(&project));
    // The cell maps name their images without a folder, so the pictures are written into the
    // project's own folder.
    writeGamePicture(root, "spritestudio/gacha/own_card.png", 16, 16);
    writeGamePicture(root, "spritestudio/gacha/own_door.png", 20, 20);
}

void writeGachaPictures(const std::string& root) {
    // The width carries the rarity: rarity 3 gives a card 23 x 40 and a door 43 x 60. Rarity 1
    // gets a card of 21 x 40 and no door.
    for (int rarity = 1; rarity <= 5; ++rarity) {
        const std::string r = std::to_string(rarity);
        writeGamePicture(root, "spritestudio/gacha/image/rare" + r + "_card.png", 20 + rarity, 40);
        if (rarity >= 2) writeGamePicture(root, "spritestudio/gacha/image/rare" + r + "_door.png", 40 + rarity, 60);
    }
}

namespace {

// A project at root + "spritestudio/<name>/<name>.ssbp": the packs with their animations,
// the parts "root" and the given ones, and the cell maps over "own.png" 8 x 8 beside it.
void writeLessonProject(const std::string& root, const std::string& name,
                        const std::map<std::string, std::vector<std::string>>& packs,
                        const std::vector<std::string>& partNames, const std::vector<std::string>& cellMapNames,
                        int frames, const std::map<std::string, std::vector<EffectFrame>>& data) {
    engine::ValueVector cellMaps;
    for (const std::string& cellMapName : cellMapNames) {
        engine::ValueMap map;
        map["name"] = engine::Value(cellMapName);
        map["image"] = engine::Value("own.png");
        cellMaps.emplace_back(std::move(map));
    }
    engine::ValueVector parts;
    for (const std::string& partName : partNames) {
        engine::ValueMap part;
        part["name"] = engine::Value(partName);
        parts.emplace_back(std::move(part));
    }
    engine::ValueVector packValues;
    // The map is walked in key order, not in the order the caller added the packs: friend_combo
    // comes first, then no_combo, then rival_combo.
    for (const auto& [packName, animationNames] : packs) {
        engine::ValueVector animations;
        for (const std::string& animationName : animationNames) {
            // Strings are looked up by animation name alone, without the pack. Two packs holding
            // an animation of the same name would both carry its strings, so names should differ
            // between packs.
            auto found = data.find(animationName);
            animations.emplace_back(animationOf(animationName.c_str(), 60, frames,
                                                found == data.end() ? std::vector<EffectFrame>{} : found->second));
        }
        engine::ValueMap pack;
        pack["name"] = engine::Value(packName);
        // Copied rather than moved, because each further pack needs the same list again.
        pack["parts"] = engine::Value(parts);
        pack["animations"] = engine::Value(std::move(animations));
        packValues.emplace_back(std::move(pack));
    }
    engine::ValueMap project;
    project["name"] = engine::Value(name);
    project["cellmaps"] = engine::Value(std::move(cellMaps));
    project["packs"] = engine::Value(std::move(packValues));
    // The name serves as folder, file and project name at once: "vsLesson" is stored as
    // spritestudio/vsLesson/vsLesson.ssbp.
    writeFile(root + "spritestudio/" + name + "/" + name + ".ssbp", JsonUtils::getJsonStringFromMap(&project));
    writeGamePicture(root, "spritestudio/" + name + "/own.png", 8, 8);
}

} // namespace

void writeFieldLessonProject(const std::string& root, int frames,
                             const std::map<std::string, std::vector<EffectFrame>>& data) {
    std::vector<std::string> animations;
    // Steps 1 to 4 have one animation each and step 5 has one per type, which makes seven names,
    // from fieldLesson_1 to fieldLesson_5_3.
    for (int step = 1; step <= 4; ++step) animations.push_back("fieldLesson_" + std::to_string(step));
    for (int type = 1; type <= 3; ++type) animations.push_back("fieldLesson_5_" + std::to_string(type));
    writeLessonProject(root, "fieldLesson", {{"fieldLesson", animations}}, {"root"},
                       {"my_card_main", "cutin_1", "cutin_3", "cutin_text_1", "cutin_text_3", "my_avatar"}, frames,
                       data);
}

void writeVSLessonProject(const std::string& root, int frames,
                          const std::map<std::string, std::vector<EffectFrame>>& data) {
    std::map<std::string, std::vector<std::string>> packs;
    for (const char* combo : {"friend_combo", "rival_combo", "no_combo"}) {
        // The first use of packs[combo] creates its empty list. Each combo ends up with six names,
        // for example friend_combo_1 to friend_combo_3 and friend_combo_4_1 to friend_combo_4_3;
        // the combo in front keeps them distinct across the packs.
        for (int step = 1; step <= 3; ++step) packs[combo].push_back(std::string(combo) + "_" + std::to_string(step));
        for (int type = 1; type <= 3; ++type) packs[combo].push_back(std::string(combo) + "_4_" + std::to_string(type));
    }
    writeLessonProject(root, "vsLesson", packs, {"root", "my_card_sub", "rival_card_sub"},
                       {"my_card_main", "my_card_sub", "rival_card_main", "rival_card_sub", "cutin_1", "cutin_2",
                        "cutin_text_1", "cutin_text_2", "background", "my_avatar", "rival_avatar"},
                       frames, data);
}

void writeLessonMasters(const std::string& root) {
    writeFile(root + "chara/json/chara.json", R"([
        {"chara_id": 1, "chara_cd": "c01", "union_type": 3, "battle_type": 3, "story_start": 1},
        {"chara_id": 2, "chara_cd": "c02", "union_type": 1, "battle_type": 1, "story_start": 1},
        {"chara_id": 3, "chara_cd": "c03", "union_type": 2, "battle_type": 2, "story_start": 1},
        {"chara_id": 4, "chara_cd": "c04", "union_type": 4, "battle_type": 1, "story_start": 1}])");
    engine::ValueVector cards;
    // A row's width is that of its thumbnail; the full picture is one wider and the cut-in two.
    // Row b gives 40, 41 and 42. Steps of ten keep the rows apart, and all of them stay below the
    // text images, which start at 70.
    const struct {
        const char* letter;
        const char* chara;
        int width;
    } rows[] = {{"a", "c01", 30}, {"b", "c02", 40}, {"r", "c03", 50}, {"s", "c04", 60}};
    for (const auto& row : rows) {
        // Made a std::string so that the + with a literal below concatenates; two plain character
        // pointers cannot be added.
        const std::string x = row.letter;
        engine::ValueMap card;
        card["cd"] = engine::Value("card_" + x);
        card["chara_cd"] = engine::Value(row.chara);
        card["minigame_thumbnail_file_name"] = engine::Value(x + "_t.png");
        card["chara_file_name"] = engine::Value(x + "_f.png");
        card["minigame_cut_in_file_name"] = engine::Value(x + "_c.png");
        cards.emplace_back(std::move(card));
        writeGamePicture(root, "cards/" + x + "_t.png", row.width, 8);
        writeGamePicture(root, "cards/" + x + "_f.png", row.width + 1, 8);
        writeGamePicture(root, "cards/" + x + "_c.png", row.width + 2, 8);
    }
    engine::ValueMap master;
    master["cards"] = engine::Value(std::move(cards));
    writeFile(root + "cards/json/mst.json", JsonUtils::getJsonStringFromMap(&master));
    writeFile(root + "lesson/json/field_lesson.json",
              R"({"701": {"chara_cd": "c01", "start_voice_cd": "v_start", "action_voice_cd": "v_action",
                          "win_voice_cd": "v_win"}})");
    // The outer key is the player's character. Its own voice_cd1 is the line without a combo,
    // while "friend" and "rival" are keyed by the partner and hold two lines each: c01 with c03
    // gives v_r1 and v_r2.
    writeFile(root + "lesson/json/vs_lesson.json", R"({"c01": {"voice_cd1": "v_no1",
        "friend": {"c02": {"voice_cd1": "v_f1", "voice_cd2": "v_f2"}},
        "rival": {"c03": {"voice_cd1": "v_r1", "voice_cd2": "v_r2"}}}})");
    // Each code takes the next width, so v_start is 70 and v_r2 is 76. Reordering the list or
    // inserting a code shifts the widths behind it; a new code belongs at the end.
    int width = 70;
    for (const char* code : {"v_start", "v_action", "v_no1", "v_f1", "v_f2", "v_r1", "v_r2"})
        writeGamePicture(root, std::string("lesson/textimage/") + code + ".png", width++, 8);
    // Backgrounds are 81, 82 and 83 wide, above the text images. Union type 4, which c04 has, gets
    // none.
    for (int unionType = 1; unionType <= 3; ++unionType)
        writeGamePicture(root, "spritestudio/vsLesson/image/background_" + std::to_string(unionType) + ".jpg",
                         80 + unionType, 8);
}

} // namespace bnetest
