// The layouts of the calendar's story popups, from the input, through the popup's reading of a
// layout file: a popup or null, shown for a few frames and closed. Then every story popup is
// built on the transition layout for a locked, an unread and a read day with a side story, and
// the route appeal popups on theirs: none of them is made when its layout makes no popup.
// The first byte: bit 0 puts the input in the appeal layout instead of the transition layout
// (the other keeps its working one), bit 1 centres the plain popup.

#include <string>

#include "BaseClasses/Popup.h"
#include "CalendarPackage.h"
#include "FuzzTarget.h"
#include "Layers/CalendarTransitionPopup.h"
#include "Layers/NormalStoryPopup.h"
#include "Layers/PovStoryPopup.h"
#include "Layers/PremiumStoryPopup.h"
#include "Layers/RouteSelectApealImagePopup.h"
#include "Layers/RouteSelectApealPopup.h"
#include "Layers/SaveDataLoadPopup.h"
#include "Layers/SelectRoutePopup.h"
#include "Models/CalendarApiModel.h"
#include "Models/CalendarDateModel.h"
#include "Models/CharacterDataManager.h"
#include "Models/ModelManager.h"
#include "Sandbox.h"
#include "engine/AutoreleasePool.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"

using engine::Value;
using engine::ValueMap;

namespace {

constexpr float kStep = 1.0f / 30;

engine::RefVector<CalendarDateModel*> days;

void setUp() {
    const engine::LogCapture quiet({engine::LogSink::Android, engine::LogSink::Engine});
    bnefuzz::writeCalendarPackage(bnefuzz::Sandbox::get().writable(), bnefuzz::Sandbox::get().package());
    ModelManager* models = ModelManager::getInstance();
    models->getCharacterDataManager()->loadMaster();
    engine::Director* director = engine::Director::getInstance();
    if (!director->getRunningScene()) {
        director->runWithScene(engine::Scene::create());
        director->mainLoop(kStep);
    }
    const ValueMap row{
        {"story_num", Value(3)},      {"chapter_id_main", Value(103)},  {"chara_cd", Value("c01")},
        {"title", Value("蓮")},       {"preview", Value("雨の日")},     {"voice_cd", Value("c01_v")},
        {"mission_type", Value(2)},   {"mission_id", Value(3)},         {"pov_type", Value(1)},
        {"ticket_num_pov", Value(2)}, {"chapter_id_sub", Value(601)},   {"ticket_id_sub", Value(6001)},
        {"route_type", Value("a")},   {"need_ticket", Value(1)},        {"need_point_for_ticket", Value(10)},
        {"need_key", Value(3)},       {"need_point_for_key", Value(30)}};
    for (int state = 0; state < 3; ++state) {
        ValueMap day = row;
        day["unlocked_main"] = state > 0;
        day["readed_main"] = state > 1;
        day["ticket_num_main"] = state == 0 ? 0 : state == 1 ? 2 : 5;
        day["touchable_pov"] = state > 0;
        days.pushBack(CalendarDateModel::createWithValueMap(day));
    }
}

// Shown on the scene for a few frames, then closed and gone.
void showBriefly(Popup* popup) {
    if (!popup) return;
    engine::Director* director = engine::Director::getInstance();
    director->getRunningScene()->addChild(popup);
    for (int frame = 0; frame < 3; ++frame) director->mainLoop(kStep);
    popup->removeFromParent();
}

} // namespace

BNE_FUZZ_TARGET(calendar_popup, setUp) {
    const engine::LogCapture quiet({engine::LogSink::Android, engine::LogSink::Engine});
    bnefuzz::Input input(data, size);
    const uint8_t flags = input.byte();
    const std::string layout = input.rest();
    const std::string& writable = bnefuzz::Sandbox::get().writable();
    const bool apeal = flags & 1;
    const char* path = apeal ? RouteSelectApealPopup::LAYOUT : CalendarTransitionPopup::LAYOUT;
    bnefuzz::writeFile(writable + path, layout);
    engine::FileUtils::getInstance()->purgeCachedEntries();

    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(RouteSelectApealPopup::SPRITE_SHEET);
    const ValueMap arguments{{"changeableHeight", Value(CalendarTransitionPopup::LAYOUT_HEIGHT)},
                             {"changeableWidth", Value(CalendarTransitionPopup::LAYOUT_WIDTH)}};
    Popup* plain = Popup::createFromJsonFile(path, flags & 2, arguments, false);
    showBriefly(plain);
    const bool builds = plain != nullptr;

    // One at a time: a frame lets go of what was made before it.
    const CalendarApiModel* api = ModelManager::getInstance()->getCalendarApiModel();
    for (CalendarDateModel* day : days) {
        for (Popup* (*make)(CalendarDateModel*) :
             {+[](CalendarDateModel* d) -> Popup* { return NormalStoryPopup::createWithData(d); },
              +[](CalendarDateModel* d) -> Popup* { return PremiumStoryPopup::createWithData(d); },
              +[](CalendarDateModel* d) -> Popup* { return PovStoryPopup::createWithData(d); },
              +[](CalendarDateModel* d) -> Popup* { return SelectRoutePopup::createWithData(d); },
              +[](CalendarDateModel* d) -> Popup* { return SaveDataLoadPopup::createWithData(d); }}) {
            Popup* popup = make(day);
            if (!apeal && !builds) FUZZ_CHECK(popup == nullptr);
            showBriefly(popup);
        }
    }
    Popup* routes = RouteSelectApealPopup::create(true, api->isSelectableRouteB(), 40, 50);
    if (apeal && !builds) FUZZ_CHECK(routes == nullptr);
    showBriefly(routes);
    Popup* picture = RouteSelectApealImagePopup::create("c01", "a");
    if (apeal && !builds) FUZZ_CHECK(picture == nullptr);
    showBriefly(picture);

    // The other layout works again for the next input.
    bnefuzz::writeFile(writable + path, bnefuzz::calendarPopupLayout(apeal ? "結局介紹" : ""));
    engine::SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(RouteSelectApealPopup::SPRITE_SHEET);
    engine::AutoreleasePool::getInstance()->clear();
    engine::Director::getInstance()->getTextureCache()->removeUnusedTextures();
}
