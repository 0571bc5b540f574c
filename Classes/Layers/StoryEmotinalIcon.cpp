/*
 * Loads one fixed effect project and starts its animation in a player added as the layer's child.
 */
#include "StoryEmotinalIcon.h"

#include "animkit/Player.h"
#include "animkit/ResourceManager.h"

StoryEmotinalIcon* StoryEmotinalIcon::createWithIconInfo(const std::string& iconName, int x, int y, bool flag) {
    return engine::createAutoreleasedBy<StoryEmotinalIcon>(
        [&](StoryEmotinalIcon* icon) { return icon->initWithIconInfo(iconName, x, y, flag); });
}

bool StoryEmotinalIcon::initWithIconInfo(const std::string& iconName, int x, int y, bool flag) {
    if (!engine::Layer::init()) return false;
    _iconName = iconName;
    _x = x;
    _y = y;
    _flag = flag;
    // The project's data must be registered with the shared resource manager before setData can
    // find the project by name.
    animkit::ResourceManager::getInstance()->addData(PROJECT_FILE);
    _player = animkit::Player::create();
    if (!_player) return false;
    _player->setData(PROJECT_NAME);
    _player->play(ANIMATION_NAME, 0, 0);
    _player->setPosition(float(_x), float(_y));
    addChild(_player);
    return true;
}
