/*
 * Keeps a texture, a rectangle in it and a trim offset, and derives from them a quad of positions,
 * texture coordinates and colours. The create functions run a matching init, and the inits that
 * succeed pass through the three-argument initWithTexture, which resets the state and calls
 * setTextureRect. Later changes of frame, rectangle, flip, colour or opacity rebuild the parts of
 * the quad they affect. Drawing does not read that quad: draw hands the renderer a description
 * built from the same fields. Texture, frame and shader program are retained while held and
 * released in the destructor.
 */
#include "engine/Sprite.h"

#include "engine/Director.h"
#include "engine/GLProgram.h"
#include "engine/Log.h"
#include "engine/Renderer.h"
#include "engine/SpriteFrame.h"
#include "engine/SpriteFrameCache.h"
#include "engine/Texture2D.h"
#include "engine/TextureCache.h"

namespace engine {

namespace {

Rect wholeTexture(const Texture2D* texture) {
    return texture ? Rect(Vec2::ZERO, texture->getContentSize()) : Rect::ZERO;
}

} // namespace

Sprite* Sprite::create() { return createAutoreleased<Sprite>(); }
Sprite* Sprite::create(const std::string& filename) {
    return createAutoreleasedBy<Sprite>([&](Sprite* s) { return s->initWithFile(filename); });
}
Sprite* Sprite::create(const std::string& filename, const Rect& rect) {
    return createAutoreleasedBy<Sprite>([&](Sprite* s) { return s->initWithFile(filename, rect); });
}
Sprite* Sprite::createWithTexture(Texture2D* texture) {
    return createAutoreleasedBy<Sprite>([&](Sprite* s) { return s->initWithTexture(texture); });
}
Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    return createAutoreleasedBy<Sprite>([&](Sprite* s) { return s->initWithTexture(texture, rect, rotated); });
}
Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    return createAutoreleasedBy<Sprite>([&](Sprite* s) { return s->initWithSpriteFrame(frame); });
}
Sprite* Sprite::createWithSpriteFrameName(const std::string& name) {
    return createAutoreleasedBy<Sprite>([&](Sprite* s) { return s->initWithSpriteFrameName(name); });
}

Sprite::Sprite() { _anchorPoint = Vec2::ANCHOR_MIDDLE; }

Sprite::~Sprite() {
    if (_spriteFrame) _spriteFrame->release();
    if (_texture) _texture->release();
    if (_glProgram) _glProgram->release();
}

void Sprite::setGLProgram(GLProgram* program) {
    if (program == _glProgram) return;
    // Retain before release, the order used for each held object in this class: if the old one
    // held the last reference to the new one, the reverse order would destroy it first.
    if (program) program->retain();
    if (_glProgram) _glProgram->release();
    _glProgram = program;
}

// Leaves an empty rectangle and no texture, the state in which setTexture later adopts the whole
// of its first texture.
bool Sprite::init() { return initWithTexture(nullptr, Rect::ZERO, false); }

bool Sprite::initWithTexture(Texture2D* texture) { return initWithTexture(texture, wholeTexture(texture), false); }

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect) { return initWithTexture(texture, rect, false); }

// Can be called again on a sprite in use: flips, blend function and trim offset go back to their
// defaults and the old texture is released. The content size becomes the rectangle's size, as if
// nothing had been trimmed.
bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    if (!Node::init()) return false;
    _anchorPoint = Vec2::ANCHOR_MIDDLE;
    _flippedX = _flippedY = false;
    _blendFunc = BlendFunc::ALPHA_NON_PREMULTIPLIED;
    _unflippedOffsetFromCenter = Vec2::ZERO;
    if (texture) texture->retain();
    if (_texture) _texture->release();
    _texture = texture;
    setTextureRect(rect, rotated, rect.size);
    return true;
}

bool Sprite::initWithFile(const std::string& filename) {
    if (filename.empty()) {
        log("Sprite::initWithFile with an empty file name");
        return false;
    }
    Texture2D* texture = Director::getInstance()->getTextureCache()->addImage(filename);
    // When loading fails this returns before initWithTexture, so the sprite's state is untouched.
    return texture && initWithTexture(texture, wholeTexture(texture), false);
}

