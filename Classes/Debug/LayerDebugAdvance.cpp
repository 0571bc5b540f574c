#include "LayerDebugAdvance.h"

#if defined(BNE_DEBUG_TOOLS)

#include <utility>
#include <vector>

#include "Debug/LayerDebugChangeUser.h"
#include "Models/Story/StoryCurrentScene.h"
#include "UtilClasses/CommonUtility.h"
#include "UtilClasses/Coord.h"
#include "UtilClasses/FontUtils.h"
#include "UtilClasses/UserConfig.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"

LayerDebugAdvance* LayerDebugAdvance::create() {
    auto* layer = new LayerDebugAdvance();
    if (layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

bool LayerDebugAdvance::init() {
    if (!LayerDebugBase::init()) return false;
    const std::vector<std::pair<const char*, engine::MenuItem::ccMenuCallback>> actions = {
        {"Change User", [this](engine::Ref*) { swapTo(LayerDebugChangeUser::create()); }},
        {"Reset Tutorial phase2", [](engine::Ref*) { UserConfig::getInstance()->resetFirstAccess(); }},
        {"Clear cache", [](engine::Ref*) { CommonUtility::clearCache(); }},
        {"Copy AdvertisingID", [](engine::Ref*) { CommonUtility::copyToClipboard(CommonUtility::getAdvertisingID()); }},
        {"Copy UUID", [](engine::Ref*) { CommonUtility::copyToClipboard(CommonUtility::getUUID()); }},
        {"Clear Save Data", [](engine::Ref*) { StoryCurrentScene::getInstance()->reset(); }},
    };
    engine::RefVector<engine::MenuItem*> items;
    for (const auto& [text, action] : actions) {
        auto* label = engine::Label::createWithTTF(FontUtils::getConfig(FONT_SIZE), text);
        if (!label) return false;
        items.pushBack(engine::MenuItemLabel::create(label, action));
    }
    auto* menu = engine::Menu::createWithArray(items);
    menu->alignItemsVerticallyWithPadding(PADDING);
    menu->setPosition(Coord::centerOf(getContentSize()));
    addChild(menu);
    return true;
}

#endif
