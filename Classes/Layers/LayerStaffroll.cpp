/*
 * Rolls items up the screen as a chain in which one item moves while the next already waits below
 * the bottom edge. rollItem starts an item and prepares its follower, the item's action ends in
 * didFinishRollItem, and that rolls the follower or tells the delegate that the roll is over.
 * Units come from init, while closing items are pushed separately.
 */
#include "LayerStaffroll.h"

#include "UtilClasses/Print.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"

LayerStaffroll* LayerStaffroll::create(const engine::RefVector<EndrollStaffUnitModel*>& units) {
    return engine::createAutoreleased<LayerStaffroll>(units);
}

bool LayerStaffroll::init(const engine::RefVector<EndrollStaffUnitModel*>& units) {
    if (!BaseLayer::init()) return false;
    for (EndrollStaffUnitModel* model : units) _staffUnits.pushBack(EndrollStaffUnit::create(model));
    setup();
    return true;
}

void LayerStaffroll::setup() {
    setColor(engine::Color3B::BLACK);
    if (EndrollStaffUnit* first = _staffUnits.front()) prepareItem(first);
}

void LayerStaffroll::play() {
    if (EndrollStaffUnit* first = _staffUnits.front()) {
        rollItem(first);
    } else if (EndrollAdditionalItem* closing = _additionalItems.front()) {
        // The first unit was placed by setup, but closing items arrive later, so one that has to
        // open the roll is placed here.
        prepareItem(closing);
        rollItem(closing);
    } else if (_delegate) {
        _delegate->didFinishStaffroll(this);
    }
}

void LayerStaffroll::pushAdditionalItem(EndrollAdditionalItem* item) { _additionalItems.pushBack(item); }

void LayerStaffroll::prepareItem(EndrollRollItemInterface* item) {
    item->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
    // An item 200 high on a layer 640 wide gets its centre at (320, -100), so its top just touches
    // the bottom edge.
    item->setPosition(getContentSize().width / 2, -item->getContentSize().height / 2);
    // A skip may choose the item that already waits below the edge.
    if (item->getParent() != this) addChild(item);
}

engine::FiniteTimeAction* LayerStaffroll::generateRollAction(EndrollRollItemInterface* item) {
    const engine::Size size = getContentSize();
    const engine::Vec2 target(size.width / 2, size.height + item->getContentSize().height / 2);
    // On a layer 960 high that item travels from -100 to 1060, 1160 points in 11.6 s. A freeze
    // item splits this at y 480, 580 points on each side, so both halves take 5.8 s at the same
    // speed and the pause makes 12.6 s in all.
    const float duration = item->getPosition().distance(target) / ROLL_SPEED;
    if (!item->getIsFreezeItem()) return engine::MoveTo::create(duration, target);
    return engine::Sequence::create(engine::MoveTo::create(duration / 2, engine::Vec2(size.width / 2, size.height / 2)),
                                    engine::DelayTime::create(FREEZE_DURATION),
                                    engine::MoveTo::create(duration / 2, target));
}

void LayerStaffroll::rollItem(EndrollRollItemInterface* item) {
    if (item->getParent() != this)
        Print::error("%s / 引数 item が LayerStffroll::prepare(item) されていない。", __PRETTY_FUNCTION__);
    _currentItem = item;
    item->runAction(engine::Sequence::create(generateRollAction(item),
                                             engine::CallFunc::create([this, item] { didFinishRollItem(item); })));

    _nextItem = nullptr;
    if (auto* unit = dynamic_cast<EndrollStaffUnit*>(item)) {
        const ptrdiff_t index = _staffUnits.getIndex(unit);
        if (index >= 0 && static_cast<size_t>(index) + 1 < _staffUnits.size())
            _nextItem = _staffUnits.at(static_cast<size_t>(index) + 1);
        else
            _nextItem = _additionalItems.front();
    } else if (auto* additional = dynamic_cast<EndrollAdditionalItem*>(item)) {
        const ptrdiff_t index = _additionalItems.getIndex(additional);
        if (index >= 0) _nextItem = _additionalItems.at(static_cast<size_t>(index) + 1);
    } else {
        Print::error("%s / 引数 item の型が不正。", __PRETTY_FUNCTION__);
    }
    if (_nextItem) prepareItem(_nextItem);
}

void LayerStaffroll::didFinishRollItem(EndrollRollItemInterface* item) {
    // The list still holds the item after it leaves the layer, so the pointer stays valid for the
    // comparison below.
    item->removeFromParent();
    if (_currentItem == item) _currentItem = nullptr;
    if (_nextItem) {
        rollItem(_nextItem);
    } else if (_delegate) {
        _delegate->didFinishStaffroll(this);
    }
}

void LayerStaffroll::skipToEnd() {
    EndrollAdditionalItem* closing = _additionalItems.front();
    // If the first closing item is itself rolling, no follower is set, and its fade ends the roll.
    _nextItem = closing != _currentItem ? closing : nullptr;
    if (_nextItem) prepareItem(_nextItem);
    if (EndrollRollItemInterface* rolling = _currentItem) {
        // Also drops the roll's pending end callback; otherwise didFinishRollItem could run twice
        // for one item.
        rolling->stopAllActions();
        rolling->runAction(
            engine::Sequence::create(engine::FadeOut::create(SKIP_FADE_DURATION),
                                     engine::CallFunc::create([this, rolling] { didFinishRollItem(rolling); })));
    }
}
