#include "Player.h"

#include <algorithm>
#include <sstream>

#include "BaseClasses/Buttons/TNXButton.h"
#include "BaseClasses/Popup.h"
#include "EffectWatch.h"
#include "Layers/FirstUseLayer.h"
#include "Layers/LayerStoryV2.h"
#include "Layers/ProgressCurrentIcon.h"
#include "Layers/SceneMain.h"
#include "Layers/ScriptAreaLayer.h"
#include "Layers/StoryChoiceLayer.h"
#include "Layers/StorySubTitleCallLayer.h"
#include "Models/Story/ChoiceModel.h"
#include "Models/Story/StoryModelManager.h"
#include "Models/Story/StorySceneModel.h"
#include "NodeSearch.h"
#include "Observer.h"
#include "StartUp.h"
#include "UtilClasses/ApplicationFunctionHandler.h"
#include "engine/Director.h"
#include "engine/EditBox.h"
#include "engine/InputInjector.h"
#include "engine/Label.h"
#include "engine/MenuItem.h"

namespace host {

namespace {

// Where the reader taps on: above the text window, clear of its buttons.
const engine::Vec2 kReadingTap(375, 900);
// The shortest pause between two taps of the reader, simulated seconds.
constexpr double kTapPause = 0.5;
// A scene whose text is typed but that shows no tap arrow is tapped on after this long.
constexpr double kStuckSceneSeconds = 3;

engine::Vec2 middleOf(const engine::Node* node) {
    const engine::Size size = node->getContentSize();
    return node->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
}

// A label showing the text, as a button shows its caption; its line breaks are not written.
bool shows(const engine::Node* node, const std::string& text) {
    const auto* label = dynamic_cast<const engine::Label*>(node);
    if (!label || !label->isVisible()) return false;
    std::string shown = label->getString();
    shown.erase(std::remove(shown.begin(), shown.end(), '\n'), shown.end());
    return shown == text;
}

// The file name of the picture a button shows, "" for any other node.
std::string pictureOf(const engine::Node* node) {
    const auto* button = dynamic_cast<const TouchableSprite*>(node);
    if (!button) return {};
    const std::string& path = button->getNormalImagePath();
    return path.substr(path.rfind('/') + 1);
}

// The node at the path of names below the running scene; a name may also be the text a label
// shows (a button's caption, "閱讀故事") or the file name of the picture a button shows
// ("back_button.png").
engine::Node* nodeAt(const std::string& path) {
    engine::Node* node = engine::Director::getInstance()->getRunningScene();
    std::istringstream names(path);
    std::string name;
    while (node && std::getline(names, name, '/')) {
        if (name.empty()) continue;
        engine::Node* found = nullptr;
        // A name may sit deeper than one level: the first match, breadth first.
        eachBelow(node, [&](engine::Node* child) {
            if (child->getName() != name && !shows(child, name) && pictureOf(child) != name) return false;
            found = child;
            return true;
        });
        node = found;
    }
    return node;
}

LayerStoryV2* storyOnScreen() {
    SceneMain* scene = SceneMain::getRunningSceneMain();
    return scene ? dynamic_cast<LayerStoryV2*>(scene->getCurrentMainLayer()) : nullptr;
}

} // namespace

Player::Player(std::vector<ScriptStep> steps, Observer& observer)
    : _steps(std::move(steps)), _observer(observer), _registration(observer) {}

void Player::tick(double now) {
    if (_quit || !_failure.empty()) return;
    // A registration popup on screen is answered first, with the script's "type" step if next.
    const bool typeNext = _next < _steps.size() && _steps[_next].kind == ScriptStep::Kind::Type;
    bool typed = false;
    const bool registering = _registration.tick(now, typeNext ? &_steps[_next] : nullptr, typed);
    if (!_registration.failure().empty()) {
        _fail(_registration.failure());
        return;
    }
    if (typed) {
        _observer.emit({RoadEvent::Kind::Step, _steps[_next].line, Script::describe(_steps[_next]), {}});
        ++_next;
    }
    if (registering) return;
    if (_next < _steps.size()) {
        const ScriptStep& step = _steps[_next];
        if (step.kind == ScriptStep::Kind::UntilScene || step.kind == ScriptStep::Kind::UntilScreen ||
            step.kind == ScriptStep::Kind::UntilAnimation) {
            // The player reads along while it waits.
            if (_reached(step)) {
                _observer.emit({RoadEvent::Kind::Step, step.line, Script::describe(step), {}});
                ++_next;
                return;
            }
        } else if (step.kind != ScriptStep::Kind::Choose) {
            // A guide over the screen is closed before a touch at what lies under it.
            if (_touches(step) && _closeGuide(now)) return;
            if (_carryOut(step, now)) {
                if (_failure.empty()) _observer.emit({RoadEvent::Kind::Step, step.line, Script::describe(step), {}});
                ++_next;
            }
            return;
        }
    }
    if (_closeGuide(now)) return;
    if (_effects.tick(now)) return;
    LayerStoryV2* story = storyOnScreen();
    if (!story) return;
    if (StoryChoiceLayer* choices = childOf<StoryChoiceLayer>(story)) {
        const bool scripted = _next < _steps.size() && _steps[_next].kind == ScriptStep::Kind::Choose;
        const int number = scripted ? _steps[_next].number : 1;
        if (_answer(choices, number, now) && scripted) {
            _observer.emit({RoadEvent::Kind::Step, _steps[_next].line, Script::describe(_steps[_next]), {}});
            ++_next;
        }
        return;
    }
    _readAlong(story, now);
}

bool Player::_touches(const ScriptStep& step) {
    using Kind = ScriptStep::Kind;
    return step.kind == Kind::TapPoint || step.kind == Kind::TapNode || step.kind == Kind::Back ||
           step.kind == Kind::Type;
}

bool Player::_reached(const ScriptStep& step) const {
    if (step.kind == ScriptStep::Kind::UntilScene) {
        LayerStoryV2* story = storyOnScreen();
        return story && story->getCurrentSceneID() == step.number && story->isUIPartsInitialized();
    }
    if (step.kind == ScriptStep::Kind::UntilAnimation) return EffectWatch::isPlaying(step.text);
    SceneMain* scene = SceneMain::getRunningSceneMain();
    BaseLayerMain* screen = scene ? scene->getCurrentMainLayer() : nullptr;
    return screen && screen->getLayerType() == step.number;
}

bool Player::_carryOut(const ScriptStep& step, double now) {
    using Kind = ScriptStep::Kind;
    switch (step.kind) {
    case Kind::Wait:
        if (_waitUntil < 0) _waitUntil = now + step.seconds;
        if (now + 1e-9 < _waitUntil) return false;
        _waitUntil = -1;
        return true;
    case Kind::TapPoint: engine::InputInjector::tap(engine::Vec2(step.x, step.y)); return true;
    case Kind::TapNode: {
        engine::Node* node = nodeAt(step.text);
        if (!node) return _fail("line " + std::to_string(step.line) + ": no node at " + step.text);
        engine::InputInjector::tap(middleOf(node));
        return true;
    }
    case Kind::Back: engine::InputInjector::backKey(); return true;
    case Kind::Type: {
        // Into the box whose keyboard is open, else the first box on screen, tapped open.
        engine::Node* scene = engine::Director::getInstance()->getRunningScene();
        std::vector<engine::EditBox*> boxes;
        eachBelow(scene, [&boxes](engine::Node* node) {
            if (auto* box = dynamic_cast<engine::EditBox*>(node)) boxes.push_back(box);
            return false;
        });
        if (boxes.empty()) {
            // The registration's box comes up on the splash gate, once it has logged in.
            if (StartUp::isStartUpScreen()) return false;
            return _fail("line " + std::to_string(step.line) + ": nothing on screen takes typed text");
        }
        engine::EditBox* box = boxes.front();
        for (engine::EditBox* open : boxes)
            if (open->isEditing()) box = open;
        if (!box->isEditing()) box->openKeyboard();
        box->insertText(step.text);
        return true;
    }
    case Kind::Choose:
    case Kind::UntilScene:
    case Kind::UntilScreen:
    case Kind::UntilAnimation: return false;
    case Kind::Call:
        // Web-page calls are made from the pages past the start-up screens.
        if (!SceneMain::getRunningSceneMain() || StartUp::isStartUpScreen()) return false;
        if (!ApplicationFunctionHandler::handleURL(step.text))
            return _fail("line " + std::to_string(step.line) + ": no page function answers " + step.text);
        return true;
    case Kind::Settings: {
        LayerStoryV2* story = storyOnScreen();
        if (!story || !story->isUIPartsInitialized()) return false;
        story->onSettingsTask(step.number);
        return true;
    }
    case Kind::Quit: _quit = true; return true;
    }
    return true;
}

void Player::_readAlong(LayerStoryV2* story, double now) {
    StoryModelManager* model = story->getStoryModel();
    ScriptAreaLayer* area = story->getScriptArea();
    if (!model || !area || story->isFlowLocked() || !story->isUIPartsInitialized()) return;
    if (childOf<StorySubTitleCallLayer>(story)) return;
    if (model->getSceneAutoplayDuration() > 0) return; // the scene goes on by itself
    if (_lastTap >= 0 && now - _lastTap < kTapPause) return;
    const int scene = story->getCurrentSceneID();
    const bool arrow = story->getTapIcon() && story->getTapIcon()->isVisible();
    const bool stuck = area->isTypingFinished() && scene == _tappedScene && now - _lastTap > kStuckSceneSeconds;
    if (!arrow && !stuck && !(area->isTypingFinished() && scene != _tappedScene)) return;
    engine::InputInjector::tap(kReadingTap);
    _lastTap = now;
    _tappedScene = scene;
}

bool Player::_answer(StoryChoiceLayer* choices, int number, double now) {
    if (_lastTap >= 0 && now - _lastTap < kTapPause) return false;
    if (choices->isSendingAnswer()) return false;
    const auto& items = choices->getChoiceItems();
    if (!choices->isConfirmationShown()) {
        if (number < 1 || static_cast<size_t>(number) > items.size())
            return _fail("there is no answer " + std::to_string(number) + " of " + std::to_string(items.size()));
        for (engine::MenuItem* item : items)
            if (item->getNumberOfRunningActions() > 0 || !item->isEnabled()) return false;
        engine::InputInjector::tap(middleOf(items.at(static_cast<size_t>(number - 1))));
        _answering = number;
        _lastTap = now;
        return false;
    }
    engine::Node* confirmation = choices->getConfirmationNode();
    if (!confirmation || confirmation->getNumberOfRunningActions() > 0) return false;
    // The confirmation's buttons: "變更", then "是".
    TNXButton* yes = nullptr;
    for (engine::Node* child : confirmation->getChildren())
        if (auto* button = dynamic_cast<TNXButton*>(child)) yes = button;
    if (!yes) return _fail("the answer's confirmation has no button");
    std::string words;
    if (LayerStoryV2* story = storyOnScreen())
        if (StoryModelManager* model = story->getStoryModel())
            if (StorySceneModel* scene = model->getCurrentSceneModel())
                if (ChoiceModel* choice = scene->getChoices().at(static_cast<size_t>(_answering - 1)))
                    words = choice->answerWord;
    engine::InputInjector::tap(middleOf(yes));
    _lastTap = now;
    _observer.emit({RoadEvent::Kind::Chosen, _answering, words, {}});
    return true;
}

bool Player::_closeGuide(double now) {
    engine::Node* scene = engine::Director::getInstance()->getRunningScene();
    FirstUseLayer* guide = scene ? findBelow<FirstUseLayer>(scene) : nullptr;
    if (!guide) return false;
    // A popup shown over the screen that holds the guide comes first: the guide waits under it.
    for (engine::Node* child : scene->getChildren()) {
        if (!dynamic_cast<Popup*>(child) || !child->isVisible()) continue;
        const engine::Node* above = guide->getParent();
        while (above && above != child) above = above->getParent();
        if (!above) return false;
    }
    if (_lastTap >= 0 && now - _lastTap < kTapPause) return true;
    Popup* popup = lastChildOf<Popup>(guide);
    if (!popup || popup->getNumberOfRunningActions() > 0) return true;
    engine::Node* frame = popup->getFrameNode();
    if (!frame) return true;
    // Each guide's close node: the story guide's first (its other node dismisses it), then the
    // questions' two, then the common one.
    for (int tag : {1201, 1103, 1104, 1200}) {
        engine::Node* close = frame->getChildByTag(tag);
        if (!close || !close->isVisible()) continue;
        engine::InputInjector::tap(middleOf(close));
        _lastTap = now;
        _observer.emit({RoadEvent::Kind::Step, 0, "(the player closes the first-use guide)", {}});
        return true;
    }
    return true;
}

bool Player::_fail(const std::string& reason) {
    if (_failure.empty()) _failure = reason;
    return true;
}

} // namespace host
