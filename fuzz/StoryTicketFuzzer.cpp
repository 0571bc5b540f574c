// A story ticket file in its chapter folder, read by the story model and played as the story
// screen plays it. After a read, every scene of the file is checked: what the scene holds is what
// its object says, three effect slots of each kind, character effects of at least 1, the
// background's positions and effect in range, and every picture path under its folder with no
// ".." segment. A walk of at most kMaxSteps scenes by next ids and answers asks every question
// about the current scene and loads and drops the characters' sheets; once the ticket has ended
// no sheet is left. The first byte: bit 0 resumes at the file's last scene instead of a fresh
// start, the other bits pick the answers.

#include <map>
#include <string>
#include <vector>

#include "EncryptedInput.h"
#include "FuzzTarget.h"
#include "Models/Story/StoryModelManager.h"
#include "Pictures.h"
#include "Sandbox.h"
#include "UtilClasses/JsonUtils.h"
#include "UtilClasses/UserConfig.h"
#include "UtilClasses/ValueUtils.h"
#include "engine/AutoreleasePool.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;

namespace {

constexpr int kChapter = 12;
constexpr int kTicket = 345;
constexpr int kMaxSteps = 300;
constexpr float kFrame = 1.0f / 60;
// A scene shown this often means the walk goes round a loop it has already walked.
constexpr int kMaxVisits = 3;

// The sheets in the character folder: two that decode, one whose picture does not, one without
// a picture, and a second sheet of the first character.
const char* const kSheets[] = {"c01_face_01_00", "c02_face_01_00", "c03_face_01_00", "c04_face_01_00",
                               "c01_face_01_00_2"};

std::string charaFolder() { return bnefuzz::Sandbox::get().writable() + StorySceneModel::CHARA_PATH_PREFIX; }

void writeSheet(const std::string& sheet, const std::string* picture) {
    std::string frames;
    for (const char* frame : {"_00.png", "_01.png"})
        frames += "<key>" + sheet + frame +
                  "</key><dict><key>frame</key><string>{{0,0},{8,16}}</string><key>offset</key>"
                  "<string>{0,0}</string><key>rotated</key><false/><key>sourceColorRect</key>"
                  "<string>{{0,0},{8,16}}</string><key>sourceSize</key><string>{8,16}</string></dict>";
    bnefuzz::writeFile(charaFolder() + sheet + ".plist",
                       "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict><key>frames</key>"
                       "<dict>" +
                           frames +
                           "</dict><key>metadata</key><dict><key>format</key><integer>2</integer>"
                           "<key>textureFileName</key><string>" +
                           sheet + ".png</string><key>size</key><string>{16,16}</string></dict></dict></plist>");
    if (picture) bnefuzz::writeFile(charaFolder() + sheet + ".png", *picture);
}

void setUp() {
    const engine::LogCapture quiet({engine::LogSink::Android, engine::LogSink::Engine});
    bnefuzz::Sandbox::get();
    engine::Director::getInstance();
    // Encrypted, as the game's character pictures are.
    const std::string picture = bnefuzz::encryptedResource(bnefuzz::pngPicture(16, 16));
    const std::string broken = "not a picture";
    writeSheet(kSheets[0], &picture);
    writeSheet(kSheets[1], &picture);
    writeSheet(kSheets[2], &broken);
    writeSheet(kSheets[3], nullptr);
    writeSheet(kSheets[4], &picture);
}

// Below the folder: the prefix, then a name that neither starts at the root nor has a ".."
// segment between either kind of slash.
bool under(const std::string& path, const char* prefix) {
    const std::string folder = prefix;
    if (path.compare(0, folder.size(), folder) != 0) return false;
    const std::string name = path.substr(folder.size());
    if (!name.empty() && (name[0] == '/' || name[0] == '\\')) return false;
    for (size_t start = 0;;) {
        const size_t end = name.find_first_of("/\\", start);
        if (name.compare(start, end == std::string::npos ? std::string::npos : end - start, "..") == 0) return false;
        if (end == std::string::npos) return true;
        start = end + 1;
    }
}

bool hasAll(const ValueMap& object, std::initializer_list<const char*> keys) {
    for (const char* key : keys) {
        if (!ValueUtils::isExistsKey(object, key)) return false;
    }
    return true;
}

size_t countWith(const Value& list, std::initializer_list<const char*> keys) {
    size_t count = 0;
    for (const Value& element : list.asValueVector()) count += hasAll(element.asValueMap(), keys);
    return count;
}

// The ticket as the file says it: the scene objects that can be built, by id (the last one of
// an id), and the ids in file order.
struct Ticket {
    std::map<int, ValueMap> scenes;
    std::vector<int> order;
    int firstId = -1;
};

Ticket readByHand(const std::string& body) {
    Ticket ticket;
    const ValueMap root = JsonUtils::getMapFromJsonString(body);
    for (const Value& element : root.at("tickets").asValueMap().at("scenes").asValueVector()) {
        const ValueMap& scene = element.asValueMap();
        if (!ValueUtils::isExistsKey(scene, "background")) continue;
        const int id = scene.at("scene_id").asInt();
        ticket.scenes[id] = scene;
        ticket.order.push_back(id);
        if (ticket.firstId == -1) ticket.firstId = id;
    }
    return ticket;
}

// Every question the screen asks about the current scene; the answers are the scene object's,
// or neutral when there is no such scene.
void askEverything(const StoryModelManager& model, const Ticket& ticket) {
    const auto found = ticket.scenes.find(model.getCurrentSID());
    const ValueMap* scene = model.getCurrentSID() == -1 || found == ticket.scenes.end() ? nullptr : &found->second;

    const int next = model.getNextSceneID();
    const std::string speaker = model.getSpeaker();
    const std::string text = model.getStoryText();
    BackgroundModel* background = model.getBackgroundModel();
    const std::string still1 = model.getStillImage1();
    const std::string still2 = model.getStillImage2();
    const std::string voice = model.getVoiceCode();
    const std::string cutIn = model.getCutInFileID();
    const std::string title = model.getFrontispieceTitle() + model.getFrontispieceSubtitle();
    // Summed wide: the values are any ints of the file.
    const long long sum = 0LL + model.getPopupType() + model.getTutorialMissionID() + model.getVibrationFlag() +
                          model.getBgmID() + model.getBgmEffectType() + model.getSeID() + model.getSeEffectType() +
                          model.getFilterType() + model.getShakeType() + model.getParticalID() + model.getShaderType() +
                          model.getCutInEffectType() + model.getTextwindowType() + model.getIsShakeTextWindow() +
                          model.getTextwindowShakeMaxWidth() + model.getTextwindowShakeMaxHeight() +
                          model.getIsRunFlash() + model.getIsRunVibration();
    const float seconds = model.getBgmDelay() + model.getTextwindowShakingTime() + model.getSceneAutoplayDuration();
    (void)sum;
    (void)seconds;
    (void)title;
    const engine::RefVector<StoryCharacterModel*> characters = model.getCharacters();
    const engine::RefVector<ChoiceModel*> choices = model.getChoices();
    const std::vector<StorySSInfo> effects = model.getSpriteStudioEffects();
    const std::vector<StorySSInfo> icons = model.getPopupIconEffects();

    if (!scene) {
        FUZZ_CHECK(next == -1 && speaker.empty() && text.empty() && !background && still1.empty() && voice.empty());
        FUZZ_CHECK(characters.empty() && choices.empty() && effects.empty() && icons.empty());
        return;
    }
    FUZZ_CHECK(next == scene->at("next_scene_id").asInt());
    FUZZ_CHECK(model.isExistNextScene(model.getCurrentSID()) == (next != 0 && next != -1));
    FUZZ_CHECK(speaker == scene->at("name_window_text").asString());
    FUZZ_CHECK(text == scene->at("story_text").asString());
    FUZZ_CHECK(voice == scene->at("voice_cd").asString());
    FUZZ_CHECK(characters.size() ==
               countWith(scene->at("characters"),
                         {"chara_cd", "main_chara_img", "changed_face_img", "position_type", "z_order"}));
    FUZZ_CHECK(choices.size() == countWith(scene->at("answers"), {"answer_no", "next_scene_id", "answer_word"}));

    FUZZ_CHECK(effects.size() == StorySceneModel::EFFECT_SLOT_COUNT);
    FUZZ_CHECK(icons.size() == StorySceneModel::EFFECT_SLOT_COUNT);
    for (const std::vector<StorySSInfo>* slots : {&effects, &icons}) {
        for (const StorySSInfo& slot : *slots) {
            if (slot.effectId == 0)
                FUZZ_CHECK(slot.positionX == 0 && slot.positionY == 0 && slot.positionZ == 10 && !slot.continueFlg);
        }
    }
    for (const StorySSInfo& icon : icons) FUZZ_CHECK(icon.positionZ == 10);

    FUZZ_CHECK(background != nullptr);
    FUZZ_CHECK(background->getPathPrefix() == StorySceneModel::BG_PATH_PREFIX);
    FUZZ_CHECK(under(background->getPathPrefix() + background->getFileName(), StorySceneModel::BG_PATH_PREFIX));
    FUZZ_CHECK(background->getInitPosition() >= 1 && background->getInitPosition() <= 3);
    FUZZ_CHECK(background->getMoveDirection() >= 1 && background->getMoveDirection() <= 3);
    FUZZ_CHECK(background->getEffectType() >= 0 && background->getEffectType() <= 4);
    for (const std::string* still : {&still1, &still2})
        FUZZ_CHECK(still->empty() || under(*still, StorySceneModel::BG_PATH_PREFIX));
    FUZZ_CHECK(cutIn.empty() || under(cutIn, StorySceneModel::CUT_IN_PATH_PREFIX));

    for (StoryCharacterModel* character : characters) {
        FUZZ_CHECK(character->getEffect() >= 1);
        FUZZ_CHECK(character->getFilePath() == StorySceneModel::CHARA_PATH_PREFIX);
        FUZZ_CHECK(character->getSpriteName().find('/') == std::string::npos);
        for (const std::string& plist : character->getSpritePlists()) {
            FUZZ_CHECK(under(plist, StorySceneModel::CHARA_PATH_PREFIX));
            FUZZ_CHECK(plist.find(".plist") != std::string::npos);
        }
    }
}

// Every sheet the current scene's characters use is loaded, frames and all.
void checkCurrentSheets(const StoryModelManager& model) {
    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
    for (StoryCharacterModel* character : model.getCharacters()) {
        for (const std::string& plist : character->getSpritePlists())
            FUZZ_CHECK(frames->isSpriteFramesWithFileLoaded(plist));
        FUZZ_CHECK(character->getSpriteData().size() >= character->getSpritePlists().size());
    }
}

// Once the ticket has ended, no frame or texture of any sheet is left.
void checkNoSheetLeft() {
    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
    engine::TextureCache* textures = engine::Director::getInstance()->getTextureCache();
    for (const char* sheet : kSheets) {
        const std::string path = std::string(StorySceneModel::CHARA_PATH_PREFIX) + sheet;
        FUZZ_CHECK(!frames->isSpriteFramesWithFileLoaded(path + ".plist"));
        FUZZ_CHECK(frames->getSpriteFrameByName(std::string(sheet) + "_00.png") == nullptr);
        FUZZ_CHECK(textures->getTextureForKey(charaFolder() + sheet + ".png") == nullptr);
    }
}

} // namespace

