#pragma once

// The story screen (LayerType 150): plays one ticket of a downloaded chapter scene by scene.
// Its screen arguments are the story arguments below. After its switch it downloads the
// chapter, reads the ticket into a story model, fetches the ticket's voices, resumes the saved
// scene or starts fresh with the ticket's title call, then stages each scene in a fixed order
// (background, characters, text, sound, screen effects, particles, animation effects, cut-ins,
// frontispiece) and advances by tap, auto play or a scene's own timer, saving the position.
// While it is the current screen it takes new story arguments in place.
//
// Main thread. The voice reports and the voice fetch's completion may come on other threads:
// they only post their work, which finds the screen through a token and does nothing once the
// screen has gone. Completions that keep the screen do nothing once it is not the current one.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "BaseClasses/BaseLayerMain.h"
#include "BaseClasses/PopupDelegate.h"
#include "Layers/FirstUseDelegate.h"
#include "Layers/StoryChoiceDelegate.h"
#include "Layers/StoryPopupDelegate.h"
#include "UtilClasses/ZVVoiceDelegate.h"
#include "engine/RefVector.h"
#include "engine/Value.h"

class BaseSprite;
class ProgressCurrentIcon;
class ResourceDownloadClient;
class ScriptAreaLayer;
class SSEffect;
class StoryCharacterManager;
class StoryModelManager;
class StorySubTitleCallLayer;
class StoryVoiceIcon;
class TNXButton;
class TNXHttpClientApi;
class ZVVoicePlayer;

namespace engine {
class Event;
class Touch;
} // namespace engine

