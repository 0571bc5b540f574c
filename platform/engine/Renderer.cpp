/*
 * Rasterises quads and triangles on the CPU into a caller's RGBA byte vector. A draw call walks
 * the pixels of the shape's bounding box, tests each pixel centre, computes a source colour and
 * then either blends it into the pixels or, while a stencil is set, marks the stencil. Pushed
 * clips limit colour drawing only. Custom commands wait in a queue with a flattened copy of their
 * clips until render() sorts and runs them. A static stack of renderers tells drawing code which
 * one is current, so push and pop must pair up.
 */
#include "engine/Renderer.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/CustomCommand.h"
#include "engine/MainThread.h"
#include "engine/Quad.h"
#include "engine/Texture2D.h"

namespace engine {

namespace {

std::vector<Renderer*>& stack() {
    static std::vector<Renderer*> renderers;
    return renderers;
}

// One blend factor for one channel; s and d are the source and destination pixels (0..1).
float factor(GLenum f, const float* s, const float* d, int channel) {
    switch (f) {
    case GL_ZERO: return 0;
    case GL_ONE: return 1;
    case GL_SRC_COLOR: return s[channel];
    case GL_ONE_MINUS_SRC_COLOR: return 1 - s[channel];
    case GL_SRC_ALPHA: return s[3];
    case GL_ONE_MINUS_SRC_ALPHA: return 1 - s[3];
    case GL_DST_ALPHA: return d[3];
    case GL_ONE_MINUS_DST_ALPHA: return 1 - d[3];
    case GL_DST_COLOR: return d[channel];
    case GL_ONE_MINUS_DST_COLOR: return 1 - d[channel];
    // Any other factor counts as 0 for the colours and 1 for alpha.
    default: return channel == 3 ? 1 : 0;
    }
}

} // namespace

// The vector is held by reference and must outlive the renderer. Drawing indexes it as width *
// height * 4 bytes without a bounds check, so a renderer without pixels needs a width or height of
// zero.
Renderer::Renderer(std::vector<uint8_t>& pixels, int width, int height)
    : _pixels(pixels), _width(width), _height(height) {}

Renderer* Renderer::current() { return stack().empty() ? nullptr : stack().back(); }

void Renderer::push(Renderer* renderer) {
    ENGINE_ASSERT_MAIN_THREAD();
    stack().push_back(renderer);
}

// Removes whichever renderer is on top; on an empty stack it does nothing.
void Renderer::pop() {
    if (!stack().empty()) stack().pop_back();
}

// Overwrites every pixel, ignoring clips, stencil and blending. An empty vector is left as it is.
void Renderer::clear(const Color4B& color) {
    for (size_t i = 0; i + 3 < _pixels.size(); i += 4) {
        _pixels[i] = color.r;
        _pixels[i + 1] = color.g;
        _pixels[i + 2] = color.b;
        _pixels[i + 3] = color.a;
    }
}

// Only the pointer is kept: the mask needs one byte per pixel and must live until endStencil().
// Drawing only ever writes 1 into it, so the caller zeroes it first. A second call replaces the
// first mask, and endStencil() does not bring that one back.
void Renderer::beginStencil(std::vector<uint8_t>* stencil, float alphaThreshold) {
    _stencil = stencil;
    _alphaThreshold = alphaThreshold;
}

void Renderer::endStencil() { _stencil = nullptr; }

// The clip is not copied; it must hold width * height bytes and stay alive until it is popped.
void Renderer::pushClip(const std::vector<uint8_t>* clip) { _clips.push_back(clip); }

void Renderer::popClip() {
    if (!_clips.empty()) _clips.pop_back();
}

void Renderer::drawQuad(const Quad& q, const AffineTransform& t) {
    if (q.dest.size.width <= 0 || q.dest.size.height <= 0 || _width <= 0 || _height <= 0) return;
    // A determinant this close to zero has no usable inverse, which the sampling below depends on.
    if (std::fabs(t.a * t.d - t.b * t.c) < 1e-12f) return; // squashed to nothing
    AffineTransform inverse = t.inverse();
    Rect box = t.apply(q.dest);
    // Rounds outwards to whole pixels and cuts at the target's edges: a box from 2.3 to 5.1 visits
    // columns 2 to 5. The u and v test below decides which of them are really covered.
    int x0 = std::max(0, static_cast<int>(std::floor(box.getMinX())));
    int x1 = std::min(_width, static_cast<int>(std::ceil(box.getMaxX())));
    int y0 = std::max(0, static_cast<int>(std::floor(box.getMinY())));
    int y1 = std::min(_height, static_cast<int>(std::ceil(box.getMaxY())));
    const Texture2D* texture = q.texture && !q.texture->getPixels().empty() ? q.texture : nullptr;
    const float tint[4] = {q.color.r / 255.f, q.color.g / 255.f, q.color.b / 255.f, q.color.a / 255.f};

    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            size_t index = size_t(y) * _width + x;
            // Clips are not consulted while a stencil is written, so the mask records the bare
            // shape; nested clips are combined later by allowed().
            if (!_stencil && !allowed(index)) continue;
            Vec2 local = inverse.apply(Vec2(x + 0.5f, y + 0.5f));
            float u = (local.x - q.dest.origin.x) / q.dest.size.width;
            float v = (local.y - q.dest.origin.y) / q.dest.size.height;
            // Half-open ranges: a centre exactly on the line between two adjoining rectangles is
            // drawn by one of them, not both.
            if (u < 0 || u >= 1 || v < 0 || v >= 1) continue;
            if (q.flipX) u = 1 - u;
            if (q.flipY) v = 1 - v;
            float texel[4] = {1, 1, 1, 1};
            if (texture) {
                float ix = q.source.origin.x + u * q.source.size.width;
                float iy = q.source.origin.y + (1 - v) * q.source.size.height; // from the top
                // For a frame stored turned, upright x runs down the texture and upright y runs
                // from right to left. With the frame at (100, 50), an upright size of 30 x 20 and
                // the point (5.5, 2.5), ax is 100 + 17.5 and ay is 50 + 5.5, so texel (117, 55) is
                // read.
                float ax = q.rotated ? q.frame.origin.x + (q.frame.size.height - iy) : q.frame.origin.x + ix;
                float ay = q.rotated ? q.frame.origin.y + ix : q.frame.origin.y + iy;
                Color4B c = texture->getPixel(static_cast<int>(std::floor(ax)), static_cast<int>(std::floor(ay)));
                texel[0] = c.r / 255.f, texel[1] = c.g / 255.f, texel[2] = c.b / 255.f, texel[3] = c.a / 255.f;
            }
            float s[4];
            for (int i = 0; i < 4; ++i) s[i] = texel[i] * tint[i];
            if (_stencil) {
                // The comparison is strict: a threshold of 0 leaves out fully transparent pixels,
                // while 1 or more marks them too.
                if (_alphaThreshold >= 1 || s[3] > _alphaThreshold) (*_stencil)[index] = 1;
                continue;
            }
            uint8_t* p = _pixels.data() + index * 4;
            // Copied before the loop writes p, because the factors for later channels still need
            // the old destination alpha.
            float d[4] = {p[0] / 255.f, p[1] / 255.f, p[2] / 255.f, p[3] / 255.f};
            for (int i = 0; i < 4; ++i) {
                // Alpha goes through the same factors as colour. White with alpha 128 over opaque
                // black, with GL_SRC_ALPHA and GL_ONE_MINUS_SRC_ALPHA, gives colour 128 and alpha
                // 191.
                float out = s[i] * factor(q.blend.src, s, d, i) + d[i] * factor(q.blend.dst, s, d, i);
                p[i] = static_cast<uint8_t>(std::lround(std::clamp(out, 0.0f, 1.0f) * 255));
            }
        }
    }
}

