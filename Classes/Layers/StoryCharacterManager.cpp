/*
 * Keeps up to three character images on the stage and matches them with the models of each scene.
 * updateCharacters is the main way in: it refreshes images whose character is already shown, hands
 * the rest to renderCharacters and clears the positions no model asked for. Both set up each
 * image's animation effect, while running or skipping it is left to separate calls that come
 * afterwards. Image pointers are borrowed from the scene tree, so an image has to leave its
 * container and its slot together, as clearCharacterAt does.
 */
#include "StoryCharacterManager.h"

#include <vector>

#include "Layers/CharacterImage.h"
#include "Models/Story/StoryCharacterModel.h"
#include "UtilClasses/Print.h"
#include "engine/Director.h"

using engine::Vec2;

namespace {

constexpr CharacterPosition POSITIONS[] = {CHARACTER_POSITION_CENTER, CHARACTER_POSITION_LEFT,
                                           CHARACTER_POSITION_RIGHT};

} // namespace

StoryCharacterManager* StoryCharacterManager::create(engine::Node* parent) {
    return engine::createAutoreleasedBy<StoryCharacterManager>(
        [&](StoryCharacterManager* manager) { return manager->init(parent); });
}

bool StoryCharacterManager::init(engine::Node* parent) {
    // Without a parent there is nothing to own the containers, so creation fails before any field
    // is set.
    if (!parent) return false;
    _parent = parent;
    _centerNode = engine::Node::create();
    _leftNode = engine::Node::create();
    _rightNode = engine::Node::create();
    // The parent now owns the containers, and the manager keeps plain pointers to them. While
    // their drawing orders are equal, the order of adding decides: the centre is drawn first, the
    // right last.
    _parent->addChild(_centerNode);
    _parent->addChild(_leftNode);
    _parent->addChild(_rightNode);
    return true;
}

// Gives the address of the field, not the image, so that callers can replace or null the entry. It
// takes a plain int because positions come from model data and may lie outside the enum.
CharacterImage** StoryCharacterManager::_slot(int position) {
    switch (position) {
    case CHARACTER_POSITION_CENTER: return &_centerImage;
    case CHARACTER_POSITION_LEFT: return &_leftImage;
    case CHARACTER_POSITION_RIGHT: return &_rightImage;
    default: return nullptr;
    }
}

CharacterImage* StoryCharacterManager::getImageAt(CharacterPosition position) const {
    switch (position) {
    case CHARACTER_POSITION_CENTER: return _centerImage;
    case CHARACTER_POSITION_LEFT: return _leftImage;
    case CHARACTER_POSITION_RIGHT: return _rightImage;
    default: return nullptr;
    }
}

engine::Node* StoryCharacterManager::getPositionNode(CharacterPosition position) const {
    switch (position) {
    case CHARACTER_POSITION_CENTER: return _centerNode;
    case CHARACTER_POSITION_LEFT: return _leftNode;
    case CHARACTER_POSITION_RIGHT: return _rightNode;
    default: return nullptr;
    }
}

Vec2 StoryCharacterManager::getPositionByType(CharacterPosition position) const {
    const engine::Size screen = engine::Director::getInstance()->getVisibleSize();
    const double centre = static_cast<double>(screen.width) / 2;
    // The side offset grows with the screen width: at 640 it is 180, which puts left, centre and
    // right at x = 140, 320 and 500.
    const double side = static_cast<double>(screen.width) * 180 / 640;
    switch (position) {
    case CHARACTER_POSITION_CENTER: return Vec2(float(centre), screen.height / 2);
    case CHARACTER_POSITION_LEFT: return Vec2(float(centre - side), screen.height / 2);
    case CHARACTER_POSITION_RIGHT: return Vec2(float(centre + side), screen.height / 2);
    default: return Vec2::ZERO;
    }
}

// Touches only the positions its models name; others keep their image. If two models share a
// position, the later one replaces the earlier.
void StoryCharacterManager::renderCharacters(const engine::RefVector<StoryCharacterModel*>& models) {
    for (StoryCharacterModel* model : models) {
        CharacterImage* image = CharacterImage::createWithModel(model, _shaderType);
        if (!image) continue;
        const auto position = CharacterPosition(model->getPositionType());
        // Runs after the new image has been made, so a model that yields no image leaves the old
        // character standing. It must come before the slot is overwritten, or the old image would
        // stay in the container with no pointer to it.
        clearCharacterAt(position);
        image->setPosition(getPositionByType(position));
        image->setTag(TAG_CHARACTER);
        if (CharacterImage** slot = _slot(position)) {
            engine::Node* holder = getPositionNode(position);
            holder->addChild(image);
            // The order goes on the container because the images have different parents; set on
            // the images, it would not sort them against each other.
            holder->setLocalZOrder(model->getZOrder());
            *slot = image;
        } else {
            Print::error("%s / キャラクターモデルの positionType が不正な値: %d", __PRETTY_FUNCTION__, int(position));
        }
        image->setupAnimationEffect();
    }
}

