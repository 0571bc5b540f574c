#pragma once

// The background command of a scene: which picture, the colour under it, and how it comes in
// and moves. The picture's path is the path prefix followed by the file name; an empty file
// name means the scene has no picture to show.

#include <string>

#include "engine/Color.h"
#include "engine/Geometry.h"
#include "engine/Ref.h"
#include "engine/Value.h"

class BackgroundModel : public engine::Ref {
public:
    // Picture positions and move directions.
    enum Position : int {
        POSITION_CENTER = 1,
        POSITION_LEFT = 2,
        POSITION_RIGHT = 3,
    };

    static BackgroundModel* create(const engine::ValueMap& background);

    // Without "img_hash" or "extension" (or with a name that would leave the picture folder)
    // the record is kept without its picture, so the ticket plays on.
    virtual bool init(const engine::ValueMap& background);
    virtual std::string getPathPrefix() const { return _pathPrefix; }
    virtual void setPathPrefix(const std::string& prefix) { _pathPrefix = prefix; }
    virtual std::string getFileName() const { return _fileName; }
    virtual engine::Color3B getBaseColor() const { return _baseColor; }
    virtual int getEffectType() const { return _effectType; }
    virtual int getInitPosition() const { return _initPosition; }
    virtual int getMoveDirection() const { return _moveDirection; }
    virtual float getMoveDuration() const { return _moveDuration; }
    virtual engine::Vec2 getScrollSpeed() const { return _scrollSpeed; }

    const engine::ValueMap& getBackgroundData() const { return _backgroundData; }

private:
    std::string _pathPrefix;
    engine::ValueMap _backgroundData;
    std::string _fileName;
    engine::Color3B _baseColor{0, 0, 0};
    int _effectType = 0;
    int _initPosition = POSITION_CENTER;
    int _moveDirection = POSITION_CENTER;
    float _moveDuration = 0;
    engine::Vec2 _scrollSpeed;
};
