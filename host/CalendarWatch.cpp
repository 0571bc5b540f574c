/*
 * Polls the running scene and turns what differs from the last poll into events for the observer.
 * look() is the entry: when the main layer's pointer changes it resets the per-screen flags and
 * reports a story's arguments, then it reads the calendar and the popups. Tracked popups outlive a
 * change of screen, so one that goes together with its calendar still has its result reported.
 * print() is the other half: it reads back the id, name and field keys that the emitting methods
 * chose, so the two must change together.
 */
#include "CalendarWatch.h"

#include <algorithm>
#include <map>
#include <typeinfo>

#include "BaseClasses/Buttons/NinePatchTouchableSprite.h"
#include "BaseClasses/Buttons/TouchableSprite.h"
#include "BaseClasses/Popup.h"
#include "Layers/CalendarTransitionPopup.h"
#include "Layers/LayerCalendar.h"
#include "Layers/LayerStoryV2.h"
#include "Layers/RouteSelectApealImagePopup.h"
#include "Layers/RouteSelectApealPopup.h"
#include "Layers/SceneMain.h"
#include "Models/CalendarApiModel.h"
#include "Models/CalendarDateModel.h"
#include "Models/CalendarModelManager.h"
#include "Models/ModelManager.h"
#include "Observer.h"
#include "engine/Director.h"
#include "engine/Label.h"