bool Sprite::initWithFile(const std::string& filename, const Rect& rect) {
    if (filename.empty()) return false;
    Texture2D* texture = Director::getInstance()->getTextureCache()->addImage(filename);
    return texture && initWithTexture(texture, rect, false);
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    if (!frame) return false;
    if (!initWithTexture(frame->getTexture(), frame->getRect(), frame->isRotated())) return false;
    // Has to follow initWithTexture, which zeroes the offset and takes the rectangle as the
    // content size; this call puts in the frame's own offset and untrimmed size.
    setSpriteFrame(frame);
    return true;
}

bool Sprite::initWithSpriteFrameName(const std::string& name) {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    if (!frame) {
        log("Sprite: no sprite frame named %s", name.c_str());
        return false;
    }
    return initWithSpriteFrame(frame);
}

void Sprite::setTexture(Texture2D* texture) {
    if (texture == _texture) return;
    // Worked out before _texture is replaced, as it asks about the old state. A sprite given a
    // rectangle but no texture does not count, and keeps that rectangle.
    bool hadNone = !_texture && _rect.size.width <= 0 && _rect.size.height <= 0;
    if (texture) texture->retain();
    if (_texture) _texture->release();
    _texture = texture;
    if (hadNone && texture)
        setTextureRect(wholeTexture(texture));
    else
        updateQuadTexCoords();
}

void Sprite::setTexture(const std::string& filename) {
    Texture2D* texture = filename.empty() ? nullptr : Director::getInstance()->getTextureCache()->addImage(filename);
    if (!texture) return;
    setTexture(texture);
    // The pointer form may have kept the old rectangle, so the whole of the new texture is
    // selected here.
    setTextureRect(wholeTexture(texture));
}

void Sprite::setTextureRect(const Rect& rect) { setTextureRect(rect, false, rect.size); }

// All the rectangle setters end here. Content size and _rect must both be stored before
// updateQuadVertices, which centres one within the other.
void Sprite::setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize) {
    _rectRotated = rotated;
    setContentSize(untrimmedSize);
    _rect = rect;
    updateQuadVertices();
    updateQuadTexCoords();
    updateQuadColor();
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    if (!frame) return;
    // Held while shown (the frame may be held by nothing else but this sprite's caller).
    frame->retain();
    if (_spriteFrame) _spriteFrame->release();
    _spriteFrame = frame;
    // Must be stored before setTextureRect below, which places the quad by it.
    _unflippedOffsetFromCenter = frame->getOffset();
    // May load the texture now, if the frame was made from a file name. The quad is not rebuilt at
    // this point, because the new texture belongs with the new rectangle that setTextureRect
    // brings.
    Texture2D* texture = frame->getTexture();
    if (texture != _texture) {
        if (texture) texture->retain();
        if (_texture) _texture->release();
        _texture = texture;
    }
    setTextureRect(frame->getRect(), frame->isRotated(), frame->getOriginalSize());
}

void Sprite::setSpriteFrame(const std::string& name) {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    if (!frame) {
        log("Sprite: no sprite frame named %s", name.c_str());
        return;
    }
    setSpriteFrame(frame);
}

// Built from the current fields and not from _spriteFrame, which can be out of date once
// setTexture or setTextureRect has been called.
SpriteFrame* Sprite::getSpriteFrame() const {
    return SpriteFrame::createWithTexture(_texture, _rect, _rectRotated, _unflippedOffsetFromCenter, _contentSize);
}

// Compares by content, so a different frame object with the same texture, rectangle, rotation and
// offset counts as displayed. The original size is not compared.
bool Sprite::isFrameDisplayed(SpriteFrame* frame) const {
    return frame && frame->getTexture() == _texture && frame->getRect().equals(_rect) &&
           frame->isRotated() == _rectRotated && frame->getOffset() == _unflippedOffsetFromCenter;
}

void Sprite::setFlippedX(bool flipped) {
    if (_flippedX == flipped) return;
    _flippedX = flipped;
    updateQuadVertices();
    updateQuadTexCoords();
}

void Sprite::setFlippedY(bool flipped) {
    if (_flippedY == flipped) return;
    _flippedY = flipped;
    updateQuadVertices();
    updateQuadTexCoords();
}

void Sprite::updateDisplayedOpacity(uint8_t parentOpacity) {
    // The base call comes first because updateQuadColor copies the displayed opacity into the
    // vertices.
    Node::updateDisplayedOpacity(parentOpacity);
    updateQuadColor();
}

