#pragma once

// The sprite every sprite of the game derives from: its picture comes from the engine's
// sprite-frame cache (by the path's file name) or from a texture decoded through BaseImage, so
// encrypted pictures load; it remembers which of the two it used. A picture that cannot be
// loaded gives an empty sprite, not a failure.

#include <string>

#include "engine/Sprite.h"
#include "engine/Texture2D.h"

class BaseSprite : public engine::Sprite {
public:
    using PixelFormat = engine::PixelFormat;

    static BaseSprite* create(const std::string& path, bool useSpriteSheet,
                              PixelFormat pixelFormat = PixelFormat::AUTO);
    // Shows the whole texture; keeps isInSpriteSheet at its default.
    static BaseSprite* createWithTexture(engine::Texture2D* texture);

    BaseSprite();
    ~BaseSprite() override;
    using engine::Sprite::init;
    virtual bool init(const std::string& path, bool useSpriteSheet, PixelFormat pixelFormat);
    virtual bool init(engine::Texture2D* texture);

    bool isInSpriteSheet() const { return _isInSpriteSheet; }
    void setIsInSpriteSheet(bool inSpriteSheet) { _isInSpriteSheet = inSpriteSheet; }

    // The next picture the way the current one came: the sprite frame named by the path's file
    // name, or the file through setTexture.
    void changeTo(const std::string& path);
    // The file's whole texture (decoded through BaseImage); nothing changes when it does not
    // decode.
    void setTexture(const std::string& path) override;
    void setTexture(engine::Texture2D* texture) override;
    using engine::Sprite::setSpriteFrame;
    void setSpriteFrame(const std::string& name) override;

    // The texture cached under the path, else the file decoded through BaseImage and cached
    // under the path in the pixel format (AUTO: the engine's default); null when it does not
    // decode.
    static engine::Texture2D* getTextureFromFile(const std::string& path, PixelFormat pixelFormat);

protected:
    bool _isInSpriteSheet = true;
};
