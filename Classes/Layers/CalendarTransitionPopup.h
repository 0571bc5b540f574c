#pragma once

// The frame of the popups the calendar opens for one day before a story is read, unlocked or
// resumed: the layout "layout/calendar/popup_transition.json" (632 x 600) a little below the
// centre, the screen dimmed below the character message view, two drawing layers, the bottom
// close button and the row of the player's story tickets, magic stones and keys. A popup is
// one-shot: the button that closes it leaves a result code, and the calendar reads the code and
// the story values (type, chapter, ticket, pay with magic stones) once it has been removed.
// Never made on its own. Main thread only.

#include <string>

#include "BaseClasses/BaseLabel.h"
#include "BaseClasses/Popup.h"
#include "UtilClasses/FontUtils.h"

class CalendarApiModel;
class CalendarDateModel;
class NinePatchTouchableSprite;

class CalendarTransitionPopup : public Popup {
public:
    enum CallbackType : int {
        NONE = 0,
        CLOSE = 1,
        READ_STORY = 2,
        SELECT_ROUTE = 3,
        UNLOCK_POV_STORY = 4,
        BUY_POINT = 5,
        ITEM_SHOP = 6,
        ITEM_BOX = 7,
        MISSION_PAGE = 8,
    };

    static constexpr const char* LAYOUT = "layout/calendar/popup_transition.json";
    static constexpr int LAYOUT_WIDTH = 632;
    static constexpr int LAYOUT_HEIGHT = 600;
    // The character message view above the popup stays bright.
    static constexpr float UNDIMMED_TOP = 444;
    static constexpr uint8_t DIM_OPACITY = 128;
    static constexpr float LAYOUT_DROP = 100;

    virtual int getStoryType() const { return _storyType; }
    virtual int getChapterId() const { return _chapterId; }
    virtual int getTicketId() const { return _ticketId; }
    // Read by nothing; kept for the special stories' way back.
    virtual std::string getSpecialStoryBackRoute() const { return _specialStoryBackRoute; }
    int getCallbackType() const { return _callbackType; }
    bool isPayPoint() const { return _payPoint; }

    engine::Node* getMainLayer() const { return _mainLayer; }
    engine::Node* getSubLayer() const { return _subLayer; }
    // The "關閉" button at the bottom (the frame's own close button stays hidden); null in a
    // popup that has none.
    NinePatchTouchableSprite* getBottomCloseButton() const { return _bottomCloseButton; }

    // The frame; the day is not retained (the calendar's days outlive its popups). False when
    // the layout cannot be built. Sets none of the story values.
    bool initWithData(CalendarDateModel* model);
    // "關閉", 230 below the centre: result code 1.
    void setupCloseButton(const engine::Vec2& centre);
    // Each flag shows its count in red.
    void setupUserResourceIcons(const engine::Vec2& centre, bool redTicket, bool redPoint, bool redKey);

protected:
    CalendarTransitionPopup() = default;

    // Half the content layer's size, where every subclass places its parts from.
    engine::Vec2 _centre() const;
    // Leaves the result code and starts the close animation.
    void _closeWith(int callbackType);
    // A label of the game font anchored at its centre, added to the parent (mainLayer when
    // null); a width makes its lines break and its text aligned inside it. Null only when the
    // font is missing.
    BaseLabel* _addLabel(const std::string& text, int fontSize, FontUtils::FontColor color,
                         const engine::Vec2& position,
                         engine::TextHAlignment alignment = engine::TextHAlignment::CENTER, int width = 0,
                         engine::Node* parent = nullptr);
    // The episode's progress at (0, 0) of a new node: the bar of the sections reached with the
    // marker of the current one at its end while the day is unread, the frame over it, the
    // episode number on the left and "讀完" on the right.
    engine::Node* _createProgressGauge() const;

    bool _payPoint = false;
    int _storyType = -1;
    int _chapterId = -1;
    int _ticketId = -1;
    std::string _specialStoryBackRoute;
    CalendarDateModel* _dateModel = nullptr;       // not owned
    CalendarApiModel* _calendarApiModel = nullptr; // not owned
    int _callbackType = NONE;
    engine::Node* _mainLayer = nullptr;                     // child of the content layer
    engine::Node* _subLayer = nullptr;                      // child of the content layer, hidden at first
    NinePatchTouchableSprite* _bottomCloseButton = nullptr; // child of mainLayer
};
