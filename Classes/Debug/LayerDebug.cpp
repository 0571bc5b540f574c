#include "LayerDebug.h"

#if defined(BNE_DEBUG_TOOLS)

#include <functional>
#include <utility>
#include <vector>

#include "Debug/LayerDebugAdvance.h"
#include "Debug/LayerDebugApiUrl.h"
#include "Debug/LayerDebugJsUrl.h"
#include "Debug/LayerDebugKelvas.h"
#include "Debug/LayerDebugSoundPlayByCode.h"
#include "Debug/LayerDebugSoundTest.h"
#include "Debug/LayerDebugStoryPlayByTicketId.h"
#include "Debug/LayerDebugStrelmo.h"
#include "Layers/SceneManager.h"
#include "UtilClasses/Coord.h"
#include "UtilClasses/FontUtils.h"
#include "UtilClasses/StrUtils.h"
#include "UtilClasses/ZVVoiceManager.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/Settings.h"

LayerDebug* LayerDebug::create() {
    auto* layer = new LayerDebug();
    if (layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

bool LayerDebug::init() {
    if (!LayerDebugBase::init()) return false;
    ZVVoiceManager::getInstance()->discardAll();

    auto swap = [this](const std::function<BaseLayer*()>& make) {
        return [this, make](engine::Ref*) { swapTo(make()); };
    };
    const std::vector<std::pair<const char*, engine::MenuItem::ccMenuCallback>> entries = {
        {"ネイティブのトップへ", [](engine::Ref*) { SceneManager::goToMain(1, {}); }},
        {"SSEffectへ",
         [](engine::Ref*) {
             std::string avatar = engine::Settings::getInstance()->getStringForKey(SETTING_AVATAR_URL, "");
             SceneManager::goToMain(335, {{"my_main", engine::Value("card_01_0001_rare4")},
                                          {"anime_id", engine::Value("701")},
                                          {"my_avater_url", engine::Value(StrUtils::urlDecode(avatar))}});
         }},
        {"サウンドテスト(デバッガーさん用)", swap([] { return LayerDebugSoundTest::create(); })},
        {"コードから音声再生", swap([] { return LayerDebugSoundPlayByCode::create(); })},
        {"チャプターIDとチケットIDからストーリー再生", swap([] { return LayerDebugStoryPlayByTicketId::create(); })},
        {"アニメーション演出検証用", swap([] { return LayerDebugKelvas::create(); })},
        {"Strelmo", swap([] { return LayerDebugStrelmo::create(); })},
        {"JSのURL変更", swap([] { return LayerDebugJsUrl::create(); })},
        {"APIのURL変更", swap([] { return LayerDebugApiUrl::create(); })},
        {"Advance", swap([] { return LayerDebugAdvance::create(); })},
    };

    engine::RefVector<engine::MenuItem*> items;
    for (const auto& [text, action] : entries) {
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

void LayerDebug::onEnter() { LayerDebugBase::onEnter(); }

#endif
