#include "Coord.h"

#include "GameApplication.h"

engine::Vec2 Coord::upperRightOf(const engine::Size& size) { return engine::Vec2(size.width, size.height); }

engine::Vec2 Coord::centerOf(const engine::Size& size) { return engine::Vec2(size.width * 0.5f, size.height * 0.5f); }

engine::Vec2 Coord::centerTopOf(const engine::Size& size) { return engine::Vec2(size.width / 2, size.height); }

engine::Vec2 Coord::below(const engine::Node* node) {
    if (!node) return engine::Vec2::ZERO;
    return node->getPosition() - engine::Vec2(0, node->getContentSize().height);
}

engine::Vec2 Coord::upperRightOf(const engine::Node* node) {
    if (!node) return engine::Vec2::ZERO;
    const engine::Vec2& anchor = node->getAnchorPoint();
    const engine::Size box = node->getBoundingBox().size;
    return node->getPosition() + engine::Vec2((1 - anchor.x) * box.width, (1 - anchor.y) * box.height);
}

void Coord::adjustSideBanner(engine::Vec2* point) {
    if (point && GameApplication::_adjustFrameWidth > 0) {
        point->x -= static_cast<float>(GameApplication::_adjustFrameWidth);
    }
}
