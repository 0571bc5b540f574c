#include "StoryAPIModel.h"

#include "UtilClasses/Print.h"
#include "UtilClasses/ValueUtils.h"

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;

namespace {

bool has(const ValueMap& data, const char* key) { return ValueUtils::isExistsKey(data, key, false); }

// -1 when the key is absent.
int intOr(const ValueMap& data, const char* key) { return has(data, key) ? data.at(key).asInt() : -1; }

} // namespace

bool StoryAPIModel::init() {
    _nextChapterIds.clear();
    return true;
}

ValueMap StoryAPIModel::getSaveKeys() {
    return ValueMap{{"completeTicket", Value(true)}, {"nextTicket", Value(true)}, {"completeMission", Value(true)},
                    {"nextChapter", Value(true)},    {"mission", Value(true)},    {"userCalendar", Value(true)}};
}

void StoryAPIModel::save(ValueMap* item) {
    if (!item) return;
    const std::string action = item->at("action").asString();
    Print::log("%s / %s", __PRETTY_FUNCTION__, action.c_str());
    using Step = void (StoryAPIModel::*)(const ValueMap&);
    static const std::pair<const char*, Step> steps[] = {
        {"nextTicket", &StoryAPIModel::_saveNextTicket},
        {"completeTicket", &StoryAPIModel::_saveCompleteTicket},
        {"completeMission", &StoryAPIModel::_saveCompleteMission},
        {"nextChapter", &StoryAPIModel::_saveNextChapter},
        {"mission", &StoryAPIModel::_saveMission},
        {"userCalendar", &StoryAPIModel::_saveUserCalendar},
    };
    for (const auto& [name, step] : steps) {
        if (action != name) continue;
        const Value& data = item->at("data");
        if (data.getType() != Value::Type::MAP) {
            Print::error("%s / %s: data がありません", __PRETTY_FUNCTION__, name);
            return;
        }
        (this->*step)(data.asValueMap());
        return;
    }
}

void StoryAPIModel::_saveNextTicket(const ValueMap& data) {
    _missionId = -1;
    _missionType = -1;
    const int ticket = data.at("ticket_mst_id").asInt();
    if (ticket == -1) {
        _ticketId = -1;
        if (has(data, "mission_mst_id") && has(data, "mission_group_id")) _setMission(data);
        _saveRouteEnd(data);
        return;
    }
    _missionId = intOr(data, "mission_mst_id");
    _missionType = intOr(data, "mission_group_id");
    _ticketId = intOr(data, "ticket_mst_id");
    if (ticket == 0) {
        _saveRouteEnd(data);
        return;
    }
    if (has(data, "selection_id") && data.at("selection_id").asInt() > 0)
        _selectedChoiceId = data.at("selection_id").asInt();
    _pastSelectedChoiceIds.clear();
    for (const Value& id : data.at("selected_selection_ids").asValueVector())
        _pastSelectedChoiceIds.push_back(id.asInt());
}

void StoryAPIModel::_saveCompleteTicket(const ValueMap& data) {
    const int next = data.at("next_ticket_mst_id").asInt();
    const ValueVector& missions = data.at("mission_list").asValueVector();
    if (next == -1) {
        _ticketId = -1;
        if (has(data, "mission_list"))
            _setMission(missions.at(0).asValueMap());
        else
            _characterPresents = data.at("present_list").asValueVector();
        _saveRouteEnd(data);
    } else if (next == 0) {
        if (missions.empty()) {
            _missionType = 0;
            return;
        }
        _setMission(missions.at(0).asValueMap());
        _ticketId = -1;
        _saveRouteEnd(data);
    } else {
        // The mission type stays as an earlier answer left it.
        _ticketId = next;
        _missionId = -1;
    }
}

void StoryAPIModel::_saveCompleteMission(const ValueMap& data) {
    if (has(data, "chara_message")) _completeMessage = data.at("chara_message").asString();
    if (has(data, "present_list")) {
        const Value& presents = data.at("present_list");
        if (presents.getType() == Value::Type::VECTOR)
            _characterPresents = presents.asValueVector();
        else if (presents.getType() == Value::Type::MAP)
            _characterPresents = ValueVector{presents};
    }
    if (has(data, "mission_list")) {
        const ValueMap& first = data.at("mission_list").asValueVector().at(0).asValueMap();
        if (has(first, "mission_group_id")) _setMission(first);
    }
}

void StoryAPIModel::_saveNextChapter(const ValueMap& data) {
    _chapterId = data.at("chapter_mst_id").asInt();
    _nextChapterIds.clear();
    for (const Value& chapter : data.at("next_chapter_list").asValueVector())
        _nextChapterIds.push_back(chapter.asValueMap().at("next_chapter_mst_id").asInt());
}

void StoryAPIModel::_saveMission(const ValueMap& data) {
    if (has(data, "mission_flg")) _allowComplete = data.at("mission_flg").asInt() != 0;
}

void StoryAPIModel::_saveUserCalendar(const ValueMap& data) {
    if (has(data, "selection_id") && data.at("selection_id").asInt() > 0)
        _selectedChoiceId = data.at("selection_id").asInt();
    _pastSelectedChoiceIds.clear();
    if (has(data, "selected_selection_ids")) {
        for (const Value& id : data.at("selected_selection_ids").asValueVector())
            _pastSelectedChoiceIds.push_back(id.asInt());
    }
}

void StoryAPIModel::_saveRouteEnd(const ValueMap& data) {
    if (has(data, "init_item")) _initStoryItems = data.at("init_item").asValueVector();
}

void StoryAPIModel::_setMission(const ValueMap& mission) {
    _missionId = mission.at("mission_mst_id").asInt();
    _missionType = mission.at("mission_group_id").asInt();
}

ValueVector StoryAPIModel::generateCompleteMissionData(int missionMstId, const ValueMap& extra) {
    ValueMap data{{"mission_mst_id", Value(missionMstId)}};
    for (const auto& [key, value] : extra) data.emplace(key, value);
    return ValueVector{Value(ValueMap{{"action", Value("completeMission")}, {"data", Value(std::move(data))}})};
}
