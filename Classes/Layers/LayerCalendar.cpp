/*
 * Shows a character's days as a scrolling table and leads the player from a day into its story. An
 * arriving transition requests "userCalendar", and the answer builds the screen in _setUpCalendar.
 * Touches lock the table and open popups; popupRemoved reads the choice from the closed popup and
 * starts a request or a page change. _storyArguments gathers the story's values across these steps
 * until _startStory hands them to StoryController. Server answers and failure dialogs pass
 * _isCurrent before they touch the layer. In collection mode a touched row is only selected.
 */
#include "LayerCalendar.h"

#include <algorithm>
#include <ctime>

#include "BaseClasses/Buttons/TNXButton.h"
#include "BaseClasses/Popup.h"
#include "BaseClasses/TNXTableView.h"
#include "Layers/CalendarCell.h"
#include "Layers/CalendarCharacterMessageView.h"
#include "Layers/CalendarTransitionPopup.h"
#include "Layers/FavorableStatusBar.h"
#include "Layers/FirstUseLayer.h"
#include "Layers/FirstUseManager.h"
#include "Layers/GlobalMenu.h"
#include "Layers/NormalStoryPopup.h"
#include "Layers/PovStoryPopup.h"
#include "Layers/PremiumStoryPopup.h"
#include "Layers/RouteSelectApealImagePopup.h"
#include "Layers/RouteSelectApealPopup.h"
#include "Layers/SaveDataLoadPopup.h"
#include "Layers/SceneMain.h"
#include "Layers/SceneManager.h"
#include "Layers/SelectRoutePopup.h"
#include "Models/CalendarApiModel.h"
#include "Models/CalendarDateModel.h"
#include "Models/CalendarModelManager.h"
#include "Models/CharacterDataManager.h"
#include "Models/CharacterModel.h"
#include "Models/ModelManager.h"
#include "Models/Story/Story.h"
#include "Models/Story/StoryController.h"
#include "Models/Story/StoryCurrentScene.h"
#include "Models/UserModel.h"
#include "UtilClasses/Print.h"
#include "UtilClasses/Request.h"
#include "UtilClasses/RequestError.h"
#include "UtilClasses/SoundManager.h"
#include "UtilClasses/SystemDialog.h"
#include "UtilClasses/WebTimer.h"
#include "UtilClasses/ZVVoiceManager.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/Log.h"

using engine::Value;
using engine::ValueMap;
using engine::Vec2;

namespace {

constexpr const char* KEY_STORY_TYPE = "story_type";
constexpr const char* KEY_CHAPTER_ID = "chapter_id";
constexpr const char* KEY_TICKET_ID = "ticket_id";
constexpr const char* KEY_DISP_PRESENT = "disp_present";
constexpr const char* KEY_CALLBACK_URL = "callback_url";
// Carries the payment choice from _selectRoute to onFinishedRequestSelectRoute, past the release
// of the popup that held it.
constexpr const char* KEY_IS_PAY_POINT = "isPayPoint";
constexpr const char* KEY_CHARA_CD = "chara_cd";
constexpr const char* KEY_URL = "url";

constexpr int kWebLayerType = 0;
constexpr int kTitleLayerType = 1;
constexpr int kCalendarLayerType = 332;
constexpr int kCalendarCollectionLayerType = 340;
// Replaces the popup's own story type in onFinishedRequestReadStory when the calendar runs in
// collection mode.
constexpr int kStoryTypeCollection = 3;
constexpr int kSelectSound = 2001;
constexpr int kMissionActiveSound = 2005;
// The sound's own loop count.
constexpr int kOwnLoop = -2;
constexpr float kTableWidth = 750;
constexpr float kTableBottom = 50;
constexpr float kGaugeBelowHeader = 200;
constexpr float kScrollSeconds = 0.2f;
constexpr float kVoiceDelay = 1.0f;
constexpr float kBgmTurnUpVolume = 0.5f;
constexpr int kGuideZOrder = 9999;
// Together with the second below and a minute of 0 this gives 05:00:05 local time, the moment
// secondsUntilDayChange counts to.
constexpr int kDayChangeHour = 5;
constexpr int kDayChangeSecond = 5;
const char* const kBackButton = "common/header/back_button.png";

CalendarApiModel* calendarApi() { return ModelManager::getInstance()->getCalendarApiModel(); }
bool isRouteSelectable() { return calendarApi()->isSelectableRouteA() || calendarApi()->isSelectableRouteB(); }
void enableMenu(bool enabled) { GlobalMenu::getInstance()->changeEnableOfAllButtons(enabled); }
engine::Size windowSize() { return engine::Director::getInstance()->getWinSize(); }

// Null for a union type without a picture, including the 0 that _setUpCalendar uses for an unknown
// character; the background is then left as it is.
const char* backgroundOf(int unionType) {
    switch (unionType) {
    case 1: return "calendar/bg_red.jpg";
    case 2: return "calendar/bg_black.jpg";
    case 3:
    case 4:
    case 5: return "calendar/bg_other.jpg";
    default: return nullptr;
    }
}

// An absent key gives -1 instead of adding an entry, which operator[] on the map would do.
int intArgument(const ValueMap& args, const char* key) {
    auto found = args.find(key);
    return found == args.end() ? -1 : found->second.asInt();
}

} // namespace

