// An animation-kit project from the input with the commands its frames carry, played by the
// animation effect node: the voice maps its preload and both lesson effects' preloads read from
// its user data (each slot's code one of its last command's codes with the first of each
// placeholder put in), the voice codes sorted and each once; then every animation (the first
// few) played with a tap, a skip and a stop. The sound manager hears only the sounds the commands
// name: every effect playing is one an "se" or "se_loop" names, and without a "bgm" code above 0
// the music stays as it was. The first byte: bit 0 allows skipping, bits 1 to 2 the loop count,
// bits 3 to 5 the quarter seconds before the tap. Then every frame command goes through the card
// draw effect at rarities -1 to 6, which may also play the rarity's sound.

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "EncryptedInput.h"
#include "FuzzTarget.h"
#include "Sandbox.h"
#include "UtilClasses/JsonUtils.h"
#include "UtilClasses/PlaySound.h"
#include "UtilClasses/ProductionManager/FieldLessonSSEffect.h"
#include "UtilClasses/ProductionManager/GachaSSEffect.h"
#include "UtilClasses/ProductionManager/SSEffect.h"
#include "UtilClasses/ProductionManager/VSLessonSSEffect.h"
#include "UtilClasses/SoundManager.h"
#include "UtilClasses/StrUtils.h"
#include "animkit/Player.h"
#include "animkit/Project.h"
#include "animkit/ResourceManager.h"
#include "engine/AudioEngine.h"
#include "engine/AutoreleasePool.h"
#include "engine/Director.h"
#include "engine/InputInjector.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/TextureCache.h"

using engine::Value;
using engine::ValueMap;

namespace {

constexpr const char* kFile = "fuzz/effect.ssbp";
constexpr const char* kChara = "c01";
constexpr const char* kFirstCutin = "vo_cutin_01";
constexpr const char* kSecondCutin = "vo_cutin_02";
constexpr float kStep = 1.0f / 30;
constexpr int kFrames = 30;
constexpr size_t kMaxAnimations = 4;
// Frame commands also run through the card draw effect at every rarity.
constexpr size_t kMaxGachaCommands = 16;
const int kSoundIds[] = {2001, 2002, 2003, 2010, 2011};

// Silent MPEG-1 layer III frames (128 kbit/s, 44.1 kHz, mono) for about a second.
std::string silentMp3() {
    std::string frame(417, '\0');
    frame[0] = '\xFF';
    frame[1] = '\xFB';
    frame[2] = '\x90';
    frame[3] = '\xC0';
    std::string out;
    for (int i = 0; i < 38; ++i) out += frame;
    return out;
}

std::string sePath(int id) { return "sound/se/se_" + std::to_string(id) + ".mp3"; }

void setUp() {
    const engine::LogCapture quiet({engine::LogSink::Android, engine::LogSink::Engine});
    const std::string writable = bnefuzz::Sandbox::get().writable();
    std::string master = R"([{"sound_id": 1001, "sound_type": "BGM", "file_name": "bgm_1001.mp3", "loop_count": -1,
                              "volume": 1.0, "start": 0, "end": 0})";
    for (int id : kSoundIds) {
        master += R"(, {"sound_id": )" + std::to_string(id) + R"(, "sound_type": "SE", "file_name": "se_)" +
                  std::to_string(id) + R"(.mp3", "loop_count": 0, "volume": 1.0, "start": 0, "end": 0})";
        bnefuzz::writeFile(writable + sePath(id), silentMp3());
    }
    bnefuzz::writeFile(writable + "sound/json/sound.json", master + "]");
    bnefuzz::writeFile(writable + "sound/bgm/bgm_1001.mp3", bnefuzz::encryptedResource(silentMp3()));
    engine::Director* director = engine::Director::getInstance();
    if (!director->getRunningScene()) {
        director->runWithScene(engine::Scene::create());
        director->mainLoop(kStep);
    }
    // A manager of another target's master would know none of these sounds.
    SoundManager::destroyInstance();
    const unsigned id = engine::AudioEngine::getInstance()->playEffect(sePath(kSoundIds[0]));
    FUZZ_CHECK(id != 0);
    engine::AudioEngine::getInstance()->stopAllEffects();
}

// What the commands of the project's frames may play.
struct Heard {
    std::set<std::string> effects;
    bool music = false;
};

void addIds(const Value& value, Heard& heard) {
    auto one = [&heard](const Value& id) {
        if (id.getType() != Value::Type::VECTOR && id.getType() != Value::Type::MAP)
            heard.effects.insert(sePath(id.asInt()));
    };
    if (value.getType() == Value::Type::VECTOR) {
        for (const Value& element : value.asValueVector()) one(element);
    } else {
        one(value);
    }
}

