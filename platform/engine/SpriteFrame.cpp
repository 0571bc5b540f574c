/*
 * Describes one picture inside a texture: its rectangle, rotation, trim offset and untrimmed size.
 * A frame is made either from a texture, which it retains, or from a file name, which getTexture
 * turns into a texture on first use. Both kinds share setTexture for ownership, and the create
 * functions and clone return autoreleased frames.
 */
#include "engine/SpriteFrame.h"

#include "engine/Director.h"
#include "engine/Texture2D.h"
#include "engine/TextureCache.h"

namespace engine {

SpriteFrame* SpriteFrame::create(const std::string& filename, const Rect& rect) {
    return create(filename, rect, false, Vec2::ZERO, rect.size);
}

SpriteFrame* SpriteFrame::create(const std::string& filename, const Rect& rect, bool rotated, const Vec2& offset,
                                 const Size& originalSize) {
    auto* frame = new (std::nothrow) SpriteFrame();
    // The init only records the name and returns true, so a file that cannot be loaded still gives
    // a frame; the failure shows later as a null from getTexture.
    if (frame && frame->initWithTextureFilename(filename, rect, rotated, offset, originalSize)) {
        frame->autorelease();
        return frame;
    }
    delete frame;
    return nullptr;
}

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect) {
    return createWithTexture(texture, rect, false, Vec2::ZERO, rect.size);
}

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                                            const Size& originalSize) {
    auto* frame = new (std::nothrow) SpriteFrame();
    if (frame && frame->initWithTexture(texture, rect, rotated, offset, originalSize)) {
        frame->autorelease();
        return frame;
    }
    delete frame;
    return nullptr;
}

SpriteFrame::SpriteFrame() = default;

SpriteFrame::~SpriteFrame() {
    if (_texture) _texture->release();
}

bool SpriteFrame::initWithTexture(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                                  const Size& originalSize) {
    setTexture(texture);
    _rect = rect;
    _rotated = rotated;
    _offset = offset;
    _originalSize = originalSize;
    return true;
}

bool SpriteFrame::initWithTextureFilename(const std::string& filename, const Rect& rect, bool rotated,
                                          const Vec2& offset, const Size& originalSize) {
    // Drops any texture held from before; otherwise getTexture would go on returning it and never
    // load the new name.
    setTexture(nullptr);
    _textureFilename = filename;
    _rect = rect;
    _rotated = rotated;
    _offset = offset;
    _originalSize = originalSize;
    return true;
}

Texture2D* SpriteFrame::getTexture() {
    // After a failed load _texture is still null, so the next call tries again. A frame with
    // neither texture nor name returns null.
    if (!_texture && !_textureFilename.empty())
        setTexture(Director::getInstance()->getTextureCache()->addImage(_textureFilename));
    return _texture;
}

void SpriteFrame::setTexture(Texture2D* texture) {
    if (texture == _texture) return;
    // Retained before the old one is released, in case the old texture holds the last reference to
    // the new one.
    if (texture) texture->retain();
    if (_texture) _texture->release();
    _texture = texture;
}

SpriteFrame* SpriteFrame::clone() const {
    auto* frame = new (std::nothrow) SpriteFrame();
    if (!frame) return nullptr;
    // A loaded frame's copy shares the texture but does not carry the file name. The copy of a
    // frame not yet loaded carries the name and loads on its own first use.
    if (_texture)
        frame->initWithTexture(_texture, _rect, _rotated, _offset, _originalSize);
    else
        frame->initWithTextureFilename(_textureFilename, _rect, _rotated, _offset, _originalSize);
    frame->autorelease();
    return frame;
}

} // namespace engine
