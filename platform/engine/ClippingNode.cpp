/*
 * Limits the drawing of a node's children to a mask drawn by a separate stencil node. The stencil
 * is retained here and is sent the enter and exit events by hand. Each visit draws it into a fresh
 * mask, then draws the node with that mask as the clip.
 */
#include "engine/ClippingNode.h"

#include <vector>

#include "engine/Renderer.h"

namespace engine {

ClippingNode* ClippingNode::create() { return createAutoreleased<ClippingNode>(nullptr); }

ClippingNode* ClippingNode::create(Node* stencil) { return createAutoreleased<ClippingNode>(stencil); }

ClippingNode::~ClippingNode() {
    if (_stencil) _stencil->release();
}

bool ClippingNode::init() { return init(nullptr); }

bool ClippingNode::init(Node* stencil) {
    if (!Node::init()) return false;
    setStencil(stencil);
    return true;
}

void ClippingNode::setStencil(Node* stencil) {
    if (stencil == _stencil) return;
    // Retained before the old stencil is released, which might hold the last reference to the new
    // one.
    if (stencil) stencil->retain();
    if (_stencil) {
        if (_running) {
            _stencil->onExitTransitionDidStart();
            _stencil->onExit();
        }
        _stencil->release();
    }
    _stencil = stencil;
    if (_stencil && _running) {
        _stencil->onEnter();
        // A stencil set after the transition has finished gets this event now, having missed the
        // node's own.
        if (_transitionFinished) _stencil->onEnterTransitionDidFinish();
    }
}

void ClippingNode::onEnter() {
    Node::onEnter();
    if (_stencil) _stencil->onEnter();
}

void ClippingNode::onEnterTransitionDidFinish() {
    Node::onEnterTransitionDidFinish();
    if (_stencil) _stencil->onEnterTransitionDidFinish();
}

void ClippingNode::onExitTransitionDidStart() {
    // On the way out the stencil goes first, the reverse of entering.
    if (_stencil) _stencil->onExitTransitionDidStart();
    Node::onExitTransitionDidStart();
}

void ClippingNode::onExit() {
    if (_stencil) _stencil->onExit();
    Node::onExit();
}

void ClippingNode::visit(Renderer* renderer, const AffineTransform& parentTransform) {
    if (!_visible) return;
    if (!_stencil) return Node::visit(renderer, parentTransform);
    AffineTransform transform = parentTransform.concat(getNodeToParentTransform());
    // Widened before multiplying, so the product is not computed in int.
    size_t pixels = size_t(renderer->width()) * renderer->height();
    std::vector<uint8_t> covered(pixels, 0);
    renderer->beginStencil(&covered, _alphaThreshold);
    _stencil->visit(renderer, transform);
    renderer->endStencil();
    // Turns 0 into 1 and any other value into 0.
    if (_inverted)
        for (uint8_t& c : covered) c = !c;
    // The renderer gets a pointer to this local mask, so the clip must be popped before the method
    // returns.
    renderer->pushClip(&covered);
    Node::visit(renderer, parentTransform);
    renderer->popClip();
}

} // namespace engine