Heard heardOf(const std::vector<animkit::UserData>& data) {
    Heard heard;
    for (const animkit::UserData& datum : data) {
        if (!(datum.flags & animkit::UserData::FLAG_STRING)) continue;
        const ValueMap command = JsonUtils::getMapFromJsonString(datum.str);
        const ValueMap trimmed = JsonUtils::getMapFromJsonString(StrUtils::trim(datum.str, " \u3000\t\v\r\n"));
        for (const ValueMap* map : {&command, &trimmed}) {
            addIds(map->at(SSEffect::KEY_SE), heard);
            addIds(map->at(SSEffect::KEY_SE_LOOP), heard);
            // A code above 0 as text, as an array's first element or under "code"; a bare
            // number changes nothing.
            const Value& bgm = map->at(SSEffect::KEY_BGM);
            const int code = bgm.getType() == Value::Type::STRING   ? bgm.asInt()
                             : bgm.getType() == Value::Type::VECTOR ? bgm.asValueVector().at(0).asInt()
                             : bgm.getType() == Value::Type::MAP ? bgm.asValueMap().at(SSEffect::KEY_BGM_CODE).asInt()
                                                                 : 0;
            if (code > 0) heard.music = true;
        }
    }
    return heard;
}

// rarity: the card draw's sound of that rarity may play too.
void checkSounds(const Heard& heard, const std::string& musicBefore, int rarity = -1) {
    engine::AudioEngine* audio = engine::AudioEngine::getInstance();
    const int raritySound = GachaSSEffect::seByRarity(rarity);
    for (const engine::AudioEngine::EffectState& effect : audio->getEffectStates())
        FUZZ_CHECK(heard.effects.count(effect.path) == 1 || (raritySound > 0 && effect.path == sePath(raritySound)));
    if (!heard.music) FUZZ_CHECK(audio->getMusicState().path == musicBefore);
}

void play(SSEffect* effect, const std::string& animation, bool allowSkip, int tapAfter, const Heard& heard,
          const std::string& musicBefore) {
    engine::Director* director = engine::Director::getInstance();
    const engine::Size size = director->getWinSize();
    int stops = 0;
    effect->setStopCallback([&stops] { ++stops; });
    effect->play(animation);
    for (int frame = 0; frame < kFrames; ++frame) {
        if (frame == tapAfter) {
            engine::InputInjector::tap(engine::Vec2(size.width / 2, size.height / 2));
            if (allowSkip) FUZZ_CHECK(effect->isPlayEnd());
        }
        if (frame == kFrames / 2) effect->skip();
        director->mainLoop(kStep);
        checkSounds(heard, musicBefore);
    }
    const int before = stops;
    effect->stop();
    FUZZ_CHECK(stops == before + 1);
    FUZZ_CHECK(!effect->getPlayer()->isPlaying());
    effect->setStopCallback(nullptr);
}

// Every slot the "voice" objects of the untrimmed commands name, with the codes it may get: those
// of the last command naming it, each with the first occurrence of each placeholder replaced.
void checkVoiceMap(const std::vector<animkit::UserData>& data, const SSEffect::VoicePlaceholders& placeholders,
                   const SSEffect::VoiceMap& voiceMap) {
    std::map<std::string, std::set<std::string>> expected;
    for (const animkit::UserData& datum : data) {
        if (!(datum.flags & animkit::UserData::FLAG_STRING)) continue;
        const ValueMap command = JsonUtils::getMapFromJsonString(datum.str);
        const Value& voice = command.at(SSEffect::KEY_VOICE);
        if (voice.getType() != Value::Type::MAP) continue;
        for (const auto& [slot, value] : voice.asValueMap()) {
            std::vector<std::string> codes;
            if (value.getType() == Value::Type::STRING)
                codes.push_back(value.asString());
            else if (value.getType() != Value::Type::VECTOR || value.asValueVector().empty())
                codes.emplace_back();
            else
                for (const Value& element : value.asValueVector()) codes.push_back(element.asString());
            std::set<std::string>& slotCodes = expected[slot];
            slotCodes.clear();
            for (std::string& code : codes) {
                for (const auto& [placeholder, replacement] : placeholders) {
                    const size_t at = code.find(placeholder);
                    if (at != std::string::npos) code.replace(at, placeholder.size(), replacement);
                }
                slotCodes.insert(code);
            }
        }
    }
    FUZZ_CHECK(voiceMap.size() == expected.size());
    for (const auto& [slot, code] : voiceMap) {
        const auto found = expected.find(slot);
        FUZZ_CHECK(found != expected.end() && found->second.count(code) == 1);
    }
}

// A lesson effect of the file: made whatever the file holds, its cut-in codes kept.
template <typename Effect> void checkLessonEffect(const std::string& name) {
    Effect* effect = Effect::create(kFile, name, 1, false, kFirstCutin, kSecondCutin);
    FUZZ_CHECK(effect != nullptr && effect->getPlayer() != nullptr);
    FUZZ_CHECK(effect->getFirstCutinCode() == kFirstCutin && effect->getSecondCutinCode() == kSecondCutin);
    FUZZ_CHECK(effect->getVoiceMap().empty() && !effect->getIsAllowSkip());
}

} // namespace

