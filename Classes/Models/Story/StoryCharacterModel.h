#pragma once

// One character on stage in a scene: its pictures, place, drawing order, effect and shake, and
// the sprite sheets it is drawn from. The sheets are not named in the ticket file: they are the
// frame lists in the character folder whose names begin with the sprite name's first four
// "_"-separated parts. The sheet names never change after reading (the texture preload thread
// reads them); the loaded sheets given to the character change on the main thread only.

#include <string>
#include <vector>

#include "SpriteData.h"
#include "StoryCharacterShakeEffect.h"
#include "engine/Ref.h"
#include "engine/RefVector.h"
#include "engine/Value.h"

class StoryCharacterModel : public engine::Ref {
public:
    // The caller sets "path_prefix" to the character folder first.
    static StoryCharacterModel* createWithValueMap(const engine::ValueMap& character);
    // False, with a log line, when a required key is missing.
    bool initWithValueMap(const engine::ValueMap& character);
    ~StoryCharacterModel() override;

    virtual std::string getCharaCode() const { return _charaCode; }
    virtual std::string getFilePath() const { return _filePath; }
    virtual std::string getSpriteName() const { return _spriteName; }
    virtual std::string getBaseImgName() const { return _baseImgName; }
    virtual std::string getChangedFaceImgName() const { return _changedFaceImgName; }
    virtual std::string getBlinkFaceImgName() const { return _blinkFaceImgName; }
    virtual int getPositionType() const { return _positionType; }
    virtual int getZOrder() const { return _zOrder; }
    virtual int getEffect() const { return _effect; }
    virtual float getEffectDelay() const { return _effectDelay; }
    virtual bool getDarkFlg() const { return _darkFlg; }
    virtual bool getZoomFlg() const { return _zoomFlg; }
    virtual StoryCharacterShakeEffect* getShakeEffect() const { return _shakeEffect; }

    const std::vector<std::string>& getSpritePlists() const { return _spritePlists; }
    const engine::RefVector<SpriteData*>& getSpriteData() const { return _spriteData; }
    // The same sheet may be given more than once; each time holds one more reference.
    void addSpriteData(SpriteData* data);
    void removeAllSpriteData();

private:
    void _findSpritePlists();

    std::vector<std::string> _spritePlists;
    engine::RefVector<SpriteData*> _spriteData;
    std::string _charaCode;
    std::string _filePath;
    std::string _spriteName;
    std::string _baseImgName;
    std::string _changedFaceImgName;
    std::string _blinkFaceImgName;
    int _positionType = 0;
    int _zOrder = 0;
    int _effect = 1;
    float _effectDelay = 0;
    bool _darkFlg = false;
    bool _zoomFlg = false;
    StoryCharacterShakeEffect* _shakeEffect = nullptr;
};