LayerCalendar* LayerCalendar::createWithArguments(engine::ValueMap& args, SceneMain* scene) {
    return engine::createAutoreleasedBy<LayerCalendar>(
        [&](LayerCalendar* layer) { return layer->initWithArguments(args, scene); });
}

LayerCalendar::~LayerCalendar() {
    unscheduleNotificationOfRedeemTickets();
    // Voices and popups can outlive this layer and hold it as their delegate, so they are detached
    // before its members go.
    _voices.detachAll();
    for (Popup* popup : _openPopups) {
        popup->setDelegate(nullptr);
        // Gives back the reference that _showPopup took for a popup whose popupRemoved has not
        // come.
        popup->release();
    }
    // The counterpart of addSpriteFrameToCache in _addTable.
    CalendarCell::removeSpriteFrameFromCache();
    CalendarModelManager::destroyInstance();
    if (_apiClient) _apiClient->release();
}

bool LayerCalendar::initWithArguments(engine::ValueMap& args, SceneMain* scene) {
    if (!BaseLayerMain::initWithArguments(args, scene)) return false;
    // Without the key _isCollection keeps its default.
    auto collection = args.find(KEY_COLLECTION);
    if (collection != args.end()) _isCollection = collection->second.asBool();
    return true;
}

void LayerCalendar::applicationWillEnterForeground(double secondsAway) {
    (void)secondsAway;
    // The calendar is entered anew however short the absence was, so its data and its day-change
    // timer start afresh.
    SceneManager::goToMain(kCalendarLayerType, ValueMap());
}

void LayerCalendar::transitionLayerAnimationWillStart(bool arriving) {
    BaseLayerMain::transitionLayerAnimationWillStart(arriving);
    if (arriving) {
        GlobalMenu::getInstance()->show();
        requestUserDataUpdate();
        return;
    }
    // A leaving screen must not take another touch on a day while the transition runs.
    _setTableTouchEnabled(false);
}

void LayerCalendar::didFinishTransitionLayerAnimation(bool arriving) {
    BaseLayerMain::didFinishTransitionLayerAnimation(arriving);
    // While the guide is still unseen the menu is left as it stands; didFinishFirstUseFlow enables
    // it when the guide ends.
    if (!arriving && !FirstUseManager::getInstance()->isVirgin(KEY_STORY_GUIDE)) enableMenu(true);
}

void LayerCalendar::didFinishTransitionLayer(bool arriving) {
    BaseLayerMain::didFinishTransitionLayer(arriving);
    if (arriving) {
        GlobalMenu::getInstance()->show();
        requestUserDataUpdate();
        return;
    }
    if (!FirstUseManager::getInstance()->isVirgin(KEY_STORY_GUIDE)) {
        enableMenu(true);
        _setTableTouchEnabled(false);
    }
}

void LayerCalendar::onExit() {
    // The timer was given this layer as its listener, so it is cancelled as soon as the layer
    // leaves the stage, and again in the destructor for a layer that goes without this call.
    unscheduleNotificationOfRedeemTickets();
    BaseLayerMain::onExit();
}

// ---- Set-up ----

void LayerCalendar::_setUpCalendar() {
    // Runs on the successful answer to "userCalendar", since nearly everything below reads the
    // calendar model. The order matters: days are loaded before the table counts them, the header
    // exists before the table is sized against it, and the table exists before a day is selected
    // in it.
    scheduleNotificationOfRedeemTickets();
    const std::string code = calendarApi()->getCharaCd();
    CalendarModelManager* days = CalendarModelManager::getInstance();
    days->loadDataFromResource(code, _isCollection);
    _dayCount = days->getDataCount();

    CharacterModel* character =
        ModelManager::getInstance()->getCharacterDataManager()->getCharacterModelByCharacterCode(code);
    const int unionType = character ? character->getUnionType() : 0;
    if (_parentScene) _parentScene->playBgmByUnionType(unionType);
    // The height is centred against 1334 with a shift of 20: a content height of 1334 puts the
    // picture at y = 10, and 1314 puts it at 0.
    if (const char* background = backgroundOf(unionType))
        setBackground(background, Vec2(0, (getContentRect().size.height + 20 - 1334) * 0.5f));

    const engine::Size window = windowSize();
    _messageView =
        CalendarCharacterMessageView::createWithCharaCode(code, calendarApi()->isClearedCharacterByCode(code));
    // Without a message view the gauge hangs from the top of the window. With a window of 1334 and
    // a header of 300, headerY is 1334 - 150 = 1184 and the gauge sits at 984.
    float headerY = window.height;
    float headerHeight = 0;
    if (_messageView) {
        headerHeight = _messageView->getContentSize().height;
        headerY = window.height - headerHeight / 2;
        _messageView->setPosition(window.width / 2, headerY);
        addChild(_messageView, 1);
    }
    if (FavorableStatusBar* gauge = FavorableStatusBar::create()) {
        gauge->setPosition(window.width / 2 - gauge->getContentSize().width / 2, headerY - kGaugeBelowHeader);
        addChild(gauge, 2);
        gauge->update(calendarApi()->getLovePoint1(), calendarApi()->getLovePoint2(), false);
    }
    _addTable();

    // -1 means that there is no latest day. The selected row and the day whose line is spoken are
    // kept apart because they differ in collection mode.
    int index = days->getLatestChapterIndex();
    int voiceIndex = index;
    if (index == -1) {
        // Collection mode replays from the first day and speaks the route day's line; the
        // ordinary mode has no current day then, and the first day stands for it.
        index = 0;
        voiceIndex = _isCollection ? ROUTE_B_FIRST_INDEX : 0;
    }
    selectCellByIndex(index);

    if (_isCollection) {
        _addBackButton();
    } else {
        // Reads _currentIndex, which selectCellByIndex has just set; it is -1 when the index had
        // no day, and the null check covers that.
        CalendarDateModel* current = days->getDateModelByIndex(_currentIndex);
        if (current && current->getMissionActive())
            SoundManager::getInstance()->playEffect(kMissionActiveSound, kOwnLoop);
        if (!_offerSavedStoryOrRoute()) _showCellGuides();
    }
    // Tested last, after _addTable and _showCellGuides had their chance to add a guide, so that
    // the day's line does not start over the guide's own.
    if (!_isGuideShown) _scheduleDayVoice(voiceIndex);
}

