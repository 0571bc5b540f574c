#pragma once
// A render command of the node's own: a draw function that the renderer runs after the visit,
// in global z-order (see Renderer::addCommand). Nodes keep one and set its function anew in
// every draw.

#include <functional>

namespace engine {

class CustomCommand {
public:
    void init(float globalZOrder) { _globalOrder = globalZOrder; }
    float getGlobalOrder() const { return _globalOrder; }

    std::function<void()> func;

private:
    float _globalOrder = 0;
};

} // namespace engine
