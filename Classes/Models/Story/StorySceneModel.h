/*
 * Keeps the parsed contents of one story scene in private fields and gives them out through
 * getters; there are no setters, so the values come in through initWithValueMap. Each field's
 * initial value is what a getter reports when nothing was read for it. Strings, numbers and the
 * scene map are returned by value, while the effect, character and choice lists are returned by
 * reference and must not be used after the scene is gone.
 */
#pragma once

// One scene of a ticket: everything the story screen shows while it is current. Built once from
// the scene's object in the ticket file; nothing changes it afterwards.

#include <string>
#include <vector>

#include "BackgroundModel.h"
#include "ChoiceModel.h"
#include "StoryCharacterModel.h"
#include "StorySSInfo.h"
#include "engine/Ref.h"
#include "engine/RefVector.h"
#include "engine/Value.h"

class StorySceneModel : public engine::Ref {
public:
    // The ticket file's text-window kinds; the story screen draws them all alike.
    enum TextwindowType : int {};

    // StoryValueReader::picture joins prefix and name without adding a separator, so a prefix
    // passed to it needs its trailing slash: this one with "room.png" gives
    // "story_image/image/bg/room.png".
    static constexpr const char* BG_PATH_PREFIX = "story_image/image/bg/";
    static constexpr const char* CUT_IN_PATH_PREFIX = "story_image/image/cutin/";
    static constexpr const char* CHARA_PATH_PREFIX = "story_image/image/chara/";
    // Slot numbers in the keys start at 1, not 0, so a kind "x" has the keys "x_1_effect",
    // "x_2_effect" and "x_3_effect".
    static constexpr int EFFECT_SLOT_COUNT = 3;

    // Null when the scene has no "background". A character or an answer that lacks a required
    // key is left out; the scene keeps the rest.
    static StorySceneModel* createWithValueMap(const engine::ValueMap& scene);
    bool initWithValueMap(const engine::ValueMap& scene);
    ~StorySceneModel() override;

    // Copies the whole map on each call, so a caller that reads several keys should keep the
    // result in a local.
    virtual engine::ValueMap getSceneData() const { return _sceneData; }
    virtual int getId() const { return _id; }
    virtual int getNextSID() const { return _nextSceneId; }
    // A plain pointer that hands over no reference; a caller that needs the background beyond the
    // scene's life has to retain it.
    virtual BackgroundModel* getBackgroundModel() const { return _background; }
    virtual std::string getStillImage1() const { return _stillImage1; }
    virtual std::string getStillImage2() const { return _stillImage2; }
    virtual std::string getStoryText() const { return _storyText; }
    virtual std::string getSpeaker() const { return _speaker; }
    virtual int getPopupType() const { return _popupType; }
    virtual int getMissionType() const { return _missionType; }
    virtual int getMissionID() const { return _missionId; }
    // An int, unlike the bool of getIsRunVibration; the two are separate fields and neither is
    // derived from the other.
    virtual int getWillVibrate() const { return _willVibrate; }
    virtual int getBgmId() const { return _bgmId; }
    virtual int getBgmEffectType() const { return _bgmEffectType; }
    virtual float getBgmDelay() const { return _bgmDelay; }
    virtual int getSeId() const { return _seId; }
    virtual int getSeEffectType() const { return _seEffectType; }
    virtual std::string getVoiceCode() const { return _voiceCode; }
    virtual int getVoiceHandle() const { return _voiceHandle; }
    virtual int getFilterType() const { return _filterType; }
    virtual int getShakeType() const { return _shakeType; }
    virtual TextwindowType getTextwindowType() const { return _textwindowType; }
    virtual bool getIsShakeTextwindow() const { return _isShakeTextwindow; }
    virtual int getTextwindowShakeMaxWidth() const { return _textwindowShakeMaxWidth; }
    virtual int getTextwindowShakeMaxHeight() const { return _textwindowShakeMaxHeight; }
    virtual float getTextwindowShakingTime() const { return _textwindowShakingTime; }
    virtual int getParticalID() const { return _particleId; }
    virtual int getShaderType() const { return _shaderType; }
    virtual std::string getCutInFileID() const { return _cutInFile; }
    virtual int getCutInEffectType() const { return _cutInEffectType; }
    virtual std::string getFrontispieceTitle() const { return _frontispieceTitle; }
    virtual std::string getFrontispieceSubtitle() const { return _frontispieceSubtitle; }
    virtual bool getIsRunFlash() const { return _isRunFlash; }
    virtual bool getIsRunVibration() const { return _isRunVibration; }
    virtual float getSceneAutoplayDuration() const { return _sceneAutoplayDuration; }

