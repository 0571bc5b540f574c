// A character's calendar file merged with the server's calendar state, both from the input: the
// state is saved through the calendar model as a "userCalendar" answer would be, then a
// "completeMission" one, and the file read in the ordinary and the collection mode. Days are
// readable at 0 to count - 1 and nowhere else; in the ordinary mode a locked day has 0 sections
// and a read day 5; a day without side story has neither side-story flag; the latest index is -1
// or the last unlocked unread day. Then for the first days a cell, the message view and every
// story popup are built on a running scene, each popup present or null.
// Input: a flag byte (bits 0-1 the character: c01, c02, one the master lacks), the state and the
// mission answer each with their length first, then the calendar file.

#include <algorithm>
#include <climits>
#include <string>
#include <utility>
#include <vector>

#include "CalendarPackage.h"
#include "FuzzTarget.h"
#include "Layers/CalendarCell.h"
#include "Layers/CalendarCharacterMessageView.h"
#include "Layers/CalendarTransitionPopup.h"
#include "Layers/NormalStoryPopup.h"
#include "Layers/PovStoryPopup.h"
#include "Layers/PremiumStoryPopup.h"
#include "Layers/RouteSelectApealImagePopup.h"
#include "Layers/RouteSelectApealPopup.h"
#include "Layers/SaveDataLoadPopup.h"
#include "Layers/SelectRoutePopup.h"
#include "Models/CalendarApiModel.h"
#include "Models/CalendarModelManager.h"
#include "Models/CharacterDataManager.h"
#include "Models/ModelManager.h"
#include "Pictures.h"
#include "Sandbox.h"
#include "UtilClasses/JsonUtils.h"
#include "engine/AutoreleasePool.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"

using engine::Value;
using engine::ValueMap;

namespace {

constexpr size_t kMaxState = 0xFFFF;
constexpr size_t kMaxMission = 0x3FF;
// Days built into cells and popups, each a few milliseconds.
constexpr int kBuiltDays = 6;
constexpr float kStep = 1.0f / 30;
const char* const kCharacters[] = {"c01", "c02", "c77", "c01"};

void setUp() {
    const engine::LogCapture quiet({engine::LogSink::Android, engine::LogSink::Engine});
    bnefuzz::writeCalendarPackage(bnefuzz::Sandbox::get().writable(), bnefuzz::Sandbox::get().package());
    ModelManager::getInstance()->getCharacterDataManager()->loadMaster();
    engine::Director* director = engine::Director::getInstance();
    if (!director->getRunningScene()) {
        director->runWithScene(engine::Scene::create());
        director->mainLoop(kStep);
    }
}

void saveAnswer(const char* action, const std::string& data) {
    ValueMap item{{"action", Value(action)}};
    const ValueMap map = JsonUtils::getMapFromJsonString("{\"data\": " + data + "}");
    item["data"] = map.at("data");
    ModelManager::getInstance()->getCalendarApiModel()->save(&item);
}

void checkDays(const CalendarModelManager* calendar, bool collection) {
    const int count = calendar->getDataCount();
    for (int index = 0; index < count; ++index) {
        const CalendarDateModel* day = calendar->getDateModelByIndex(index);
        FUZZ_CHECK(day != nullptr);
        if (!collection) {
            if (!day->isUnlockedMain()) FUZZ_CHECK(day->getTicketNumMain() == 0);
            if (day->isReadedMain()) FUZZ_CHECK(day->getTicketNumMain() == 5);
        }
        if (!day->hasPovStory()) FUZZ_CHECK(!day->isTouchablePov() && !day->isUnlockedPov());
    }
    for (int index : {-1, count, count + 1, INT_MIN, INT_MAX})
        FUZZ_CHECK(calendar->getDateModelByIndex(index) == nullptr);
    const int latest = calendar->getLatestChapterIndex();
    FUZZ_CHECK(latest >= -1 && latest < count);
    for (int index = latest + 1; index < count; ++index)
        FUZZ_CHECK(!CalendarModelManager::isLatestData(calendar->getDateModelByIndex(index)));
    if (latest != -1) FUZZ_CHECK(CalendarModelManager::isLatestData(calendar->getDateModelByIndex(latest)));
}

// On the scene for a frame, then gone.
void showBriefly(engine::Node* node) {
    if (!node) return;
    engine::Director* director = engine::Director::getInstance();
    director->getRunningScene()->addChild(node);
    director->mainLoop(kStep);
    node->removeFromParent();
}

void buildDays(const CalendarModelManager* calendar, const std::string& charaCd) {
    const CalendarApiModel* api = ModelManager::getInstance()->getCalendarApiModel();
    CalendarCharacterMessageView* view =
        CalendarCharacterMessageView::createWithCharaCode(charaCd, api->isClearedCharacterByCode(charaCd));
    if (view) engine::Director::getInstance()->getRunningScene()->addChild(view);
    for (int index = 0; index < std::min(calendar->getDataCount(), kBuiltDays); ++index) {
        CalendarDateModel* day = calendar->getDateModelByIndex(index);
        CalendarCell* cell = CalendarCell::createWithData(day);
        FUZZ_CHECK(cell != nullptr);
        cell->setCurrent(true);
        showBriefly(cell);
        if (view) view->updateView(day);
        showBriefly(NormalStoryPopup::createWithData(day));
        showBriefly(PremiumStoryPopup::createWithData(day));
        showBriefly(PovStoryPopup::createWithData(day));
        showBriefly(SelectRoutePopup::createWithData(day));
        showBriefly(SaveDataLoadPopup::createWithData(day));
        showBriefly(RouteSelectApealImagePopup::create(charaCd, day->getRouteType()));
    }
    showBriefly(RouteSelectApealPopup::create(api->isSelectableRouteA(), api->isSelectableRouteB(),
                                              api->getNeedLovePoint1(), api->getNeedLovePoint2()));
    if (view) view->removeFromParent();
}

} // namespace

BNE_FUZZ_TARGET(calendar, setUp) {
    const engine::LogCapture quiet({engine::LogSink::Android, engine::LogSink::Engine});
    bnefuzz::Input input(data, size);
    const uint8_t flags = input.byte();
    const std::string state = input.bytes(kMaxState);
    const std::string mission = input.bytes(kMaxMission);
    const std::string file = input.rest();
    const std::string charaCd = kCharacters[flags & 3];
    bnefuzz::writeFile(bnefuzz::Sandbox::get().writable() + "calendar/json/calendar_" + charaCd + ".json", file);

    // The sheets are in the cache while the calendar is shown, as its screen adds them.
    CalendarCell::addSpriteFrameToCache();
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(RouteSelectApealPopup::SPRITE_SHEET);
    ModelManager::getInstance()->getCalendarApiModel()->reset();
    saveAnswer("userCalendar", state);
    saveAnswer("completeMission", mission);

    CalendarModelManager* calendar = CalendarModelManager::getInstance();
    for (bool collection : {false, true}) {
        calendar->loadDataFromResource(charaCd, collection);
        checkDays(calendar, collection);
        if (!collection) buildDays(calendar, charaCd);
    }
    CalendarModelManager::destroyInstance();
    ModelManager::getInstance()->getCalendarApiModel()->reset();
    CalendarCell::removeSpriteFrameFromCache();
    engine::SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(RouteSelectApealPopup::SPRITE_SHEET);
    engine::AutoreleasePool::getInstance()->clear();
    engine::Director::getInstance()->getTextureCache()->removeUnusedTextures();
}
