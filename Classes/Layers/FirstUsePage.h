#pragma once

// The first-use guides, one per feature the player meets for the first time. Any other value
// names no guide.

enum FirstUsePage : int {
    FIRST_USE_PAGE_CALENDAR = 1,
    FIRST_USE_PAGE_CALENDAR_LETTER = 2,
    FIRST_USE_PAGE_CALENDAR_HIS_STORY = 3,
    FIRST_USE_PAGE_STORY = 4,
    FIRST_USE_PAGE_STORY_CHOICES = 5,
};
