#include "SceneJsonModel.h"

#include <limits>

#include "Models/ModelManager.h"
#include "Models/UserModel.h"
#include "StoryValueReader.h"
#include "UtilClasses/Print.h"
#include "UtilClasses/StrUtils.h"

namespace {

std::string withNickname(std::string text, const std::string& nickname) {
    StrUtils::ReplaceStringInPlace(text, "%NAME%", nickname);
    return text;
}

} // namespace

SceneJsonModel* SceneJsonModel::create(const engine::ValueMap& scene) {
    return engine::createAutoreleased<SceneJsonModel>(scene);
}

bool SceneJsonModel::init(const engine::ValueMap& scene) {
    StoryValueReader read(scene);
    read.ifPresent("scene_cd", _sceneId);
    if (_sceneId == 0) Print::error("%s / %s is unset in json file", __PRETTY_FUNCTION__, "scene_cd");
    if (read.has("next_scene_cd")) {
        read.ifPresent("next_scene_cd", _nextSceneId);
    } else if (_sceneId == std::numeric_limits<int>::max()) {
        // No id follows the last one: the scene leads nowhere.
        Print::error("%s / %s is unset in json file", __PRETTY_FUNCTION__, "next_scene_cd");
    } else {
        _nextSceneId = _sceneId + 1;
    }
    read.ifPresent("background_img_hash", _backgroundImageName);

    const std::string nickname = ModelManager::getInstance()->getUserModel()->getNickname();
    std::string text;
    read.ifPresent("story_text", text);
    _storyText = withNickname(text, nickname);
    text.clear();
    read.ifPresent("name_window_text", text);
    _nameWindowText = withNickname(text, nickname);

    for (const engine::Value& element : scene.at("characters").asValueVector()) {
        StoryValueReader character(element.asValueMap());
        Character record;
        character.ifPresent("main_chara_img", record.mainImage);
        if (record.mainImage.empty()) Print::error("%s / キャラクター画像がない", __PRETTY_FUNCTION__);
        character.ifPresent("position_type", record.positionType);
        character.ifPresent("sub_chara_img", record.subImage);
        _characters.try_emplace(record.mainImage, record);
    }
    for (const engine::Value& element : scene.at("answers").asValueVector()) {
        StoryValueReader answer(element.asValueMap());
        Answer record;
        answer.ifPresent("answer_no", record.answerNo);
        if (record.answerNo == 0) Print::error("%s / 選択肢のIDが不正", __PRETTY_FUNCTION__);
        answer.ifPresent("next_scene_cd", record.nextSceneId);
        if (record.nextSceneId == 0) Print::error("%s / 選択肢の次のシーンIDが不正", __PRETTY_FUNCTION__);
        answer.ifPresent("answer_word", record.answerWord);
        _answers.push_back(std::move(record));
    }
    return true;
}

std::vector<std::string> SceneJsonModel::getAllCharaImageNames() const {
    std::vector<std::string> names;
    for (const auto& [mainImage, character] : _characters) {
        names.push_back(mainImage);
        if (!character.subImage.empty()) names.push_back(character.subImage);
    }
    return names;
}
