// The older story file, read by StoryJsonModel: any input is read or refused. A read ticket
// holds its scenes by id in ascending order, each under its own id, the first scene among them,
// every text with the nickname in place of "%NAME%", and for any mission type at most the one
// record of that type's class. A model that already held a ticket reads the file just as a new
// one does, and keeps its ticket when the file is refused. Each scene's pictures then leave the
// texture cache as the next scene takes over.

#include <string>
#include <vector>

#include "FuzzTarget.h"
#include "Models/ModelManager.h"
#include "Models/Story/StoryJsonModel.h"
#include "Models/UserModel.h"
#include "Pictures.h"
#include "Sandbox.h"
#include "engine/AutoreleasePool.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/TextureCache.h"

namespace {

constexpr const char* kPath = "story/old/ticket.json";
constexpr const char* kEarlierPath = "story/old/earlier.json";
constexpr const char* kNickname = "小雪";

void setUp() {
    const engine::LogCapture quiet({engine::LogSink::Android, engine::LogSink::Engine});
    const std::string writable = bnefuzz::Sandbox::get().writable();
    engine::Director::getInstance();
    ModelManager::getInstance()->getUserModel()->saveStatus(engine::ValueMap{{"nickname", engine::Value(kNickname)}});
    bnefuzz::writeFile(writable + kEarlierPath,
                       R"({"story_cd": 7, "ticket_end_type": 2, "tickets": {"ticket_id": 3, "missions": [
                           {"mission_type": 2, "mission_info": {"id": 4}}], "scenes": [
                           {"scene_cd": 5, "story_text": "前", "characters": [{"main_chara_img": "c1.png"}]}]}})");
    // Pictures the files may name, for the cache to hold and drop.
    for (const char* name : {"bg_a.png", "bg_b.png", "c1.png", "c2.png"})
        bnefuzz::writeFile(writable + name, bnefuzz::pngPicture(4, 4));
}

template <class T> bool ofItsClass(T* record) {
    return !record || dynamic_cast<T*>(static_cast<engine::Ref*>(record)) == record;
}

// The whole model as one text, for comparing two of them.
std::string describe(const StoryJsonModel& model) {
    std::string out = std::to_string(model.getStoryCode()) + " " + std::to_string(model.getEndType()) + " " +
                      std::to_string(model.getTicketId()) + " " + std::to_string(model.getFirstSID()) + " [" +
                      model.getAllScripts() + "]";
    for (int id : model.getSIDVector()) {
        const SceneJsonModel* scene = model.getSceneWithID(id);
        out += " " + std::to_string(id) + ":" + std::to_string(scene->getNextSceneId()) + ":" +
               scene->getBackgroundImageName() + ":" + scene->getNameWindowText() + ":" + scene->getStoryText();
        for (const std::string& name : scene->getAllCharaImageNames()) out += "," + name;
        for (const SceneJsonModel::Answer& answer : scene->getAnswers())
            out += ";" + std::to_string(answer.answerNo) + "/" + std::to_string(answer.nextSceneId) + "/" +
                   answer.answerWord;
    }
    const engine::Ref* missions[] = {model.getLetterRequiredModel(), model.getSelectPOVModel(),
                                     model.getAvatarCheckModel(),    model.getFavorableUPModel(),
                                     model.getLetterPresentModel(),  model.getStoryPresentModel(),
                                     model.getParaCheckModel(),      model.getItemPresentModel()};
    for (const engine::Ref* mission : missions) out += mission ? " m" : " -";
    return out;
}

void checkTicket(const StoryJsonModel& model) {
    const std::vector<int> ids = model.getSIDVector();
    for (size_t i = 1; i < ids.size(); ++i) FUZZ_CHECK(ids[i - 1] < ids[i]);
    if (ids.empty())
        FUZZ_CHECK(model.getFirstSID() == -1);
    else
        FUZZ_CHECK(model.getSceneWithID(model.getFirstSID()) != nullptr);
    for (int id : ids) {
        const SceneJsonModel* scene = model.getSceneWithID(id);
        FUZZ_CHECK(scene != nullptr && scene->getSceneId() == id);
        for (const std::string* text : {&scene->getStoryText(), &scene->getNameWindowText()})
            FUZZ_CHECK(text->find("%NAME%") == std::string::npos);
        size_t subs = 0;
        for (const auto& [name, character] : scene->getCharacters()) {
            FUZZ_CHECK(character.mainImage == name);
            subs += !character.subImage.empty();
        }
        FUZZ_CHECK(scene->getAllCharaImageNames().size() == scene->getCharacters().size() + subs);
    }
    if (!ids.empty()) {
        const std::string& scripts = model.getAllScripts();
        FUZZ_CHECK(scripts.size() >= 2 * ids.size() && scripts.compare(scripts.size() - 2, 2, "\n\n") == 0);
    } else {
        FUZZ_CHECK(model.getAllScripts().empty());
    }
    FUZZ_CHECK(ofItsClass(model.getLetterRequiredModel()));
    FUZZ_CHECK(ofItsClass(model.getSelectPOVModel()));
    FUZZ_CHECK(ofItsClass(model.getAvatarCheckModel()));
    FUZZ_CHECK(ofItsClass(model.getFavorableUPModel()));
    FUZZ_CHECK(ofItsClass(model.getLetterPresentModel()));
    FUZZ_CHECK(ofItsClass(model.getStoryPresentModel()));
    FUZZ_CHECK(ofItsClass(model.getParaCheckModel()));
    FUZZ_CHECK(ofItsClass(model.getItemPresentModel()));
}

} // namespace

BNE_FUZZ_TARGET(story_json, setUp) {
    const engine::LogCapture quiet({engine::LogSink::Android, engine::LogSink::Engine});
    const std::string body(reinterpret_cast<const char*>(data), size);
    bnefuzz::writeFile(bnefuzz::Sandbox::get().writable() + kPath, body);
    engine::TextureCache* textures = engine::Director::getInstance()->getTextureCache();

    StoryJsonModel fresh;
    const bool read = fresh.parseJsonAndCheckHash(kPath);
    if (read) checkTicket(fresh);

    StoryJsonModel reused;
    FUZZ_CHECK(reused.parseJsonAndCheckHash(kEarlierPath));
    const std::string earlier = describe(reused);
    FUZZ_CHECK(reused.parseJsonAndCheckHash(kPath) == read);
    FUZZ_CHECK(describe(reused) == (read ? describe(fresh) : earlier));

    if (read) {
        // Scene after scene, in id order, as a player of the older files would drop textures.
        const std::vector<int> ids = fresh.getSIDVector();
        for (const char* name : {"bg_a.png", "c1.png"}) textures->addImage(name);
        for (size_t i = 1; i < ids.size(); ++i)
            StoryJsonModel::clearUnusedResource(fresh.getSceneWithID(ids[i - 1]), fresh.getSceneWithID(ids[i]));
    }
    engine::AutoreleasePool::getInstance()->clear();
    textures->removeUnusedTextures();
}
