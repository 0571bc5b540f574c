/*
 * Gives a texture's pixels a Renderer of their own, so that what is drawn between begin and end
 * lands in the texture, and shows the result through a sprite. Initialisation goes from texture to
 * renderer to sprite, as the later two are built on the texture. begin and end push and pop the
 * renderer on the shared stack and must be paired. visit draws the sprite with this node's
 * transform.
 */
#include "engine/RenderTexture.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "engine/Log.h"
#include "engine/Renderer.h"
#include "engine/Sprite.h"
#include "engine/Texture2D.h"

namespace engine {

namespace {
// Clamps first, so values outside 0 to 1 cannot wrap round in the byte, then rounds: 0.5 gives
// 127.5 and so 128.
uint8_t toByte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }
} // namespace

RenderTexture* RenderTexture::create(int width, int height, PixelFormat format) {
    auto* texture = new (std::nothrow) RenderTexture();
    if (texture && texture->initWithWidthAndHeight(width, height, format)) {
        texture->autorelease();
        return texture;
    }
    delete texture;
    return nullptr;
}

RenderTexture::RenderTexture() = default;

RenderTexture::~RenderTexture() {
    if (_sprite) _sprite->release();
    if (_texture) _texture->release();
}

bool RenderTexture::initWithWidthAndHeight(int width, int height, PixelFormat format) {
    if (width < 1 || height < 1) {
        log("RenderTexture: %d x %d is no picture", width, height);
        return false;
    }
    auto* texture = new (std::nothrow) Texture2D();
    if (!texture || !texture->initWithData(nullptr, 0, format, width, height, Size(float(width), float(height)))) {
        if (texture) texture->release();
        return false;
    }
    // Takes over the reference the texture was created with, so there is no retain; the destructor
    // releases it, also when a later step here fails and create deletes the object.
    _texture = texture;
    _renderer = std::make_unique<Renderer>(_texture->mutablePixels(), width, height);
    Sprite* sprite = Sprite::createWithTexture(_texture);
    if (!sprite) return false;
    sprite->setFlippedY(true);
    setSprite(sprite);
    setContentSize(Size(float(width), float(height)));
    return true;
}

void RenderTexture::setSprite(Sprite* sprite) {
    // Without this check, setting the current sprite again would be a needless retain and release.
    // A null sprite is allowed and leaves nothing to show.
    if (sprite == _sprite) return;
    if (sprite) sprite->retain();
    if (_sprite) _sprite->release();
    _sprite = sprite;
}

void RenderTexture::begin() {
    ++_depth;
    Renderer::push(_renderer.get());
}

void RenderTexture::beginWithClear(float r, float g, float b, float a) {
    begin();
    clear(r, g, b, a);
}

void RenderTexture::end() {
    // An end without a begin is ignored, so it cannot pop a renderer that someone else pushed.
    if (_depth == 0) return;
    // The custom commands of the drawing, once it is whole.
    if (--_depth == 0) _renderer->render();
    Renderer::pop();
}

void RenderTexture::clear(float r, float g, float b, float a) {
    _renderer->clear(Color4B(toByte(r), toByte(g), toByte(b), toByte(a)));
}

// The caller owns the returned image and must release it; null means it could not be made. The
// rows are copied at four bytes a pixel, and flipping reverses their order: with three rows, row 0
// comes from row 2.
Image* RenderTexture::newImage(bool flipImage) const {
    int w = _texture->getPixelsWide(), h = _texture->getPixelsHigh();
    const std::vector<uint8_t>& pixels = _texture->getPixels();
    std::vector<uint8_t> rows(pixels.size());
    size_t stride = size_t(w) * 4;
    for (int y = 0; y < h; ++y)
        std::memcpy(rows.data() + stride * y, pixels.data() + stride * (flipImage ? h - 1 - y : y), stride);
    auto* image = new (std::nothrow) Image();
    if (image && !image->initWithRawData(rows.data(), static_cast<ptrdiff_t>(rows.size()), w, h, true)) {
        image->release();
        return nullptr;
    }
    return image;
}

void RenderTexture::visit(Renderer* renderer, const AffineTransform& parentTransform) {
    if (!_visible) return;
    // Drawing a render texture into itself would read what it writes.
    if (renderer == _renderer.get()) return;
    AffineTransform transform = parentTransform.concat(getNodeToParentTransform());
    // The sprite is held here rather than added as a child, so it is visited by hand, before
    // Node::visit runs.
    if (_sprite) _sprite->visit(renderer, transform);
    Node::visit(renderer, parentTransform);
}

} // namespace engine
