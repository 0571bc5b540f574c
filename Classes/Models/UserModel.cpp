/*
 * Copies the game server's answers into the player's fields and answers questions about them.
 * save() takes one response item, looks up its action in a table and passes the "data" map to the
 * matching routine, which overwrites the fields that action carries. Several actions write the
 * same fields, so the latest answer wins. The birthday and the time of the last morning check live
 * in the settings store instead and outlast the process.
 */
#include "UserModel.h"

#include <algorithm>
#include <ctime>

#include "UtilClasses/CommonUtility.h"
#include "UtilClasses/Print.h"
#include "UtilClasses/ValueUtils.h"
#include "UtilClasses/WebView.h"
#include "engine/Settings.h"

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;

namespace {

// These names are where the values are kept on the device; after a rename, values stored under the
// old name would no longer be found.
const char* const KEY_BIRTHDAY = "users_birthday";
const char* const KEY_MORNING_SPARROW = "latestTimestampOfCheckingMorningSparrow";
constexpr int kGameDayStartHour = 5;

// The hour is in the device's time zone, although the time passed in comes from the server.
int localHour(time_t time) {
    std::tm fields{};
    localtime_r(&time, &fields);
    return fields.tm_hour;
}

} // namespace

bool UserModel::init() {
    loadStrageData();
    return true;
}

// The same nine names as in the table of save(). A new action has to be added to both: here to be
// announced, there to be handled.
ValueMap UserModel::getSaveKeys() {
    ValueMap keys;
    for (const char* action : {"status", "badge", "maxvalue", "invitation", "buyItem", "userStatusDetail", "top",
                               "clearHistory", "changeChara"})
        keys.emplace(action, Value(true));
    return keys;
}

// An action that is not in the table changes nothing; the log line above the table is then its
// only trace.
void UserModel::save(ValueMap* item) {
    if (!item) return;
    const std::string action = item->at("action").asString();
    Print::log("%s / %s", __PRETTY_FUNCTION__, action.c_str());
    using Routine = void (UserModel::*)(const ValueMap&);
    static const std::pair<const char*, Routine> routines[] = {
        {"status", &UserModel::saveStatus},
        {"badge", &UserModel::saveBadge},
        {"maxvalue", &UserModel::saveMaxValue},
        {"invitation", &UserModel::saveInvitation},
        {"userStatusDetail", &UserModel::saveUserStatusDetail},
        {"buyItem", &UserModel::saveBuyItem},
        {"top", &UserModel::saveTop},
        {"clearHistory", &UserModel::saveClearHistory},
        {"changeChara", &UserModel::saveChangeChara},
    };
    for (const auto& [name, routine] : routines) {
        if (action != name) continue;
        const Value& data = item->at("data");
        // Checked once here, so the routines can read keys without testing the type themselves.
        if (data.getType() != Value::Type::MAP) {
            Print::error("%s / %s: data がありません", __PRETTY_FUNCTION__, name);
            return;
        }
        (this->*routine)(data.asValueMap());
        return;
    }
}

