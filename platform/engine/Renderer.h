#pragma once
// Software drawing. Nothing reaches a screen headless; what is drawn lands in the render texture
// being drawn (RenderTexture::begin ... end), whose pixels are RGBA8888 rows from the bottom, as
// a GL frame buffer keeps them. Node::visit() draws a subtree there in drawing order.
//
// A textured rectangle is sampled at pixel centres from the nearest texel, tinted by the node's
// displayed colour and opacity and blended with the blend function, as GL would. Clipping nodes
// restrict drawing to (or, inverted, outside) what their stencil covers.
//
// Custom render commands (CustomCommand.h) are queued during the visit and run by render() in
// global z-order, equal orders in the order they came, each inside the clips that held when it
// was queued (a command queued while a stencil is written runs at once, to mark it). The
// engine's own quads are drawn during the visit itself, so commands come after them. The
// director draws the running scene every frame into its own renderer, which has no pixels:
// there, commands run and count, and draw nothing. Main thread only.

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/Color.h"
#include "engine/GL.h"
#include "engine/Geometry.h"

namespace engine {

class CustomCommand;
class Texture2D;
struct V3F_C4B_T2F;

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
    // GL_TRIANGLES, GL_TRIANGLE_STRIP or GL_TRIANGLE_FAN from vertices in node space: the
    // texture's nearest texel at each pixel centre's interpolated coordinate (v from the top),
    // times the interpolated colour, blended. A shared edge is drawn once.
    void drawTriangles(const std::vector<V3F_C4B_T2F>& vertices, GLenum mode, const Texture2D* texture,
                       const BlendFunc& blend, const AffineTransform& transform);

    // Queues the command's function as it is now, to run in render().
    void addCommand(CustomCommand* command);
    // Runs the queued commands (this renderer being the current one meanwhile) and empties the
    // queue. Commands queued by a running command run in the same call.
    void render();
    size_t getQueuedCommandCount() const { return _commands.size(); }

    // What drawing code reports it drew; the director clears them at the start of each frame.
    void addDrawnBatches(int batches) { _drawnBatches += batches; }
    void addDrawnVertices(int vertices) { _drawnVertices += vertices; }
    int getDrawnBatches() const { return _drawnBatches; }
    int getDrawnVertices() const { return _drawnVertices; }
    void clearDrawnCounts() { _drawnBatches = _drawnVertices = 0; }

    // While a stencil is written, drawing marks covered pixels in it instead of changing colour:
    // every covered pixel with an alpha threshold of 1 or more, else those whose alpha is above it.
    void beginStencil(std::vector<uint8_t>* stencil, float alphaThreshold);
    void endStencil();
    // Drawing lands only on pixels that are non-zero in every clip pushed.
    void pushClip(const std::vector<uint8_t>* clip);
    void popClip();
    const std::vector<uint8_t>* currentClip() const { return _clips.empty() ? nullptr : _clips.back(); }

private:
    struct QueuedCommand {
        float globalOrder;
        uint64_t arrival;
        std::function<void()> func;
        std::vector<uint8_t> clip; // the clips combined; empty when none held
    };
    // Where a pixel may be drawn: inside every clip (no clips: everywhere).
    bool allowed(size_t index) const;

    std::vector<uint8_t>& _pixels;
    int _width;
    int _height;
    std::vector<uint8_t>* _stencil = nullptr;
    float _alphaThreshold = 1;
    std::vector<const std::vector<uint8_t>*> _clips;
    std::vector<QueuedCommand> _commands;
    uint64_t _arrivals = 0;
    int _drawnBatches = 0;
    int _drawnVertices = 0;
};

} // namespace engine
