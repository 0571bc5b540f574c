#pragma once

// A character's calendar (LayerType 332): the message view, the affection gauge and one row per
// day over the union's background. Each arrival asks the server for the calendar state
// ("userCalendar") and builds the screen from the answer: the current day selected and spoken,
// the first-use guides, the saved story or route offer, and the day-change timer that sends the
// player to the title at 05:00:05. Days, icons and popup results open popups, web pages or
// request chains that end in the story player. Screen arguments: "collection" (bool) and, in
// collection mode, "char_cd". Main thread.

#include <memory>
#include <string>
#include <vector>

#include "BaseClasses/BaseLayerMain.h"
#include "BaseClasses/PopupDelegate.h"
#include "Layers/CalendarCellDelegate.h"
#include "Layers/FirstUseDelegate.h"
#include "UtilClasses/TNXHttpClientApi.h"
#include "UtilClasses/VoiceHandleList.h"
#include "UtilClasses/WebTimerDelegate.h"
#include "UtilClasses/ZVVoiceDelegate.h"
#include "engine/TableView.h"
#include "engine/Value.h"

class CalendarCharacterMessageView;
class CalendarDateModel;
class TNXTableView;

class LayerCalendar : public BaseLayerMain,
                      public engine::TableViewDataSource,
                      public engine::TableViewDelegate,
                      public PopupDelegate,
                      public CalendarCellDelegate,
                      public ZVVoiceDelegate,
                      public FirstUseDelegate,
                      public WebTimerDelegate {
public:
    static constexpr int TAG_STORY_POPUP = 1000;
    static constexpr int TAG_APEAL_POPUP = 1001;
    static constexpr int TAG_APEAL_IMAGE_POPUP = 1002;
    // The first days of route "a" and route "b" in every calendar file.
    static constexpr int ROUTE_A_FIRST_INDEX = 26;
    static constexpr int ROUTE_B_FIRST_INDEX = 27;
    static constexpr const char* DAY_CHANGE_TIMER = "8gQNhYiuFH2X2KMQ";
    static constexpr const char* DAY_CHANGE_POPUP = "const/layouts/popups/json/over_5am.json";
    static constexpr const char* KEY_STORY_GUIDE = "nCalenderStoryFlg";
    static constexpr const char* KEY_LETTER_GUIDE = "nCalenderLetterFlg";
    static constexpr const char* KEY_HIS_STORY_GUIDE = "nCalenderHisStoryFlg";
    static constexpr const char* KEY_COLLECTION = "collection";
    static constexpr const char* KEY_CHAR_CD = "char_cd";

    static LayerCalendar* createWithArguments(engine::ValueMap& args, SceneMain* scene);

    ~LayerCalendar() override;
    bool initWithArguments(engine::ValueMap& args, SceneMain* scene) override;
    // Whatever the time away: a fresh scene on the ordinary calendar.
    void applicationWillEnterForeground(double secondsAway) override;
    void transitionLayerAnimationWillStart(bool arriving) override;
    void didFinishTransitionLayerAnimation(bool arriving) override;
    void didFinishTransitionLayer(bool arriving) override;
    void onExit() override;

    // ---- Table ----
    engine::Size cellSizeForTable(engine::TableView* table) override;
    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, ssize_t idx) override;
    ssize_t numberOfCellsInTableView(engine::TableView* table) override;
    void tableCellTouched(engine::TableView* table, engine::TableViewCell* cell) override;
    void scrollViewDidScroll(engine::ScrollView* view) override;

    // ---- Popups ----
    void popupWillRemove(Popup* popup) override;
    void popupRemoved(Popup* popup) override;
    void popupShown(Popup* popup) override;

    // ---- Cell icons ----
    void onTouchEndPremiumStoryButton(CalendarDateModel* model, int index) override;
    void onTouchEndMailButton(CalendarDateModel* model, int index) override;
    void onTouchEndPovStoryButton(CalendarDateModel* model, int index) override;

    void didFinishFirstUseFlow(FirstUsePage page) override;
    void timeoutWebTimer(const std::string& key) override;
    // From any thread: the work is done on the main thread.
    void voicePlayerGetReadyToPlay(ZVVoicePlayer* player, bool ready) override;
    void voicePlayerDidFinishPlaying(ZVVoicePlayer* player) override;

    // Marks the day current, scrolls it in (as the lowest visible row but two) and shows it in
    // the message view; an index without a day marks nothing.
    void selectCellByIndex(int index);

    // ---- Requests ----
    void requestUserDataUpdate();
    void requestReadMainStory(bool payPoint, int ticketId);
    void requestReadSubStory(int ticketId);
    void requestUnlockPovStory(bool payPoint, int ticketId);
    // "a" or "b"; any other route sends nothing.
    void requestSelectRoute(int missionId, const std::string& route);
    void onFinishedRequestUserDataUpdate(TNXHttpClientApi::UpdateType type, RequestError* error);
    void onFinishedRequestReadStory(TNXHttpClientApi::UpdateType type, RequestError* error);
    void onFinishedRequestUnlockPovStory(TNXHttpClientApi::UpdateType type, RequestError* error);
    void onFinishedRequestSelectRoute(TNXHttpClientApi::UpdateType type, RequestError* error);

    // The next 05:00:05 local time after the server time.
    void scheduleNotificationOfRedeemTickets();
    void unscheduleNotificationOfRedeemTickets();
    // Seconds from the time to the next 05:00:05 local time after it.
    static long secondsUntilDayChange(long serverTime);

    TNXTableView* getTableView() const { return _tableView; }
    CalendarCharacterMessageView* getMessageView() const { return _messageView; }
    int getCurrentIndex() const { return _currentIndex; }
    int getDayCount() const { return _dayCount; }
    bool isCollection() const { return _isCollection; }
    bool isGuideShown() const { return _isGuideShown; }
    const engine::ValueMap& getStoryArguments() const { return _storyArguments; }
    // The calendar's own voice (the current day's), while the voice manager holds it.
    ZVVoicePlayer* getVoicePlayer() const { return _voices.latest(); }

