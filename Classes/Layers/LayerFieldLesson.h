#pragma once

// The field lesson's result shown natively (LayerType 335): the player's card, downloaded
// avatar and two cut-ins with their voices and text images play in five steps; steps 1 and 5
// wait for a tap, 2 to 4 follow by themselves, the closing scene is chosen by the card's battle
// type, and the tap after it leaves for the page in "callback_url" (else
// "#minigameBonusgameResult"). The skip button goes straight to the closing scene's last frame.
// Main thread, but for the voice fetch's end, which comes on the voice side's thread.

#include <memory>
#include <string>

#include "BaseClasses/BaseLayerMain.h"
#include "UtilClasses/ASyncTextureLoader.h"
#include "engine/RefVector.h"
#include "engine/Value.h"

class FieldLessonModel;
class FieldLessonSSEffect;
class LessonCardModel;
class TNXButton;

class LayerFieldLesson : public BaseLayerMain, public ASyncTextureLoaderDelegate {
public:
    static constexpr const char* KEY_MY_MAIN = "my_main";
    static constexpr const char* KEY_ANIME_ID = "anime_id";
    static constexpr const char* KEY_MY_AVATER_URL = "my_avater_url";
    static constexpr const char* KEY_CALLBACK_URL = "callback_url";
    static constexpr const char* EFFECT_FILE = "fieldLesson/fieldLesson.ssbp";
    static constexpr const char* EFFECT_PROJECT = "fieldLesson";
    static constexpr const char* SKIP_BUTTON_IMAGE = "common/button/btn_skip.png";
    static constexpr const char* TEXT_IMAGE = "lesson/textimage/%s.png";
    static constexpr const char* RESULT_ROUTE = "#minigameBonusgameResult";
    static constexpr int LAST_STEP = 5;

    // Null when it cannot be made.
    static LayerFieldLesson* createWithArguments(engine::ValueMap& args, SceneMain* scene);
    ~LayerFieldLesson() override;

    using BaseLayerMain::initWithArguments;
    bool initWithArguments(engine::ValueMap& args, SceneMain* scene) override;
    // Arriving, both download the avatar under the overlay; leaving, nothing.
    void transitionLayerAnimationWillStart(bool arriving) override;
    void didFinishTransitionLayer(bool arriving) override;
    // The avatar, or null when its download failed: the voices are fetched either way.
    void onFinishLoadImage(const std::string& url, engine::Texture2D* texture) override;

    // Any thread: the rest goes to the main thread, to this screen while it lives and is current.
    void onVoiceFetchFinished(bool result);
    // The next step's animation; false after the last.
    bool playNextAnimation();
    void changeCharacterTexture();
    void changeCutinTexture();
    std::string getCurrentAnimeName() const;

    FieldLessonSSEffect* getEffect() const { return _effect; }
    TNXButton* getSkipButton() const { return _skipButton; }
    LessonCardModel* getCard() const { return _card; }
    int getAnimationStep() const { return _animationStep; }
    int getBattleType() const { return _battleType; }
    const std::string& getReturnRoute() const { return _returnRoute; }
    const engine::RefVector<engine::Texture2D*>& getTextures() const { return _textures; }

private:
    void _arrive(bool arriving);
    // The end of the fetch, posted from any thread; nothing when the token has died with the
    // screen or the screen is no longer current.
    static void _postFetchEnd(const std::weak_ptr<void>& token, LayerFieldLesson* screen);
    void _onStepEnd();
    void _onTap();
    void _onSkip();
    void _leave();
    void _changeTexture(const std::string& path, const std::string& cellMap);

    FieldLessonSSEffect* _effect = nullptr;     // a child
    TNXButton* _skipButton = nullptr;           // a child until step 5
    LessonCardModel* _card = nullptr;           // retained
    FieldLessonModel* _lesson = nullptr;        // retained
    ASyncTextureLoader* _imageLoader = nullptr; // retained
    std::string _avatarUrl;
    std::string _returnRoute;
    int _battleType = -1;
    int _animationStep = 0;
    engine::RefVector<engine::Texture2D*> _textures;
    // Dies with the screen; the voice fetch's end holds it weakly.
    std::shared_ptr<void> _lifetime = std::make_shared<char>();
};
