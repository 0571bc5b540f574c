#pragma once

// The story backlog: the lines read so far in the running story, oldest at the top and newest
// at the bottom (where it opens), each under its speaker's name, with a button that plays a
// voiced line again. Its entries are parsed from the read history text the story model keeps in
// the settings. The back button reopens the story screen's settings. Main thread only.

#include <string>

#include "BaseClasses/Popup.h"
#include "Models/Story/SceneHistoryModel.h"
#include "engine/RefVector.h"

namespace engine {
class ScrollView;
}

class PopupHistory : public Popup {
public:
    static constexpr const char* LAYOUT_FILE = "popups/story/history.json";
    static constexpr int HEADER_TAG = 1005;
    static constexpr const char* ENTRY_SEPARATOR = "<>";
    static constexpr const char* PART_SEPARATOR = ":";
    static constexpr const char* NAME_PLACEHOLDER = "%NAME%";
    static constexpr float TEXT_WIDTH = 450;

    // Null when the layout cannot be built.
    static PopupHistory* createFromJsonFile(const std::string& path, bool isCentered, const engine::ValueMap& arguments,
                                            bool isLayoutFromServer);

    bool initWithJson(const std::string& path, bool isCentered, const engine::ValueMap& arguments,
                      bool isLayoutFromServer);

    // The entries of a read history text, oldest first, "%NAME%" read as the player's nickname.
    static engine::RefVector<SceneHistoryModel*> getSceneHistoryModel(const std::string& historyText);

    void touchedOnBackButton();
    void touchedOnCloseButton();

    engine::ScrollView* getScrollView() const { return _scrollView; }
    TNXButton* getBackButton() const { return _backButton; }

private:
    engine::Node* _contentLayer = nullptr;
    engine::ScrollView* _scrollView = nullptr; // inside the background
    TNXButton* _backButton = nullptr;          // on the header
};
