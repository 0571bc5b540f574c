#pragma once
// Calendars made in a test: complete calendar-file rows, the file itself, the character master
// they name and the server's calendar answers, saved as the API client saves them.

#include <string>

#include "SheetFixtures.h"
#include "engine/Value.h"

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

// The calendar cell's sheet. Each frame has a rectangle of its own; the base is 700 x 140, so
// the parts of a row sit at y 72.5 and the base at x 25.
extern const SheetFrames kCalendarCellSheet;

} // namespace bnetest
