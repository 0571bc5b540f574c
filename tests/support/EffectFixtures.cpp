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
    engine::ValueMap animation = animationOf("anime_1", fps, frames, data);
    engine::ValueMap part;
    part["name"] = engine::Value("root");
    engine::ValueMap pack;
    pack["name"] = engine::Value("p");
    pack["parts"] = engine::Value(engine::ValueVector{engine::Value(std::move(part))});
    pack["animations"] = engine::Value(engine::ValueVector{engine::Value(std::move(animation))});
    engine::ValueMap project;
    project["name"] = engine::Value(name);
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
    auto cellMap = [&](const std::string& name, const char* image) {
        engine::ValueMap map;
        map["name"] = engine::Value(name);
        map["image"] = engine::Value(image);
        cellMaps.emplace_back(std::move(map));
    };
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
    writeGamePicture(root, "spritestudio/gacha/own_card.png", 16, 16);
    writeGamePicture(root, "spritestudio/gacha/own_door.png", 20, 20);
}

void writeGachaPictures(const std::string& root) {
    for (int rarity = 1; rarity <= 5; ++rarity) {
        const std::string r = std::to_string(rarity);
        writeGamePicture(root, "spritestudio/gacha/image/rare" + r + "_card.png", 20 + rarity, 40);
        if (rarity >= 2) writeGamePicture(root, "spritestudio/gacha/image/rare" + r + "_door.png", 40 + rarity, 60);
    }
}

} // namespace bnetest
