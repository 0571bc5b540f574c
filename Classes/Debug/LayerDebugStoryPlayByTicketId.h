#pragma once

// Any story ticket straight into the story player: the tester types a chapter and a ticket id,
// picks one of the four story types and starts it, without the calendar, its read request or any
// unlocking. A text counts once its box's editing has ended.

#if defined(BNE_DEBUG_TOOLS)

#include <string>

#include "Debug/LayerDebugBase.h"
#include "engine/EditBox.h"

namespace engine {
class Label;
}

class LayerDebugStoryPlayByTicketId : public LayerDebugBase, private engine::EditBoxDelegate {
public:
    static constexpr int TAG_CHAPTER_BOX = 10;
    static constexpr int TAG_TICKET_BOX = 11;
    static constexpr int DEFAULT_STORY_TYPE = 3;
    static constexpr const char* INPUT_IMAGE =
        "md/common/nine_patch/nine_patch_background/input/nine_patch_background_input_round_25.png";
    static constexpr const char* PLAY_BUTTON_IMAGE = "md/common/button/common_button_bass.png";
    static constexpr const char* TYPE_BUTTON_IMAGE = "md/globalMenu/reload_bg.png";
    static constexpr const char* MISSING_IDS_MESSAGE = "ちゃんとチケットIDとチャプターID入れて！";

    static LayerDebugStoryPlayByTicketId* create();
    bool init() override;

    void createStoryTypeButtons();
    void touchedOnStoryTypeButton(engine::Ref* button);
    void touchedOnPlayStoryButton();

    int getStoryType() const { return _storyType; }
    engine::Label* getStoryTypeLabel() const { return _storyTypeLabel; }

private:
    void editBoxEditingDidBegin(engine::EditBox* editBox) override;
    void editBoxEditingDidEnd(engine::EditBox* editBox) override;
    void editBoxTextChanged(engine::EditBox* editBox, const std::string& text) override;
    void editBoxReturn(engine::EditBox* editBox) override;

    engine::EditBox* _addIdBox(const std::string& placeholder, float y, int tag);
    engine::Label* _addLabel(const std::string& text, int fontSize, float y);

    std::string _ticketId;
    std::string _chapterId;
    int _storyType = DEFAULT_STORY_TYPE;
    engine::Label* _storyTypeLabel = nullptr; // child
};

#endif