// Every field is assigned without asking whether its key exists, so a partial answer resets the
// fields it leaves out instead of keeping them.
void UserModel::saveStatus(const ValueMap& data) {
    _nickname = data.at("nickname").asString();
    _titleId = data.at("title_mst_id").asInt();
    _introduction = data.at("introduction").asString();
    _avatarThumbnail = data.at("avatar_thumbnail_url").asString();
    _avatarPoint = data.at("avatar_point").asInt();
    _miniGamePoint = data.at("minigame_point").asInt();
    _totalMiniGamePoint = data.at("total_minigame_point").asInt();
    _staminaPoint = data.at("stamina_point").asInt();
    _gold = data.at("gold").asInt();
    _point = data.at("point").asInt();
    _clearCount = data.at("clear_count").asInt();
    _endingName = data.at("ending_name").asString();
    _charaId = data.at("chara_mst_id").asInt();
    _charaCd = data.at("chara_cd").asString();
    _thumbnailFilename = data.at("thumbnail_filename").asString();
    _route = data.at("route").asString();
    _lovePA = data.at("love_p_a").asInt();
    _lovePB = data.at("love_p_b").asInt();
    _lovePC = data.at("love_p_c").asInt();
    _loginStampId = data.at("loginstamp_mst_id").asInt();
    _friendSearchCode = data.at("friend_search_code").asString();

    // Entries that are not objects carry nothing to keep and are skipped.
    const ValueVector& clearStatus = data.at("clear_status").asValueVector();
    // Swapping with a temporary also gives back the old storage, which clear() would keep.
    std::vector<std::string>().swap(_clearStatusList);
    _clearStatusList.reserve(clearStatus.size());
    for (const Value& entry : clearStatus) {
        if (entry.getType() == Value::Type::MAP)
            _clearStatusList.push_back(entry.asValueMap().at("ending_cd").asString());
    }

    const ValueVector& missions = data.at("mission_list").asValueVector();
    // The list is rebuilt from nothing, so a mission the server no longer sends disappears, and a
    // pointer obtained from the old list may no longer be valid.
    _missionList.clear();
    _missionList.reserve(missions.size());
    for (const Value& entry : missions) {
        if (entry.getType() == Value::Type::MAP)
            _missionList.pushBack(MissionInfoModel::createWithValueMap(entry.asValueMap()));
    }

    _storyStatus = data.at("story_status").asInt();
}

void UserModel::saveBadge(const ValueMap& data) { _storyTicketCount = data.at("story_ticket").asInt(); }

// The keys are the same as in "status" and "badge", but here they carry the upper limits, so they
// go to the _max fields and leave the current amounts alone.
void UserModel::saveMaxValue(const ValueMap& data) {
    _maxStaminaPoint = data.at("stamina_point").asInt();
    _maxUseStoryTicket = data.at("story_ticket").asInt();
}

void UserModel::saveInvitation(const ValueMap& data) { _inviteId = data.at("invite_id").asString(); }

// These three are also part of "status"; the other profile fields stay as they were.
void UserModel::saveUserStatusDetail(const ValueMap& data) {
    _titleId = data.at("title_mst_id").asInt();
    _loginStampId = data.at("loginstamp_mst_id").asInt();
    _friendSearchCode = data.at("friend_search_code").asString();
}

void UserModel::saveBuyItem(const ValueMap& data) {
    _gold = data.at("gold").asInt();
    _point = data.at("point").asInt();
}

void UserModel::saveTop(const ValueMap& data) {
    _tutorialId = data.at("tutorial_id").asInt();
    // Recomputed with each "top" answer, so it can also go back to false: 9999 gives true, any
    // other id false.
    _isTutorialFinished = _tutorialId == TUTORIAL_FINISHED_ID;
    _isFirstLogin = data.at("first_login_flg").asBool();
}

void UserModel::saveClearHistory(const ValueMap& data) {
    const ValueVector& history = data.at("clear_end_history").asValueVector();
    _clearEndHistoryList.clear();
    _clearEndHistoryList.reserve(history.size());
    for (const Value& entry : history) {
        if (entry.getType() != Value::Type::MAP) continue;
        const ValueMap& record = entry.asValueMap();
        ClearEndHistoryModel* model = ClearEndHistoryModel::create();
        // A record whose model cannot be created is left out, and the rest are still kept.
        if (!model) continue;
        model->setDate(record.at("date").asInt());
        model->setCharacterId(record.at("chara_id").asInt());
        model->setClearEndName(record.at("clear_end_name").asString());
        _clearEndHistoryList.pushBack(model);
    }
}

