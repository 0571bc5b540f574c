#include "CalendarFixtures.h"

#include "Models/CalendarApiModel.h"
#include "Models/ModelManager.h"
#include "ResponseItems.h"
#include "TempDir.h"
#include "UtilClasses/JsonUtils.h"
#include "engine/Log.h"

namespace bnetest {

namespace {

constexpr int kFirstRouteIndex = 26;

} // namespace

const SheetFrames kCalendarCellSheet{"calendar/cell/calendar_cell_atlas.plist",
                                     {{"base_block.png", 700, 140},
                                      {"bg_ribon.png", 110, 62},
                                      {"new.png", 40, 20},
                                      {"arrow.png", 30, 40},
                                      {"normal_story.png", 80, 80},
                                      {"premium_story.png", 80, 80},
                                      {"avatar_misson.png", 80, 80},
                                      {"avatar_misson_on.png", 80, 80},
                                      {"avatar_misson_disable.png", 80, 80},
                                      {"love_misson.png", 80, 80},
                                      {"love_misson_on.png", 80, 80},
                                      {"clear.png", 40, 20},
                                      {"letter.png", 70, 60},
                                      {"letter_not.png", 30, 20},
                                      {"letter_disable.png", 70, 60},
                                      {"letter_off.png", 70, 60},
                                      {"sp_story.png", 76, 64},
                                      {"sp_story_not.png", 30, 20},
                                      {"sp_story_disable.png", 76, 64},
                                      {"sp_story_off.png", 76, 64},
                                      {"after_round_2_opening_badge.png", 50, 24},
                                      {"gauge_progress_bar.png", 24, 30},
                                      {"gauge_progress_now.png", 16, 30},
                                      {"gauge_progress_base.png", 250, 40}}};

engine::ValueMap calendarRow(int index) {
    using engine::Value;
    const char* route = index < kFirstRouteIndex ? "" : index % 2 == 0 ? "a" : "b";
    return engine::ValueMap{
        {"story_num", Value(index + 1)},
        {"chapter_id_main", Value(101 + index)},
        {"chara_cd", Value(kCalendarChara)},
        {"preview", Value(engine::format("第%d天的預告", index + 1))},
        {"voice_cd", Value(engine::format("c01_day_%03d", index + 1))},
        {"mission_type", Value("")},
        {"mission_id", Value(-1)},
        {"need_param_for_mail", Value(10)},
        {"pov_type", Value(-1)},
        {"ticket_num_pov", Value(0)},
        {"chapter_id_sub", Value(-1)},
        {"ticket_id_sub", Value(-1)},
        {"route_type", Value(route)},
        {"need_ticket", Value(1)},
        {"need_point_for_ticket", Value(20)},
        {"need_key", Value(1)},
        {"need_point_for_key", Value(30)},
    };
}

void writeCalendar(const std::string& root, const std::string& charaCd, const engine::ValueVector& rows) {
    writeFile(root + "calendar/json/calendar_" + charaCd + ".json", JsonUtils::getJsonStringFromVector(&rows));
}

void writeCalendarCharacters(const std::string& root) {
    writeFile(root + "chara/json/chara.json",
              R"([{"thumbnail_image": "c1.png", "chara_id": 1, "chara_cd": "c01", "chara_fullname": "白石 蓮",
                   "chara_name": "蓮", "description": "學長", "union_type": 1, "battle_type": 1, "story_start": 500},
                  {"thumbnail_image": "c2.png", "chara_id": 2, "chara_cd": "c02", "chara_fullname": "黑川 透",
                   "chara_name": "透", "description": "同學", "union_type": 2, "battle_type": 2, "story_start": 500}])");
}

void saveUserCalendar(const std::string& dataJson) {
    engine::ValueMap item = responseItem("userCalendar", dataJson);
    ModelManager::getInstance()->getCalendarApiModel()->save(&item);
}

} // namespace bnetest
