#include "engine/Renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/MainThread.h"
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
    default: return channel == 3 ? 1 : 0;
    }
}

} // namespace

Renderer::Renderer(std::vector<uint8_t>& pixels, int width, int height)
    : _pixels(pixels), _width(width), _height(height) {}

Renderer* Renderer::current() { return stack().empty() ? nullptr : stack().back(); }

void Renderer::push(Renderer* renderer) {
    ENGINE_ASSERT_MAIN_THREAD();
    stack().push_back(renderer);
}

void Renderer::pop() {
    if (!stack().empty()) stack().pop_back();
}

void Renderer::clear(const Color4B& color) {
    for (size_t i = 0; i + 3 < _pixels.size(); i += 4) {
        _pixels[i] = color.r;
        _pixels[i + 1] = color.g;
        _pixels[i + 2] = color.b;
        _pixels[i + 3] = color.a;
    }
}

void Renderer::beginStencil(std::vector<uint8_t>* stencil, float alphaThreshold) {
    _stencil = stencil;
    _alphaThreshold = alphaThreshold;
}

void Renderer::endStencil() { _stencil = nullptr; }

void Renderer::pushClip(const std::vector<uint8_t>* clip) { _clips.push_back(clip); }

void Renderer::popClip() {
    if (!_clips.empty()) _clips.pop_back();
}

void Renderer::drawQuad(const Quad& q, const AffineTransform& t) {
    if (q.dest.size.width <= 0 || q.dest.size.height <= 0 || _width <= 0 || _height <= 0) return;
    if (std::fabs(t.a * t.d - t.b * t.c) < 1e-12f) return; // squashed to nothing
    AffineTransform inverse = t.inverse();
    Rect box = t.apply(q.dest);
    int x0 = std::max(0, static_cast<int>(std::floor(box.getMinX())));
    int x1 = std::min(_width, static_cast<int>(std::ceil(box.getMaxX())));
    int y0 = std::max(0, static_cast<int>(std::floor(box.getMinY())));
    int y1 = std::min(_height, static_cast<int>(std::ceil(box.getMaxY())));
    const Texture2D* texture = q.texture && !q.texture->getPixels().empty() ? q.texture : nullptr;
    const float tint[4] = {q.color.r / 255.f, q.color.g / 255.f, q.color.b / 255.f, q.color.a / 255.f};

    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            size_t index = size_t(y) * _width + x;
            if (!_stencil) {
                bool allowed = true;
                for (const std::vector<uint8_t>* clip : _clips) allowed = allowed && (*clip)[index] != 0;
                if (!allowed) continue;
            }
            Vec2 local = inverse.apply(Vec2(x + 0.5f, y + 0.5f));
            float u = (local.x - q.dest.origin.x) / q.dest.size.width;
            float v = (local.y - q.dest.origin.y) / q.dest.size.height;
            if (u < 0 || u >= 1 || v < 0 || v >= 1) continue;
            if (q.flipX) u = 1 - u;
            if (q.flipY) v = 1 - v;
            float texel[4] = {1, 1, 1, 1};
            if (texture) {
                float ix = q.source.origin.x + u * q.source.size.width;
                float iy = q.source.origin.y + (1 - v) * q.source.size.height; // from the top
                float ax = q.rotated ? q.frame.origin.x + (q.frame.size.height - iy) : q.frame.origin.x + ix;
                float ay = q.rotated ? q.frame.origin.y + ix : q.frame.origin.y + iy;
                Color4B c = texture->getPixel(static_cast<int>(std::floor(ax)), static_cast<int>(std::floor(ay)));
                texel[0] = c.r / 255.f, texel[1] = c.g / 255.f, texel[2] = c.b / 255.f, texel[3] = c.a / 255.f;
            }
            float s[4];
            for (int i = 0; i < 4; ++i) s[i] = texel[i] * tint[i];
            if (_stencil) {
                if (_alphaThreshold >= 1 || s[3] > _alphaThreshold) (*_stencil)[index] = 1;
                continue;
            }
            uint8_t* p = _pixels.data() + index * 4;
            float d[4] = {p[0] / 255.f, p[1] / 255.f, p[2] / 255.f, p[3] / 255.f};
            for (int i = 0; i < 4; ++i) {
                float out = s[i] * factor(q.blend.src, s, d, i) + d[i] * factor(q.blend.dst, s, d, i);
                p[i] = static_cast<uint8_t>(std::lround(std::clamp(out, 0.0f, 1.0f) * 255));
            }
        }
    }
}

} // namespace engine
