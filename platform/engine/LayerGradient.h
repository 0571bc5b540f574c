#pragma once
// A colour layer whose fill runs from a start colour to an end colour along a vector (by
// default from the top, (0, -1), down). Nothing is drawn headless; the colours are state.

#include "engine/LayerColor.h"

namespace engine {

class LayerGradient : public LayerColor {
public:
    static LayerGradient* create();
    static LayerGradient* create(const Color4B& start, const Color4B& end);
    static LayerGradient* create(const Color4B& start, const Color4B& end, const Vec2& vector);

    bool init() override;
    bool initWithColor(const Color4B& start, const Color4B& end);
    bool initWithColor(const Color4B& start, const Color4B& end, const Vec2& vector);

    void setStartColor(const Color3B& color) { _startColor = color; }
    const Color3B& getStartColor() const { return _startColor; }
    void setEndColor(const Color3B& color) { _endColor = color; }
    const Color3B& getEndColor() const { return _endColor; }
    void setStartOpacity(uint8_t opacity) { _startOpacity = opacity; }
    uint8_t getStartOpacity() const { return _startOpacity; }
    void setEndOpacity(uint8_t opacity) { _endOpacity = opacity; }
    uint8_t getEndOpacity() const { return _endOpacity; }
    void setVector(const Vec2& vector) { _alongVector = vector; }
    const Vec2& getVector() const { return _alongVector; }
    void setCompressedInterpolation(bool compressed) { _compressedInterpolation = compressed; }
    bool isCompressedInterpolation() const { return _compressedInterpolation; }

private:
    using LayerColor::initWithColor;

    Color3B _startColor = Color3B::BLACK, _endColor = Color3B::BLACK;
    uint8_t _startOpacity = 255, _endOpacity = 255;
    Vec2 _alongVector{0, -1};
    bool _compressedInterpolation = true;
};

} // namespace engine