bool Renderer::allowed(size_t index) const {
    for (const std::vector<uint8_t>* clip : _clips)
        if ((*clip)[index] == 0) return false;
    return true;
}

namespace {

// Twice the signed area of (a, b, p): positive when p is left of a -> b (y up).
float edge(const Vec2& a, const Vec2& b, const Vec2& p) {
    return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
}

// Of two triangles that share an edge (and so run along it in opposite directions), a pixel
// centre exactly on it belongs to the one whose edge points this way.
bool ownsEdge(const Vec2& a, const Vec2& b) { return b.y > a.y || (b.y == a.y && b.x > a.x); }

} // namespace

void Renderer::drawTriangles(const std::vector<V3F_C4B_T2F>& vertices, GLenum mode, const Texture2D* texture,
                             const BlendFunc& blend, const AffineTransform& t) {
    if (_width <= 0 || _height <= 0 || vertices.size() < 3) return;
    if (texture && texture->getPixels().empty()) texture = nullptr;
    std::vector<std::array<size_t, 3>> triangles;
    // Leftover vertices are dropped: five of them make one triangle in GL_TRIANGLES mode and three
    // in a strip or fan.
    for (size_t i = 0; i + 2 < vertices.size(); i += mode == GL_TRIANGLES ? 3 : 1) {
        if (mode == GL_TRIANGLE_FAN)
            triangles.push_back({0, i + 1, i + 2});
        else
            triangles.push_back({i, i + 1, i + 2});
    }
    for (auto [i0, i1, i2] : triangles) {
        const V3F_C4B_T2F* v[3] = {&vertices[i0], &vertices[i1], &vertices[i2]};
        Vec2 p[3];
        for (int k = 0; k < 3; ++k) p[k] = t.apply(Vec2(v[k]->vertices.x, v[k]->vertices.y));
        float area = edge(p[0], p[1], p[2]);
        if (std::fabs(area) < 1e-12f) continue;
        // Strips alternate their winding and a mirroring transform reverses it. Positions and
        // vertices are swapped together so that each weight still belongs to its own vertex.
        if (area < 0) { // counter-clockwise from here on
            std::swap(p[1], p[2]);
            std::swap(v[1], v[2]);
            area = -area;
        }
        int x0 = std::max(0, int(std::floor(std::min({p[0].x, p[1].x, p[2].x}))));
        int x1 = std::min(_width, int(std::ceil(std::max({p[0].x, p[1].x, p[2].x}))));
        int y0 = std::max(0, int(std::floor(std::min({p[0].y, p[1].y, p[2].y}))));
        int y1 = std::min(_height, int(std::ceil(std::max({p[0].y, p[1].y, p[2].y}))));
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                Vec2 c(x + 0.5f, y + 0.5f);
                // Weight k comes from the edge opposite vertex k. The three add up to the area, so
                // dividing by it gives shares that sum to 1.
                float w[3] = {edge(p[1], p[2], c), edge(p[2], p[0], c), edge(p[0], p[1], c)};
                bool inside = true;
                // A neighbouring triangle runs along the shared edge the other way, so ownsEdge()
                // is true for just one of the two and a translucent seam is not blended twice.
                for (int k = 0; k < 3 && inside; ++k)
                    inside = w[k] > 0 || (w[k] == 0 && ownsEdge(p[(k + 1) % 3], p[(k + 2) % 3]));
                if (!inside) continue;
                size_t index = size_t(y) * _width + x;
                if (!_stencil && !allowed(index)) continue;
                float s[4] = {0, 0, 0, 0}, u = 0, vv = 0;
                for (int k = 0; k < 3; ++k) {
                    float b = w[k] / area;
                    s[0] += b * v[k]->colors.r / 255.f;
                    s[1] += b * v[k]->colors.g / 255.f;
                    s[2] += b * v[k]->colors.b / 255.f;
                    s[3] += b * v[k]->colors.a / 255.f;
                    u += b * v[k]->texCoords.u;
                    vv += b * v[k]->texCoords.v;
                }
                if (texture) {
                    Color4B texel = texture->getPixel(int(std::floor(u * texture->getPixelsWide())),
                                                      int(std::floor(vv * texture->getPixelsHigh())));
                    s[0] *= texel.r / 255.f, s[1] *= texel.g / 255.f, s[2] *= texel.b / 255.f, s[3] *= texel.a / 255.f;
                }
                if (_stencil) {
                    if (_alphaThreshold >= 1 || s[3] > _alphaThreshold) (*_stencil)[index] = 1;
                    continue;
                }
                uint8_t* px = _pixels.data() + index * 4;
                float d[4] = {px[0] / 255.f, px[1] / 255.f, px[2] / 255.f, px[3] / 255.f};
                for (int i = 0; i < 4; ++i) {
                    float out = s[i] * factor(blend.src, s, d, i) + d[i] * factor(blend.dst, s, d, i);
                    px[i] = static_cast<uint8_t>(std::lround(std::clamp(out, 0.0f, 1.0f) * 255));
                }
            }
        }
    }
}

