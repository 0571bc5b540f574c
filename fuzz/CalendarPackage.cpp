#include "CalendarPackage.h"

#include <utility>
#include <vector>

#include "Layers/CalendarCell.h"
#include "Layers/CalendarCharacterMessageView.h"
#include "Layers/CalendarTransitionPopup.h"
#include "Layers/NormalStoryPopup.h"
#include "Layers/RouteSelectApealPopup.h"
#include "Pictures.h"
#include "Sandbox.h"

namespace bnefuzz {

namespace {

using Frames = std::vector<std::pair<const char*, int>>; // name, edge

// A sheet whose frames all take the whole picture's corner of their size.
void writeSheet(const std::string& root, const std::string& plist, const Frames& frames) {
    // Cuts the six characters of ".plist", so "a/b.plist" gives "a/b.png". The path must end in
    // that extension, as the length is not checked.
    const std::string picture = plist.substr(0, plist.size() - 6) + ".png";
    std::string entries;
    for (const auto& [name, edge] : frames) {
        // Each frame starts at the corner, so frames overlap and only the edge matters. An edge of
        // 60 gives "{{0,0},{60,60}}"; it must not exceed 64, the side of the picture written
        // below.
        const std::string rect = "{{0,0},{" + std::to_string(edge) + "," + std::to_string(edge) + "}}";
        const std::string size = "{" + std::to_string(edge) + "," + std::to_string(edge) + "}";
        // Offset zero and a source size equal to the frame describe an untrimmed picture, so
        // nothing has to be shifted when it is drawn.
        entries += std::string("<key>") + name + "</key><dict><key>frame</key><string>" + rect +
                   "</string><key>offset</key><string>{0,0}</string><key>rotated</key><false/>"
                   "<key>sourceColorRect</key><string>" +
                   rect + "</string><key>sourceSize</key><string>" + size + "</string></dict>";
    }
    // The sheet names its picture without a directory, since the two lie side by side. Without a
    // slash, rfind gives npos, and adding 1 wraps to 0, which keeps the whole name.
    const std::string name = picture.substr(picture.rfind('/') + 1);
    writeFile(root + plist, "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict>"
                            "<key>frames</key><dict>" +
                                entries +
                                "</dict><key>metadata</key><dict><key>format</key><integer>2</integer>"
                                "<key>textureFileName</key><string>" +
                                name +
                                "</string><key>size</key><string>{64,64}</string></dict></dict>"
                                "</plist>");
    // These sides must agree with the size in the metadata above.
    writeFile(root + picture, pngPicture(64, 64));
}

} // namespace

std::string calendarPopupLayout(const char* title) {
    // The first raw string ends with the opening quote of the text value and the second begins
    // with its closing quote. The title goes in unescaped, so a quote or backslash in it would
    // break the JSON. The cap insets fit the 64 pixel frame picture: 20 + 24 + 20 = 64.
    return std::string(R"({"isPopup": 1, "parts": [
      {"type": "image_9patch", "tag": 1000, "imageName": "common/popup/popup_frame.png",
       "capinsets_x": 20, "capinsets_y": 20, "capinsets_width": 24, "capinsets_height": 24,
       "size_width": 1, "size_height": 1}, {"type": "label", "tag": 1020, "text": ")") +
           title + R"(", "fontSize": 30, "ax": 0.5, "ay": 1, "x": 0.5, "y": -28}]})";
}

void writeCalendarPackage(const std::string& root, const std::string& package) {
    // The only file that goes under package; the rest go under root. Its content is a placeholder
    // word, not font data.
    writeFile(package + "fonts/HMXG3.ttf", "font");
    writeFile(root + "chara/json/chara.json", R"([
        {"chara_id": 1, "chara_cd": "c01", "chara_name": "蓮", "union_type": 1, "battle_type": 2, "story_start": 1},
        {"chara_id": 2, "chara_cd": "c02", "chara_name": "葵", "union_type": 3, "battle_type": 1, "story_start": 1}])");
    // The popup target restores its layouts with these same titles after each input, so change
    // both places together.
    writeFile(root + CalendarTransitionPopup::LAYOUT, calendarPopupLayout(""));
    writeFile(root + RouteSelectApealPopup::LAYOUT, calendarPopupLayout("結局介紹"));
    // Of the two characters, only c01 gets an appeal picture and a thumbnail here.
    for (const char* picture :
         {"common/popup/popup_frame.png", "calendar/popup/icon_ticket.png", "calendar/popup/icon_masicstone.png",
          "calendar/popup/icon_masickey.png", "calendar/popup/gauge_progress_bar.png",
          "calendar/popup/gauge_progress_now.png", "calendar/popup/gauge_progress_base_modal.png",
          "calendar/popup/balloon.png", "common/nine_patch/nine_patch_button/nine_patch_button_common_1.png",
          "common/nine_patch/nine_patch_button/nine_patch_button_common_2.png", "common/button/common_button_bass.png",
          "common/button/common_button_bass_orange.png", "common/button/icon_voice.png",
          "calendar/calendar/apealView/c01_a_apeal.png", "calendar/calendar/charaView/thumb_c01.png"})
        writeFile(root + picture, pngPicture(64, 64));
    writeSheet(root, CalendarCell::SPRITE_SHEET,
               {{"base_block.png", 60},
                {"bg_ribon.png", 40},
                {"new.png", 10},
                {"arrow.png", 10},
                {"normal_story.png", 20},
                {"premium_story.png", 20},
                {"avatar_misson.png", 20},
                {"avatar_misson_on.png", 20},
                {"avatar_misson_disable.png", 20},
                {"love_misson.png", 20},
                {"love_misson_on.png", 20},
                {"clear.png", 10},
                {"letter.png", 20},
                {"letter_off.png", 20},
                {"letter_not.png", 8},
                {"letter_disable.png", 20},
                {"sp_story.png", 20},
                {"sp_story_off.png", 20},
                {"sp_story_not.png", 8},
                {"sp_story_disable.png", 20},
                {"after_round_2_opening_badge.png", 8},
                {"gauge_progress_bar.png", 12},
                {"gauge_progress_now.png", 8},
                {"gauge_progress_base.png", 40}});
    writeSheet(root, CalendarCharacterMessageView::SPRITE_SHEET,
               {{"line.png", 40}, {"bg_ribon_chara.png", 40}, {"icon_voice.png", 16}, {"icon_clear.png", 16}});
    writeSheet(root, RouteSelectApealPopup::SPRITE_SHEET, {{"a_apeal_button.png", 50}, {"b_apeal_button.png", 50}});
    // Both mail lists share this text. The c01 entry has a row in the voice master below, while
    // c02_mail_02 has none, so a lookup there can both succeed and fail.
    const char* voiceList = R"(<?xml version="1.0" encoding="UTF-8"?><plist version="1.0"><dict><key>c01</key>)"
                            R"(<string>c01_mail_01</string><key>c02</key><string>c02_mail_02</string></dict></plist>)";
    writeFile(root + NormalStoryPopup::MAIL_VOICE_LIST, voiceList);
    writeFile(root + NormalStoryPopup::MAIL_NOT_ARCHIEVED_VOICE_LIST, voiceList);
    writeFile(root + "voice/json/voice_mst.json",
              R"([{"voice_id": 1, "voice_cd": "c01_mail_01", "chara_cd": "c01", "message_text": "信"}])");
}

} // namespace bnefuzz