BNE_FUZZ_TARGET(story_ticket, setUp) {
    const engine::LogCapture quiet({engine::LogSink::Android, engine::LogSink::Engine});
    bnefuzz::Input input(data, size);
    const uint8_t flags = input.byte();
    const std::string body = input.rest();
    bnefuzz::writeFile(bnefuzz::Sandbox::get().writable() + "story/" + std::to_string(kChapter) + "/json/" +
                           std::to_string(kTicket) + ".json",
                       body);
    const Ticket ticket = readByHand(body);
    engine::Director* director = engine::Director::getInstance();

    {
        StoryModelManager model(kChapter, kTicket, 1);
        FUZZ_CHECK(model.parseJsonAndCheckHash() == !ticket.scenes.empty());
        FUZZ_CHECK(model.getFirstSceneID() == ticket.firstId);
        FUZZ_CHECK(model.getCurrentSID() == ticket.firstId);
        for (const auto& [id, scene] : ticket.scenes) FUZZ_CHECK(model.isValidSceneID(id));

        // The story screen's order: read, the start's sheets (the preload thread's own loading on
        // the main thread; the thread itself would cost more than the rest), then scene after scene.
        model.loadCurrentSceneSpriteResource();
        if (model.isValidSceneID(model.getCurrentSID()) && model.isExistNextScene(model.getCurrentSID()))
            model.loadSceneSpriteResource(model.getNextSceneID());
        model.getAllVoiceCodes();
        if (flags & 1 && !ticket.order.empty())
            model.setCurrentSID(ticket.order.back());
        else
            model.resetScriptRead();
        unsigned pick = flags >> 1;
        std::map<int, int> visits;
        int id = model.getCurrentSID();
        for (int step = 0; step < kMaxSteps && id != -1; ++step) {
            model.updateCurrentSceneID(id);
            askEverything(model, ticket);
            model.loadCurrentSceneSpriteResource();
            model.clearUnusedResource();
            checkCurrentSheets(model);
            // A scene stays on screen for frames: what it made for the frame is let go.
            director->mainLoop(kFrame);
            if (!model.isValidSceneID(id) || ++visits[id] > kMaxVisits) break;
            const engine::RefVector<ChoiceModel*> choices = model.getChoices();
            pick = pick * 5 + 1;
            id = choices.empty() ? model.getNextSceneID() : choices.at(pick % choices.size())->nextSceneId;
        }
        model.updateCurrentSceneID(-1);
        model.clearUnusedResource();
        director->mainLoop(kFrame);
        checkNoSheetLeft();

        // Every scene of the file, not only those the walk reached.
        for (int sceneId : ticket.order) {
            model.setCurrentSID(sceneId);
            askEverything(model, ticket);
        }
        model.getSceneDiff(ticket.firstId == -1 ? 0 : ticket.firstId, ticket.order.empty() ? 0 : ticket.order.back());
    }
    engine::AutoreleasePool::getInstance()->clear();
    director->getTextureCache()->removeUnusedTextures();
}
