#include "Coord.h"

#include "GameApplication.h"

engine::Vec2 Coord::upperRightOf(const engine::Size& size) {
    return engine::Vec2(size.width, size.height);
}

engine::Vec2 Coord::centerOf(const engine::Size& size) {
    return engine::Vec2(size.width * 0.5f, size.height * 0.5f);
}

engine::Vec2 Coord::centerTopOf(const engine::Size& size) {
    return engine::Vec2(size.width / 2, size.height);
}

void Coord::adjustSideBanner(engine::Vec2* point) {
    if (point && GameApplication::_adjustFrameWidth > 0) {
        point->x -= static_cast<float>(GameApplication::_adjustFrameWidth);
    }
}