namespace host {

namespace {

// Story::MissionType values the calendar draws icons for.
constexpr int kDressUpMission = 18;
constexpr int kAffectionMission = 19;
constexpr int kLoveLetterMission = 41;

// Gives one line such as "episode 3, chapter 12, unlocked, unread, sections 2, icons: love
// letter"; the route and the icons are left out when there are none. The day list and the
// selection event share it, so both describe a day in the same words.
std::string dayText(const CalendarDateModel* day) {
    std::string text =
        "episode " + std::to_string(day->getStoryNumber()) + ", chapter " + std::to_string(day->getChapterIdMain());
    if (!day->getRouteType().empty()) text += ", route " + day->getRouteType();
    text += day->isUnlockedMain() ? ", unlocked" : ", locked";
    text += day->isReadedMain() ? ", read" : ", unread";
    text += ", sections " + std::to_string(day->getTicketNumMain());
    std::vector<std::string> icons;
    // Both suffixes bring their own leading space, so they can be empty: an active dress-up
    // mission with clear state "2" reads "dress-up mission active cleared 2".
    const std::string cleared = day->getMissionClearState().empty() ? "" : " cleared " + day->getMissionClearState();
    const std::string active = day->getMissionActive() ? " active" : "";
    switch (day->getMissionType()) {
    case kDressUpMission: icons.push_back("dress-up mission" + active + cleared); break;
    case kAffectionMission: icons.push_back("affection mission" + active + cleared); break;
    case kLoveLetterMission: icons.push_back("love letter" + cleared); break;
    default: break;
    }
    // Independent of the mission above, so a day can carry two icons. The conditionals need their
    // parentheses, because + binds tighter than ?:.
    if (day->hasPovStory())
        icons.push_back(std::string("side story ") + std::to_string(day->getTicketIdSub()) +
                        (day->isTouchablePov() ? " open" : " closed") + (day->isUnlockedPov() ? " bought" : ""));
    if (!icons.empty()) {
        text += ", icons:";
        for (size_t i = 0; i < icons.size(); ++i) text += (i ? ", " : " ") + icons[i];
    }
    return text;
}

// Climbs from the node through its parents and fails at the first hidden one. The visibility of
// top itself is not asked. If top is not an ancestor the climb ends at null, which differs from
// top, so the answer is false.
bool shownUpTo(const engine::Node* node, const engine::Node* top) {
    for (; node && node != top; node = node->getParent())
        if (!node->isVisible()) return false;
    return node == top;
}

// Appends in tree order, a parent's label before those below it, joined by single spaces. top
// stays the same through the recursion, so a label under a hidden node in between is left out as
// well.
void labelsBelow(const engine::Node* node, const engine::Node* top, std::string& text) {
    for (const engine::Node* child : node->getChildren()) {
        if (const auto* label = dynamic_cast<const engine::Label*>(child))
            if (shownUpTo(label, top) && !label->getString().empty())
                text += (text.empty() ? "" : " ") + label->getString();
        labelsBelow(child, top, text);
    }
}

// Lists captions in tree order. A hidden button is descended into like a plain node, but what lies
// below it fails shownUpTo too, because the climb passes through the hidden button.
void buttonsBelow(const engine::Node* node, const Popup* popup, std::vector<std::string>& buttons) {
    for (const engine::Node* child : node->getChildren()) {
        const bool button =
            dynamic_cast<const TouchableSprite*>(child) || dynamic_cast<const NinePatchTouchableSprite*>(child);
        if (button && shownUpTo(child, popup)) {
            std::string caption;
            labelsBelow(child, popup, caption);
            // A button without visible text goes by its node name; with neither it is not listed.
            if (caption.empty()) caption = child->getName();
            if (!caption.empty()) buttons.push_back(caption);
            // A shown button's subtree has already served as its caption, so it is not searched
            // for further buttons.
            continue;
        }
        buttonsBelow(child, popup, buttons);
    }
}

// The casts read the object, so the popup must still be alive; _lookAtPopups calls this while the
// scene has it. Popups of other classes give 0.
int resultOf(const Popup* popup) {
    if (const auto* story = dynamic_cast<const CalendarTransitionPopup*>(popup)) return story->getCallbackType();
    if (const auto* apeal = dynamic_cast<const RouteSelectApealPopup*>(popup)) return apeal->getCallbackType();
    if (const auto* picture = dynamic_cast<const RouteSelectApealImagePopup*>(popup)) return picture->getCallbackType();
    return 0;
}

} // namespace

// Classes derived from these two go by the base's name, others by their own dynamic type. The
// pointer must not be null: typeid on a dereferenced null pointer throws.
std::string CalendarWatch::kindOf(const Popup* popup) {
    if (dynamic_cast<const RouteSelectApealImagePopup*>(popup)) return "RouteSelectApealImagePopup";
    if (dynamic_cast<const RouteSelectApealPopup*>(popup)) return "RouteSelectApealPopup";
    std::string name = typeid(*popup).name();
    // The class name without the compiler's length prefix.
    size_t at = 0;
    while (at < name.size() && name[at] >= '0' && name[at] <= '9') ++at;
    // For example "16NormalStoryPopup" has two leading digits, so at is 2 and "NormalStoryPopup"
    // remains.
    return name.substr(at);
}

std::vector<std::string> CalendarWatch::buttonsOf(const Popup* popup) {
    std::vector<std::string> buttons;
    buttonsBelow(popup, popup, buttons);
    return buttons;
}

void CalendarWatch::look() {
    SceneMain* scene = SceneMain::getRunningSceneMain();
    BaseLayerMain* screen = scene ? scene->getCurrentMainLayer() : nullptr;
    // The flags belong to one screen, so they are reset together; a calendar opened anew reports
    // its days, selection and voice again. Story arguments go out from here alone, once per change
    // of screen.
    if (screen != _screen) {
        _screen = screen;
        _daysSeen = false;
        _selected = -1;
        _voiceSeen = false;
        _lookAtStory(screen);
    }
    if (auto* calendar = dynamic_cast<LayerCalendar*>(screen)) _lookAtCalendar(calendar);
    // Runs without a screen too, so that popups which have gone are still reported.
    _lookAtPopups();
}

void CalendarWatch::_lookAtCalendar(LayerCalendar* calendar) {
    CalendarModelManager* days = CalendarModelManager::getInstance();
    // The table view marks the calendar as built. Until it exists nothing is emitted, neither
    // selection nor voice, so the day list comes before both.
    if (!_daysSeen && calendar->getTableView()) {
        _daysSeen = true;
        const CalendarApiModel* state = ModelManager::getInstance()->getCalendarApiModel();
        // Here the id carries the number of days and the name the character code; print() relies
        // on that.
        RoadEvent event{RoadEvent::Kind::Calendar, days->getDataCount(), state->getCharaCd(), {}};
        event.fields.emplace_back("mode", calendar->isCollection() ? "collection" : "ordinary");
        event.fields.emplace_back("holdings", "free tickets " + std::to_string(state->getTicketFree()) + ", tickets " +
                                                  std::to_string(state->getTicket()) + ", magic stones " +
                                                  std::to_string(state->getPoint()) + ", keys " +
                                                  std::to_string(state->getKey()));
        // The index is the field's key. An index without a model is skipped, while the count in
        // the id still includes it.
        for (int index = 0; index < days->getDataCount(); ++index)
            if (const CalendarDateModel* day = days->getDateModelByIndex(index))
                event.fields.emplace_back(std::to_string(index), dayText(day));
        _observer.emit(std::move(event));
    }
    if (!_daysSeen) return;
    const int selected = calendar->getCurrentIndex();
    // _selected starts at -1, so index 0 counts as a change and the initial selection is reported
    // too.
    if (selected != _selected) {
        _selected = selected;
        const CalendarDateModel* day = days->getDateModelByIndex(selected);
        _observer.emit({RoadEvent::Kind::DaySelected, selected, day ? dayText(day) : "", {}});
    }
    if (!_voiceSeen && calendar->getVoicePlayer()) {
        _voiceSeen = true;
        // The voice is the current day's, or the last day's in collection mode without one.
        const int current = days->getLatestChapterIndex();
        const CalendarDateModel* day = days->getDateModelByIndex(
            current < 0 && calendar->isCollection() ? LayerCalendar::ROUTE_B_FIRST_INDEX : current);
        // The id keeps the index as it was found, negative included, even when the name comes from
        // the fallback day.
        _observer.emit({RoadEvent::Kind::CalendarVoice, current, day ? day->getVoiceCd() : "", {}});
    }
}

void CalendarWatch::_lookAtPopups() {
    engine::Node* scene = engine::Director::getInstance()->getRunningScene();
    static const std::vector<engine::Node*> none;
    // Without a running scene the list is empty, so the tracked popups count as gone. The empty
    // vector is static so that it outlives this reference.
    const auto& children = scene ? scene->getChildren() : none;
    auto onScene = [&children](const Popup* popup) {
        return std::any_of(children.begin(), children.end(), [popup](const engine::Node* n) { return n == popup; });
    };
    // Gone since the last look: the result code it had been left.
    for (auto it = _popups.begin(); it != _popups.end();) {
        // Presence is tested before the popup is read, since a popup that has left the scene may
        // be destroyed. The result is refreshed at each look: if it reads 2 at one look and the
        // popup is gone at the next, 2 is what gets reported.
        if (onScene(it->popup)) {
            it->result = resultOf(it->popup);
            ++it;
            continue;
        }
        _observer.emit({RoadEvent::Kind::PopupResult, it->result, it->kind, {{"tag", std::to_string(it->tag)}}});
        it = _popups.erase(it);
    }
    // The calendar's popups: those shown while it is the current screen.
    if (!dynamic_cast<const LayerCalendar*>(_screen)) return;
    for (engine::Node* child : children) {
        const auto* popup = dynamic_cast<const Popup*>(child);
        // A popup already tracked is passed over, so it is announced once for as long as it stays.
        if (!popup || std::any_of(_popups.begin(), _popups.end(), [popup](const Shown& s) { return s.popup == popup; }))
            continue;
        const bool calendars = dynamic_cast<const CalendarTransitionPopup*>(popup) ||
                               dynamic_cast<const RouteSelectApealPopup*>(popup) ||
                               dynamic_cast<const RouteSelectApealImagePopup*>(popup);
        if (!calendars) continue;
        // The result is read at once, so a popup that is gone by the next look still has one to
        // report.
        _popups.push_back({popup, kindOf(popup), popup->getTag(), resultOf(popup)});
        RoadEvent event{RoadEvent::Kind::Popup, popup->getTag(), kindOf(popup), {}};
        std::string buttons;
        for (const std::string& button : buttonsOf(popup)) buttons += (buttons.empty() ? "" : ", ") + button;
        event.fields.emplace_back("buttons", buttons);
        _observer.emit(std::move(event));
    }
}

void CalendarWatch::_lookAtStory(BaseLayerMain* screen) {
    auto* story = dynamic_cast<LayerStoryV2*>(screen);
    if (!story) return;
    RoadEvent event{RoadEvent::Kind::StoryArguments, 0, "", {}};
    // In key order, so that two runs print alike.
    const std::map<std::string, engine::Value> sorted(story->getArguments().begin(), story->getArguments().end());
    for (const auto& [key, value] : sorted) {
        event.fields.emplace_back(key, value.asString());
        // The ticket id is also the event's id, which stays 0 when the story was started without
        // one.
        if (key == LayerStoryV2::KEY_TICKET_ID) event.id = value.asInt();
    }
    _observer.emit(std::move(event));
}

// Has no state of its own: what it prints comes from the event, whose id and name mean something
// different for each kind.
bool CalendarWatch::print(const RoadEvent& event, Transcript& transcript) {
    using Kind = RoadEvent::Kind;
    switch (event.kind) {
    case Kind::Calendar:
        transcript.linef("calendar: %s, %d days (%s); %s", event.name.c_str(), event.id, event.field("mode").c_str(),
                         event.field("holdings").c_str());
        // Besides the two reserved keys the fields are the days, printed in the order they were
        // added.
        for (const auto& [key, value] : event.fields)
            if (key != "mode" && key != "holdings") transcript.line("  day " + key + ": " + value);
        return true;
    case Kind::DaySelected: transcript.linef("calendar: day %d selected", event.id); return true;
    case Kind::CalendarVoice:
        transcript.line("calendar: the voice " + (event.name.empty() ? std::string("(none)") : event.name) + " plays");
        return true;
    case Kind::Popup:
        transcript.linef("popup: %s (tag %d) [%s]", event.name.c_str(), event.id, event.field("buttons").c_str());
        return true;
    case Kind::PopupResult:
        transcript.linef("popup: %s closed with result %d", event.name.c_str(), event.id);
        return true;
    case Kind::StoryArguments: {
        std::string arguments;
        for (const auto& [key, value] : event.fields)
            arguments += (arguments.empty() ? "" : ", ") + key + " " + Transcript::printable(value);
        transcript.line("story arguments: " + arguments);
        return true;
    }
    // Tells the caller that the event is not one of these and that nothing was written.
    default: return false;
    }
}

} // namespace host
