/*
 * Cuts the source sprite's texture rectangle into nine slices and draws each as its own quad. The
 * init overloads end in adopt(), which takes over the sprite, records its size and sets the
 * insets. setCapInsets() turns the inset rectangle into four distances, and updateSlices()
 * computes source and destination rectangles from those distances, the original size and the
 * content size. The slices are cached, so a change to any of these inputs has to be followed by
 * updateSlices() before draw() reads them.
 */
#include "engine/Scale9Sprite.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/Renderer.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrame.h"
#include "engine/SpriteFrameCache.h"
#include "engine/Texture2D.h"

namespace engine {

namespace {

// The three lengths along one axis: the two caps, kept unless they do not fit, and the middle.
void split(float total, float first, float last, float& outFirst, float& outMiddle, float& outLast) {
    // Caps of 20 and 30 in a total of 100 keep their lengths and leave 50 in the middle.
    if (first + last <= total) {
        outFirst = first, outLast = last, outMiddle = total - first - last;
        return;
    }
    // In a total of 25 the same caps are scaled by 0.5 to 10 and 15. The check for a zero sum
    // avoids dividing by zero when the total is negative.
    float scale = first + last > 0 ? total / (first + last) : 0;
    outFirst = first * scale, outLast = last * scale, outMiddle = 0;
}

} // namespace

Scale9Sprite* Scale9Sprite::create() { return createAutoreleased<Scale9Sprite>(); }
Scale9Sprite* Scale9Sprite::create(const std::string& file) {
    return createAutoreleasedBy<Scale9Sprite>([&](Scale9Sprite* s) { return s->initWithFile(file); });
}
Scale9Sprite* Scale9Sprite::create(const std::string& file, const Rect& rect, const Rect& capInsets) {
    return createAutoreleasedBy<Scale9Sprite>([&](Scale9Sprite* s) { return s->initWithFile(file, rect, capInsets); });
}
Scale9Sprite* Scale9Sprite::create(const Rect& capInsets, const std::string& file) {
    return createAutoreleasedBy<Scale9Sprite>([&](Scale9Sprite* s) { return s->initWithFile(capInsets, file); });
}
Scale9Sprite* Scale9Sprite::createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets) {
    return createAutoreleasedBy<Scale9Sprite>(
        [&](Scale9Sprite* s) { return s->initWithSpriteFrame(frame, capInsets); });
}
Scale9Sprite* Scale9Sprite::createWithSpriteFrameName(const std::string& name, const Rect& capInsets) {
    return createAutoreleasedBy<Scale9Sprite>(
        [&](Scale9Sprite* s) { return s->initWithSpriteFrameName(name, capInsets); });
}

Scale9Sprite::Scale9Sprite() { _anchorPoint = Vec2::ANCHOR_MIDDLE; }

Scale9Sprite::~Scale9Sprite() {
    if (_sprite) _sprite->release();
}

bool Scale9Sprite::init() { return adopt(Sprite::create(), Rect::ZERO); }

bool Scale9Sprite::initWithFile(const std::string& file, const Rect& rect, const Rect& capInsets) {
    // A rect with either side zero or negative selects the whole texture.
    Sprite* sprite = rect.size.width > 0 && rect.size.height > 0 ? Sprite::create(file, rect) : Sprite::create(file);
    if (!sprite) {
        log("Scale9Sprite: cannot load %s", file.c_str());
        return false;
    }
    return adopt(sprite, capInsets);
}

// The shorter overloads call the three-argument one virtually, so an override of that one also
// sees their loads.
bool Scale9Sprite::initWithFile(const std::string& file) { return initWithFile(file, Rect::ZERO, Rect::ZERO); }

bool Scale9Sprite::initWithFile(const Rect& capInsets, const std::string& file) {
    return initWithFile(file, Rect::ZERO, capInsets);
}

bool Scale9Sprite::initWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets) {
    Sprite* sprite = frame ? Sprite::createWithSpriteFrame(frame) : nullptr;
    return sprite && adopt(sprite, capInsets);
}

bool Scale9Sprite::initWithSpriteFrameName(const std::string& name, const Rect& capInsets) {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    if (!frame) {
        log("Scale9Sprite: no sprite frame named %s", name.c_str());
        return false;
    }
    return initWithSpriteFrame(frame, capInsets);
}

bool Scale9Sprite::adopt(Sprite* sprite, const Rect& capInsets) {
    if (!sprite) return false;
    // Retained before the old sprite is released, so adopting the sprite already held does not
    // destroy it.
    sprite->retain();
    if (_sprite) _sprite->release();
    _sprite = sprite;
    _originalSize = sprite->getTextureRect().size;
    // Calls the base method directly, leaving _contentSizeSet false so that a later picture can
    // bring its own size again. Both sizes must be in place before setCapInsets(), which clamps to
    // the original size and rebuilds the slices from the content size.
    if (!_contentSizeSet) Node::setContentSize(_originalSize);
    setCapInsets(capInsets);
    return true;
}

Texture2D* Scale9Sprite::getTexture() const { return _sprite ? _sprite->getTexture() : nullptr; }