void LayerCalendar::_addTable() {
    const engine::Size window = windowSize();
    const float headerHeight = _messageView ? _messageView->getContentSize().height : 0;
    // What remains between the header and the bottom margin: a window of 1334 with a header of 300
    // leaves 1334 - 300 - 50 = 984.
    const float tableHeight = window.height - headerHeight - kTableBottom;
    // Must come before reloadData, which asks for cells that draw from these frames.
    CalendarCell::addSpriteFrameToCache();
    if (FirstUseManager::getInstance()->isVirgin(KEY_STORY_GUIDE)) {
        // This guide gets the layer as its delegate, so the menu disabled here is enabled again by
        // didFinishFirstUseFlow. The guides in _showCellGuides pass no delegate and leave the menu
        // alone.
        if (FirstUseLayer* guide = FirstUseManager::getInstance()->createLayer(FIRST_USE_PAGE_CALENDAR, this)) {
            enableMenu(false);
            addChild(guide, kGuideZOrder);
            _isGuideShown = true;
        }
    }
    _tableView = TNXTableView::create(this, engine::Size(kTableWidth, tableHeight), -1);
    if (!_tableView) return;
    _tableView->setDirection(engine::ScrollView::Direction::VERTICAL);
    _tableView->setVerticalFillOrder(engine::TableView::VerticalFillOrder::TOP_DOWN);
    _tableView->setBounceable(false);
    _tableView->setDelegate(this);
    _tableView->setPosition((window.width - kTableWidth) / 2, kTableBottom);
    addChild(_tableView, 0);
    // Comes last, when the size, fill order and delegate that the layout depends on are in place.
    _tableView->reloadData();
}

void LayerCalendar::_addBackButton() {
    TNXButton* back = TNXButton::create(kBackButton);
    if (!back) return;
    back->setSEButtonType(SEButtonTypeManager::Cancel);
    back->setTouchEndCallback([this](engine::Ref*) {
        if (_parentScene)
            _parentScene->replaceLayerAsRootLayer(kCalendarCollectionLayerType, true, SceneMain::TRANSITION_FADE_OUT);
    });
    const engine::Size size = back->getContentSize();
    back->setPosition(size.width / 2, getContentSize().height - size.height);
    addChild(back, 3);
}

bool LayerCalendar::_offerSavedStoryOrRoute() {
    // -1 stands for no saved chapter. A saved story goes before the route offer: its popup is the
    // only one opened then, and the result true also keeps the cell guides away.
    if (StoryCurrentScene::getInstance()->getSavedChapterId() != -1) {
        CalendarDateModel* current = CalendarModelManager::getInstance()->getDateModelByIndex(_currentIndex);
        if (!current) return false;
        _setTableTouchEnabled(false);
        _showPopup(SaveDataLoadPopup::createWithData(current), TAG_STORY_POPUP);
        return true;
    }
    if (isRouteSelectable()) {
        _setTableTouchEnabled(false);
        _openRouteApeal();
    }
    return false;
}

// Called once after set-up and again on each scroll, because the latest day's cell may not be
// there at first. It has to stay cheap and harmless when repeated.
void LayerCalendar::_showCellGuides() {
    if (!_tableView) return;
    const int index = CalendarModelManager::getInstance()->getLatestChapterIndex();
    // A negative index means no latest day. Without a cell there are no icons to explain, and a
    // later scroll tries again.
    auto* cell = index < 0 ? nullptr : dynamic_cast<CalendarCell*>(_tableView->cellAtIndex(index));
    if (!cell) return;
    FirstUseManager* firstUse = FirstUseManager::getInstance();
    // The flag stays unset until the guide has been closed and recorded, so the flag alone would
    // add another guide on every scroll. The child's name shows that one is already up.
    if (cell->getHasLetter() && firstUse->isVirgin(KEY_LETTER_GUIDE) && !getChildByName(KEY_LETTER_GUIDE)) {
        if (FirstUseLayer* guide = firstUse->createLayer(FIRST_USE_PAGE_CALENDAR_LETTER, nullptr)) {
            addChild(guide, kGuideZOrder, KEY_LETTER_GUIDE);
            _isGuideShown = true;
        }
    }
    // The guide layer prepares and plays its own page's line ("8253") when it enters.
    if (cell->getHasHisStory() && firstUse->isVirgin(KEY_HIS_STORY_GUIDE) && !getChildByName(KEY_HIS_STORY_GUIDE)) {
        if (FirstUseLayer* guide = firstUse->createLayer(FIRST_USE_PAGE_CALENDAR_HIS_STORY, nullptr)) {
            addChild(guide, kGuideZOrder, KEY_HIS_STORY_GUIDE);
            _isGuideShown = true;
        }
    }
}

