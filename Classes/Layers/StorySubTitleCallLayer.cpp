/*
 * Builds a ticket's title card by creating a shared animation and then swapping four pictures into
 * it. init settles the folder, creates the effect, wires its callbacks and changes the textures;
 * play starts it afterwards.
 */
#include "StorySubTitleCallLayer.h"

#include "UtilClasses/Print.h"
#include "UtilClasses/ProductionManager/SSEffect.h"
#include "animkit/ResourceManager.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/TextureCache.h"

StorySubTitleCallLayer* StorySubTitleCallLayer::create(int chapterId, int ticketId) {
    return engine::createAutoreleasedBy<StorySubTitleCallLayer>(
        [&](StorySubTitleCallLayer* layer) { return layer->init(chapterId, ticketId); });
}

bool StorySubTitleCallLayer::init(int chapterId, int ticketId) {
    if (!engine::Node::init()) return false;
    // This check also stores _folder, which the texture changes below build their paths from, so
    // it must come before them.
    if (!isExistFile(chapterId, ticketId)) return false;
    _effect = SSEffect::create(FILE_PATH, PROJECT_NAME, ANIMATION_NAME, 1, true, "");
    if (!_effect) return false;
    addChild(_effect);
    _effect->setPlayEndCallback([this] {
        // Looked up when the animation ends, so the callback can be set after create, and having
        // none is fine.
        if (_playEndCallback) _playEndCallback();
    });
    SSEffect* effect = _effect;
    _effect->setButtonTouchEndCallback([effect] { effect->skip(); });
    changeBackGroundTexture();
    changeCharacterTexture();
    changeUpperTextTexture();
    changeLowerTextTexture();
    return true;
}

bool StorySubTitleCallLayer::isExistFile(int chapterId, int ticketId) {
    _folder = "story/" + std::to_string(chapterId) + "/story/subtitle/" + std::to_string(ticketId);
    return engine::FileUtils::getInstance()->isDirectoryExist(_folder);
}

void StorySubTitleCallLayer::play() { _effect->play(""); }

void StorySubTitleCallLayer::changeBackGroundTexture() { _changeTexture(BACKGROUND_FILE, BACKGROUND_CELL_MAP); }

void StorySubTitleCallLayer::changeCharacterTexture() { _changeTexture(CHARACTER_FILE, CHARACTER_CELL_MAP); }

void StorySubTitleCallLayer::changeUpperTextTexture() { _changeTexture(UPPER_TEXT_FILE, UPPER_TEXT_CELL_MAP); }

void StorySubTitleCallLayer::changeLowerTextTexture() { _changeTexture(LOWER_TEXT_FILE, LOWER_TEXT_CELL_MAP); }

void StorySubTitleCallLayer::_changeTexture(const char* file, const char* cellMap) {
    const std::string path = _folder + "/" + file;
    engine::Texture2D* texture = engine::Director::getInstance()->getTextureCache()->addImage(path);
    if (!texture) {
        Print::error("%s / 画像を読み込めませんでした: %s", __PRETTY_FUNCTION__, path.c_str());
        return;
    }
    // The swap is addressed by project and cell map name in the shared resource manager, not
    // through this node's effect. The list below records only pictures that loaded.
    animkit::ResourceManager::getInstance()->changeTexture(PROJECT_NAME, cellMap, texture);
    _textures.pushBack(texture);
}