BNE_FUZZ_TARGET(animation_project, setUp) {
    const engine::LogCapture quiet({engine::LogSink::Android, engine::LogSink::Engine});
    bnefuzz::Input input(data, size);
    const uint8_t flags = input.byte();
    const std::string body = input.rest();
    const std::string path = std::string(SSEffect::DIRECTORY) + "/" + kFile;
    bnefuzz::writeFile(bnefuzz::Sandbox::get().writable() + path, body);
    engine::Director* director = engine::Director::getInstance();
    engine::AudioEngine* audio = engine::AudioEngine::getInstance();

    std::string error;
    const std::unique_ptr<animkit::Project> project = animkit::Project::parse(body, path, error);
    const std::vector<animkit::UserData> userData = animkit::ResourceManager::readUserData(path);
    if (!project) FUZZ_CHECK(userData.empty());

    checkVoiceMap(userData, {{SSEffect::VOICE_PLACEHOLDER, kChara}}, SSEffect::getVoiceCodes(path, kChara));
    checkVoiceMap(userData,
                  {{FieldLessonSSEffect::FIRST_CUTIN_PLACEHOLDER, kFirstCutin},
                   {FieldLessonSSEffect::SECOND_CUTIN_PLACEHOLDER, kSecondCutin}},
                  FieldLessonSSEffect::getVoiceCodes(path, kFirstCutin, kSecondCutin));
    checkVoiceMap(userData,
                  {{VSLessonSSEffect::FIRST_CUTIN_PLACEHOLDER, kFirstCutin},
                   {VSLessonSSEffect::SECOND_CUTIN_PLACEHOLDER, kSecondCutin}},
                  VSLessonSSEffect::getVoiceCodes(path, kFirstCutin, kSecondCutin));
    const std::vector<std::string> codes = SSEffect::readVoiceCodes(path);
    for (size_t i = 1; i < codes.size(); ++i) FUZZ_CHECK(codes[i - 1] < codes[i]);

    const Heard heard = heardOf(userData);
    audio->stopAllEffects();
    const std::string musicBefore = audio->getMusicState().path;

    const bool allowSkip = flags & 1;
    const int loops = flags >> 1 & 3;
    const int tapAfter = static_cast<int>((flags >> 3 & 7) * 0.25f / kStep);
    const std::string name = project ? project->getName() : "effect";
    SSEffect* effect = SSEffect::create(kFile, name, loops, allowSkip, kChara);
    FUZZ_CHECK(effect != nullptr);
    FUZZ_CHECK(effect->getPlayer() != nullptr);
    effect->setVoiceMap(SSEffect::getVoiceCodes(path, kChara));
    effect->setPosition(director->getVisibleSize().width / 2, director->getVisibleSize().height / 2);
    director->getRunningScene()->addChild(effect);

    std::vector<std::string> animations{""};
    if (project) {
        for (const animkit::Project::Pack& pack : project->packs())
            for (const animkit::Project::Animation& animation : pack.animations) animations.push_back(animation.name);
    }
    for (size_t i = 0; i < animations.size() && i <= kMaxAnimations; ++i)
        play(effect, animations[i], allowSkip, tapAfter, heard, musicBefore);

    effect->removeFromParent();
    checkLessonEffect<FieldLessonSSEffect>(name);
    checkLessonEffect<VSLessonSSEffect>(name);

    for (int rarity = -1; rarity <= 6; ++rarity) {
        GachaSSEffect* gacha = GachaSSEffect::create(kFile, name, rarity);
        FUZZ_CHECK(gacha != nullptr && gacha->getRarity() == rarity);
        FUZZ_CHECK(!gacha->getIsAllowSkip());
        const int sound = GachaSSEffect::seByRarity(rarity);
        FUZZ_CHECK(sound == (rarity >= 1 && rarity <= 4 ? 2010 : rarity == 5 ? 2011 : -1));
        for (size_t i = 0; i < userData.size() && i < kMaxGachaCommands; ++i) {
            gacha->userDataCallback(gacha->getPlayer(), &userData[i], "");
            checkSounds(heard, musicBefore, rarity);
        }
        audio->stopAllEffects();
    }
    engine::AutoreleasePool::getInstance()->clear();
    FUZZ_CHECK(!animkit::ResourceManager::getInstance()->getProject(name) || name.empty());
    audio->stopAllEffects();
    // A command's music change may still wait for its frame or its fade: none reaches the next input.
    SoundManager::destroyInstance();
    PlaySound::destroyInstance();
    audio->stopBackgroundMusic();
    director->getTextureCache()->removeUnusedTextures();
}
