/*
 * Builds one banner row from a character model. The init reads once whether the character's
 * calendar may be opened, loads the sprite sheet, then hangs the banner on the cell and the
 * coming-soon overlay on the banner.
 */
#include "CalendarCollectionCell.h"

#include "BaseClasses/BaseSprite.h"
#include "Models/CharacterModel.h"
#include "Models/CollectionApiModel.h"
#include "Models/ModelManager.h"
#include "engine/SpriteFrameCache.h"

namespace {

const engine::Color3B kInactiveTint(100, 100, 100);
// The overlay's place below and left of the banner's centre.
const engine::Vec2 kComingSoonShift(90, 27);

} // namespace

CalendarCollectionCell* CalendarCollectionCell::createWithCharaModel(CharacterModel* model) {
    return engine::createAutoreleasedBy<CalendarCollectionCell>(
        [&](CalendarCollectionCell* cell) { return cell->initWithCharaModel(model); });
}

bool CalendarCollectionCell::initWithCharaModel(CharacterModel* model) {
    if (!model || !engine::Node::init()) return false;
    _charaCd = model->getCharaCd();
    _active = ModelManager::getInstance()->getCollectionApiModel()->isSelectableCalendarByCharaCode(_charaCd);
    const engine::Vec2 centre(getCellSize().width * 0.5f, getCellSize().height * 0.5f);
    // Done before the banner is created, so that the frames of this sheet can be found by name.
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(BANNER_SHEET, BANNER_TEXTURE);

    BaseSprite* banner = BaseSprite::create("collectionBanner_" + _charaCd + ".png", true);
    // A missing banner does not fail the row: it stays empty but still answers getCharaCd and
    // isActive.
    if (!banner) return true;
    banner->setTag(BANNER_TAG);
    // Named by its character, for whoever finds a row on screen.
    banner->setName(_charaCd);
    banner->setPosition(centre);
    addChild(banner);
    if (!_active) banner->setColor(kInactiveTint);
    if (!model->getIsDelivered()) {
        if (BaseSprite* comingSoon = BaseSprite::create(COMING_SOON_FRAME, true)) {
            // The cell is 708 x 180, so the overlay lands at (354 - 90, 90 - 27) = (264, 63) in
            // the banner's own coordinates.
            comingSoon->setPosition(centre - kComingSoonShift);
            banner->addChild(comingSoon);
        }
    }
    return true;
}
