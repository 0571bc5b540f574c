#pragma once
// Draws its children only where its stencil node draws (inverted: only where it does not).
// With an alpha threshold below 1, only the stencil's pixels whose alpha is above the threshold
// count; at 1 (the default) every pixel it covers counts. Without a stencil the children are
// drawn unclipped. The stencil is no child: it is placed in the clipping node's space, and
// enters and exits with the clipping node.

#include "engine/Node.h"

namespace engine {

class ClippingNode : public Node {
public:
    static ClippingNode* create();
    static ClippingNode* create(Node* stencil);

    ~ClippingNode() override;
    bool init() override;
    virtual bool init(Node* stencil);

    Node* getStencil() const { return _stencil; }
    // Retained. While running, the old stencil exits and the new one enters.
    void setStencil(Node* stencil);
    bool hasContent() const { return !_children.empty(); }

    float getAlphaThreshold() const { return _alphaThreshold; }
    void setAlphaThreshold(float threshold) { _alphaThreshold = threshold; }
    bool isInverted() const { return _inverted; }
    void setInverted(bool inverted) { _inverted = inverted; }

    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExitTransitionDidStart() override;
    void onExit() override;
    void visit(Renderer* renderer, const AffineTransform& parentTransform) override;

private:
    Node* _stencil = nullptr;
    float _alphaThreshold = 1;
    bool _inverted = false;
};

} // namespace engine
