#include "EffectFixtures.h"

#include "SoundFixtures.h"
#include "TempDir.h"
#include "UtilClasses/JsonUtils.h"
#include "engine/Value.h"

namespace bnetest {

void writeEffectProject(const std::string& root, const std::string& file, const std::string& name, int frames,
                        const std::vector<EffectFrame>& data, float fps) {
    engine::ValueVector userData;
    for (const EffectFrame& entry : data) {
        engine::ValueMap datum;
        datum["frame"] = engine::Value(entry.frame);
        datum["part"] = engine::Value("root");
        datum["string"] = engine::Value(entry.text);
        userData.emplace_back(std::move(datum));
    }
    engine::ValueMap animation;
    animation["name"] = engine::Value("anime_1");
    animation["fps"] = engine::Value(fps);
    animation["frames"] = engine::Value(frames);
    animation["userdata"] = engine::Value(std::move(userData));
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

} // namespace bnetest
