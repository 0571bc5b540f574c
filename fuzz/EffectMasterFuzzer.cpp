// The effect master, read again by the manager's init, which first empties both maps: every row
// is held under its id and its code (a later row of an id or code replaces the earlier one), and
// no other id or code finds one. Each id gives an effect of its row (the project, its animation,
// the loop count + 1, skipping as asked) or null without a row; a few of them are played on a
// running scene for a bounded time, with a tap, a skip and a stop. The first byte: bit 0 allows
// skipping, bits 1 to 3 the quarter seconds before the tap.

#include <map>
#include <string>
#include <vector>

#include "FuzzTarget.h"
#include "Pictures.h"
#include "Sandbox.h"
#include "UtilClasses/JsonUtils.h"
#include "UtilClasses/ProductionManager/SSEffect.h"
#include "UtilClasses/ProductionManager/SSEffectManager.h"
#include "animkit/Player.h"
#include "animkit/ResourceManager.h"
#include "engine/AutoreleasePool.h"
#include "engine/Director.h"
#include "engine/InputInjector.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/TextureCache.h"

using engine::Value;
using engine::ValueMap;

namespace {

constexpr float kStep = 1.0f / 30;
constexpr int kMaxPlayed = 4;
constexpr int kFrames = 40;

// Two projects the rows may name: one of an animation with commands, one of two packs.
void setUp() {
    const engine::LogCapture quiet({engine::LogSink::Android, engine::LogSink::Engine});
    const std::string writable = bnefuzz::Sandbox::get().writable();
    bnefuzz::writeFile(writable + "spritestudio/effect/storyeffect/storyeffect.ssbp", R"({
        "name": "storyeffect", "cellmaps": [{"name": "storyeffect", "image": "storyeffect.png"}],
        "packs": [{"name": "storyeffect_radiation_01",
                   "parts": [{"name": "root"}, {"name": "radiation", "cellmap": "storyeffect",
                              "rect": [0, 0, 16, 16], "position": [0, 0], "visible": true}],
                   "animations": [{"name": "anime_1", "fps": 30, "frames": 24, "userdata": [
                       {"frame": 0, "part": "root", "string": "{\"se\": 101}"},
                       {"frame": 23, "part": "root", "string": "{\"bgm\": {\"code\": 1001, \"fade_in\": 0.5}}"}]}]}]})");
    bnefuzz::writeFile(writable + "spritestudio/effect/storyeffect/storyeffect.png", bnefuzz::pngPicture(16, 16));
    bnefuzz::writeFile(writable + "spritestudio/title/title_call.ssbp", R"({
        "name": "title_call", "packs": [
            {"name": "title_call", "parts": [{"name": "root"}],
             "animations": [{"name": "anime_1", "fps": 60, "frames": 10}, {"name": "anime_2", "frames": 3}]},
            {"name": "other", "parts": [], "animations": [{"name": "anime_1", "frames": 1}]}]})");
    bnefuzz::writeFile(writable + SSEffect::TAP_BUTTON_IMAGE, bnefuzz::pngPicture(40, 20));
    engine::Director* director = engine::Director::getInstance();
    if (!director->getRunningScene()) {
        director->runWithScene(engine::Scene::create());
        director->mainLoop(kStep);
    }
}

struct Row {
    int id = -1;
    std::string code, directory, file, extension, animation;
    int loopCount = 0;
};

Row rowOf(const ValueMap& map) {
    return Row{
        map.at(SSEffectInfo::KEY_SS_EFFECT_ID).asInt(),      map.at(SSEffectInfo::KEY_SPRITE_STUDIO_CD).asString(),
        map.at(SSEffectInfo::KEY_DIRECTORY_PATH).asString(), map.at(SSEffectInfo::KEY_FILE_NAME).asString(),
        map.at(SSEffectInfo::KEY_FILE_NAME_EXT).asString(),  map.at(SSEffectInfo::KEY_ANIMATION_NAME).asString(),
        map.at(SSEffectInfo::KEY_LOOP_COUNT).asInt()};
}

