#pragma once

// One scene of the older story file: its text, speaker, background, characters and answers.
// The player's nickname stands in the texts for every "%NAME%".

#include <map>
#include <string>
#include <vector>

#include "engine/Ref.h"
#include "engine/Value.h"

class SceneJsonModel : public engine::Ref {
public:
    struct Character {
        std::string mainImage;
        int positionType = 1;
        std::string subImage;
    };
    struct Answer {
        int answerNo = 0;
        int nextSceneId = 0;
        std::string answerWord;
    };

    static SceneJsonModel* create(const engine::ValueMap& scene);

    // Missing or zero ids and missing pictures are logged; the scene is kept.
    bool init(const engine::ValueMap& scene);

    int getSceneId() const { return _sceneId; }
    const std::string& getBackgroundImageName() const { return _backgroundImageName; }
    const std::string& getStoryText() const { return _storyText; }
    const std::string& getNameWindowText() const { return _nameWindowText; }
    int getNextSceneId() const { return _nextSceneId; }
    // By main picture name; of two characters with one name the first stays.
    const std::map<std::string, Character>& getCharacters() const { return _characters; }
    // In file order.
    const std::vector<Answer>& getAnswers() const { return _answers; }
    // Each character's main picture in name order, followed by its sub picture when it has one.
    std::vector<std::string> getAllCharaImageNames() const;

private:
    int _sceneId = 0;
    std::string _backgroundImageName;
    std::string _storyText;
    std::string _nameWindowText;
    int _nextSceneId = 0;
    std::map<std::string, Character> _characters;
    std::vector<Answer> _answers;
};
