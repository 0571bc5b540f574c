/*
 * Turns one calendar row into a day record, field by field, through read overloads that convert by
 * the type of the field. The order matters in one place: the side-story type has to be read before
 * the flags that depend on it. The init succeeds whatever the row lacks.
 */
#include "CalendarDateModel.h"

#include <cstdlib>

using engine::ValueMap;

namespace {

// A key the row lacks leaves the field as it is.
const engine::Value* find(const ValueMap& row, const std::string& key) {
    // The pointer leads into the row itself and is used at once, never kept.
    auto it = row.find(key);
    return it == row.end() ? nullptr : &it->second;
}

void read(const ValueMap& row, const std::string& key, int& field) {
    if (const engine::Value* value = find(row, key)) field = value->asInt();
}

void read(const ValueMap& row, const std::string& key, bool& field) {
    if (const engine::Value* value = find(row, key)) field = value->asBool();
}

void read(const ValueMap& row, const std::string& key, std::string& field) {
    if (const engine::Value* value = find(row, key)) field = value->asString();
}

} // namespace

CalendarDateModel* CalendarDateModel::createWithValueMap(const ValueMap& row) {
    return engine::createAutoreleasedBy<CalendarDateModel>(
        [&row](CalendarDateModel* model) { return model->initWithValueMap(row); });
}

bool CalendarDateModel::initWithValueMap(const ValueMap& row) {
    read(row, KEY_STORY_NUM, _storyNumber);
    read(row, KEY_CHAPTER_ID_MAIN, _chapterIdMain);
    read(row, KEY_TICKET_NUM_MAIN, _ticketNumMain);
    read(row, KEY_CHARA_CD, _charaCd);
    read(row, KEY_TITLE, _title);
    read(row, KEY_PREVIEW, _preview);
    read(row, KEY_VOICE_CD, _voiceCd);
    // A text in the file (a number is accepted); the empty text means no mission.
    std::string missionType;
    read(row, KEY_MISSION_TYPE, missionType);
    // An absent or empty text leaves -1, while "3" gives 3. A text that does not start with a
    // number gives 0, which is not the same as no mission.
    if (!missionType.empty()) _missionType = std::atoi(missionType.c_str());
    read(row, KEY_MISSION_ID, _missionId);
    read(row, KEY_MISSION_CLEAR_STATE, _missionClearState);
    read(row, KEY_MISSION_ACTIVE, _missionActive);
    read(row, KEY_NEED_PARAM_FOR_MAIL, _needParamForMail);
    read(row, KEY_POV_TYPE, _povType);
    read(row, KEY_TICKET_NUM_POV, _ticketNumPov);
    read(row, KEY_CHAPTER_ID_SUB, _chapterIdSub);
    read(row, KEY_TICKET_ID_SUB, _ticketIdSub);
    read(row, KEY_ROUTE_TYPE, _routeType);
    read(row, KEY_NEED_TICKET, _needTicketNum);
    read(row, KEY_NEED_POINT_FOR_TICKET, _needPointForTicketNum);
    read(row, KEY_NEED_KEY, _needKeyNum);
    read(row, KEY_NEED_POINT_FOR_KEY, _needPointForKeyNum);
    // The read flag counts only together with the unlocked one: a row with "readed_main" but no
    // "unlocked_main" leaves both false.
    if (find(row, KEY_UNLOCKED_MAIN)) {
        read(row, KEY_UNLOCKED_MAIN, _unlockedMain);
        read(row, KEY_READED_MAIN, _readedMain);
    }
    // A day without a side story never reports one usable or bought, whatever its row says.
    if (hasPovStory()) {
        // Relies on _povType having been read above. With a "pov_type" of -1, or none at all, an
        // "unlocked_pov" of true is ignored and both flags stay false.
        read(row, KEY_TOUCHABLE_POV, _touchablePov);
        read(row, KEY_UNLOCKED_POV, _unlockedPov);
    }
    return true;
}
