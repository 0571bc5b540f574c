#pragma once

// The popup that lists why a typed text was refused, one reason a line (the caller's texts under
// "Length", "NgWords", "Emoji" and "EmptyName", in that order), in the layout's label 1030, with
// the layout's button 1040 as its "OK" that closes it. It has no close button of its own. Main
// thread only.

#include <string>

#include "BaseClasses/Popup.h"

class TextInput;

class PopupInputError : public Popup {
public:
    static constexpr int MESSAGE_TAG = 1030;
    static constexpr int OK_BUTTON_TAG = 1040;

    // Sets the caller's "changeableHeight" to 410 and "changeableWidth" to 632 first. Not shown.
    static PopupInputError* createFromJsonFile(const std::string& path, bool isCentered, engine::ValueMap& arguments,
                                               bool isLayoutFromServer);

    // A reason missing from the map counts as empty.
    bool initWithJson(const std::string& path, bool isCentered, const engine::ValueMap& arguments,
                      bool isLayoutFromServer);

    // The field the player was editing, kept for the caller; not owned, never touched here.
    TextInput* getPreTextInput() const { return _preTextInput; }
    void setPreTextInput(TextInput* input) { _preTextInput = input; }
    void didTapBtnCancel(engine::Ref* sender);

    // The reasons that are not empty, each ending in a line break.
    static std::string messageOf(const engine::ValueMap& arguments);

private:
    TextInput* _preTextInput = nullptr;
};
