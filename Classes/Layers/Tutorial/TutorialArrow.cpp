/*
 * Turns a direction into one table row that holds both the rotation and the first half of the
 * bounce. Setup applies the rotation, and bounding plays the move and its reverse. Creation alone
 * starts no movement.
 */
#include "TutorialArrow.h"

#include "engine/ActionInterval.h"

namespace {

struct DirectionRow {
    float rotation;
    engine::Vec2 firstMove; // the second move goes back
};

constexpr float kDistance = TutorialArrow::BOUND_DISTANCE;
// Indexed by the ArrowDirection value, so the rows must keep the order up, down, right, left.
const DirectionRow kDirections[] = {
    {0, engine::Vec2(0, kDistance)},
    {180, engine::Vec2(0, -kDistance)},
    {90, engine::Vec2(kDistance, 0)},
    {-90, engine::Vec2(-kDistance, 0)},
};

const DirectionRow* rowOf(TutorialArrow::ArrowDirection direction) {
    const int index = static_cast<int>(direction);
    return index >= 0 && index < 4 ? &kDirections[index] : nullptr;
}

} // namespace

TutorialArrow* TutorialArrow::createWithDirection(ArrowDirection direction) {
    return engine::createAutoreleasedBy<TutorialArrow>(
        [direction](TutorialArrow* arrow) { return arrow->initWithDirection(direction); });
}

bool TutorialArrow::initWithDirection(ArrowDirection direction) {
    if (!BaseSprite::init("", false, PixelFormat::AUTO)) return false;
    _direction = direction;
    setupArrowSprite();
    return true;
}

void TutorialArrow::setupArrowSprite() {
    setTexture(RESOURCE_DIR_ARROW_IMAGE);
    setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE_BOTTOM);
    if (const DirectionRow* row = rowOf(_direction)) setRotation(row->rotation);
}

// The count starts at 0, so this moves nothing until setBoundTimes has been called.
void TutorialArrow::bounding() { bounding(getBoundTimes()); }

void TutorialArrow::bounding(int times) {
    const DirectionRow* row = rowOf(_direction);
    if (!row || times == 0) return;
    // Both moves are relative and cancel out, so each full round ends where it began and repeats
    // don't drift.
    auto* bounce = engine::Sequence::create(engine::MoveBy::create(BOUND_MOVE_TIME, row->firstMove),
                                            engine::MoveBy::create(BOUND_MOVE_TIME, -row->firstMove));
    if (times < 0) {
        runAction(engine::RepeatForever::create(bounce));
    } else {
        // Negative counts took the other branch, so the cast can't wrap.
        runAction(engine::Repeat::create(bounce, static_cast<unsigned int>(times)));
    }
}
