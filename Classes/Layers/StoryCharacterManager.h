#pragma once

// The characters of the story stage, one per fixed position (centre, left, right), each in a
// container node of its own whose drawing order is that of the character rendered there.
// Scene by scene it keeps and updates the characters that stay where they stood, renders the
// new ones and clears the positions no longer used; a change of the stage filter renders them
// all anew. It holds the images through their position nodes, not retained. Main thread only.

#include "Layers/StoryAction.h"
#include "engine/Geometry.h"
#include "engine/Node.h"
#include "engine/Ref.h"
#include "engine/RefVector.h"

class CharacterImage;
class StoryCharacterModel;

enum CharacterPosition : int {
    CHARACTER_POSITION_CENTER = 1,
    CHARACTER_POSITION_LEFT = 2,
    CHARACTER_POSITION_RIGHT = 3,
};

class StoryCharacterManager : public engine::Ref {
public:
    static constexpr int TAG_CHARACTER = 1;

    // The parent is not retained: it outlives the manager on the story screen.
    static StoryCharacterManager* create(engine::Node* parent);
    virtual bool init(engine::Node* parent);

    void updateCharacters(const engine::RefVector<StoryCharacterModel*>& models, StoryAction::ShaderType shaderType);
    void renderCharacters(const engine::RefVector<StoryCharacterModel*>& models);
    void runCharactersEffect();
    void runCharactersEffectForcibily();
    void finishCharactersEffectForcibily();
    void runShakeEffectAllCharacters();
    void runShakeEffectAt(CharacterPosition position);
    void clearAllCharacters();
    void clearCharacterAt(CharacterPosition position);
    engine::Vec2 getPositionByType(CharacterPosition position) const;
    CharacterImage* findCharacterImageByModel(const StoryCharacterModel* model) const;

    CharacterImage* getImageAt(CharacterPosition position) const;
    engine::Node* getPositionNode(CharacterPosition position) const;
    StoryAction::ShaderType getShaderType() const { return _shaderType; }

private:
    // The image field of a position; null for any other value.
    CharacterImage** _slot(int position);

    engine::Node* _parent = nullptr;
    engine::Node* _centerNode = nullptr;
    engine::Node* _leftNode = nullptr;
    engine::Node* _rightNode = nullptr;
    CharacterImage* _centerImage = nullptr;
    CharacterImage* _leftImage = nullptr;
    CharacterImage* _rightImage = nullptr;
    StoryAction::ShaderType _shaderType = StoryAction::SHADER_TYPE_NONE;
};
