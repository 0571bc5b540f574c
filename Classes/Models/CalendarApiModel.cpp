/*
 * Takes server replies through save, which picks the handler by the action's name, and answers
 * questions about the stored state. saveUserInfo clears everything and reads a full reply, while
 * saveSelectRoute overwrites two ids and keeps the rest. The queries only read what the last
 * replies left, with -1 or an empty text standing for a value not received.
 */
#include "CalendarApiModel.h"

#include <algorithm>

#include "UtilClasses/Print.h"
#include "UtilClasses/ValueUtils.h"

using engine::Value;
using engine::ValueMap;

namespace {

// A missing key keeps the member's present value: the default right after reset, but the earlier
// id in saveSelectRoute.
void readInt(const ValueMap& data, const char* key, int& member) {
    if (ValueUtils::isExistsKey(data, key, false)) member = data.at(key).asInt();
}

void readString(const ValueMap& data, const char* key, std::string& member) {
    if (ValueUtils::isExistsKey(data, key, false)) member = data.at(key).asString();
}

} // namespace

// The same two names that save accepts; a new action has to be added in both places.
ValueMap CalendarApiModel::getSaveKeys() {
    return ValueMap{{"userCalendar", Value(true)}, {"completeMission", Value(true)}};
}

void CalendarApiModel::save(ValueMap* item) {
    if (!item) return;
    const std::string action = item->at("action").asString();
    const Value& data = item->at("data");
    // Other actions are passed over silently, before the data is looked at, so they cause no log
    // line.
    if (action != "userCalendar" && action != "completeMission") return;
    if (data.getType() != Value::Type::MAP) {
        Print::error("%s / %s: data がありません", __PRETTY_FUNCTION__, action.c_str());
        return;
    }
    // The else branch stands for "completeMission" alone; an action added to the test above needs
    // a branch of its own here.
    if (action == "userCalendar")
        saveUserInfo(data.asValueMap());
    else
        saveSelectRoute(data.asValueMap());
}

void CalendarApiModel::saveUserInfo(const ValueMap& data) {
    // A key missing from this reply leaves its default, never an older value.
    reset();
    readString(data, "chara_cd", _charaCd);
    readInt(data, "love_p1", _lovePoint1);
    readInt(data, "love_p2", _lovePoint2);
    readInt(data, "love_p3", _lovePoint3);
    readInt(data, "need_love_p1", _needLovePoint1);
    readInt(data, "need_love_p2", _needLovePoint2);
    readInt(data, "chapter_id", _nextChapterId);
    readInt(data, "ticket_id", _nextTicketId);
    readInt(data, "ticket_no", _ticketNo);
    readString(data, "route", _route);
    readInt(data, "mission_id", _missionId);
    // These four and the three lists below are read without a test for the key: the reply is
    // expected to carry them.
    _ticketFree = data.at("ticket_free").asInt();
    _ticket = data.at("ticket").asInt();
    _point = data.at("point").asInt();
    _key = data.at("key").asInt();
    readString(data, "web_page_url", _webUrl);

    // Entries that are not objects carry nothing to keep and are skipped.
    for (const Value& element : data.at("clear_mission_list").asValueVector()) {
        if (element.getType() == Value::Type::MAP) _mergeClearMission(ClearMissionInfo(element.asValueMap()));
    }
    for (const Value& element : data.at("clear_chara_list").asValueVector()) {
        if (element.getType() == Value::Type::MAP) _clearCharacters.emplace_back(element.asValueMap());
    }
    for (const Value& element : data.at("buy_chapter_id_list").asValueVector())
        _boughtChapterIds.push_back(element.asInt());
}

// Of repeated mission ids a "p" entry wins over the earlier ones; otherwise the first stays.
void CalendarApiModel::_mergeClearMission(ClearMissionInfo info) {
    // Copied out first, because info is moved from below. For one id arriving as "a", "p", "b",
    // the "a" is stored, "p" replaces it and "b" is dropped.
    const int id = info.getMissionId();
    auto sameId = [id](const ClearMissionInfo& held) { return held.getMissionId() == id; };
    if (std::none_of(_clearMissions.begin(), _clearMissions.end(), sameId)) {
        _clearMissions.push_back(std::move(info));
    } else if (info.getClearType() == "p") {
        // Erased before the new entry is added; the other way round the new one, having the same
        // id, would go too.
        std::erase_if(_clearMissions, sameId);
        _clearMissions.push_back(std::move(info));
    }
}

// No reset here: points, tickets and the cleared lists stay as the last "userCalendar" reply left
// them.
void CalendarApiModel::saveSelectRoute(const ValueMap& data) {
    readInt(data, "chapter_id", _nextChapterId);
    readInt(data, "ticket_id", _nextTicketId);
}

void CalendarApiModel::reset() {
    _charaCd.clear();
    _route.clear();
    _webUrl.clear();
    _lovePoint1 = _lovePoint2 = _lovePoint3 = -1;
    _needLovePoint1 = _needLovePoint2 = -1;
    _nextChapterId = _nextTicketId = _ticketNo = -1;
    _missionId = _ticketFree = _ticket = _point = _key = -1;
    // Swapped out, so that their storage goes too.
    std::vector<ClearMissionInfo>().swap(_clearMissions);
    std::vector<ClearCharacterInfo>().swap(_clearCharacters);
    std::vector<int>().swap(_boughtChapterIds);
}

bool CalendarApiModel::isClearedMissionById(int missionId) const {
    return std::any_of(_clearMissions.begin(), _clearMissions.end(),
                       [missionId](const ClearMissionInfo& info) { return info.getMissionId() == missionId; });
}

// The first match is the only one, since merging keeps one entry per id. An unknown id gives the
// empty text.
std::string CalendarApiModel::getMissionClearTypeById(int missionId) const {
    for (const ClearMissionInfo& info : _clearMissions) {
        if (info.getMissionId() == missionId) return info.getClearType();
    }
    return "";
}

// The empty code is turned away first, as it would match an entry that has no code.
bool CalendarApiModel::isClearedCharacterByCode(const std::string& charaCd) const {
    return !charaCd.empty() && getClearCountByCharaCode(charaCd) > 0;
}

// Repeated characters are not merged, so one cleared on two routes, with an entry for each, counts
// as 2.
int CalendarApiModel::getClearCountByCharaCode(const std::string& charaCd) const {
    return static_cast<int>(
        std::count_if(_clearCharacters.begin(), _clearCharacters.end(),
                      [&charaCd](const ClearCharacterInfo& info) { return info.getCharaCd() == charaCd; }));
}

bool CalendarApiModel::isClearedCharacterRoute(const std::string& charaCd, const std::string& route) const {
    if (charaCd.empty() || route.empty()) return false;
    return std::any_of(_clearCharacters.begin(), _clearCharacters.end(), [&](const ClearCharacterInfo& info) {
        return info.getCharaCd() == charaCd && info.getClearRoute() == route;
    });
}

bool CalendarApiModel::isBoughtPovChapterById(int chapterId) const {
    return std::find(_boughtChapterIds.begin(), _boughtChapterIds.end(), chapterId) != _boughtChapterIds.end();
}

// The need must be known: after reset both values are -1, and the comparison alone would open the
// route. With a need of 50, 50 points are enough.
bool CalendarApiModel::isSelectableRouteA() const { return _needLovePoint1 >= 0 && _lovePoint1 >= _needLovePoint1; }

// Judged apart from route A, so both can be selectable at once.
bool CalendarApiModel::isSelectableRouteB() const { return _needLovePoint2 >= 0 && _lovePoint2 >= _needLovePoint2; }
