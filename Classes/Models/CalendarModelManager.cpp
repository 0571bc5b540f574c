/*
 * Turns each row of a character's calendar file into a day by writing the player's progress into
 * the row before the date model is made from it. loadDataFromResource() takes the title from the
 * character master and the progress from CalendarApiModel, decides whether a row is unlocked and
 * read, and derives its sections and side story state from that. The results are a snapshot, so a
 * change in the server's state shows only after another load. The index getters work on the days
 * of the last load.
 */
#include "CalendarModelManager.h"

#include "CalendarApiModel.h"
#include "CharacterDataManager.h"
#include "ModelManager.h"
#include "UtilClasses/JsonUtils.h"
#include "UtilClasses/Print.h"
#include "engine/Log.h"

using engine::Value;
using engine::ValueMap;
using Date = CalendarDateModel;

namespace {

CalendarModelManager* g_instance = nullptr;

constexpr const char* kRouteA = "a";
constexpr const char* kRouteB = "b";
// Must stay above 4, so that on a read day a side story placed at any section up to 4 passes the
// povAt < sections test.
constexpr int kSectionsOfReadDay = 5;
// "ticket_num_pov" of a side story that opens after the whole chapter.
constexpr int kPovAfterChapter = 5;
constexpr int kPovTypeOrdinary = 1;

// Holds addresses, not copies: an address is fixed before any static string is constructed, so the
// table does not depend on the order in which source files are initialised.
const std::string* const kRequiredKeys[] = {
    &Date::KEY_STORY_NUM,
    &Date::KEY_CHAPTER_ID_MAIN,
    &Date::KEY_CHARA_CD,
    &Date::KEY_PREVIEW,
    &Date::KEY_VOICE_CD,
    &Date::KEY_MISSION_TYPE,
    &Date::KEY_MISSION_ID,
    &Date::KEY_NEED_PARAM_FOR_MAIL,
    &Date::KEY_POV_TYPE,
    &Date::KEY_TICKET_NUM_POV,
    &Date::KEY_CHAPTER_ID_SUB,
    &Date::KEY_TICKET_ID_SUB,
    &Date::KEY_ROUTE_TYPE,
    &Date::KEY_NEED_TICKET,
    &Date::KEY_NEED_POINT_FOR_TICKET,
    &Date::KEY_NEED_KEY,
    &Date::KEY_NEED_POINT_FOR_KEY,
};

// A missing key reads as the date model's default, as the model itself will read it.
int intOf(const ValueMap& row, const std::string& key) {
    auto it = row.find(key);
    return it == row.end() ? -1 : it->second.asInt();
}

std::string stringOf(const ValueMap& row, const std::string& key) {
    auto it = row.find(key);
    return it == row.end() ? std::string() : it->second.asString();
}

// A broken row still makes its day (the indices of the file must hold), and is logged.
void logMissingKeys(const std::string& charaCd, size_t index, const ValueMap& row) {
    // Collects the keys first, so that a row gives at most one log line.
    std::string missing;
    for (const std::string* key : kRequiredKeys) {
        if (row.find(*key) != row.end()) continue;
        if (!missing.empty()) missing += ", ";
        missing += *key;
    }
    if (!missing.empty())
        Print::log("%s / calendar_%s.json の %zu 番目の要素に %s がありません", __PRETTY_FUNCTION__, charaCd.c_str(),
                   index, missing.c_str());
}

} // namespace

CalendarModelManager* CalendarModelManager::getInstance() {
    if (!g_instance) {
        g_instance = new CalendarModelManager();
        g_instance->init();
    }
    return g_instance;
}

void CalendarModelManager::destroyInstance() {
    if (!g_instance) return;
    g_instance->release();
    g_instance = nullptr;
}