void Scale9Sprite::setCapInsets(const Rect& capInsets) {
    _capInsets = capInsets;
    float w = _originalSize.width, h = _originalSize.height;
    // _capInsets stays zero here, so getCapInsets() returns zero while the inset getters give
    // thirds: 30 each for a width of 90.
    if (capInsets.equals(Rect::ZERO)) {
        _insetLeft = _insetRight = w / 3;
        _insetTop = _insetBottom = h / 3;
    } else {
        _insetLeft = std::clamp(capInsets.origin.x, 0.0f, w);
        _insetTop = std::clamp(capInsets.origin.y, 0.0f, h);
        // Left and top are settled first, and the opposite side gets at most what remains. With a
        // width of 30, an origin of 10 and a centre of 5, the right inset is 15; an origin of 40
        // gives left 30 and right 0.
        _insetRight = std::clamp(w - capInsets.origin.x - capInsets.size.width, 0.0f, w - _insetLeft);
        _insetBottom = std::clamp(h - capInsets.origin.y - capInsets.size.height, 0.0f, h - _insetTop);
    }
    updateSlices();
}

// Rebuilds the rectangle so that the other insets survive. For a width of 90 with 30 on both
// sides, v = 10 makes the centre 50 and leaves right at 30. With v = 70 only 20 remains, so right
// drops to 20 and stays there even if left is reduced afterwards.
void Scale9Sprite::setInsetLeft(float v) {
    setCapInsets(
        Rect(v, _insetTop, _originalSize.width - v - _insetRight, _originalSize.height - _insetTop - _insetBottom));
}
void Scale9Sprite::setInsetTop(float v) {
    setCapInsets(
        Rect(_insetLeft, v, _originalSize.width - _insetLeft - _insetRight, _originalSize.height - v - _insetBottom));
}
// Here the left inset takes precedence: a v larger than the width left beside it is cut down.
void Scale9Sprite::setInsetRight(float v) {
    setCapInsets(Rect(_insetLeft, _insetTop, _originalSize.width - _insetLeft - v,
                      _originalSize.height - _insetTop - _insetBottom));
}
void Scale9Sprite::setInsetBottom(float v) {
    setCapInsets(Rect(_insetLeft, _insetTop, _originalSize.width - _insetLeft - _insetRight,
                      _originalSize.height - _insetTop - v));
}

void Scale9Sprite::setContentSize(const Size& size) {
    // From now on adopt() keeps this size instead of taking the picture's.
    _contentSizeSet = true;
    Node::setContentSize(size);
    updateSlices();
}

void Scale9Sprite::updateSlices() {
    float sl = _insetLeft, sr = _insetRight, sc = std::max(0.0f, _originalSize.width - sl - sr);
    float st = _insetTop, sb = _insetBottom, sm = std::max(0.0f, _originalSize.height - st - sb);
    float dl, dc, dr, db, dm, dt;
    split(_contentSize.width, sl, sr, dl, dc, dr);
    // Bottom comes before top because node space has y up, while the source rows count from the
    // top.
    split(_contentSize.height, sb, st, db, dm, dt);
    const float srcX[3] = {0, sl, sl + sc}, srcW[3] = {sl, sc, sr};
    const float srcY[3] = {0, st, st + sm}, srcH[3] = {st, sm, sb};
    const float dstX[3] = {0, dl, dl + dc}, dstW[3] = {dl, dc, dr};
    // Row 0 is the top row, so it gets the highest y. A height of 100 with caps of 30 puts the
    // rows at 70, 30 and 0, with heights 30, 40 and 30.
    const float dstY[3] = {db + dm, db, 0}, dstH[3] = {dt, dm, db};
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            _slices[row * 3 + column] = {Rect(srcX[column], srcY[row], srcW[column], srcH[row]),
                                         Rect(dstX[column], dstY[row], dstW[column], dstH[row])};
}

void Scale9Sprite::draw(Renderer* renderer, const AffineTransform& transform) {
    if (!_sprite) return;
    for (const Slice& slice : _slices) {
        // Zero insets leave slices with nothing to sample. Slices whose destination is empty are
        // turned away by drawQuad().
        if (slice.source.size.width <= 0 || slice.source.size.height <= 0) continue;
        Renderer::Quad quad;
        quad.texture = _sprite->getTexture();
        // The frame is the sprite's whole texture rectangle and the slice is relative to its
        // upright picture, so drawQuad() deals with turned storage. Colour and opacity come from
        // this node, but the blend function comes from the source sprite.
        quad.frame = _sprite->getTextureRect();
        quad.rotated = _sprite->isTextureRectRotated();
        quad.source = slice.source;
        quad.dest = slice.dest;
        quad.color = Color4B(_displayedColor, _displayedOpacity);
        quad.blend = _sprite->getBlendFunc();
        renderer->drawQuad(quad, transform);
    }
}

void Scale9Sprite::appendDumpFields(std::string& line) const {
    Texture2D* texture = getTexture();
    if (texture && !texture->getCacheKey().empty()) appendDumpQuoted(line, "texture", texture->getCacheKey());
}

} // namespace engine
