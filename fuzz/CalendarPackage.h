#pragma once
// The package files of the calendar's screens for the targets that build them: the font, the
// character master (c01 and c02), the story popups' layouts and pictures, the sheets of the
// calendar cell, the message view and the route appeal, the mail voice lists and a voice master.

#include <string>

namespace bnefuzz {

// Under root (ends in "/").
void writeCalendarPackage(const std::string& root, const std::string& package);
// A popup frame as large as its changeable size, with a title label when title is not empty.
std::string calendarPopupLayout(const char* title);

} // namespace bnefuzz