private:
    using Completion = void (LayerCalendar::*)(TNXHttpClientApi::UpdateType, RequestError*);

    // The screen after a successful "userCalendar".
    void _setUpCalendar();
    void _addBackground();
    void _addTable();
    void _addBackButton();
    // The resume or route appeal offer; true when the resume popup opened.
    bool _offerSavedStoryOrRoute();
    void _showCellGuides();
    void _scheduleDayVoice(int index);
    void _showPopup(Popup* popup, int tag);
    void _openRouteApeal();
    void _onStoryPopupRemoved(int callbackType, Popup* popup);
    void _onApealImagePopupRemoved(Popup* popup);
    void _readStory(Popup* popup);
    void _selectRoute(Popup* popup);
    void _unlockPovStory(Popup* popup);
    void _replaceWithWebPage(const std::string& url);
    void _startStory();
    void _setTableTouchEnabled(bool enabled);
    // The ticket's callback route of the special stories.
    std::string _specialStoryCallbackUrl(int ticketId) const;
    void _post(const char* action, const engine::ValueMap& data, LayerLoading::LoadingType loadingType,
               Completion completion);
    // The failure dialog: retry only, or cancel (the table back) and retry.
    void _showFailure(RequestError* error, bool withCancel);
    // Whether work that may come late (a completion, a dialog button) may act: the screen lives
    // and is still the current one. Static: the screen may be gone.
    static bool _isCurrent(const std::weak_ptr<void>& token, const LayerCalendar* screen);

    TNXTableView* _tableView = nullptr; // child
    int _currentIndex = -1;
    int _dayCount = -1;
    CalendarCharacterMessageView* _messageView = nullptr; // child
    TNXHttpClientApi* _apiClient = nullptr;               // retained
    bool _isCollection = false;
    engine::ValueMap _storyArguments;
    bool _isGuideShown = false;
    VoiceHandleList _voices;
    // The popups this screen opened that have not gone yet, retained: they outlive the screen
    // on the running scene and must stop reporting to it.
    std::vector<Popup*> _openPopups;
    // Expires with the screen; late work holds it weakly.
    std::shared_ptr<int> _lifetime = std::make_shared<int>(0);
};