void CalendarModelManager::loadDataFromResource(const std::string& charaCd, bool collection) {
    engine::ValueVector elements =
        JsonUtils::getVectorFromFilePath(engine::format("calendar/json/calendar_%s.json", charaCd.c_str()));
    ModelManager* models = ModelManager::getInstance();
    CharacterModel* character = models->getCharacterDataManager()->getCharacterModelByCharacterCode(charaCd);
    std::string title;
    if (character)
        title = character->getCharaName();
    else
        Print::log("%s / キャラクター %s がマスターにありません", __PRETTY_FUNCTION__, charaCd.c_str());

    _dates.clear();
    // An upper bound, since an ordinary load skips the days of the other route.
    _dates.reserve(elements.size());

    const CalendarApiModel* api = models->getCalendarApiModel();
    const int next = api->getNextChapterId();
    const int sectionNo = api->getTicketNo();
    const bool cleared = api->isClearedCharacterByCode(charaCd);
    const bool routeA = api->isSelectableRouteA();
    const bool routeB = api->isSelectableRouteB();

    for (size_t index = 0; index < elements.size(); ++index) {
        // Any other element becomes an empty row, so the steps below can read it: its numbers come
        // out as -1, its route as empty, and it still takes its index.
        if (elements[index].getType() != Value::Type::MAP) elements[index] = ValueMap();
        ValueMap& row = elements[index].asValueMap();
        logMissingKeys(charaCd, index, row);

        const std::string rowRoute = stringOf(row, Date::KEY_ROUTE_TYPE);
        row[Date::KEY_TITLE] = title;
        const int ch = intOf(row, Date::KEY_CHAPTER_ID_MAIN);
        const std::string route = api->getRoute();
        // A day without a route type belongs to both routes. With route "a" chosen, a "b" row is
        // of the other route, while an "a" row and an untyped row are not.
        const bool otherRoute = !route.empty() && !rowRoute.empty() && route != rowRoute;

        bool unlocked;
        if (collection) {
            // The collection keeps the other route's days in the list as locked ones, so indices
            // there match the file; the block for cleared characters below may still open them.
            unlocked = !otherRoute && ch <= next;
        } else {
            // The days of the route not chosen are no part of the ordinary calendar.
            if (otherRoute) continue;
            if (!route.empty())
                unlocked = ch <= next;
            else
                unlocked = (rowRoute == kRouteA && routeA) || (rowRoute == kRouteB && routeB) || ch <= next;
        }
        row[Date::KEY_UNLOCKED_MAIN] = unlocked;

        // While a route may be chosen, the next chapter counts as read and the open route days
        // show their first section.
        const bool choosing = routeA || routeB;
        const bool read = choosing ? ch <= next : ch < next;
        const int section = choosing ? 1 : sectionNo;
        row[Date::KEY_READED_MAIN] = read;

        // With next 5 and sectionNo 3, chapter 4 is read and gets 5, chapter 5 gets 3 and chapter
        // 6 gets 0. If no route is chosen yet and route A is selectable, chapter 5 counts as read
        // and gets 5, and an "a" day of chapter 6 gets 1.
        const int sections = !unlocked ? 0 : read ? kSectionsOfReadDay : section;
        row[Date::KEY_TICKET_NUM_MAIN] = sections;

        const int povType = intOf(row, Date::KEY_POV_TYPE);
        const int povAt = intOf(row, Date::KEY_TICKET_NUM_POV);
        // The section must be passed, not just reached: with 3 sections, a side story at 2 opens
        // and one at 3 does not. One at 5 ignores the section count and waits for the day to be
        // read.
        if (unlocked && ((povAt <= 4 && povAt < sections) || (povAt == kPovAfterChapter && read))) {
            if (povType != Date::POV_TYPE_AFTER_CLEAR || cleared) row[Date::KEY_TOUCHABLE_POV] = true;
        }

        // Must come after the ordinary rules, because it overwrites their results. After one
        // clear, a replayable day opens its side story only if that is of the ordinary type; from
        // the second clear on, the type and the route no longer matter.
        if (collection && cleared) {
            const bool replayable = rowRoute.empty() || api->isClearedCharacterRoute(charaCd, rowRoute);
            row[Date::KEY_UNLOCKED_MAIN] = replayable;
            row[Date::KEY_READED_MAIN] = replayable;
            if (api->getClearCountByCharaCode(charaCd) >= 2 || (povType == kPovTypeOrdinary && replayable))
                row[Date::KEY_TOUCHABLE_POV] = true;
            row[Date::KEY_TICKET_NUM_MAIN] = kSectionsOfReadDay;
        }

        const int missionId = intOf(row, Date::KEY_MISSION_ID);
        if (missionId != -1) {
            row[Date::KEY_MISSION_CLEAR_STATE] = api->getMissionClearTypeById(missionId);
            row[Date::KEY_MISSION_ACTIVE] = api->getMissionId() == missionId;
        }

        if (povType != Date::POV_TYPE_NONE)
            row[Date::KEY_UNLOCKED_POV] = api->isBoughtPovChapterById(intOf(row, Date::KEY_CHAPTER_ID_SUB));

        _dates.pushBack(CalendarDateModel::createWithValueMap(row));
    }
}

CalendarDateModel* CalendarModelManager::getDateModelByIndex(int index) const {
    // The sign is tested before the cast, which would turn -1 into a huge position.
    return index < 0 ? nullptr : _dates.at(static_cast<size_t>(index));
}

int CalendarModelManager::getLatestChapterIndex() const {
    // Searching from the end makes the last matching day win. In a collection load of a cleared
    // character, unlocked and read are set to the same value on every row, so no day matches and
    // the result is -1.
    for (int index = getDataCount() - 1; index >= 0; --index) {
        if (isLatestData(_dates.at(static_cast<size_t>(index)))) return index;
    }
    Print::log("%s / LatestChapter is not found.", __PRETTY_FUNCTION__);
    return -1;
}

bool CalendarModelManager::isLatestData(const CalendarDateModel* model) {
    return model && model->isUnlockedMain() && !model->isReadedMain();
}
