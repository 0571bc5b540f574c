/*
 * Reads a story ticket's JSON into mission records, scene records and one joined script. The text
 * becomes a rapidjson document and then an engine value map, and both steps must succeed before
 * the results of an earlier parse are dropped. The missions and scenes then fill the ticket's two
 * maps, which the getters read. Apart from this, a static helper compares two scenes and frees
 * textures; it uses no parsed state.
 */
#include "StoryJsonModel.h"

#include <algorithm>

#include <rapidjson/document.h>

#include "StoryValueReader.h"
#include "UtilClasses/JsonUtils.h"
#include "UtilClasses/Print.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/TextureCache.h"

using engine::ValueMap;

bool StoryJsonModel::parseJsonAndCheckHash(const std::string& path) {
    Print::log("%s / parse %s", __PRETTY_FUNCTION__, path.c_str());
    const std::string text = engine::FileUtils::getInstance()->getStringFromFile(path);
    rapidjson::Document document;
    // Iterative, so that deep nesting cannot overflow the stack.
    const bool parsed = !text.empty() &&
                        !document.Parse<rapidjson::kParseIterativeFlag>(text.c_str(), text.size()).HasParseError() &&
                        document.IsObject();
    ValueMap root;
    if (parsed) JsonUtils::getMapFromDocument(&document, &root);
    // The conversion refuses a document nested too deep or with a number beyond the double
    // range: it comes out empty.
    if (!parsed || (root.empty() && document.MemberCount() > 0)) {
        Print::error("%s / unable to load Json file", __PRETTY_FUNCTION__);
        return false;
    }

    // Cleared only after the checks above, so a file refused there leaves the earlier story in
    // place. Without the clearing, the scripts of two files would run together.
    _storyCode = 0;
    _endType = 0;
    _allScripts.clear();
    _ticket = Ticket();
    StoryValueReader read(root);
    read.ifPresent("story_cd", _storyCode);
    read.ifPresent("ticket_end_type", _endType);
    // Despite its plural name, "tickets" holds a single object. Its "missions" and "scenes" lists
    // are read as required keys, unlike the optional values around them.
    const ValueMap& ticket = root.at("tickets").asValueMap();
    StoryValueReader(ticket).ifPresent("ticket_id", _ticket.ticketId);
    _readMissions(ticket.at("missions").asValueVector());
    _readScenes(ticket.at("scenes").asValueVector());
    return true;
}

void StoryJsonModel::_readMissions(const engine::ValueVector& missions) {
    for (const engine::Value& element : missions) {
        const ValueMap& mission = element.asValueMap();
        const int type = mission.at("mission_type").asInt();
        const ValueMap& info = mission.at("mission_info").asValueMap();
        // The record class chosen for a number must match the getter in the header, which casts by
        // that number without a check. Change both together.
        engine::Ref* record = nullptr;
        switch (type) {
        case 1:
            Print::log("%s / 手紙予告があり", __PRETTY_FUNCTION__);
            record = MLetterAnnouncementJSONModel::create(info);
            break;
        case 2:
            Print::log("%s / 彼目線分岐があり", __PRETTY_FUNCTION__);
            record = MSelectPOVJSONModel::create(info);
            break;
        case 3:
            Print::log("%s / アバターチェックがあり", __PRETTY_FUNCTION__);
            record = MAvatarCheckJSONModel::create(info);
            break;
        case 4:
            Print::log("%s / 好感度UP　があります　（つまり、選択肢がある）", __PRETTY_FUNCTION__);
            record = MFavorableUPJSONModel::create(info);
            break;
        case 6: record = MLetterPresentJSONModel::create(info); break;
        case 7: record = MGetStoryPresentJSONModel::create(info); break;
        case 8: record = MParaCheckJSONModel::create(info); break;
        case 9: record = MGetItemPresentJSONModel::create(info); break;
        // Type 5 and unknown numbers end here: the record stays null, nothing is inserted, and the
        // file is still read on.
        default: break;
        }
        if (record) _ticket.missions.insert(type, record);
    }
}

void StoryJsonModel::_readScenes(const engine::ValueVector& scenes) {
    for (const engine::Value& element : scenes) {
        SceneJsonModel* scene = SceneJsonModel::create(element.asValueMap());
        if (!scene) continue;
        // This is the first scene in file order, not the lowest id: with scenes 20 and 10 in the
        // file, getFirstSID gives 20 while getSIDVector starts with 10.
        if (_ticket.firstSceneId == -1) _ticket.firstSceneId = scene->getSceneId();
        // When an id comes twice, the first scene is kept, but the text of both goes into the
        // joined script.
        if (!_ticket.scenes.at(scene->getSceneId())) _ticket.scenes.insert(scene->getSceneId(), scene);
        _allScripts += scene->getStoryText() + "\n\n";
    }
}

std::vector<int> StoryJsonModel::getSIDVector() const {
    std::vector<int> ids = _ticket.scenes.keys();
    // Sorted here so that the result does not depend on the order in which the map hands out its
    // keys.
    std::sort(ids.begin(), ids.end());
    return ids;
}

void StoryJsonModel::clearUnusedResource(const SceneJsonModel* previous, const SceneJsonModel* next) {
    // Without two scenes there is nothing to compare, so no texture is dropped.
    if (!previous || !next) return;
    engine::TextureCache* textures = engine::Director::getInstance()->getTextureCache();
    if (previous->getBackgroundImageName() != next->getBackgroundImageName()) {
        Print::log("%s / シーンの背景画像が変わりました", __PRETTY_FUNCTION__);
        textures->removeTextureForKey(
            engine::FileUtils::getInstance()->fullPathForFilename(previous->getBackgroundImageName()));
    }
    // Collected once, before the loop. If the previous scene shows a and b and the next shows b
    // and c, a is dropped, b stays cached, and c is not touched.
    const std::vector<std::string> stillShown = next->getAllCharaImageNames();
    for (const std::string& name : previous->getAllCharaImageNames()) {
        if (std::find(stillShown.begin(), stillShown.end(), name) != stillShown.end()) {
            Print::log("%s / %s still in use, won't remove texture", __PRETTY_FUNCTION__, name.c_str());
        } else {
            Print::log("%s / clear texture %s", __PRETTY_FUNCTION__, name.c_str());
            textures->removeTextureForKey(name);
        }
    }
}