class LayerStoryV2 : public BaseLayerMain,
                     public PopupDelegate,
                     public ZVVoiceDelegate,
                     public FirstUseDelegate,
                     public StoryPopupDelegate,
                     public StoryChoiceDelegate {
public:
    // The story arguments.
    static constexpr const char* KEY_CHAPTER_ID = "chapter_id";
    static constexpr const char* KEY_TICKET_ID = "ticket_id";
    static constexpr const char* KEY_STORY_TYPE = "story_type";
    static constexpr const char* KEY_WILL_LOAD_HISTORY = "will_load_history";
    static constexpr const char* KEY_CALLBACK_URL = "callback_url";
    static constexpr const char* KEY_DISP_PRESENT = "disp_present";
    static constexpr const char* KEY_TICKET_END_TYPE = "ticket_end_type";
    // Passed on by the web pages; the screen does not read it.
    static constexpr const char* KEY_CHARA_MST_ID = "chara_mst_id";

    // Drawing orders and tags of the screen's parts.
    static constexpr int Z_EFFECT = 0;
    static constexpr int Z_BACKGROUND = 20;
    static constexpr int Z_CHARACTERS = 40;
    static constexpr int Z_CUTIN = 60;
    static constexpr int Z_SCRIPT_AREA = 80;
    static constexpr int Z_TAP_ICON = 81;
    static constexpr int Z_CHOICES = 90;
    static constexpr int Z_TITLE_CALL = 100;
    static constexpr int Z_FIRST_USE = 100;
    static constexpr int Z_CHOICES_FIRST_USE = 9999;
    static constexpr int TAG_SCRIPT_AREA = 5284;
    static constexpr int TAG_TAP_ICON = 5286;
    static constexpr int TAG_VOICE_ICON = 5287;
    static constexpr int TAG_SETTINGS_BUTTON = 5288;
    static constexpr int TAG_DISPLAY_OFF_BUTTON = 5289;
    static constexpr int TAG_POPUP_SETTINGS = 100001;
    static constexpr int TAG_POPUP_SKIP_TUTORIAL = 100004;
    static constexpr int TAG_POPUP_HISTORY = 100005;

    static constexpr int EFFECT_SLOT_COUNT = 3;
    static constexpr int LAYER_TYPE = 150;
    static constexpr int MY_PAGE_LAYER_TYPE = 349;
    // The ticket whose first scene shows the story's first-use guide.
    static constexpr int FIRST_USE_TICKET_ID = 645;
    // The visible height the buttons' line is laid out for.
    static constexpr double DESIGN_VISIBLE_HEIGHT = 1314;
    static constexpr float DEBUG_AUTO_PLAY_WAIT = 0.75f;
    static constexpr float TITLE_CALL_BACK_ROTATION_SECONDS = 0.1f;
    static constexpr float BGM_TURN_UP_VOLUME = 0.5f;
    static constexpr float WIDE_WINDOW_OFFSET = 54;
    static constexpr const char* NAME_PLACEHOLDER = "%NAME%";
    static constexpr const char* UI_ATLAS = "story/main/story_ui_parts_atlas.plist";
    static constexpr const char* THUMBNAIL_ATLAS = "common/thumbnail/character_thumbnail_atlas.plist";
    static constexpr const char* TAP_ICON_IMAGE = "story/main/story_arrow.png";
    static constexpr const char* SETTINGS_BUTTON_FRAME = "story/main/story_setting.png";
    static constexpr const char* DISPLAY_OFF_BUTTON_IMAGE = "story/main/display_off_btn.png";
    // Shown while auto play is off, and while it is on.
    static constexpr const char* AUTO_ON_FRAME = "story_auto_on.png";
    static constexpr const char* AUTO_OFF_FRAME = "story_auto_off.png";
    static constexpr const char* AUTOPLAY_SCHEDULE_FORMAT = "story_scene_autoplay_%d";
    static constexpr const char* NEXT_SCENE_SCHEDULE = "LayerStoryV2::goToNextScene";

    static LayerStoryV2* createWithArguments(engine::ValueMap& args, SceneMain* scene);
    LayerStoryV2();
    ~LayerStoryV2() override;

    bool initWithArguments(engine::ValueMap& args, SceneMain* scene) override;
    void onEnter() override;
    void didFinishTransitionLayerAnimation(bool arriving) override;
    void didFinishTransitionLayer(bool arriving) override;

    // ---- Set-up and start ----
    // Replaces the story arguments and loads the story they name on this screen; a story still
    // loaded is finished first.
    virtual void loadStoryWithArguments(const engine::ValueMap& args);
    void setupStory();
    void downloadResource(int storyType, const std::vector<int>& chapterIds, int ticketId);
    void didDownloadResource(const std::vector<int>& chapterIds, int ticketId);
    void loadStory(int chapterId, int ticketId);
    void startStory();
    void startTitleCall(StorySubTitleCallLayer* titleCall);
    void initUIParts();
    // The downward shift of the character stage on screens wider than 2:3.
    float calcOffsetForWideWindow(float x) const;

    // ---- Scene playback ----
    void storyProceed();
    // Refuses an id the ticket lacks: the story cannot go on and the screen leaves.
    void goToSceneID(int sceneId);
    void finishScene();
    void goToNextScene(float dt);
    void updateScene();
    void updateBackground();
    void updateCharacters();
    void updateScriptArea();
    void playSounds();
    void playScreenEffect();
    void playParticleEffect();
    void playSpriteStudioEffect();
    void playCutinEffect();
    void drawFrontispiece();
    void cleanPreviousEffect();
    void onScriptTypingFinished();
    // The choices of the scene; the end of the ticket.
    virtual void showChoiceLayer();
    void choiceLayerWillShow() override;
    void choiceLayerDidChoose(int nextSceneId) override;
    virtual void ticketEndFlow();

    // ---- Player controls and position saving ----
    virtual bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    virtual void onTouchEnded(engine::Touch* touch, engine::Event* event);
    void didTouchScriptArea(engine::Ref* sender);
    void didTapStopAutoPlayer(engine::Ref* sender);
    void hideScriptAreaBtnCallback(engine::Ref* sender);
    void setScriptAreaVisible(bool visible);
    void settingsBtnCallback(engine::Ref* sender);
    void showSettingpPopup() override;
    virtual void showHistoryLayer();
    virtual void showSkipTutorialPopup();
    void resumeTypingInScriptArea() override;
    // What the settings popup asked for when it went (its "task").
    void onSettingsTask(int task);
    void popupRemoved(Popup* popup) override;
    void popupShown(Popup* popup) override { (void)popup; }
    void voicePlayerDidFinishPlaying(ZVVoicePlayer* player) override;
    void didFinishFirstUseFlow(FirstUsePage page) override;
    void checkAutoTypingFlag() override;
    void checkBgmInStory();
    // The index is used as given: the caller clamps it (clampValidTextAreaOffsetIndex).
    void setScriptAreaPositionByOffsetIndex(int index) override;
    void saveCurrentSceneID(int sceneId);

    // ---- State ----
    StoryModelManager* getStoryModel() const { return _storyModel; }
    StoryCharacterManager* getCharacterManager() const { return _characterManager; }
    int getCurrentSceneID() const { return _currentSceneId; }
    bool isFlowLocked() const { return _isFlowLocked; }
    bool isUIPartsInitialized() const { return _isUIPartsInitialized; }
    bool isScriptAreaHidden() const { return _isScriptAreaHidden; }
    bool isVoiceUnavailable() const { return _isVoiceUnavailable; }
    // Null once it has ended or was let go.
    ZVVoicePlayer* getCurrentVoicePlayer() const;
    engine::Node* getBackgroundNode() const { return _backgroundNode; }
    engine::Node* getCharacterContainer() const { return _characterContainer; }
    ScriptAreaLayer* getScriptArea() const { return _scriptArea; }
    ProgressCurrentIcon* getTapIcon() const { return _tapIcon; }
    StoryVoiceIcon* getVoiceIcon() const { return _voiceIcon; }
    TNXButton* getSettingsButton() const { return _settingsButton; }
    TNXButton* getAutoButton() const { return _autoButton; }
    TNXButton* getDisplayOffButton() const { return _displayOffButton; }
    SSEffect* getEffectInSlot(int slot) const;
    BaseSprite* getCutinSprite(const std::string& file) const;
    // The name of the auto button's current picture.
    const std::string& getAutoButtonFrame() const { return _autoButtonFrame; }
    TNXHttpClientApi* getApiClient() const { return _apiClient; }
    ResourceDownloadClient* getDownloadClient() const { return _downloadClient; }
    // The y of the buttons in the text window.
    static float buttonLineY(double visibleHeight);

protected:
    // The screen leaves for my page: it cannot play the story it was given.
    void _abandonStory();
    // Stops the preload thread and deletes the story model; the stage is cleared.
    void _finishStory();
    void _setAutoPlay(bool on);
    void _setSettingsAndAutoButtonsEnabled(bool enabled);
    void _cancelSceneTimers();
    int _argInt(const char* key, int fallback) const;
    bool _willLoadHistory() const;
    // True while this screen is its scene's current screen.
    bool _isCurrentScreen() const;
    void _onVoiceFinished(int64_t handle);
    // The screen of a completion made for one story, when it is still alive, still on that
    // story and the current screen; else null.
    static LayerStoryV2* _wanted(const std::weak_ptr<LayerStoryV2*>& token, int generation);

    TNXHttpClientApi* _apiClient = nullptr;             // retained
    ResourceDownloadClient* _downloadClient = nullptr;  // retained
    StoryModelManager* _storyModel = nullptr;           // owned
    StoryCharacterManager* _characterManager = nullptr; // retained
    int _currentSceneId = -1;
    bool _isFlowLocked = false;
    bool _isUIPartsInitialized = false;
    bool _isScriptAreaHidden = false;
    int64_t _currentVoiceHandle = 0; // the manager owns the player; 0 once it ended
    bool _isVoiceUnavailable = false;
    engine::Node* _backgroundNode = nullptr;                    // a child
    engine::Node* _characterContainer = nullptr;                // a child
    ScriptAreaLayer* _scriptArea = nullptr;                     // a child
    ProgressCurrentIcon* _tapIcon = nullptr;                    // a child
    StoryVoiceIcon* _voiceIcon = nullptr;                       // a child of the text window
    TNXButton* _settingsButton = nullptr;                       // a child of the text window
    TNXButton* _autoButton = nullptr;                           // a child of the text window
    TNXButton* _displayOffButton = nullptr;                     // a child of the text window
    engine::Node* _choiceOverlay = nullptr;                     // a child while the choices show
    std::unordered_map<std::string, BaseSprite*> _cutinSprites; // retained
    std::array<SSEffect*, EFFECT_SLOT_COUNT> _effectSlots{};    // retained
    std::string _autoButtonFrame;
    StorySubTitleCallLayer* _titleCall = nullptr; // a child while it plays
    // Counts the stories loaded on this screen: completions made for an earlier one do nothing.
    int _storyGeneration = 0;
    bool _hasRepeatedDownload = false;
    bool _isStoryGuideShown = false;
    // The autoplay schedule of the scene on stage, cancelled when the scene changes.
    std::string _autoplayScheduleKey;
    // Every voice prepared with this screen as its delegate, by handle: detached when it goes.
    std::vector<int64_t> _voiceHandles;
    // Read by posted work: null once the screen has gone.
    std::shared_ptr<LayerStoryV2*> _self;
    // Where the text window stands while the scene's jitter moves it.
    bool _isTextWindowJittering = false;
    engine::Vec2 _textWindowRest;
};
