#include "LayerDebugSoundTest.h"

#if defined(BNE_DEBUG_TOOLS)

#include <string>

#include "Layers/SceneManager.h"
#include "Models/Story/StoryCurrentScene.h"
#include "UtilClasses/Coord.h"
#include "UtilClasses/FontUtils.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/Settings.h"

LayerDebugSoundTest* LayerDebugSoundTest::create() {
    auto* layer = new LayerDebugSoundTest();
    if (layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

bool LayerDebugSoundTest::init() {
    if (!LayerDebugBase::init()) return false;
    // No saved scene: the stored ticket's position is not found.
    engine::Settings::getInstance()->setIntegerForKey(StoryCurrentScene::KEY_SCENE_ID, -1);

    engine::RefVector<engine::MenuItem*> items;
    for (int i = 0; i < CHARACTER_COUNT; ++i) {
        // The characters' display names belong to the content; these stand in for them.
        auto* label = engine::Label::createWithTTF(
            FontUtils::getConfig(FONT_SIZE), "キャラクター" + std::to_string(i + 1), engine::TextHAlignment::LEFT);
        if (!label) return false;
        const int ticket = FIRST_TICKET_ID + i;
        items.pushBack(engine::MenuItemLabel::create(label, [ticket](engine::Ref*) {
            SceneManager::goToMain(150, {{"will_load_history", engine::Value(false)},
                                         {"story_type", engine::Value(STORY_TYPE)},
                                         {"chapter_id", engine::Value(CHAPTER_ID)},
                                         {"ticket_id", engine::Value(ticket)}});
        }));
    }
    auto* menu = engine::Menu::createWithArray(items);
    menu->alignItemsVerticallyWithPadding(PADDING);
    menu->setPosition(Coord::centerOf(getContentSize()));
    addChild(menu);
    return true;
}

#endif