    // The lists themselves; the story model hands out copies.
    const std::vector<StorySSInfo>& getPopupIconEffects() const { return _popupIconEffects; }
    const std::vector<StorySSInfo>& getSpriteStudioEffects() const { return _spriteStudioEffects; }
    // An entry without a required key is left out, so a position here need not be the position in
    // the ticket file: if the second of three characters is dropped, the list has two.
    const engine::RefVector<StoryCharacterModel*>& getCharacters() const { return _characters; }
    const engine::RefVector<ChoiceModel*>& getChoices() const { return _choices; }

private:
    void _readCharacters(const engine::ValueVector& characters);
    // What the file calls answers is kept as choices.
    void _readChoices(const engine::ValueVector& answers);
    // Slots 1 to 3 of "<kind>_%d_effect" and its companions; without a drawing order key the
    // slot's order stays 10.
    static std::vector<StorySSInfo> _readEffectSlots(const engine::ValueMap& scene, const char* kind,
                                                     bool withPositionZ);

    // Both effect lists hold plain values, not counted references. The slot reader is static, so
    // its result depends on its arguments and not on what the scene has read so far.
    std::vector<StorySSInfo> _popupIconEffects;
    std::vector<StorySSInfo> _spriteStudioEffects;
    engine::RefVector<StoryCharacterModel*> _characters;
    engine::RefVector<ChoiceModel*> _choices;
    // Held by value, so it does not depend on the lifetime of the map the scene was built from.
    engine::ValueMap _sceneData;
    int _id = 0;
    int _nextSceneId = 0;
    // A raw pointer, so unlike the two RefVector lists it does no reference counting of its own;
    // code that replaces it must handle the old and the new reference by hand.
    BackgroundModel* _background = nullptr;
    std::string _stillImage1;
    std::string _stillImage2;
    std::string _storyText;
    std::string _speaker;
    // The popup and mission fields start at -1 and not 0, so a 0 taken from the file can be told
    // from no value at all.
    int _popupType = -1;
    int _missionType = -1;
    int _missionId = -1;
    int _willVibrate = 0;
    int _bgmId = 0;
    int _bgmEffectType = 0;
    float _bgmDelay = 0;
    int _seId = 0;
    int _seEffectType = 0;
    std::string _voiceCode;
    int _voiceHandle = 0;
    int _filterType = 0;
    int _shakeType = 0;
    // Starts at 0. The enum names no values but fixes int as its base, so it can hold every int
    // and a number converts to it with a cast.
    TextwindowType _textwindowType{};
    bool _isShakeTextwindow = false;
    // -1 marks a shake size that was not given, which keeps it apart from a size of 0.
    int _textwindowShakeMaxWidth = -1;
    int _textwindowShakeMaxHeight = -1;
    float _textwindowShakingTime = 0;
    int _particleId = 0;
    int _shaderType = 0;
    std::string _cutInFile;
    int _cutInEffectType = 0;
    std::string _frontispieceTitle;
    std::string _frontispieceSubtitle;
    bool _isRunFlash = false;
    bool _isRunVibration = false;
    float _sceneAutoplayDuration = 0;
};
