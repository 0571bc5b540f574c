/*
 * Walks a new player through the nickname popups by tapping and typing as a user would, at most
 * one move a tick. Each tick finds the popups directly under the running scene and handles the
 * foremost stage: a name is typed, OK tapped, the confirmation accepted, the closing announcement
 * dismissed. The time of the last tap spaces the moves, and a flag set by the OK tap makes a later
 * tick look for a refusal. While tick returns true, the caller holds back its other steps.
 */
#include "Registration.h"

#include "BaseClasses/Buttons/TNXButton.h"
#include "Layers/PopupConfirmNickname.h"
#include "Layers/PopupNicknameDecided.h"
#include "Layers/PopupRegisterUser.h"
#include "Observer.h"
#include "engine/Director.h"
#include "engine/EditBox.h"
#include "engine/InputInjector.h"
#include "engine/Label.h"
#include "engine/Scene.h"

namespace host {

namespace {

// The shortest pause between two taps, simulated seconds: a user reads before he taps.
constexpr double kTapPause = 0.5;

engine::Vec2 middleOf(const engine::Node* node) {
    const engine::Size size = node->getContentSize();
    return node->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
}

// A popup still moving in takes no taps yet.
bool settled(Popup* popup) {
    // The popup and its frame are both asked, since either may carry the running action; without a
    // frame the popup alone decides.
    if (popup->getNumberOfRunningActions() > 0) return false;
    engine::Node* frame = popup->getFrameNode();
    return !frame || frame->getNumberOfRunningActions() == 0;
}

// Null is fine here: the cast then yields null and the text is empty, so callers pass
// getChildByTag results unchecked.
std::string textOf(engine::Node* node) {
    auto* label = dynamic_cast<engine::Label*>(node);
    return label ? label->getString() : std::string();
}

} // namespace

std::vector<ScriptStep> Registration::walk() {
    std::vector<ScriptStep> steps;
    std::string error;
    Script::parse("until screen " + std::to_string(kTutorialLayerType) + "\n", steps, error);
    return steps;
}

// typeStep is null unless the script's next step types text. used turns true only in the tick that
// enters that text, which tells the caller to go on to the following step. Once a failure is set,
// tick does nothing more.
bool Registration::tick(double now, const ScriptStep* typeStep, bool& used) {
    used = false;
    engine::Node* scene = engine::Director::getInstance()->getRunningScene();
    if (!scene || !_failure.empty()) return false;
    PopupRegisterUser* form = nullptr;
    PopupConfirmNickname* confirm = nullptr;
    PopupNicknameDecided* decided = nullptr;
    for (engine::Node* child : scene->getChildren()) {
        if (auto* f = dynamic_cast<PopupRegisterUser*>(child)) form = f;
        if (auto* c = dynamic_cast<PopupConfirmNickname*>(child)) confirm = c;
        if (auto* d = dynamic_cast<PopupNicknameDecided*>(child)) decided = d;
    }
    if (!form && !confirm && !decided) return false;
    // A negative _lastTap means no tap yet. After a tap at 10.0 nothing happens before 10.5, but
    // true still keeps the caller waiting.
    if (_lastTap >= 0 && now - _lastTap < kTapPause) return true;

    // The latest stage is tested first because the form can still be in the scene beneath the
    // later popups; testing it first would tap at a covered button.
    if (decided) {
        engine::Node* content = decided->getContentLayer();
        engine::Node* close = content ? content->getChildByTag(PopupNicknameDecided::CLOSE_BUTTON_TAG) : nullptr;
        if (!settled(decided) || !close) return true;
        // Texts are read and reported before the tap, which may take the popup away.
        _emit("announced", form ? form->getNickname() : "",
              textOf(content->getChildByTag(PopupNicknameDecided::NAME_LABEL_TAG)));
        engine::InputInjector::tap(middleOf(close));
        _lastTap = now;
        return true;
    }
    if (confirm) {
        if (!settled(confirm) || !confirm->getYesButton()) return true;
        _emit("confirmed", form && form->getEditBox() ? form->getEditBox()->getText() : "");
        engine::InputInjector::tap(middleOf(confirm->getYesButton()));
        _lastTap = now;
        return true;
    }
    // Hidden while its "changeName" is on its way.
    if (!form->isVisible() || !settled(form)) return true;
    engine::EditBox* box = form->getEditBox();
    engine::Node* content = form->getContentLayer();
    if (!box || !content || !form->getOkButton()) return true;
    // Set by the OK tap and cleared at once, so an error label is judged once for each tap.
    // Without a label the code goes on, and a name still in the box is submitted again.
    if (_checking) {
        _checking = false;
        if (engine::Node* error = content->getChildByTag(PopupRegisterUser::ERROR_LABEL_TAG)) {
            _emit("refused", box->getText(), textOf(error));
            // Refusals add up over all names. On the last one the box is still emptied and true
            // returned; the failure takes effect through the caller's check.
            if (++_refusals >= kMaxRefusals)
                _failure = "the registration refused " + std::to_string(_refusals) + " names: " + textOf(error);
            // Cleared as a user clears it, for the next name.
            if (!box->isEditing()) box->openKeyboard();
            while (!box->getText().empty()) box->deleteBackward();
            box->closeKeyboard();
            _lastTap = now;
            return true;
        }
    }
    // An empty box asks for a name: the script's if it has one ready, else the default, once. With
    // no "type" step, a refused default leads here again and ends in the failure below.
    if (box->getText().empty()) {
        std::string name;
        if (typeStep) {
            name = typeStep->text;
            used = true;
        } else if (!_defaultTyped) {
            name = kNickname;
            _defaultTyped = true;
        } else {
            _failure = "the registration refused the name " + std::string(kNickname) + " and the script has no other";
            return false;
        }
        engine::InputInjector::tap(middleOf(box));
        // The keyboard is opened directly if the tap has not done so by now, because the text is
        // inserted in this same tick.
        if (!box->isEditing()) box->openKeyboard();
        box->insertText(name);
        box->pressReturn();
        // Reports what the box holds rather than name, so a change made by the box on entry shows.
        _emit("typed", box->getText());
        _lastTap = now;
        return true;
    }
    engine::InputInjector::tap(middleOf(form->getOkButton()));
    _checking = true;
    _lastTap = now;
    return true;
}

void Registration::print(Transcript& transcript, const RoadEvent& event) {
    const std::string message = event.field("message");
    transcript.line("registration: " + event.name + " " + event.field("nickname") +
                    (message.empty() ? "" : " / " + Transcript::printable(message)));
}

// An empty message is left out of the fields, and print then writes the line without its " / "
// part.
void Registration::_emit(const char* moment, const std::string& nickname, const std::string& message) {
    RoadEvent::Fields fields{{"nickname", nickname}};
    if (!message.empty()) fields.emplace_back("message", message);
    _observer.emit({RoadEvent::Kind::Registration, 0, moment, std::move(fields)});
}

} // namespace host