// Speaks the day's line one second after set-up. The delayed action prepares the voice,
// voicePlayerGetReadyToPlay then starts it, and voicePlayerDidFinishPlaying releases it. A day
// without a voice code stays silent.
void LayerCalendar::_scheduleDayVoice(int index) {
    CalendarDateModel* day = CalendarModelManager::getInstance()->getDateModelByIndex(index);
    if (!day || day->getVoiceCd().empty()) return;
    runAction(engine::Sequence::create(
        engine::DelayTime::create(kVoiceDelay),
        engine::CallFunc::create([this, code = day->getVoiceCd()] { _voices.prepare(code, this); })));
}

// ---- Table ----

engine::Size LayerCalendar::cellSizeForTable(engine::TableView*) { return CalendarCell::getCellSize(); }

// One empty row follows the days: 30 days give rows 0 to 30, and row 30 is the empty one. Code
// that turns a row into a day must leave out idx == _dayCount.
ssize_t LayerCalendar::numberOfCellsInTableView(engine::TableView*) { return _dayCount + 1; }

engine::TableViewCell* LayerCalendar::tableCellAtIndex(engine::TableView*, ssize_t idx) {
    CalendarCell* cell = nullptr;
    if (idx == _dayCount) {
        cell = CalendarCell::createEmpty();
    } else {
        cell = CalendarCell::createWithData(CalendarModelManager::getInstance()->getDateModelByIndex(int(idx)));
        // A cell is built whenever the table asks for its row, so the mark has to come from
        // _currentIndex and cannot be kept in the cell.
        if (cell && idx == _currentIndex) cell->setCurrent(true);
    }
    if (cell) {
        cell->setDelegate(this);
        // Named by its row, for whoever finds a day on screen.
        cell->setName(engine::format("day%zd", idx));
    }
    return cell;
}

void LayerCalendar::tableCellTouched(engine::TableView*, engine::TableViewCell* tableCell) {
    auto* cell = dynamic_cast<CalendarCell*>(tableCell);
    // Drops touches on the closing empty row, which has no day, and on days that are not active.
    if (!cell || cell->getIdx() == _dayCount || !cell->isActive()) return;
    const int index = int(cell->getIdx());
    SoundManager::getInstance()->playEffect(kSelectSound, kOwnLoop);
    if (!cell->isCurrent()) selectCellByIndex(index);
    // A collection calendar only moves the selection here; its stories are opened through the cell
    // icons.
    if (_isCollection) return;
    CalendarDateModel* day = CalendarModelManager::getInstance()->getDateModelByIndex(index);
    // A day whose main story has been read opens no popup, and the table stays usable because it
    // is locked only below.
    if (!day || day->isReadedMain()) return;
    _setTableTouchEnabled(false);
    if (isRouteSelectable())
        _showPopup(SelectRoutePopup::createWithData(day), TAG_STORY_POPUP);
    else
        _showPopup(NormalStoryPopup::createWithData(day), TAG_STORY_POPUP);
}

void LayerCalendar::scrollViewDidScroll(engine::ScrollView*) { _showCellGuides(); }

// Moves the current mark, the scroll position and the message view to one day. An index without a
// day clears the selection to -1 and leaves the scroll position and the message as they were.
void LayerCalendar::selectCellByIndex(int index) {
    // The old mark is removed first, while _currentIndex still names the old row. A row without a
    // cell needs nothing, as tableCellAtIndex marks new cells itself.
    if (_tableView && _currentIndex >= 0)
        if (auto* old = dynamic_cast<CalendarCell*>(_tableView->cellAtIndex(_currentIndex))) old->setCurrent(false);
    CalendarDateModel* day = CalendarModelManager::getInstance()->getDateModelByIndex(index);
    _currentIndex = day ? index : -1;
    if (!day) return;
    if (_tableView) {
        if (auto* cell = dynamic_cast<CalendarCell*>(_tableView->cellAtIndex(index))) cell->setCurrent(true);
        const int rows = int(numberOfCellsInTableView(_tableView));
        // Scrolls by the row two below the selected one, capped at the last row. With 31 rows,
        // index 5 uses row 7, while index 29 would give 31 and uses row 30.
        _tableView->setContentOffsetByCellIndexInDuration(std::min(index + 2, rows - 1), kScrollSeconds);
    }
    if (_messageView) _messageView->updateView(day);
}

void LayerCalendar::_setTableTouchEnabled(bool enabled) {
    if (_tableView) _tableView->setTouchEnabled(enabled);
}

// ---- Cell icons ----

void LayerCalendar::onTouchEndPremiumStoryButton(CalendarDateModel* model, int index) {
    // The table is locked until popupRemoved handles the player's choice, so no second day can be
    // opened behind the popup. The selection moves first because the message view should show the
    // day whose icon was touched.
    _setTableTouchEnabled(false);
    selectCellByIndex(index);
    _showPopup(PremiumStoryPopup::createWithData(model), TAG_STORY_POPUP);
}

