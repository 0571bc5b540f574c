#pragma once

// The question at the end of a scene: the stage dimmed, the speaker's thumbnail, name and line,
// and the answers fading in. A tapped answer stays while the others fade and must be confirmed;
// the confirmed one is sent as "answerScene" with its place on screen, and once the server has
// it the overlay goes and the story screen goes on at the answer's scene. An answer the server
// already holds for the story is followed without showing anything. Main thread only.

#include <string>

#include "Layers/StoryChoiceDelegate.h"
#include "UtilClasses/TNXHttpClientApi.h"
#include "engine/Geometry.h"
#include "engine/LayerColor.h"
#include "engine/RefVector.h"

class CharacterDataManager;
class RequestError;
class StorySceneModel;

namespace engine {
class Menu;
class MenuItem;
class Node;
} // namespace engine

class StoryChoiceLayer : public engine::LayerColor {
public:
    static constexpr int Z_ORDER = 90;
    static constexpr int FIRST_USE_Z_ORDER = 9999;
    static constexpr uint8_t DIM_OPACITY = 230;
    static constexpr float FADE_SECONDS = 0.3f;
    static constexpr const char* ACTION_ANSWER_SCENE = "answerScene";
    static constexpr const char* KEY_SCENE_MST_ID = "scene_mst_id";
    static constexpr const char* KEY_SELECTION = "selection";
    static constexpr const char* QUESTION_TEXT = "要選擇哪個選項呢？";
    static constexpr const char* CONFIRM_TEXT = "要選擇這個選項嗎？";
    static constexpr const char* DECLINE_TEXT = "變更";
    static constexpr const char* YES_TEXT = "是";
    static constexpr const char* ITEM_IMAGE = "story/main/story_choices_window_bg.png";
    static constexpr const char* BUTTON_FRAME = "common/button/common_button_bass.png";
    static constexpr const char* THUMBNAIL_FRAME = "chara_thumb_%d.png";
    static constexpr const char* FIRST_USE_KEY = "nStoryChoicesFlg";

    // Follows the answer the server holds (the delegate hears it at once and null is returned),
    // else adds the overlay to the screen and returns it. The screen's size and its content
    // rectangle place everything; the scene is the one that asks.
    static StoryChoiceLayer* showChoiceLayer(engine::Node* screen, StorySceneModel* scene,
                                             const engine::Size& screenSize, const engine::Rect& contentRect,
                                             StoryChoiceDelegate* delegate);

    ~StoryChoiceLayer() override;

    void setCharacterThumbnail();
    // The callback of each answer; the position counts from 1 in the order shown.
    void onChoiceClicked(engine::Ref* sender, int nextSceneId, int answerNo, int position);
    void choiceConfirmed(engine::Ref* sender, int nextSceneId, int answerNo, int position);
    void choiceDeclined(engine::Ref* sender);
    void sendSelection(int position, int nextSceneId);
    void onResponseAnswerScene(TNXHttpClientApi::UpdateType type, RequestError* error, int nextSceneId);

    const engine::RefVector<engine::MenuItem*>& getChoiceItems() const { return _choiceItems; }
    engine::Node* getConfirmationNode() const { return _confirmationNode; }
    bool isConfirmationShown() const { return _isConfirmationShown; }
    bool isSendingAnswer() const { return _isSendingAnswer; }
    engine::Menu* getMenu() const { return _menu; }

private:
    bool _init(StorySceneModel* scene, const engine::Size& screenSize, const engine::Rect& contentRect,
               StoryChoiceDelegate* delegate);
    void _addChoices();
    // Fades in the answers that had faded out, each enabled when its fade ends.
    void _bringBackFadedChoices();
    void _showError(const std::string& message);

    StoryChoiceDelegate* _delegate = nullptr;
    StorySceneModel* _scene = nullptr; // retained
    engine::Size _screenSize;
    engine::Rect _contentRect;
    engine::Menu* _menu = nullptr;             // child of the overlay
    engine::Node* _confirmationNode = nullptr; // child of the overlay while shown
    engine::RefVector<engine::MenuItem*> _choiceItems;
    CharacterDataManager* _characterMaster = nullptr; // retained
    TNXHttpClientApi* _apiClient = nullptr;           // retained
    bool _isConfirmationShown = false;
    bool _isSendingAnswer = false;
};
