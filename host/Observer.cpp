/*
 * Watches the running game by polling: each look() compares the server, the screen, the story and
 * the saved position with what was seen last, and turns differences into events. Every event goes
 * through emit(), which prints it, stores it and then tells the listener. The remembered values
 * (_callsSeen, _screen, _story, _sceneId and the like) are what keeps a thing from being told
 * twice, so they must move on together with the events. The calendar, effects and collection
 * watchers are polled in the same pass.
 */
#include "Observer.h"

#include "BaseClasses/BaseLayerWebView.h"
#include "Layers/AutoTypingLayer.h"
#include "Layers/LayerStoryV2.h"
#include "Layers/SceneMain.h"
#include "Layers/ScriptAreaLayer.h"
#include "Layers/StoryChoiceLayer.h"
#include "Layers/StorySubTitleCallLayer.h"
#include "Models/Story/BackgroundModel.h"
#include "Models/Story/ChoiceModel.h"
#include "Models/Story/StoryCharacterModel.h"
#include "Models/Story/StoryCurrentScene.h"
#include "Models/Story/StoryModelManager.h"
#include "Models/Story/StorySceneModel.h"
#include "NodeSearch.h"
#include "Registration.h"
#include "UtilClasses/UserConfig.h"
#include "engine/Settings.h"
#include "gameserver/PackServer.h"