void Sprite::updateDisplayedColor(const Color3B& parentColor) {
    Node::updateDisplayedColor(parentColor);
    updateQuadColor();
}

void Sprite::updateQuadVertices() {
    Vec2 relative = _unflippedOffsetFromCenter;
    if (_flippedX) relative.x = -relative.x;
    if (_flippedY) relative.y = -relative.y;
    // The offset runs from the centre of the untrimmed picture to the centre of the trimmed one;
    // this turns it into the bottom-left corner. With content 100x100, a 60x40 rectangle and
    // offset (5, -10), the corner is (25, 20) and the quad spans x 25 to 85. Flipped in x, it
    // spans 15 to 75, the mirror image about 50.
    _offsetPosition = Vec2(relative.x + (_contentSize.width - _rect.size.width) / 2,
                           relative.y + (_contentSize.height - _rect.size.height) / 2);
    float x1 = _offsetPosition.x, y1 = _offsetPosition.y;
    float x2 = x1 + _rect.size.width, y2 = y1 + _rect.size.height;
    _quad.bl.vertices = {x1, y1, 0};
    _quad.br.vertices = {x2, y1, 0};
    _quad.tl.vertices = {x1, y2, 0};
    _quad.tr.vertices = {x2, y2, 0};
}

void Sprite::updateQuadTexCoords() {
    if (!_texture) {
        _quad.bl.texCoords = _quad.br.texCoords = _quad.tl.texCoords = _quad.tr.texCoords = {0, 0};
        return;
    }
    float w = static_cast<float>(_texture->getPixelsWide());
    float h = static_cast<float>(_texture->getPixelsHigh());
    const Rect& r = _rect;
    if (_rectRotated) {
        // The size is the upright picture's, so width and height trade places in the texture: a
        // 30x50 rectangle at (10, 20) in a 100x100 texture covers u 0.1 to 0.6 and v 0.2 to 0.5.
        float left = r.origin.x / w, right = (r.origin.x + r.size.height) / w;
        float top = r.origin.y / h, bottom = (r.origin.y + r.size.width) / h;
        // The upright picture's x axis runs along v here, so a horizontal flip swaps top and
        // bottom.
        if (_flippedX) std::swap(top, bottom);
        if (_flippedY) std::swap(left, right);
        _quad.bl.texCoords = {left, top};
        _quad.br.texCoords = {left, bottom};
        _quad.tl.texCoords = {right, top};
        _quad.tr.texCoords = {right, bottom};
    } else {
        float left = r.origin.x / w, right = (r.origin.x + r.size.width) / w;
        float top = r.origin.y / h, bottom = (r.origin.y + r.size.height) / h;
        if (_flippedX) std::swap(left, right);
        if (_flippedY) std::swap(top, bottom);
        // v grows downwards while node y grows upwards, so the lower vertices take the larger v.
        _quad.bl.texCoords = {left, bottom};
        _quad.br.texCoords = {right, bottom};
        _quad.tl.texCoords = {left, top};
        _quad.tr.texCoords = {right, top};
    }
}

void Sprite::updateQuadColor() {
    Color4B color(_displayedColor, _displayedOpacity);
    _quad.bl.colors = _quad.br.colors = _quad.tl.colors = _quad.tr.colors = color;
}

void Sprite::draw(Renderer* renderer, const AffineTransform& transform) {
    // Nothing to draw for an empty rectangle. A missing texture does not stop the drawing: the
    // quad goes out with a null texture and its colour.
    if (_rect.size.width <= 0 || _rect.size.height <= 0) return;
    Renderer::Quad quad;
    quad.texture = _texture;
    quad.frame = _rect;
    quad.rotated = _rectRotated;
    quad.source = Rect(Vec2::ZERO, _rect.size);
    quad.dest = Rect(_offsetPosition, _rect.size);
    quad.flipX = _flippedX;
    quad.flipY = _flippedY;
    quad.color = Color4B(_displayedColor, _displayedOpacity);
    quad.blend = _blendFunc;
    renderer->drawQuad(quad, transform);
}

void Sprite::appendDumpFields(std::string& line) const {
    // A texture without a cache key adds nothing to the line.
    if (_texture && !_texture->getCacheKey().empty()) appendDumpQuoted(line, "texture", _texture->getCacheKey());
}

} // namespace engine