void LayerCalendar::onTouchEndPovStoryButton(CalendarDateModel* model, int index) {
    _setTableTouchEnabled(false);
    selectCellByIndex(index);
    _showPopup(PovStoryPopup::createWithData(model), TAG_STORY_POPUP);
}

void LayerCalendar::onTouchEndMailButton(CalendarDateModel* model, int) {
    _setTableTouchEnabled(false);
    // The last part of the route tells the page which calendar it was opened from: a character
    // code of "x" gives "#nLibraryMailList/x/calendar" in the ordinary mode.
    _replaceWithWebPage("#nLibraryMailList/" + model->getCharaCd() + "/" +
                        (_isCollection ? "libraryCalendar" : "calendar"));
}

// ---- Popups ----

void LayerCalendar::_showPopup(Popup* popup, int tag) {
    if (!popup) {
        // A popup whose files are missing cannot close either: the table stays usable.
        Print::error("%s / ポップアップを作れません (tag %d)", __PRETTY_FUNCTION__, tag);
        // Callers lock the table before they come here, and without a popup there will be no
        // popupRemoved to unlock it.
        _setTableTouchEnabled(true);
        return;
    }
    // The tag decides in popupRemoved how the popup is read, so it must fit the popup's class: the
    // two route offer tags lead to a static_cast.
    popup->setTag(tag);
    popup->setDelegate(this);
    // This layer's own reference keeps the popup readable after it has left the screen.
    // popupRemoved gives it back, or the destructor if that comes first.
    popup->retain();
    _openPopups.push_back(popup);
    popup->show();
}

void LayerCalendar::_openRouteApeal() {
    CalendarApiModel* api = calendarApi();
    _showPopup(RouteSelectApealPopup::create(api->isSelectableRouteA(), api->isSelectableRouteB(),
                                             api->getNeedLovePoint1(), api->getNeedLovePoint2()),
               TAG_APEAL_POPUP);
}

void LayerCalendar::popupWillRemove(Popup* popup) { (void)popup->getTag(); }

void LayerCalendar::popupShown(Popup* popup) { (void)popup->getTag(); }

void LayerCalendar::popupRemoved(Popup* popup) {
    auto open = std::find(_openPopups.begin(), _openPopups.end(), popup);
    // A popup that is not in the list has been handled already or was not opened by _showPopup.
    // Going on would release a reference this layer does not hold.
    if (open == _openPopups.end()) return;
    // Taken out before the handlers run, since they may open the next popup and add it to the same
    // list, which would invalidate the iterator.
    _openPopups.erase(open);
    popup->setDelegate(nullptr);
    switch (popup->getTag()) {
    case TAG_STORY_POPUP:
        // Several popup classes share this tag, so the common base is checked at run time.
        if (auto* story = dynamic_cast<CalendarTransitionPopup*>(popup))
            _onStoryPopupRemoved(story->getCallbackType(), popup);
        break;
    case TAG_APEAL_POPUP: {
        // 1 and 2 open the picture of route "a" or "b"; another code closes the offer and gives
        // the table back.
        const int code = static_cast<RouteSelectApealPopup*>(popup)->getCallbackType();
        if (code == 1 || code == 2) {
            _showPopup(RouteSelectApealImagePopup::create(calendarApi()->getCharaCd(), code == 1 ? "a" : "b"),
                       TAG_APEAL_IMAGE_POPUP);
        } else {
            _setTableTouchEnabled(true);
        }
        break;
    }
    case TAG_APEAL_IMAGE_POPUP: _onApealImagePopupRemoved(popup); break;
    default: _setTableTouchEnabled(true); break;
    }
    // Last on purpose: the handlers above still read the choice, the chapter and the ticket from
    // the popup.
    popup->release();
}

void LayerCalendar::_onStoryPopupRemoved(int callbackType, Popup* popup) {
    switch (callbackType) {
    // Closing without a choice stays on this screen, so the table is unlocked here. The page
    // choices below leave the calendar and have no need of that.
    case CalendarTransitionPopup::CLOSE: _setTableTouchEnabled(true); return;
    case CalendarTransitionPopup::READ_STORY: _readStory(popup); return;
    case CalendarTransitionPopup::SELECT_ROUTE: _selectRoute(popup); return;
    case CalendarTransitionPopup::UNLOCK_POV_STORY: _unlockPovStory(popup); return;
    case CalendarTransitionPopup::BUY_POINT: _replaceWithWebPage("#shoppoint"); return;
    case CalendarTransitionPopup::ITEM_SHOP: _replaceWithWebPage("#shopitemlist"); return;
    case CalendarTransitionPopup::ITEM_BOX: _replaceWithWebPage("#itembox"); return;
    case CalendarTransitionPopup::MISSION_PAGE: _replaceWithWebPage(calendarApi()->getWebUrl()); return;
    default: return;
    }
}

