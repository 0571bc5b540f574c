#pragma once

// The VS lesson's result shown natively (LayerType 334): both sides' cards and downloaded
// avatars on the background of the player's union, one cut-in or, with a friend or rival combo,
// two, with their voices and text images, then a closing scene chosen by the main card's battle
// type. Steps 1 to 3 (3 only with a combo) follow by themselves, the closing scene (4) waits for
// a tap, and the tap after it leaves for the page in "callback_url" (else "#minigameresult").
// The skip button goes straight to the closing scene's last frame. The two avatars download
// one after the other. Main thread, but for the voice fetch's end, which comes on the voice
// side's thread.

#include <memory>
#include <string>

#include "BaseClasses/BaseLayerMain.h"
#include "UtilClasses/ASyncTextureLoader.h"
#include "engine/RefVector.h"
#include "engine/Value.h"

class LessonCardModel;
class TNXButton;
class VSLessonComboModel;
class VSLessonSSEffect;

class LayerVSLesson : public BaseLayerMain, public ASyncTextureLoaderDelegate {
public:
    static constexpr const char* KEY_MY_MAIN = "my_main";
    static constexpr const char* KEY_MY_SUB = "my_sub";
    static constexpr const char* KEY_RIVAL_MAIN = "rival_main";
    static constexpr const char* KEY_RIVAL_SUB = "rival_sub";
    static constexpr const char* KEY_MY_AVATER_URL = "my_avater_url";
    static constexpr const char* KEY_RIVAL_AVATER_URL = "rival_avater_url";
    static constexpr const char* KEY_CALLBACK_URL = "callback_url";
    static constexpr const char* EFFECT_FILE = "vsLesson/vsLesson.ssbp";
    static constexpr const char* EFFECT_PROJECT = "vsLesson";
    static constexpr const char* SKIP_BUTTON_IMAGE = "common/button/btn_skip.png";
    static constexpr const char* TEXT_IMAGE = "lesson/textimage/%s.png";
    static constexpr const char* BACKGROUND_IMAGE = "spritestudio/vsLesson/image/background_%d.jpg";
    static constexpr const char* RESULT_ROUTE = "#minigameresult";
    static constexpr int LAST_STEP = 4;
    // The least screen height (visible height less 20, plus 2) that shows the effect unscaled.
    static constexpr float FULL_HEIGHT = 1314;
    static constexpr float SHORT_SCALE = 0.97f;

    // Null when it cannot be made.
    static LayerVSLesson* createWithArguments(engine::ValueMap& args, SceneMain* scene);
    ~LayerVSLesson() override;

    using BaseLayerMain::initWithArguments;
    bool initWithArguments(engine::ValueMap& args, SceneMain* scene) override;
    // Arriving, both download the player's avatar under the overlay; leaving, nothing.
    void transitionLayerAnimationWillStart(bool arriving) override;
    void didFinishTransitionLayer(bool arriving) override;
    // The first call is the player's avatar and starts the rival's, the second the rival's and
    // fetches the voices; a null texture (a failed download) counts as done.
    void onFinishLoadImage(const std::string& url, engine::Texture2D* texture) override;

    // Any thread: the rest goes to the main thread, to this screen while it lives and is current.
    void onVoiceFetchFinished(bool result);
    // The next step's animation; false after the last.
    bool playNextAnimation();
    void changeCharacterTextures();
    // second: none without a combo.
    void changeCutinTexture(LessonCardModel* first, LessonCardModel* second);
    void changeBackgroundTexture();
    std::string getCurrentAnimeName() const;

    VSLessonSSEffect* getEffect() const { return _effect; }
    TNXButton* getSkipButton() const { return _skipButton; }
    VSLessonComboModel* getCombo() const { return _combo; }
    const std::string& getComboName() const { return _comboName; }
    int getAnimationStep() const { return _animationStep; }
    int getBattleType() const { return _battleType; }
    int getAvatarsLoaded() const { return _avatarsLoaded; }
    const std::string& getReturnRoute() const { return _returnRoute; }
    const engine::RefVector<engine::Texture2D*>& getTextures() const { return _textures; }

private:
    void _arrive(bool arriving);
    // The end of the fetch, posted from any thread; nothing when the token has died with the
    // screen or the screen is no longer current.
    static void _postFetchEnd(const std::weak_ptr<void>& token, LayerVSLesson* screen);
    void _onStepEnd();
    void _onTap();
    void _onSkip();
    void _leave();
    void _changeTexture(const std::string& path, const std::string& cellMap);
    void _putTexture(engine::Texture2D* texture, const char* cellMap);

    VSLessonSSEffect* _effect = nullptr;        // a child
    TNXButton* _skipButton = nullptr;           // a child until step 4
    LessonCardModel* _myMain = nullptr;         // retained
    LessonCardModel* _mySub = nullptr;          // retained; none without a partner
    LessonCardModel* _rivalMain = nullptr;      // retained
    LessonCardModel* _rivalSub = nullptr;       // retained; none without a partner
    VSLessonComboModel* _combo = nullptr;       // retained
    ASyncTextureLoader* _imageLoader = nullptr; // retained
    int _avatarsLoaded = 0;
    std::string _myAvatarUrl;
    std::string _rivalAvatarUrl;
    std::string _returnRoute;
    std::string _comboName;
    int _battleType = -1;
    int _animationStep = 0;
    bool _showMySub = true;
    bool _showRivalSub = true;
    engine::RefVector<engine::Texture2D*> _textures;
    // Dies with the screen; the voice fetch's end holds it weakly.
    std::shared_ptr<void> _lifetime = std::make_shared<char>();
};