void UserModel::saveChangeChara(const ValueMap& data) {
    _charaId = data.at("chara_mst_id").asInt();
    _charaCd = data.at("chara_cd").asString();
    _lovePA = data.at("love_p_a").asInt();
    _lovePB = data.at("love_p_b").asInt();
    _lovePC = data.at("love_p_c").asInt();
    // The modal value is optional. Without it the character change is already complete, and the
    // web view's stored item stays as it is.
    if (!ValueUtils::isExistsKey(data, "collectModal", false)) return;
    const std::string value = data.at("collectModal").asString();
    // Without a web view the value is dropped; no field keeps it for later.
    if (WebView* webView = WebView::getWebView()) webView->setLocalStorageItem("collectModalForChangeChara", value);
}

// Flushed at once so that the birthday does not wait for a later write of the settings, and copied
// to the field so that getBirthday needs no reload.
void UserModel::saveBirthday(const std::string& birthday) {
    engine::Settings* settings = engine::Settings::getInstance();
    settings->setStringForKey(KEY_BIRTHDAY, birthday);
    settings->flush();
    _birthday = birthday;
}

void UserModel::loadStrageData() { _birthday = engine::Settings::getInstance()->getStringForKey(KEY_BIRTHDAY, ""); }

// False for an empty list, and so before the first "status" answer.
bool UserModel::isMission(Story::MissionType type) const {
    return std::any_of(_missionList.begin(), _missionList.end(),
                       [type](MissionInfoModel* mission) { return mission->getMissionType() == type; });
}

MissionInfoModel* UserModel::getMissionInfoModelInMissionByMissionType(Story::MissionType type) const {
    MissionInfoModel* found = nullptr;
    for (MissionInfoModel* mission : _missionList) {
        // The loop goes on after a match, so a later one replaces it: with types 2, 5, 2 a search
        // for 2 returns the third mission. The pointer belongs to the list, which saveStatus
        // clears, so it should not be kept across a save.
        if (mission->getMissionType() == type) found = mission;
    }
    return found;
}

bool UserModel::isRouteType(RouteType type) const {
    switch (type) {
    case ROUTE_TYPE_A: return _route == "a";
    case ROUTE_TYPE_B: return _route == "b";
    }
    // Reached only by a value outside the enum, since both cases return. An empty route is no
    // error and is false for either type.
    Print::error("%s / type err", __PRETTY_FUNCTION__);
    return false;
}

bool UserModel::isClearRoute(RouteClearType type) const {
    static const char* const codes[] = {"a1", "b1", "a2", "b2", "a3", "b3"};
    // The type is the index into the codes, so 3 looks for "b2"; the range test keeps the index
    // inside the table.
    const std::string code = type >= 0 && type < 6 ? codes[type] : "";
    return std::find(_clearStatusList.begin(), _clearStatusList.end(), code) != _clearStatusList.end();
}

// Not a plain query: each call stores the server time as the new last check, so a second call at
// the same time returns false. Across midnight, a check at 23:00 followed by one at 04:00 gives
// false, but at 05:00 true; 04:00 followed by 03:00 the next day gives true, because a 05:00 lies
// between them.
bool UserModel::morningSparrow() {
    engine::Settings* settings = engine::Settings::getInstance();
    const int now = _serverTime;
    const int last = settings->getIntegerForKey(KEY_MORNING_SPARROW, 0);
    const int nowHour = localHour(now);
    const int lastHour = localHour(last);
    bool result = false;
    // More than 24 hours always contains a 05:00, so the hours need no look. A first call also
    // ends up here, as its last check reads as 0.
    if (static_cast<long>(now) - last > 86400) {
        result = true;
    } else if (!CommonUtility::isSameDay(now, last)) {
        // The next calendar day. Its game day began at 05:00; and the previous day's game day had
        // already begun since a last check made before that day's 05:00.
        result = nowHour >= kGameDayStartHour || lastHour < kGameDayStartHour;
    } else {
        // Within one calendar day only crossing 05:00 counts: 04:50 then 05:10 is true, 05:10 then
        // 23:00 is false.
        result = lastHour < kGameDayStartHour && nowHour >= kGameDayStartHour;
    }
    // Stored whatever the result, because the next call compares with this check and not with the
    // last new day.
    settings->setIntegerForKey(KEY_MORNING_SPARROW, now);
    return result;
}