void LayerCalendar::_readStory(Popup* popup) {
    auto* story = static_cast<CalendarTransitionPopup*>(popup);
    const int ticketId = story->getTicketId();
    // Values of an earlier story must not leak into this one: a callback URL left from a special
    // story would otherwise travel with a normal one.
    _storyArguments.clear();
    _storyArguments[KEY_STORY_TYPE] = Value(story->getStoryType());
    _storyArguments[KEY_CHAPTER_ID] = Value(story->getChapterId());
    _storyArguments[KEY_TICKET_ID] = Value(ticketId);
    // Stays "0" for a story that is simply read; onFinishedRequestUnlockPovStory sets "1" after an
    // unlock.
    _storyArguments[KEY_DISP_PRESENT] = Value("0");
    switch (story->getStoryType()) {
    // Both requests end in onFinishedRequestReadStory, so the story is loaded only after the
    // server has accepted the reading.
    case Story::TYPE_NORMAL: requestReadMainStory(story->isPayPoint(), ticketId); return;
    case Story::TYPE_SPECIAL:
        _storyArguments[KEY_CALLBACK_URL] = Value(_specialStoryCallbackUrl(ticketId));
        requestReadSubStory(ticketId);
        return;
    default:
        // Nothing could be read: the screen must not stay locked.
        Print::error("%s / 読めないストーリー種別 %d", __PRETTY_FUNCTION__, story->getStoryType());
        enableMenu(true);
        _setTableTouchEnabled(true);
        return;
    }
}

// First of three steps: "completeMission" fixes the route, its answer supplies the chapter and
// ticket, and "readMainStory" then opens the story. The popup gives only the story type and the
// way of paying.
void LayerCalendar::_selectRoute(Popup* popup) {
    auto* story = static_cast<CalendarTransitionPopup*>(popup);
    CalendarDateModel* day = CalendarModelManager::getInstance()->getDateModelByIndex(_currentIndex);
    const int missionId = calendarApi()->getMissionId();
    _storyArguments.clear();
    _storyArguments[KEY_STORY_TYPE] = Value(story->getStoryType());
    _storyArguments[KEY_IS_PAY_POINT] = Value(story->isPayPoint());
    // Without a current day the route is empty, which requestSelectRoute refuses and answers by
    // unlocking the screen.
    requestSelectRoute(missionId, day ? day->getRouteType() : std::string());
}

// Unlocking and reading are two requests. All the story needs is stored now, because the popup is
// released before the first answer comes.
void LayerCalendar::_unlockPovStory(Popup* popup) {
    auto* story = static_cast<CalendarTransitionPopup*>(popup);
    const int ticketId = story->getTicketId();
    _storyArguments.clear();
    _storyArguments[KEY_STORY_TYPE] = Value(story->getStoryType());
    _storyArguments[KEY_CHAPTER_ID] = Value(story->getChapterId());
    _storyArguments[KEY_TICKET_ID] = Value(ticketId);
    _storyArguments[KEY_CALLBACK_URL] = Value(_specialStoryCallbackUrl(ticketId));
    requestUnlockPovStory(story->isPayPoint(), ticketId);
}

void LayerCalendar::_onApealImagePopupRemoved(Popup* popup) {
    auto* image = static_cast<RouteSelectApealImagePopup*>(popup);
    switch (image->getCallbackType()) {
    // Goes back from the picture to the route offer; the table stays locked between the two
    // popups.
    case 1: _openRouteApeal(); return;
    case 2: {
        if (_isCollection) return;
        const int selected = image->getSelectedRoot();
        // The picture's selected root 1 or 2 leads to the first day of that route, and another
        // value to the latest day.
        const int index = selected == 1   ? ROUTE_A_FIRST_INDEX
                          : selected == 2 ? ROUTE_B_FIRST_INDEX
                                          : CalendarModelManager::getInstance()->getLatestChapterIndex();
        // Once a route is chosen the ordinary calendar has no day of the other route there.
        CalendarDateModel* day = CalendarModelManager::getInstance()->getDateModelByIndex(index);
        // The route popup opens only for an unread day while a route can still be chosen.
        // Otherwise the player just lands on the day with the table unlocked.
        if (day && !day->isReadedMain() && isRouteSelectable()) {
            _setTableTouchEnabled(false);
            _showPopup(SelectRoutePopup::createWithData(day), TAG_STORY_POPUP);
        } else {
            _setTableTouchEnabled(true);
        }
        selectCellByIndex(index);
        return;
    }
    default: _setTableTouchEnabled(true); return;
    }
}

void LayerCalendar::_replaceWithWebPage(const std::string& url) {
    if (_parentScene)
        _parentScene->replaceLayerAsRootLayer(kWebLayerType, ValueMap{{KEY_URL, Value(url)}}, true,
                                              SceneMain::TRANSITION_FADE_OUT);
}

// The page to go on with after a special story. Ticket 42 gives "#completeSpecialTicket/42/3" in
// the ordinary calendar and "#completeSpecialTicket/42/1" in collection mode.
std::string LayerCalendar::_specialStoryCallbackUrl(int ticketId) const {
    return "#completeSpecialTicket/" + std::to_string(ticketId) + "/" + (_isCollection ? "1" : "3");
}

void LayerCalendar::_startStory() { StoryController::getInstance()->loadStory(_storyArguments, true); }

// ---- Requests ----

bool LayerCalendar::_isCurrent(const std::weak_ptr<void>& token, const LayerCalendar* screen) {
    // The token goes first: once it has expired the layer is gone. The pointer is then only
    // compared, not followed, so the check itself is valid even for a destroyed screen. A layer
    // that still exists but is no longer the scene's main layer is refused too.
    if (token.expired()) return false;
    SceneMain* scene = SceneMain::getRunningSceneMain();
    return scene && scene->getCurrentMainLayer() == screen;
}

