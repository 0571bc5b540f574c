/*
 * Stores a gradient's two colours, their opacities and its direction on top of a plain colour
 * layer. The shorter overloads fill in defaults and pass on to the three-argument initWithColor,
 * which does the work.
 */
#include "engine/LayerGradient.h"

namespace engine {

LayerGradient* LayerGradient::create() { return createAutoreleased<LayerGradient>(); }

LayerGradient* LayerGradient::create(const Color4B& start, const Color4B& end) {
    return createAutoreleasedBy<LayerGradient>([&](LayerGradient* l) { return l->initWithColor(start, end); });
}

LayerGradient* LayerGradient::create(const Color4B& start, const Color4B& end, const Vec2& vector) {
    return createAutoreleasedBy<LayerGradient>([&](LayerGradient* l) { return l->initWithColor(start, end, vector); });
}

bool LayerGradient::init() { return initWithColor(Color4B(0, 0, 0, 255), Color4B(0, 0, 0, 255)); }

bool LayerGradient::initWithColor(const Color4B& start, const Color4B& end) {
    return initWithColor(start, end, Vec2(0, -1));
}

bool LayerGradient::initWithColor(const Color4B& start, const Color4B& end, const Vec2& vector) {
    _startColor = Color3B(start.r, start.g, start.b);
    _endColor = Color3B(end.r, end.g, end.b);
    _startOpacity = start.a;
    _endOpacity = end.a;
    _alongVector = vector;
    // The base layer gets alpha 255, not the start alpha: a start alpha of 100 is kept in
    // _startOpacity and does not fade the whole node.
    return LayerColor::initWithColor(Color4B(start.r, start.g, start.b, 255));
}

} // namespace engine