void Renderer::addCommand(CustomCommand* command) {
    if (!command || !command->func) return;
    if (_stencil) {
        // The stencil is being written now; later would be too late.
        std::function<void()> func = command->func;
        // Makes current() return this renderer while the function draws.
        push(this);
        func();
        pop();
        return;
    }
    QueuedCommand queued{command->getGlobalOrder(), _arrivals++, command->func, {}};
    if (!_clips.empty()) {
        size_t pixels = size_t(_width) * size_t(_height);
        // The clips pushed now may be gone by the time render() runs, so they are merged into a
        // mask the queue owns, one byte per pixel.
        queued.clip.assign(pixels, 1);
        for (size_t i = 0; i < pixels; ++i) queued.clip[i] = allowed(i) ? 1 : 0;
    }
    _commands.push_back(std::move(queued));
}

void Renderer::render() {
    ENGINE_ASSERT_MAIN_THREAD();
    push(this);
    // Swapping the queue out lets a running command call addCommand() without disturbing the
    // batch. What it adds forms the next batch, which runs after the whole current one whatever
    // its global order. A command that always queues another keeps this loop going.
    while (!_commands.empty()) {
        std::vector<QueuedCommand> batch;
        batch.swap(_commands);
        std::stable_sort(batch.begin(), batch.end(),
                         [](const QueuedCommand& a, const QueuedCommand& b) { return a.globalOrder < b.globalOrder; });
        for (QueuedCommand& command : batch) {
            // The clips of the visit are gone: the command runs inside a copy of them.
            std::vector<const std::vector<uint8_t>*> clips;
            clips.swap(_clips);
            if (!command.clip.empty()) _clips.push_back(&command.clip);
            command.func();
            // Restores the earlier clips and discards anything the command left pushed.
            _clips.swap(clips);
        }
    }
    pop();
}

} // namespace engine
