#pragma once

// One character on the story stage: the body picture with two overlays, the expression and the
// closed-eye blink, and under the expression the one shown before, kept while the new one
// cross-fades in. The character blinks on a fixed 16 s pattern, darkens while others speak and
// runs one effect per scene (enter, exit, move, zoom, fade or hop), after an optional delay.
// A fade draws the body and its overlays into one picture first, so that they fade as one and
// do not show through each other. Its anchor is its lower-left corner and it passes its opacity
// on; the body stands centred on its position. Main thread only.

#include <string>

#include "Layers/StoryAction.h"
#include "engine/Action.h"
#include "engine/Node.h"

class BaseSprite;
class StoryCharacterModel;

class CharacterImage : public engine::Node {
public:
    static constexpr int TAG_FACE_FADE = 7000;
    static constexpr int TAG_EFFECT = 7001;
    static constexpr int TAG_BLINK = 7002;
    static constexpr int TAG_SNAPSHOT = 3000;
    static constexpr int BLINK_STEPS = 32;
    static constexpr float BLINK_STEP_DURATION = 0.5f;
    static constexpr float FACE_FADE_DURATION = 0.4f;
    static constexpr float ZOOM_SCALE = 1.7f;

    // The model is not retained: the story's scene records outlive the node.
    static CharacterImage* createWithModel(StoryCharacterModel* model, StoryAction::ShaderType shaderType);
    ~CharacterImage() override;

    virtual bool initWithModel(StoryCharacterModel* model, StoryAction::ShaderType shaderType);
    virtual StoryCharacterModel* getModel() const { return _model; }
    virtual bool getIsInDelay() const { return _isInDelay; }
    // The effect prepared for this scene, until it has run.
    virtual engine::FiniteTimeAction* getEffect() const { return _effect; }

    // The next scene's record of the same character: the expression change is prepared.
    void updateStateWithModel(StoryCharacterModel* model);
    // Once per scene, after the node is placed: the state the effect ends in, and the effect.
    void setupAnimationEffect();
    void runEffect();
    void skipEffectDelay();
    // Ends the effect and the expression change where they would have ended.
    void skipAllEffect();

    void changeFace(float duration);
    void changeFaceFinished();
    void startBlink();
    void stopBlink();
    void update(float dt) override;
    void updateBlink(float dt);
    void setDark(bool dark);
    void onPreFade();
    void onPostFade();

    // An empty name gives an empty, invisible sprite; so does a name that is neither a frame
    // of the loaded sheets nor a readable picture (logged).
    BaseSprite* createCharaImageSprite(const std::string& name, StoryAction::ShaderType shaderType);
    // The same character code, base picture and position.
    bool isEqualCharacterByModel(const StoryCharacterModel* model) const;
    bool isMeganeFace() const;
    bool isMaskFace() const;

    BaseSprite* getBodySprite() const { return _bodySprite; }
    BaseSprite* getFaceSprite() const { return _faceSprite; }
    BaseSprite* getPreviousFaceSprite() const { return _previousFaceSprite; }
    BaseSprite* getBlinkSprite() const { return _blinkSprite; }
    bool isBlinking() const { return _isBlinking; }
    int getBlinkIndex() const { return _blinkIndex; }

private:
    void setupImages();
    // An overlay at the top middle of the body, transparent.
    void _placeOverlay(BaseSprite* overlay) const;
    void _releaseEffect();
    // The sequence's last step: lets the effect go once it has run.
    engine::FiniteTimeAction* _releasingCall();

    StoryCharacterModel* _model = nullptr;
    bool _isInDelay = false;
    engine::FiniteTimeAction* _effect = nullptr; // retained
    BaseSprite* _bodySprite = nullptr;           // a child, or detached and retained during a fade
    BaseSprite* _faceSprite = nullptr;
    BaseSprite* _previousFaceSprite = nullptr;
    BaseSprite* _blinkSprite = nullptr;
    StoryAction::ShaderType _shaderType = StoryAction::SHADER_TYPE_NONE;
    bool _isBlinking = false;
    int _blinkIndex = 0;
    float _blinkTimer = 0;
    bool _skipFaceFade = false;
    engine::Vec2 _endPosition;
    float _endScale = 1;
    uint8_t _endOpacity = 255;
};
