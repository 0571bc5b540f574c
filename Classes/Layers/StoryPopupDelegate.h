#pragma once

// What the story popups ask of the story screen besides hearing, as their PopupDelegate, that
// they went: the history popup's back and close buttons, and the settings popup's auto-play and
// text-window controls. The popups find the screen as the running scene's current screen, so
// the story screen is the one that mixes this in. Empty defaults. Main thread only.

class StoryPopupDelegate {
public:
    static constexpr int TEXT_AREA_OFFSET_INDEX_MIN = 0;
    static constexpr int TEXT_AREA_OFFSET_INDEX_MAX = 4;

    virtual ~StoryPopupDelegate() = default;

    // The settings popup again (the history popup's back button).
    virtual void showSettingpPopup() {}
    // Typing goes on unless the text window is hidden.
    virtual void resumeTypingInScriptArea() {}
    // The auto button shows exactly when the show-auto-button setting is on.
    virtual void checkAutoTypingFlag() {}
    // Places the text window and its icons by a position index the caller has clamped.
    virtual void setScriptAreaPositionByOffsetIndex(int index) { (void)index; }

    static int clampValidTextAreaOffsetIndex(int index);
    // The running scene's current screen when it is a story screen, else null.
    static StoryPopupDelegate* getCurrentStoryScreen();
};
