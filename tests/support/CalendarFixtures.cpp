/*
 * Builds the data and pictures that calendar and popup tests run on, and offers helpers to read
 * and tap the resulting nodes. The writers put layouts, pictures, voice lists and calendar rows
 * under a root directory, while the save functions pass user state through the calendar model. On
 * the node side, labels are flattened to one string, which childWithText searches to find a node
 * that can then be tapped. Files and saved state have to be in place before the code that reads
 * them runs.
 */
#include "CalendarFixtures.h"

#include "BaseClasses/Popup.h"
#include "EngineTest.h"
#include "Models/CalendarApiModel.h"
#include "Models/ModelManager.h"
#include "ResponseItems.h"
#include "TempDir.h"
#include "UiFixtures.h"
#include "UtilClasses/JsonUtils.h"
#include "engine/InputInjector.h"
#include "engine/Label.h"
#include "engine/Log.h"

namespace bnetest {

namespace {

constexpr int kFirstRouteIndex = 26;

// An empty title leaves out the label part altogether, so the layout then holds only the frame.
// The title goes into the JSON unescaped and so must not contain quotes or backslashes.
std::string popupLayout(const char* title) {
    return std::string(R"({"isPopup": 1, "parts": [
      {"type": "image_9patch", "tag": 1000, "imageName": "common/popup/popup_frame.png",
       "capinsets_x": 20, "capinsets_y": 20, "capinsets_width": 24, "capinsets_height": 24,
       "size_width": 1, "size_height": 1})") +
           (*title ? std::string(R"(, {"type": "label", "tag": 1020, "text": ")") + title +
                         R"(", "fontSize": 30, "ax": 0.5, "ay": 1, "x": 0.5, "y": -28})"
                   : std::string()) +
           "]}";
}

// The arguments become the voice codes for the keys c01 and c02, in that order.
std::string voiceList(const char* c01, const char* c02) {
    return std::string(R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0"><dict><key>c01</key><string>)") +
           c01 + "</string><key>c02</key><string>" + c02 + "</string></dict></plist>\n";
}

// Walks depth first, so texts come out in child order. A label ends its branch: nodes below it
// aren't visited.
void addTexts(std::string& out, const engine::Node* node) {
    if (auto* label = dynamic_cast<const engine::Label*>(node)) {
        const engine::Color4B& text = label->getTextColor();
        const engine::Color3B& colour = label->getColor();
        // Red can be set as the text colour or as the node colour, and either one earns the star.
        // Only pure 255, 0, 0 counts.
        const bool red =
            (text.r == 255 && text.g == 0 && text.b == 0) || (colour.r == 255 && colour.g == 0 && colour.b == 0);
        // The separator depends on the text gathered so far, not on the number of labels: an empty
        // first label leaves out empty, so "" followed by "A" gives "A", not "|A".
        if (!out.empty()) out += '|';
        out += (red ? "*" : "") + label->getString();
        return;
    }
    for (const engine::Node* child : node->getChildren()) addTexts(out, child);
}

} // namespace

const SheetFrames kRouteApealSheet{"calendar/apeal/calendar_apeal_atlas.plist",
                                   {{"a_apeal_button.png", 200, 120}, {"b_apeal_button.png", 210, 120}}};

// The values fill the placeholders by position, so a field added to the JSON needs its argument at
// the same place in the list. The character is fixed to c01 and the three lists are empty; a test
// that needs other values can call saveUserCalendar with its own JSON.
void saveHoldings(const CalendarHoldings& h) {
    saveUserCalendar(engine::format(
        R"({"ticket_free": %d, "ticket": %d, "point": %d, "key": %d, "mission_id": %d, "love_p3": %d,
            "chapter_id": %d, "ticket_id": %d, "ticket_no": %d, "chara_cd": "c01",
            "clear_mission_list": [], "clear_chara_list": [], "buy_chapter_id_list": []})",
        h.ticketFree, h.ticket, h.point, h.key, h.missionId, h.lovePoint3, kNextChapterId, kNextTicketId,
        kNextTicketNo));
}

