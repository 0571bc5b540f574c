#pragma once
// The package files the UI toolkit reads, as small fixtures: the game font, the popup template
// layouts ("layout/common/popup_empty.json", "popup_prompt.json", "btn_OK.json") and the
// pictures they and the popups name, written under a package root. The frame of the template
// is a nine-patch as large as the changeable size; its title (1010, 1020) sits 48 points below
// its top edge and its logo (901) in its lower left corner until the popup moves it.

#include <string>

#include "BaseClasses/PopupDelegate.h"

namespace engine {
class Scene;
}

namespace bnetest {

struct UiPicture {
    const char* path;
    int width, height;
};

// What a popup's delegate hears, in order: "shown ", "willRemove ", "removed ".
class PopupTrace : public PopupDelegate {
public:
    void popupWillRemove(Popup*) override { trace += "willRemove "; }
    void popupRemoved(Popup*) override { trace += "removed "; }
    void popupShown(Popup*) override { trace += "shown "; }
    std::string trace;
};

// Every picture written by writeUiPackage, with its size in points.
inline constexpr UiPicture kUiPictures[] = {
    {"common/popup/popup_frame.png", 64, 64},          {"common/popup/popup_logo.png", 120, 40},
    {"common/button/common_button_close.png", 60, 60}, {"common/header/back_button.png", 90, 60},
    {"common/button/common_button_ok.png", 200, 70},   {"common/button/common_button_bass.png", 240, 80},
};

// Writes the font, the three layouts and the pictures under packageRoot (ends in "/").
void writeUiPackage(const std::string& packageRoot);
// A w x h PNG of one colour at packageRoot + path.
void writePicture(const std::string& packageRoot, const std::string& path, int width, int height);
// The same as the game stores it: encrypted when the path is one of the encrypted-picture
// patterns ("chara/thumbnail/..." and others).
void writeGamePicture(const std::string& root, const std::string& path, int width, int height);
// A particle file (the engine's property list) told apart by its particle limit, its texture
// "dot.png" beside it.
std::string particleFile(int maxParticles);
// writeUiPackage, then an empty scene run by the director for popups to show in.
engine::Scene* startUiScene(const std::string& packageRoot);
// What lies below every touchable: a listener after the scene graph that claims each touch
// reaching it and counts it in `count`, which must outlive the running engine's listeners.
void countTouchesBelow(int& count);

} // namespace bnetest
