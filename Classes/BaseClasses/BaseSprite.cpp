/*
 * Resolves a picture path to either a shared sprite frame or a texture of its own. init looks in
 * the frame cache first when asked to, then goes through getTextureFromFile, and falls back to an
 * empty sprite. The flag set along the way tells changeTo which source to use for the next
 * picture.
 */
#include "BaseSprite.h"

#include "UtilClasses/BaseImage.h"
#include "UtilClasses/Print.h"
#include "engine/Director.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"

namespace {

// Accepts both kinds of slash: "common/button/a.png" gives "a.png", and a path without a slash
// comes back whole.
std::string fileNameOf(const std::string& path) {
    size_t cut = path.find_last_of("/\\");
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

} // namespace

BaseSprite* BaseSprite::create(const std::string& path, bool useSpriteSheet, PixelFormat pixelFormat) {
    Print::log("画像読み込み: %s", path.c_str());
    auto* sprite = new (std::nothrow) BaseSprite();
    if (sprite && sprite->init(path, useSpriteSheet, pixelFormat)) {
        sprite->autorelease();
        return sprite;
    }
    // A sprite that failed to initialise was never autoreleased, so it is deleted directly.
    delete sprite;
    return nullptr;
}

BaseSprite* BaseSprite::createWithTexture(engine::Texture2D* texture) {
    auto* sprite = new (std::nothrow) BaseSprite();
    if (sprite && sprite->initWithTexture(texture)) {
        sprite->autorelease();
        return sprite;
    }
    delete sprite;
    return nullptr;
}

BaseSprite::BaseSprite() = default;
BaseSprite::~BaseSprite() = default;

bool BaseSprite::init(const std::string& path, bool useSpriteSheet, PixelFormat pixelFormat) {
    if (path.empty()) {
        _isInSpriteSheet = false;
        return engine::Sprite::init();
    }
    if (useSpriteSheet) {
        if (engine::SpriteFrame* frame =
                engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(fileNameOf(path))) {
            _isInSpriteSheet = true;
            return initWithSpriteFrame(frame);
        }
    }
    _isInSpriteSheet = false;
    engine::Texture2D* texture = getTextureFromFile(path, pixelFormat);
    return texture ? initWithTexture(texture) : engine::Sprite::init();
}

bool BaseSprite::init(engine::Texture2D* texture) {
    _isInSpriteSheet = false;
    // Not the virtual initialiser: a subclass's override of it comes back here.
    return engine::Sprite::initWithTexture(texture);
}

void BaseSprite::changeTo(const std::string& path) {
    if (_isInSpriteSheet)
        setSpriteFrame(fileNameOf(path));
    else
        setTexture(path);
}

void BaseSprite::setTexture(const std::string& path) {
    // A failed load returns before anything is touched, so the old picture and the flag stay.
    engine::Texture2D* texture = getTextureFromFile(path, PixelFormat::AUTO);
    if (!texture) return;
    _isInSpriteSheet = false;
    engine::Sprite::setTexture(texture);
    // Setting a texture leaves the visible rectangle alone; without this a 200 x 50 picture
    // following a 100 x 100 one would be cut by the old rectangle.
    setTextureRect(engine::Rect(0, 0, texture->getContentSize().width, texture->getContentSize().height));
}

void BaseSprite::setTexture(engine::Texture2D* texture) {
    _isInSpriteSheet = false;
    engine::Sprite::setTexture(texture);
}

void BaseSprite::setSpriteFrame(const std::string& name) {
    _isInSpriteSheet = true;
    engine::Sprite::setSpriteFrame(name);
}

engine::Texture2D* BaseSprite::getTextureFromFile(const std::string& path, PixelFormat pixelFormat) {
    engine::TextureCache* cache = engine::Director::getInstance()->getTextureCache();
    // A cached texture is returned whatever format is asked for, so the pixel format matters only
    // at the first load of a path.
    if (engine::Texture2D* cached = cache->getTextureForKey(path)) return cached;
    auto* image = new (std::nothrow) BaseImage();
    if (!image) return nullptr;
    engine::Texture2D* texture = nullptr;
    if (image->initWithImageFile(path)) {
        PixelFormat previous = engine::Texture2D::getDefaultAlphaPixelFormat();
        // The default format is shared by the whole engine, so it is changed just for this upload
        // and then put back; otherwise later textures would take this picture's format.
        engine::Texture2D::setDefaultAlphaPixelFormat(pixelFormat == PixelFormat::AUTO ? previous : pixelFormat);
        texture = cache->addImage(image, path);
        engine::Texture2D::setDefaultAlphaPixelFormat(previous);
    }
    image->release();
    return texture;
}
