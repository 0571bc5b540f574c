#include "LayerDebugKelvas.h"

#if defined(BNE_DEBUG_TOOLS)

#include "Layers/SceneManager.h"
#include "Models/Story/StoryCurrentScene.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"

LayerDebugKelvas* LayerDebugKelvas::create() {
    auto* layer = new LayerDebugKelvas();
    if (layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

bool LayerDebugKelvas::init() {
    if (!LayerDebugBase::init()) return false;
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    auto* label = engine::Label::createWithSystemFont("ストーリー演出", "Arial", FONT_SIZE, engine::Size::ZERO,
                                                      engine::TextHAlignment::LEFT, engine::TextVAlignment::TOP);
    auto* item = engine::MenuItemLabel::create(label, [](engine::Ref*) {
        StoryCurrentScene::getInstance()->reset();
        SceneManager::goToMain(150, {{"will_load_history", engine::Value(false)},
                                     {"story_type", engine::Value(STORY_TYPE)},
                                     {"chapter_id", engine::Value(CHAPTER_ID)},
                                     {"ticket_id", engine::Value(TICKET_ID)}});
    });
    auto* menu = engine::Menu::createWithItem(item);
    menu->alignItemsVerticallyWithPadding(PADDING);
    // The visible size, not the layer's, which is 20 points lower.
    menu->setPosition(visible.width * 0.5f, visible.height * 0.5f);
    addChild(menu);
    return true;
}

#endif