namespace host {

// The switch has no default, so a compiler can warn of a kind left out. The empty string after it
// is for a value outside the enumeration.
const char* RoadEvent::kindName(Kind kind) {
    switch (kind) {
    case Kind::Screen: return "screen";
    case Kind::Request: return "request";
    case Kind::Download: return "download";
    case Kind::TitleCall: return "title call";
    case Kind::Scene: return "scene";
    case Kind::Resume: return "resume";
    case Kind::Choices: return "choices";
    case Kind::Chosen: return "chosen";
    case Kind::SavedPosition: return "saved position";
    case Kind::Route: return "route";
    case Kind::Dialog: return "dialog";
    case Kind::Step: return "step";
    case Kind::Calendar: return "calendar";
    case Kind::DaySelected: return "day selected";
    case Kind::CalendarVoice: return "calendar voice";
    case Kind::Popup: return "popup";
    case Kind::PopupResult: return "popup result";
    case Kind::StoryArguments: return "story arguments";
    case Kind::Animation: return "animation";
    case Kind::Command: return "command";
    case Kind::Skip: return "skip";
    case Kind::AnimationEnd: return "animation end";
    case Kind::Voice: return "voice";
    case Kind::EffectTap: return "effect tap";
    case Kind::Staging: return "staging";
    case Kind::Registration: return "registration";
    case Kind::CollectionPage: return "collection page";
    case Kind::CollectionPopup: return "collection popup";
    case Kind::Music: return "music";
    }
    return "";
}

// Counting starts from what the server has already handled, so earlier calls are not told as new.
// With a null server the counts go to 0 and _lookAtServer does nothing.
void Observer::setServer(gameserver::PackServer* server) {
    _server = server;
    _callsSeen = server ? server->envelope().callCount() : 0;
    _requestsSeen = server ? server->server().requestCount() : 0;
}

// The order decides the transcript's order within one look: requests come before the screen change
// seen in the same pass, and the effects of players still in the scene come after it.
void Observer::look() {
    _lookAtServer();
    _lookAtScreens();
    _lookAtSavedPosition();
    _calendar.look();
    _effects.look();
    _collection.look();
}

// Printed first, as the event is then moved into the list. It is stored before the listener runs,
// so a listener that asks events() finds it there.
void Observer::emit(RoadEvent event) {
    _print(event);
    _events.push_back(std::move(event));
    if (_listener) _listener(_events.back());
}

std::vector<RoadEvent> Observer::events(RoadEvent::Kind kind) const {
    std::vector<RoadEvent> found;
    for (const auto& event : _events)
        if (event.kind == kind) found.push_back(event);
    return found;
}

void Observer::_lookAtServer() {
    if (!_server) return;
    if (_server->envelope().callCount() > _callsSeen) {
        // A copy of the list, made only when the count has grown. The loop ends at the copy's
        // size; calls that arrive meanwhile wait for the next look.
        const auto calls = _server->envelope().calls();
        for (; _callsSeen < calls.size(); ++_callsSeen) {
            const auto& call = calls[_callsSeen];
            RoadEvent event{RoadEvent::Kind::Request, 0, "", {}};
            // One call may carry several actions: "a" and "b" give the name "a, b" and one field
            // each. Fields are a list of pairs, so an action sent twice keeps both its data.
            for (const auto& item : call.requests) {
                event.name += (event.name.empty() ? "" : ", ") + item.action;
                event.fields.emplace_back(item.action, item.dataJson);
            }
            if (!call.error.empty()) event.fields.emplace_back("refused", call.error);
            emit(std::move(event));
        }
    }
    if (_server->server().requestCount() > _requestsSeen) {
        const auto requests = _server->server().requests();
        for (; _requestsSeen < requests.size(); ++_requestsSeen) {
            const std::string& path = requests[_requestsSeen].path;
            // Such a request gives no Download event but still counts as seen, since continue runs
            // the loop's increment.
            if (path.rfind("/api/", 0) == 0) continue;
            emit({RoadEvent::Kind::Download, 0, path, {}});
        }
    }
}

void Observer::_lookAtScreens() {
    SceneMain* scene = SceneMain::getRunningSceneMain();
    BaseLayerMain* screen = scene ? scene->getCurrentMainLayer() : nullptr;
    if (screen != _screen) {
        // Must come before the Route and Screen events, so that what the old screen's animations
        // did is told ahead of the new screen.
        _effects.lookAtGone();
        const int type = screen ? screen->getLayerType() : -1;
        std::string route;
        // Only a web screen has a route; for the others the name stays empty and is left out in
        // print.
        if (auto* web = dynamic_cast<BaseLayerWebView*>(screen)) route = web->getURL();
        if (_screenType == LayerStoryV2::LAYER_TYPE && type != LayerStoryV2::LAYER_TYPE && screen)
            emit({RoadEvent::Kind::Route, type, route, {}});
        // Set after the Route test, which needs the type of the screen just left. Leaving a story
        // for another screen gives Route, then Screen; a change to no screen at all gives neither.
        _screen = screen;
        _screenType = type;
        if (screen) emit({RoadEvent::Kind::Screen, type, route, {}});
    }
    auto* story = dynamic_cast<LayerStoryV2*>(screen);
    if (story != _story) {
        // Runs when a story ends as well as when one begins. With _sceneId back at -1, the next
        // story's first scene counts as new even if it has the same number as the last one told.
        _story = story;
        _sceneId = -1;
        _sceneSeenForStory = false;
        _titleCallShown = false;
        _choicesShown = false;
        _staging.reset();
    }
    if (story) _lookAtStory(story);
}

namespace {

// %g drops trailing zeros and keeps six significant digits: 2.0 gives "2", 2.5 gives "2.5".
std::string number(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    return text;
}

} // namespace

// Gives the lines of the text area with the coloured parts in brackets: "abc" with a red b becomes
// "a[b]c". It returns no lines while the story, its script area or its typing layer is missing,
// which _lookAtStory also uses to tell that a text is not laid out yet.
std::vector<std::string> Observer::laidOutLines(const LayerStoryV2* story) {
    std::vector<std::string> lines;
    ScriptAreaLayer* area = story ? story->getScriptArea() : nullptr;
    AutoTypingLayer* typing = area ? area->getTypingLayer() : nullptr;
    if (!typing) return lines;
    for (AutoTypingText* text : typing->getTextList()) {
        const std::string plain = text->getLineText();
        const std::vector<engine::Color3B> colors = text->getColors();
        std::string line;
        bool red = false;
        size_t index = 0;
        for (size_t at = 0; at < plain.size();) {
            // One character: its UTF-8 bytes.
            size_t length = 1;
            // The lead byte gives the length: 0xE3 starts a character of three bytes, so at moves
            // by 3 while index moves by 1. The two must be kept apart because colours are counted
            // by character, not by byte.
            const auto lead = static_cast<unsigned char>(plain[at]);
            if (lead >= 0xF0)
                length = 4;
            else if (lead >= 0xE0)
                length = 3;
            else if (lead >= 0xC0)
                length = 2;
            // Any colour but black counts as red, and a character beyond the end of the colour
            // list counts as black.
            const bool isRed = index < colors.size() && colors[index] != engine::Color3B::BLACK;
            if (isRed != red) line += isRed ? "[" : "]";
            red = isRed;
            line += plain.substr(at, length);
            at += length;
            ++index;
        }
        // A line that ends in red has not met a black character to close its bracket.
        if (red) line += "]";
        lines.push_back(line);
    }
    return lines;
}

void Observer::_lookAtStory(LayerStoryV2* story) {
    // The title layer may stay for many looks, so the flag lets it be told once per story. A story
    // without a ticket argument is told with ticket 0.
    if (!_titleCallShown && childOf<StorySubTitleCallLayer>(story)) {
        _titleCallShown = true;
        const auto& args = story->getArguments();
        auto ticket = args.find(LayerStoryV2::KEY_TICKET_ID);
        emit({RoadEvent::Kind::TitleCall, ticket != args.end() ? ticket->second.asInt() : 0, "", {}});
    }
    StoryModelManager* model = story->getStoryModel();
    // The model must be on this same scene before it is described below; otherwise the fields
    // could be those of another scene. A scene with no text is taken without waiting for lines.
    const int sceneId = story->getCurrentSceneID();
    // What the stage played before the scene it plays now.
    if (story->isUIPartsInitialized()) _staging.look(story, _sceneId == sceneId);
    // A scene is looked at once its text has been laid out.
    if (model && story->isUIPartsInitialized() && sceneId > 0 && sceneId != _sceneId &&
        model->getCurrentSID() == sceneId && (model->getStoryText().empty() || !laidOutLines(story).empty())) {
        // Applies only to the first scene seen of a story. If the story's first scene is 1 and it
        // opens at 5, Resume 5 comes before Scene 5; moving on to 6 gives a Scene alone.
        if (!_sceneSeenForStory && sceneId != model->getFirstSceneID())
            emit({RoadEvent::Kind::Resume,
                  sceneId,
                  "",
                  {{"music", std::to_string(UserConfig::getInstance()->getStoryBgmID())}}});
        _sceneSeenForStory = true;
        // Marks the scene as told, so later looks pass it by, and _choicesShown is cleared so that
        // this scene's own choices can be told.
        _sceneId = sceneId;
        _choicesShown = false;
        RoadEvent event{RoadEvent::Kind::Scene, sceneId, "", {}};
        // Empty values are dropped, so a scene lists only what it has. The order of the add calls
        // is the order in the transcript.
        auto add = [&](const std::string& key, const std::string& value) {
            if (!value.empty()) event.fields.emplace_back(key, value);
        };
        if (BackgroundModel* background = model->getBackgroundModel()) add("background", background->getFileName());
        // Gives entries such as "c01 at 2 effect 3, c02 at 1"; an effect of 0 is left out.
        std::string characters;
        for (StoryCharacterModel* character : model->getCharacters())
            characters += (characters.empty() ? "" : ", ") + character->getCharaCode() + " at " +
                          std::to_string(character->getPositionType()) +
                          (character->getEffect() ? " effect " + std::to_string(character->getEffect()) : "");
        add("characters", characters);
        add("speaker", model->getSpeaker());
        std::string text;
        for (const std::string& line : laidOutLines(story)) text += (text.empty() ? "" : " | ") + line;
        add("lines", text);
        add("voice", model->getVoiceCode());
        // For this and the numbers below, 0 or less is left out of the event.
        if (model->getBgmID() > 0) add("music", std::to_string(model->getBgmID()));
        if (model->getSeID() > 0) add("effect sound", std::to_string(model->getSeID()));
        if (model->getFilterType() > 0) add("filter", std::to_string(model->getFilterType()));
        if (model->getShakeType() > 0) add("shake", std::to_string(model->getShakeType()));
        if (model->getParticalID() > 0) add("particles", std::to_string(model->getParticalID()));
        if (model->getShaderType() > 0) add("shader", std::to_string(model->getShaderType()));
        add("cut-in", model->getCutInFileID());
        add("still", model->getFrontispieceTitle());
        std::string effects;
        for (const StorySSInfo& info : model->getSpriteStudioEffects())
            if (info.effectId > 0) effects += (effects.empty() ? "" : ", ") + std::to_string(info.effectId);
        add("animation effects", effects);
        if (model->getIsShakeTextWindow()) add("text window", "jitter");
        // This field is always present: a duration of 2.5 gives "auto after 2.5 s", 0 gives "tap".
        const float autoplay = model->getSceneAutoplayDuration();
        add("advance", autoplay > 0 ? "auto after " + number(autoplay) + " s" : "tap");
        emit(std::move(event));
    }
    // Placed after the scene's block, so when both turn up in one look the choices follow their
    // scene and carry its number. Without a scene model the event is still sent, with no choices
    // in it.
    if (!_choicesShown && model && childOf<StoryChoiceLayer>(story)) {
        _choicesShown = true;
        RoadEvent event{RoadEvent::Kind::Choices, _sceneId, "", {}};
        if (StorySceneModel* scene = model->getCurrentSceneModel())
            for (ChoiceModel* choice : scene->getChoices())
                event.fields.emplace_back(std::to_string(choice->answerNo), choice->answerWord);
        emit(std::move(event));
    }
}

void Observer::_lookAtSavedPosition() {
    auto* settings = engine::Settings::getInstance();
    // A missing key reads as -1, which _print shows as cleared.
    const int saved = settings->getIntegerForKey(StoryCurrentScene::KEY_SCENE_ID, -1);
    if (saved != _savedScene) {
        // While _savedScene is -2 the value read is only taken over, so a position saved before
        // watching began is not told as a change. After that, 5 to 7 tells scene 7, and 7 to -1
        // tells that it was cleared.
        if (_savedScene != -2) {
            emit({RoadEvent::Kind::SavedPosition,
                  saved,
                  "",
                  {{"chapter", std::to_string(settings->getIntegerForKey(StoryCurrentScene::KEY_CHAPTER_ID, -1))},
                   {"ticket", std::to_string(settings->getIntegerForKey(StoryCurrentScene::KEY_TICKET_ID, -1))}}});
        }
        _savedScene = saved;
    }
}

// Writes one event as text. Each kind packs its id, name and fields in its own way, so a case here
// must match the place that emits the kind. Lines that belong to a heading are indented by two
// spaces.
void Observer::_print(const RoadEvent& event) {
    using Kind = RoadEvent::Kind;
    switch (event.kind) {
    case Kind::Screen:
        // The joined string is a temporary that lives until the end of the whole statement, so the
        // pointer from c_str() holds through the call.
        _transcript.linef("screen: LayerType %d%s", event.id, event.name.empty() ? "" : (" " + event.name).c_str());
        return;
    case Kind::Request:
        _transcript.line("request: [" + event.name + "]");
        // An action with empty data, "{}", gets no line of its own, as the heading already names
        // it. A refusal is a field too and prints as "refused" with its message.
        for (const auto& [action, data] : event.fields)
            if (data != "{}") _transcript.line("  " + action + " " + Transcript::printable(data));
        return;
    case Kind::Download: _transcript.line("download: " + event.name); return;
    case Kind::TitleCall: _transcript.linef("title call: ticket %d", event.id); return;
    case Kind::Resume:
        _transcript.linef("resume: at the saved scene %d with music %s", event.id, event.field("music").c_str());
        return;
    case Kind::Scene:
        _transcript.linef("scene %d", event.id);
        for (const auto& [key, value] : event.fields) _transcript.line("  " + key + ": " + value);
        return;
    case Kind::Choices:
        _transcript.linef("choices of scene %d:", event.id);
        for (const auto& [number, words] : event.fields) _transcript.line("  " + number + ". " + words);
        return;
    case Kind::Chosen: _transcript.linef("chosen: %d. %s", event.id, event.name.c_str()); return;
    case Kind::SavedPosition:
        if (event.id < 0)
            _transcript.line("saved position: cleared");
        else
            _transcript.linef("saved position: chapter %s ticket %s scene %d", event.field("chapter").c_str(),
                              event.field("ticket").c_str(), event.id);
        return;
    case Kind::Route:
        _transcript.linef("route: LayerType %d%s", event.id, event.name.empty() ? "" : (" " + event.name).c_str());
        return;
    case Kind::Dialog:
        _transcript.line("dialog: " + event.name + " / " + event.field("message") + " [" + event.field("buttons") +
                         "]");
        return;
    case Kind::Step: _transcript.line("script: " + event.name); return;
    // These kinds are printed by the watcher that knows their fields; the effect kinds and the
    // registration below are handed on likewise.
    case Kind::Calendar:
    case Kind::DaySelected:
    case Kind::CalendarVoice:
    case Kind::Popup:
    case Kind::PopupResult:
    case Kind::StoryArguments: CalendarWatch::print(event, _transcript); return;
    case Kind::Animation:
    case Kind::Command:
    case Kind::Skip:
    case Kind::AnimationEnd:
    case Kind::Voice:
    case Kind::EffectTap: EffectWatch::print(_transcript, event); return;
    case Kind::Staging: {
        // Fields are joined on one line: x 1 and y 2 give "x 1, y 2" after the name, and with no
        // fields the second colon is left out too.
        std::string how;
        for (const auto& [key, value] : event.fields) how += (how.empty() ? "" : ", ") + key + " " + value;
        _transcript.line("  staged: " + event.name + (how.empty() ? "" : ": " + how));
        return;
    }
    case Kind::Registration: Registration::print(_transcript, event); return;
    case Kind::CollectionPage:
        _transcript.linef("collection: LayerType %d%s", event.id, event.name.empty() ? "" : (" " + event.name).c_str());
        for (const auto& [key, value] : event.fields) _transcript.line("  " + key + ": " + value);
        return;
    case Kind::CollectionPopup:
        _transcript.linef("popup on LayerType %d: %s", event.id,
                          event.name.empty() ? "(no title)" : event.name.c_str());
        for (const auto& [key, value] : event.fields)
            _transcript.line("  " + key + ": " + Transcript::printable(value));
        return;
    case Kind::Music:
        // A negative id stands for no music; 0 and above is printed as a sound number.
        if (event.id < 0)
            _transcript.line("music: none");
        else
            _transcript.linef("music: sound %d", event.id);
        return;
    }
}

} // namespace host
