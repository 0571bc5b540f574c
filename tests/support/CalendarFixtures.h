#pragma once
// Calendars made in a test: complete calendar-file rows, the file itself, the character master
// they name and the server's calendar answers, saved as the API client saves them; the package
// files of the calendar's story popups.

#include <string>

#include "SheetFixtures.h"
#include "engine/Geometry.h"
#include "engine/Value.h"

class Popup;

namespace engine {
class Node;
}

namespace bnetest {

inline constexpr const char* kCalendarChara = "c01";
inline constexpr const char* kCalendarCharaName = "蓮";

// Day `index` of character c01 with every required key: episode index + 1, chapter 101 +
// index, no mission, no side story; days 26 and up belong to a route, "a" on even indices and
// "b" on odd ones, the rest to the common story.
engine::ValueMap calendarRow(int index);
// The rows as "calendar/json/calendar_<charaCd>.json" under root, as JSON text.
void writeCalendar(const std::string& root, const std::string& charaCd, const engine::ValueVector& rows);
// "chara/json/chara.json" under root with c01 (named 蓮) and c02.
void writeCalendarCharacters(const std::string& root);
// A "userCalendar" answer (JSON object text) saved into the registry's calendar model.
void saveUserCalendar(const std::string& dataJson);

// What a "userCalendar" answer gives the story popups; the next chapter is always 301, its
// ticket 3002, the section reached 2.
struct CalendarHoldings {
    int ticketFree = 0;
    int ticket = 0;
    int point = 0;
    int key = 0;
    int missionId = -1;
    int lovePoint3 = 0;
};
inline constexpr int kNextChapterId = 301;
inline constexpr int kNextTicketId = 3002;
inline constexpr int kNextTicketNo = 2;
// Saved into the registry's calendar model as the answer would be.
void saveHoldings(const CalendarHoldings& holdings);

// The story popups' files under root (ends in "/"): the layouts
// "layout/calendar/popup_transition.json" and "layout/calendar/popup_apeal.json" (a frame as
// large as the changeable size), the pictures they and the popups name, the route appeal sheet,
// an appeal picture of c01's route "a", and the mail voice lists: within reach c01 says
// "c01_mail_01" and c02 "c02_mail_01", out of reach c01 says "c01_mail_02" and c02
// "c02_mail_02", which has no row in the voice master written beside them (the voice manager
// reads it when reloaded).
void writeStoryPopupPackage(const std::string& root);
extern const SheetFrames kRouteApealSheet;
// The voice master's texts of the two lines of c01.
inline constexpr const char* kMailVoiceText = "……那封信，你看了嗎？";
inline constexpr const char* kMailNotArchievedVoiceText = "再多了解我一點的話，也許會有好事喔。";

// The text of every label under the node in drawing order, joined by "|", a red one (by its
// text colour or its node colour) marked by a leading "*".
std::string popupTexts(const engine::Node* node);
// The first child of parent with a label of exactly that text somewhere under it; else null.
engine::Node* childWithText(const engine::Node* parent, const std::string& text);
// Where the middle of the node is on the screen.
engine::Vec2 screenCentreOf(const engine::Node* node);
// Shows the popup on the running scene and runs its show animation to its end, when it takes
// touches.
void showPopup(Popup* popup);
// A tap on the node's middle, then the frames of a whole close animation.
void tapAndSettle(const engine::Node* node);

// The calendar cell's sheet. Each frame has a rectangle of its own; the base is 700 x 140, so
// the parts of a row sit at y 72.5 and the base at x 25.
extern const SheetFrames kCalendarCellSheet;

} // namespace bnetest