void checkInfo(const SSEffectInfo* info, const Row& row) {
    FUZZ_CHECK(info != nullptr);
    FUZZ_CHECK(info->getEffectId() == row.id && info->getEffectCd() == row.code);
    FUZZ_CHECK(info->getDirectoryPath() == row.directory && info->getFileName() == row.file);
    FUZZ_CHECK(info->getFileNameExt() == row.extension && info->getAnimationName() == row.animation);
    FUZZ_CHECK(info->getLoopCount() == row.loopCount);
}

// On the scene for a bounded time: a tap in the middle after the given time, then a skip, more
// frames and a stop.
void play(SSEffect* effect, bool allowSkip, int tapAfter) {
    engine::Director* director = engine::Director::getInstance();
    effect->setPosition(director->getVisibleSize().width / 2, director->getVisibleSize().height / 2);
    director->getRunningScene()->addChild(effect);
    int stops = 0;
    effect->setStopCallback([&stops] { ++stops; });
    effect->play("");
    for (int frame = 0; frame < kFrames; ++frame) {
        if (frame == tapAfter) {
            const bool wasEnded = effect->isPlayEnd();
            engine::InputInjector::tap(
                engine::Vec2(director->getWinSize().width / 2, director->getWinSize().height / 2));
            if (allowSkip) FUZZ_CHECK(effect->isPlayEnd());
            if (allowSkip && !wasEnded) FUZZ_CHECK(stops == 1);
        }
        if (frame == kFrames / 2) effect->skip();
        director->mainLoop(kStep);
    }
    const int before = stops;
    effect->stop();
    FUZZ_CHECK(stops == before + 1);
    FUZZ_CHECK(!effect->getPlayer() || !effect->getPlayer()->isPlaying());
    effect->setStopCallback(nullptr);
    effect->removeFromParent();
}

} // namespace

BNE_FUZZ_TARGET(effect_master, setUp) {
    const engine::LogCapture quiet({engine::LogSink::Android, engine::LogSink::Engine});
    bnefuzz::Input input(data, size);
    const uint8_t flags = input.byte();
    const std::string body = input.rest();
    bnefuzz::writeFile(bnefuzz::Sandbox::get().writable() + SSEffectManager::MASTER_FILE, body);

    std::map<int, Row> byId;
    std::map<std::string, Row> byCode;
    for (const Value& element : JsonUtils::getVectorFromJsonString(body)) {
        const Row row = rowOf(element.asValueMap());
        byId[row.id] = row;
        byCode[row.code] = row;
    }

    SSEffectManager* manager = SSEffectManager::getInstance();
    FUZZ_CHECK(manager->init());
    for (const auto& [id, row] : byId) checkInfo(manager->getEffectInfo(id), row);
    for (const auto& [code, row] : byCode) checkInfo(manager->getEffectInfoByCode(code), row);
    for (int id : {-2, 0, 7, 101, 105})
        if (!byId.count(id)) FUZZ_CHECK(manager->getEffectInfo(id) == nullptr);
    for (const char* code : {"", "storyeffect", "none"})
        if (!byCode.count(code)) FUZZ_CHECK(manager->getEffectInfoByCode(code) == nullptr);

    const bool allowSkip = flags & 1;
    const int tapAfter = static_cast<int>((flags >> 1 & 7) * 0.25f / kStep);
    int played = 0;
    for (const auto& [id, row] : byId) {
        SSEffect* effect = manager->getEffect(id, allowSkip);
        FUZZ_CHECK(effect != nullptr);
        FUZZ_CHECK(effect->getEffectName() == row.file && effect->getAnimationName() == row.animation);
        FUZZ_CHECK(effect->getLoopCount() == SSEffectManager::convertLoopCount(row.loopCount));
        FUZZ_CHECK(effect->getIsAllowSkip() == allowSkip);
        if (played++ < kMaxPlayed) play(effect, allowSkip, tapAfter);
    }
    for (int id : {-2, 0, 7})
        if (!byId.count(id)) FUZZ_CHECK(manager->getEffect(id, allowSkip) == nullptr);

    engine::AutoreleasePool::getInstance()->clear();
    animkit::ResourceManager::getInstance()->removeAllData();
    engine::Director::getInstance()->getTextureCache()->removeUnusedTextures();
}
