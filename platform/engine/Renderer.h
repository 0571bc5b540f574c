#pragma once
// Software drawing. Nothing reaches a screen headless; what is drawn lands in the render texture
// being drawn (RenderTexture::begin ... end), whose pixels are RGBA8888 rows from the bottom, as
// a GL frame buffer keeps them. Node::visit() draws a subtree there in drawing order.
//
// A textured rectangle is sampled at pixel centres from the nearest texel, tinted by the node's
// displayed colour and opacity and blended with the blend function, as GL would. Clipping nodes
// restrict drawing to (or, inverted, outside) what their stencil covers. Main thread only.

#include <cstdint>
#include <vector>

#include "engine/Color.h"
#include "engine/GL.h"
#include "engine/Geometry.h"

namespace engine {

class Texture2D;

class Renderer {
public:
    // What one textured rectangle draws: the frame's rectangle in the texture (pixels from the
    // top-left; its size is the upright picture's, also when stored turned), the part of the
    // upright picture to draw (pixels from its top-left) and where, in node space (y up).
    struct Quad {
        const Texture2D* texture = nullptr; // null: a solid rectangle in the colour
        Rect frame;
        bool rotated = false;
        Rect source;
        Rect dest;
        bool flipX = false;
        bool flipY = false;
        Color4B color = Color4B::WHITE;
        BlendFunc blend = BlendFunc::ALPHA_NON_PREMULTIPLIED;
    };

    Renderer(std::vector<uint8_t>& pixels, int width, int height);
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // The renderer drawn into now, or null.
    static Renderer* current();
    static void push(Renderer* renderer);
    static void pop();

    int width() const { return _width; }
    int height() const { return _height; }

    void clear(const Color4B& color);
    void drawQuad(const Quad& quad, const AffineTransform& transform);

    // While a stencil is written, drawing marks covered pixels in it instead of changing colour:
    // every covered pixel with an alpha threshold of 1 or more, else those whose alpha is above it.
    void beginStencil(std::vector<uint8_t>* stencil, float alphaThreshold);
    void endStencil();
    // Drawing lands only on pixels that are non-zero in every clip pushed.
    void pushClip(const std::vector<uint8_t>* clip);
    void popClip();
    const std::vector<uint8_t>* currentClip() const { return _clips.empty() ? nullptr : _clips.back(); }

private:
    std::vector<uint8_t>& _pixels;
    int _width;
    int _height;
    std::vector<uint8_t>* _stencil = nullptr;
    float _alphaThreshold = 1;
    std::vector<const std::vector<uint8_t>*> _clips;
};

} // namespace engine