void LayerCalendar::_post(const char* action, const ValueMap& data, LayerLoading::LoadingType loadingType,
                          Completion completion) {
    // The menu is off while a request runs; the completions begin by enabling it again.
    enableMenu(false);
    if (!_apiClient) {
        _apiClient = TNXHttpClientApi::create();
        if (!_apiClient) return;
        // One client is created on the first request and kept until the destructor, so that the
        // retry in _showFailure has the client of the failed request at hand.
        _apiClient->retain();
    }
    _apiClient->setHttpRequestLayerType();
    engine::ValueVector requests{Request::getRequestParam(action, data)};
    _apiClient->post(
        requests,
        [this, token = std::weak_ptr<void>(_lifetime), completion](TNXHttpClientApi::UpdateType type,
                                                                   RequestError* error) {
            if (_isCurrent(token, this)) (this->*completion)(type, error);
        },
        true, loadingType, QVHttpRequest::ThreadType::MAIN);
}

void LayerCalendar::requestUserDataUpdate() {
    ValueMap data;
    // The ordinary request names no character; the collection request takes the code from the
    // arguments the screen was opened with, or sends an empty one if they lack it.
    if (_isCollection) {
        auto code = _arguments.find(KEY_CHAR_CD);
        data[KEY_CHARA_CD] = Value(code == _arguments.end() ? std::string() : code->second.asString());
        data["type"] = Value("collection");
    }
    _post("userCalendar", data, LayerLoading::LOADING_TYPE_NORMAL, &LayerCalendar::onFinishedRequestUserDataUpdate);
}

void LayerCalendar::requestReadMainStory(bool payPoint, int ticketId) {
    // The same ticket id is sent for both ways of paying; pay_type is "point" or "ticket" here,
    // but "point" or "key" when a story is unlocked.
    _post("readMainStory", {{"pay_type", Value(payPoint ? "point" : "ticket")}, {"ticket_mst_id", Value(ticketId)}},
          LayerLoading::LOADING_TYPE_SIMPLE, &LayerCalendar::onFinishedRequestReadStory);
}

void LayerCalendar::requestReadSubStory(int ticketId) {
    _post("readSubStory", {{"ticket_mst_id", Value(ticketId)}}, LayerLoading::LOADING_TYPE_SIMPLE,
          &LayerCalendar::onFinishedRequestReadStory);
}

void LayerCalendar::requestUnlockPovStory(bool payPoint, int ticketId) {
    _post("unlockSubStory", {{"pay_type", Value(payPoint ? "point" : "key")}, {"ticket_mst_id", Value(ticketId)}},
          LayerLoading::LOADING_TYPE_SIMPLE, &LayerCalendar::onFinishedRequestUnlockPovStory);
}

void LayerCalendar::requestSelectRoute(int missionId, const std::string& route) {
    if (route != "a" && route != "b") {
        // No route to choose: the screen must not stay locked.
        Print::error("%s / 選べないルート \"%s\"", __PRETTY_FUNCTION__, route.c_str());
        enableMenu(true);
        _setTableTouchEnabled(true);
        return;
    }
    // The server takes the route as a number: "a" is sent as 0 and "b" as 1.
    _post("completeMission", {{"mission_mst_id", Value(missionId)}, {"select_route", Value(route == "a" ? 0 : 1)}},
          LayerLoading::LOADING_TYPE_SIMPLE, &LayerCalendar::onFinishedRequestSelectRoute);
}

// Offers a retry through the same client. withCancel is for requests that began from a popup,
// where the player can return to the calendar. The first load has none, as there is no calendar to
// return to yet.
void LayerCalendar::_showFailure(RequestError* error, bool withCancel) {
    const std::string message = error ? error->getErrorMessage() : std::string();
    Print::log("responseError:%s", message.c_str());
    SystemDialog* dialog = SystemDialog::create(withCancel ? SystemDialog::CONNECTION_ERROR_RETRY_CANCEL
                                                           : SystemDialog::CONNECTION_ERROR_RETRY);
    if (!dialog) return;
    dialog->setMessage(message);
    const std::weak_ptr<void> token = _lifetime;
    dialog->setRetryCallback([this, token] {
        // The dialog can stay open while the screen changes, so the layer is checked again when
        // the button is pressed and before _apiClient is used.
        if (!_isCurrent(token, this)) return;
        _apiClient->retry();
        // The completion enabled the menu before it reported the failure, so the new attempt has
        // to disable it again.
        enableMenu(false);
    });
    if (withCancel) {
        dialog->setCancelCallback([this, token] {
            // The table was locked when the popup opened, and closing the popup left it so for the
            // request. Cancelling ends that chain.
            if (_isCurrent(token, this)) _setTableTouchEnabled(true);
        });
    }
    dialog->show();
}

void LayerCalendar::onFinishedRequestUserDataUpdate(TNXHttpClientApi::UpdateType type, RequestError* error) {
    enableMenu(true);
    if (type == TNXHttpClientApi::UPDATE_TYPE_FAILURE) {
        _showFailure(error, false);
        return;
    }
    _setUpCalendar();
}

