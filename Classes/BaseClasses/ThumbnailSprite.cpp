/*
 * Builds a clipping node around a picture loaded from a URL and passes image and touch calls on to
 * that picture. The picture is both a child of the clipping node and retained by the member, and
 * without one the forwarding calls do nothing.
 */
#include "ThumbnailSprite.h"

#include <new>

#include "engine/ClippingNode.h"
#include "engine/Scale9Sprite.h"

ThumbnailSprite* ThumbnailSprite::createWithUrl(const std::string& url, const engine::Size& size, bool useCache,
                                                const std::string& maskPath) {
    return engine::createAutoreleasedBy<ThumbnailSprite>(
        [&](ThumbnailSprite* s) { return s->initWithUrl(url, size, useCache, maskPath); });
}

// Gives back the reference that setSprite took.
ThumbnailSprite::~ThumbnailSprite() {
    if (_sprite) _sprite->release();
}

bool ThumbnailSprite::initWithUrl(const std::string& url, const engine::Size& size, bool useCache,
                                  const std::string& maskPath) {
    if (!Node::init()) return false;
    setContentSize(size);
    setSprite(TouchableSprite::createWithUrl(url, size, useCache));
    engine::Scale9Sprite* stencil = engine::Scale9Sprite::create(maskPath.empty() ? DEFAULT_MASK : maskPath);
    // The mask is stretched to the thumbnail's size, so one mask picture serves thumbnails of
    // different sizes.
    if (stencil) stencil->setContentSize(size);
    engine::ClippingNode* clipping = engine::ClippingNode::create(stencil);
    clipping->setAlphaThreshold(MASK_ALPHA_THRESHOLD);
    if (_sprite) clipping->addChild(_sprite);
    clipping->setPosition(engine::Vec2::ZERO);
    addChild(clipping);
    return true;
}

// Null drops the held sprite. Retaining the new one before releasing the old keeps it alive even
// if the old one held its last reference.
void ThumbnailSprite::setSprite(TouchableSprite* sprite) {
    if (sprite == _sprite) return;
    if (sprite) sprite->retain();
    if (_sprite) _sprite->release();
    _sprite = sprite;
}

void ThumbnailSprite::loadImage(const std::string& url, const engine::Size& size) {
    if (_sprite) _sprite->loadImage(url, size);
}

void ThumbnailSprite::setTouchEndCallback(const TouchableSprite::Callback& callback) {
    if (_sprite) _sprite->setTouchEndCallback(callback);
}

void ThumbnailSprite::setTouchEnable(bool enable) {
    if (_sprite) _sprite->setTouchEnable(enable);
}

void ThumbnailSprite::setSwallow(bool swallow) {
    if (_sprite) _sprite->setSwallow(swallow);
}