// The paths are appended to root directly, so root must end with a slash. Of the two layouts, only
// the apeal one has a title label.
void writeStoryPopupPackage(const std::string& root) {
    writeFile(root + "layout/calendar/popup_transition.json", popupLayout(""));
    writeFile(root + "layout/calendar/popup_apeal.json", popupLayout("結局介紹"));
    const UiPicture pictures[] = {
        {"calendar/popup/icon_ticket.png", 40, 40},
        {"calendar/popup/icon_masicstone.png", 42, 40},
        {"calendar/popup/icon_masickey.png", 44, 40},
        {"calendar/popup/gauge_progress_bar.png", 24, 30},
        {"calendar/popup/gauge_progress_now.png", 16, 30},
        {"calendar/popup/gauge_progress_base_modal.png", 250, 40},
        {"calendar/popup/balloon.png", 150, 150},
        {"common/nine_patch/nine_patch_button/nine_patch_button_common_1.png", 60, 60},
        {"common/nine_patch/nine_patch_button/nine_patch_button_common_2.png", 64, 64},
        {"common/button/common_button_bass_orange.png", 230, 80},
        {"common/button/icon_voice.png", 40, 40},
        {"calendar/calendar/apealView/c01_a_apeal.png", 500, 600},
    };
    for (const UiPicture& picture : pictures) writePicture(root, picture.path, picture.width, picture.height);
    writeSpriteSheet(root, kRouteApealSheet);
    writeFile(root + "calendar/plist/mail_archieved_voice.plist", voiceList("c01_mail_01", "c02_mail_01"));
    writeFile(root + "calendar/plist/mail_not_archieved_voice.plist", voiceList("c01_mail_02", "c02_mail_02"));
    // The voice codes in these rows are the ones the two lists above hand out. Renaming a code in
    // one place without the other would break the link from a character to the message text.
    writeFile(root + "voice/json/voice_mst.json",
              std::string(R"([{"voice_id": 1, "voice_cd": "c01_mail_01", "chara_cd": "c01", "message_text": ")") +
                  kMailVoiceText +
                  R"("}, {"voice_id": 2, "voice_cd": "c01_mail_02", "chara_cd": "c01", "message_text": ")" +
                  kMailNotArchievedVoiceText +
                  R"("}, {"voice_id": 3, "voice_cd": "c02_mail_01", "chara_cd": "c02", "message_text": "來了。"}])");
}

// Gives "" for a null node. Otherwise the labels are joined with bars, with a star before red
// ones: a plain 10 and a red 5 give "10|*5".
std::string popupTexts(const engine::Node* node) {
    std::string out;
    if (node) addTexts(out, node);
    return out;
}

// Returns the first direct child that has the text anywhere below it, not the label itself, or
// null when none has it. The parent must not be null.
engine::Node* childWithText(const engine::Node* parent, const std::string& text) {
    for (engine::Node* child : parent->getChildren()) {
        // Bars on both ends make the search match whole labels. With "|10|*5|", searching for 5
        // succeeds through the starred form, while searching for 1 finds nothing.
        const std::string texts = "|" + popupTexts(child) + "|";
        if (texts.find("|" + text + "|") != std::string::npos || texts.find("|*" + text + "|") != std::string::npos)
            return child;
    }
    return nullptr;
}

// The bounding box is in the parent's coordinates, so the parent does the conversion, and the node
// must have one. A box at 10, 20 of size 40 by 60 has its centre at 30, 50 before conversion.
engine::Vec2 screenCentreOf(const engine::Node* node) {
    const engine::Rect box = node->getBoundingBox();
    return node->getParent()->convertToWorldSpace(engine::Vec2(box.getMidX(), box.getMidY()));
}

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

// The index counts from 0 and the story number from 1. Index 26 gives story 27, chapter 127, voice
// c01_day_027 and route a; index 27 gives route b; index 25 and below have an empty route.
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

// charaCd only picks the file name. The rows keep the chara_cd they already hold, which
// calendarRow sets to kCalendarChara, so rows for another character need it changed first.
void writeCalendar(const std::string& root, const std::string& charaCd, const engine::ValueVector& rows) {
    writeFile(root + "calendar/json/calendar_" + charaCd + ".json", JsonUtils::getJsonStringFromVector(&rows));
}

// Defines the same two codes, c01 and c02, that the voice lists use as keys.
void writeCalendarCharacters(const std::string& root) {
    writeFile(root + "chara/json/chara.json",
              R"([{"thumbnail_image": "c1.png", "chara_id": 1, "chara_cd": "c01", "chara_fullname": "白石 蓮",
                   "chara_name": "蓮", "description": "學長", "union_type": 1, "battle_type": 1, "story_start": 500},
                  {"thumbnail_image": "c2.png", "chara_id": 2, "chara_cd": "c02", "chara_fullname": "黑川 透",
                   "chara_name": "透", "description": "同學", "union_type": 2, "battle_type": 2, "story_start": 500}])");
}

// Wraps the JSON as a userCalendar response item, so the state enters through the model's own
// save. It goes to the current ModelManager instance, so a test that destroys the instance should
// do so before calling this.
void saveUserCalendar(const std::string& dataJson) {
    engine::ValueMap item = responseItem("userCalendar", dataJson);
    ModelManager::getInstance()->getCalendarApiModel()->save(&item);
}

} // namespace bnetest

namespace bnetest {

// The frames run after show, giving the popup 20 frames to open before the test looks at it.
void showPopup(Popup* popup) {
    popup->show();
    engine::test::runFrames(20);
}

// The position is worked out before the tap, and the node isn't touched afterwards, so the tap may
// remove it. The 30 frames let its effects play out.
void tapAndSettle(const engine::Node* node) {
    engine::InputInjector::tap(screenCentreOf(node));
    engine::test::runFrames(30);
}

} // namespace bnetest