void LayerCalendar::onFinishedRequestReadStory(TNXHttpClientApi::UpdateType type, RequestError* error) {
    enableMenu(true);
    if (type == TNXHttpClientApi::UPDATE_TYPE_FAILURE) {
        _showFailure(error, true);
        return;
    }
    if (_isCollection) {
        // Set only after the server's answer, because _readStory chose the request by the popup's
        // own story type.
        _storyArguments[KEY_STORY_TYPE] = Value(kStoryTypeCollection);
        auto code = _arguments.find(KEY_CHAR_CD);
        _storyArguments[KEY_CHARA_CD] = Value(code == _arguments.end() ? std::string() : code->second.asString());
    }
    _startStory();
}

void LayerCalendar::onFinishedRequestUnlockPovStory(TNXHttpClientApi::UpdateType type, RequestError* error) {
    enableMenu(true);
    if (type == TNXHttpClientApi::UPDATE_TYPE_FAILURE) {
        _showFailure(error, true);
        return;
    }
    // Tells an unlocked story from one that is merely read again. The reading request follows with
    // the ticket id that _unlockPovStory stored, and its answer starts the story.
    _storyArguments[KEY_DISP_PRESENT] = Value("1");
    requestReadSubStory(intArgument(_storyArguments, KEY_TICKET_ID));
}

void LayerCalendar::onFinishedRequestSelectRoute(TNXHttpClientApi::UpdateType type, RequestError* error) {
    enableMenu(true);
    if (type == TNXHttpClientApi::UPDATE_TYPE_FAILURE) {
        _showFailure(error, true);
        return;
    }
    // Chapter and ticket come from the calendar model, not from the popup, and are stored before
    // the request below reads the ticket back.
    _storyArguments[KEY_CHAPTER_ID] = Value(calendarApi()->getNextChapterId());
    _storyArguments[KEY_TICKET_ID] = Value(calendarApi()->getNextTicketId());
    auto payPoint = _storyArguments.find(KEY_IS_PAY_POINT);
    requestReadMainStory(payPoint != _storyArguments.end() && payPoint->second.asBool(),
                         intArgument(_storyArguments, KEY_TICKET_ID));
}

// ---- Day change, guides, voices ----

long LayerCalendar::secondsUntilDayChange(long serverTime) {
    const time_t now = serverTime;
    tm fields{};
    localtime_r(&now, &fields);
    fields.tm_hour = kDayChangeHour;
    fields.tm_min = 0;
    fields.tm_sec = kDayChangeSecond;
    // -1 lets mktime work out whether daylight saving time holds at the target; the flag of the
    // present moment may be wrong for it.
    fields.tm_isdst = -1;
    time_t fire = mktime(&fields);
    // Equality counts as passed, so the result is always above zero and a timer started exactly at
    // 05:00:05 waits for the next day instead of firing at once.
    if (fire <= now) {
        localtime_r(&now, &fields);
        // The day may run past the end of the month: mktime turns the 32nd of January into the 1st
        // of February. Adding 86400 seconds instead would miss the hour when the clocks change
        // overnight.
        fields.tm_mday += 1;
        fields.tm_hour = kDayChangeHour;
        fields.tm_min = 0;
        fields.tm_sec = kDayChangeSecond;
        fields.tm_isdst = -1;
        fire = mktime(&fields);
    }
    return static_cast<long>(fire - now);
}

void LayerCalendar::scheduleNotificationOfRedeemTickets() {
    const long seconds = secondsUntilDayChange(ModelManager::getInstance()->getUserModel()->getServerTime());
    // The timer takes milliseconds. A whole day is 86,400,000, well within an int.
    WebTimer::setTimer(DAY_CHANGE_TIMER, static_cast<int>(seconds * 1000), this);
}

void LayerCalendar::unscheduleNotificationOfRedeemTickets() { WebTimer::cancelTimer(DAY_CHANGE_TIMER); }

void LayerCalendar::timeoutWebTimer(const std::string& key) {
    // The listener receives the key of the timer that ran out, and only the day change concerns
    // this screen.
    if (key != DAY_CHANGE_TIMER) return;
    enableMenu(false);
    Popup* popup = Popup::createFromJsonFile(DAY_CHANGE_POPUP, true, ValueMap(), false);
    if (!popup) {
        Print::error("%s / %s がありません", __PRETTY_FUNCTION__, DAY_CHANGE_POPUP);
        // Without the popup the player still has to leave the outdated day, so the title opens
        // directly.
        SceneManager::goToMain(kTitleLayerType, ValueMap());
        return;
    }
    popup->setColor(engine::Color3B::BLACK);
    // Closing would leave the player on the old day's calendar; the button set below leads to the
    // title instead.
    popup->hideCloseButton();
    // The callback captures nothing of this layer. The popup is shown without _showPopup, so it is
    // not in _openPopups and its removal does not reach popupRemoved.
    popup->setCallbackOnBtnNode("1000.1200", [](engine::Ref*) { SceneManager::goToMain(kTitleLayerType, ValueMap()); });
    popup->show();
}

void LayerCalendar::didFinishFirstUseFlow(FirstUsePage) { enableMenu(true); }

void LayerCalendar::voicePlayerGetReadyToPlay(ZVVoicePlayer* player, bool) {
    // Reached from the delayed prepare in _scheduleDayVoice, which passes this layer as the
    // voice's delegate.
    VoiceHandleList::playWhenReady(player, this, false);
}

void LayerCalendar::voicePlayerDidFinishPlaying(ZVVoicePlayer* player) {
    VoiceHandleList::releaseWhenFinished(player, kBgmTurnUpVolume);
}