void StoryCharacterManager::updateCharacters(const engine::RefVector<StoryCharacterModel*>& models,
                                             StoryAction::ShaderType shaderType) {
    // An image receives the filter when it is created, so a new filter means making every image
    // again. All are cleared first, as renderCharacters would leave positions without a model as
    // they are.
    if (shaderType != _shaderType) {
        _shaderType = shaderType;
        clearAllCharacters();
        renderCharacters(models);
        return;
    }
    // Indexed by position minus 1. Say centre and left are shown and the new models are the same
    // centre and a new right: entries 0 and 2 become true, the right one is rendered as fresh, and
    // the left one is cleared at the end.
    bool used[3] = {false, false, false};
    engine::RefVector<StoryCharacterModel*> fresh;
    for (StoryCharacterModel* model : models) {
        if (CharacterImage* image = findCharacterImageByModel(model)) {
            image->updateStateWithModel(model);
            image->setPosition(getPositionByType(CharacterPosition(model->getPositionType())));
            image->setupAnimationEffect();
        } else {
            fresh.pushBack(model);
        }
        const int position = model->getPositionType();
        // The range test keeps a bad position from the model from writing outside the array.
        if (position >= CHARACTER_POSITION_CENTER && position <= CHARACTER_POSITION_RIGHT) used[position - 1] = true;
    }
    renderCharacters(fresh);
    for (CharacterPosition position : POSITIONS)
        if (!used[position - 1]) clearCharacterAt(position);
}

// Call this after updateCharacters or renderCharacters, which prepare the effects that run here.
// Empty positions are skipped, here and in the two methods below.
void StoryCharacterManager::runCharactersEffect() {
    for (CharacterImage* image : {_centerImage, _leftImage, _rightImage})
        if (image) image->runEffect();
}

void StoryCharacterManager::runCharactersEffectForcibily() {
    for (CharacterImage* image : {_centerImage, _leftImage, _rightImage})
        if (image) image->skipEffectDelay();
}

void StoryCharacterManager::finishCharactersEffectForcibily() {
    for (CharacterImage* image : {_centerImage, _leftImage, _rightImage})
        if (image) image->skipAllEffect();
}

void StoryCharacterManager::runShakeEffectAllCharacters() {
    for (CharacterPosition position : POSITIONS) runShakeEffectAt(position);
}

void StoryCharacterManager::runShakeEffectAt(CharacterPosition position) {
    CharacterImage** slot = _slot(position);
    if (!slot) {
        Print::error("%s / 引数 position の値が不正。: %d", __PRETTY_FUNCTION__, int(position));
        return;
    }
    CharacterImage* image = *slot;
    // An empty position or a model without a shake effect is normal and passes silently; only a
    // position outside the enum is logged.
    if (!image || !image->getModel()->getShakeEffect()) return;
    if (engine::ActionInterval* shake = image->getModel()->getShakeEffect()->getAction()) image->runAction(shake);
}

void StoryCharacterManager::clearAllCharacters() {
    for (CharacterPosition position : POSITIONS) clearCharacterAt(position);
}

void StoryCharacterManager::clearCharacterAt(CharacterPosition position) {
    CharacterImage** slot = _slot(position);
    if (!slot) {
        Print::error("%s / 引数 position の値が不正。: %d", __PRETTY_FUNCTION__, int(position));
        return;
    }
    if (!*slot) return;
    (*slot)->removeFromParent();
    *slot = nullptr;
}

// Looks at centre, left and right in that order and returns the first match. Null tells
// updateCharacters to render the model as a new character.
CharacterImage* StoryCharacterManager::findCharacterImageByModel(const StoryCharacterModel* model) const {
    for (CharacterImage* image : {_centerImage, _leftImage, _rightImage})
        if (image && image->isEqualCharacterByModel(model)) return image;
    return nullptr;
}
