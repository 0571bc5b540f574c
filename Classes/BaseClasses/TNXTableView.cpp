#include "TNXTableView.h"

#include <algorithm>

#include "UtilClasses/Print.h"
#include "engine/ActionEase.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Sprite.h"

namespace {

// A missing picture leaves an empty gradient rather than none.
engine::Sprite* createGradient() {
    engine::Sprite* sprite = engine::Sprite::create(TNXTableView::GRADIENT_IMAGE);
    return sprite ? sprite : engine::Sprite::create();
}

} // namespace

TNXTableView* TNXTableView::create(engine::TableViewDataSource* dataSource, engine::Size viewSize, int tag) {
    auto* table = new (std::nothrow) TNXTableView();
    if (table && table->init(dataSource, viewSize, tag)) {
        table->autorelease();
        return table;
    }
    delete table;
    return nullptr;
}

bool TNXTableView::init(engine::TableViewDataSource* dataSource, engine::Size viewSize, int tag) {
    if (tag != -1) setTag(tag);
    if (!initWithViewSize(viewSize, nullptr)) return false;
    setCascadeOpacityEnabled(true);

    _topGradient = createGradient();
    _bottomGradient = createGradient();
    const float width = _topGradient->getBoundingBox().size.width;
    for (engine::Sprite* gradient : {_topGradient, _bottomGradient}) {
        gradient->setPosition(viewSize.width / 2, 0);
        if (width > 0) gradient->setScaleX(viewSize.width / width);
        gradient->setOpacity(0);
        // Into the container: gradient positions are in content coordinates.
        addChild(gradient, GRADIENT_Z_ORDER);
    }
    _topGradient->setRotation(180);

    setDataSource(dataSource);
    _updateCellPositions();
    _updateContentSize();
    if (getContentOffset().y < 0) _bottomGradient->setOpacity(255);
    return true;
}

// ---- gradients ----

void TNXTableView::setIsGradientValid(bool valid) {
    _isGradientValid = valid;
    _topGradient->setVisible(valid);
    _bottomGradient->setVisible(valid);
}

void TNXTableView::scrollViewDidScroll(engine::ScrollView* view) {
    engine::TableView::scrollViewDidScroll(view);
    if (_isGradientValid) scrollViewDidScrollGradient();
}

void TNXTableView::scrollViewDidScrollGradient() {
    const float viewHeight = _viewSize.height;
    const float offsetY = getContentOffset().y;
    const float contentHeight = _container->getBoundingBox().size.height;

    // The window onto the content runs from -offsetY to viewHeight - offsetY.
    const float topHeight = _topGradient->getBoundingBox().size.height;
    _topGradient->setPositionY(viewHeight - offsetY - topHeight / 2);
    _fadeGradient(_topGradient, contentHeight <= viewHeight - offsetY ? 0 : 255);

    const float bottomHeight = _bottomGradient->getBoundingBox().size.height;
    _bottomGradient->setPositionY(-offsetY + bottomHeight / 2);
    _fadeGradient(_bottomGradient, -offsetY <= 0 ? 0 : 255);
}

void TNXTableView::_fadeGradient(engine::Sprite* gradient, uint8_t opacity) {
    if (gradient->getNumberOfRunningActions() > 0) return;
    const bool needed = opacity == 0 ? gradient->getOpacity() != 0 : gradient->getOpacity() == 0;
    if (needed) gradient->runAction(getFadeAnimation(opacity));
}

engine::FiniteTimeAction* TNXTableView::getFadeAnimation(int opacity) {
    return engine::Sequence::create(engine::FadeTo::create(GRADIENT_FADE_DURATION, static_cast<uint8_t>(opacity)),
                                    nullptr);
}

// ---- entry ----

void TNXTableView::setEnterAnimationType(EnterAnimationType type) {
    _enterAnimationType = type;
    prepareEnterAnimation();
}

void TNXTableView::prepareEnterAnimation() {
    if (_enterAnimationType == ENTER_NONE) return;
    setTouchEnabled(false);
    switch (_enterAnimationType) {
    case ENTER_CELL_SLIDE_IN: prepareCellSlideInAnimation(); break;
    case ENTER_EXPAND_DOWN: prepareExpandDownAnimation(); break;
    case ENTER_FADE_IN: prepareFadeInAnimation(); break;
    default: break;
    }
    _isEnterPrepared = true;
}

void TNXTableView::startEnterAnimation() {
    if (_enterAnimationType == ENTER_NONE || !_isEnterPrepared) return;
    switch (_enterAnimationType) {
    case ENTER_CELL_SLIDE_IN: cellSlideInAnimation(); break;
    case ENTER_EXPAND_DOWN: expandDownAnimation(); break;
    case ENTER_FADE_IN: fadeInAnimation(); break;
    default: break;
    }
    _isEnterPrepared = false;
}

void TNXTableView::_finishEnterAnimation() {
    setTouchEnabled(true);
    if (_tnxDelegate) _tnxDelegate->tableViewDidFinishEnterAnimation(this);
}

void TNXTableView::prepareCellSlideInAnimation() {
    for (engine::TableViewCell* cell : _cellsUsed) {
        const engine::Size size = _dataSource->tableCellSizeForIndex(this, cell->getIdx());
        cell->setPositionX(_viewSize.width / 2 + size.width / 2);
    }
}

void TNXTableView::cellSlideInAnimation() {
    std::vector<engine::TableViewCell*> cells(_cellsUsed.begin(), _cellsUsed.end());
    // Bottom-up the last cell is the top row: the rows come in from the top either way.
    if (_vordering == VerticalFillOrder::BOTTOM_UP) std::reverse(cells.begin(), cells.end());
    int order = 0;
    for (engine::TableViewCell* cell : cells) cell->runAction(getCellSlideInAnimation(order++, cell->getPosition()));
    const float total = static_cast<float>(static_cast<int>(cells.size()) - 1) * SLIDE_IN_STAGGER + SLIDE_IN_DURATION;
    runAction(engine::Sequence::create(engine::DelayTime::create(total),
                                       engine::CallFunc::create([this] { _finishEnterAnimation(); }), nullptr));
}

engine::FiniteTimeAction* TNXTableView::getCellSlideInAnimation(int order, engine::Vec2 cellPosition) {
    auto* move = engine::MoveTo::create(SLIDE_IN_DURATION, engine::Vec2(0, cellPosition.y));
    return engine::Sequence::create(engine::DelayTime::create(static_cast<float>(order) * SLIDE_IN_STAGGER),
                                    engine::EaseOut::create(move, 1.0f), nullptr);
}

void TNXTableView::prepareExpandDownAnimation() {
    const engine::Vec2 position = getPosition();
    // Scaled from its top edge, which stays where it is.
    setIgnoreAnchorPointForPosition(false);
    setAnchorPoint(engine::Vec2(0.5f, 1.0f));
    setPosition(position.x + _viewSize.width / 2, position.y + _viewSize.height);
    setScaleY(0);
}

void TNXTableView::expandDownAnimation() {
    const engine::Vec2 position = getPosition();
    const engine::Size size = _viewSize;
    auto* restore = engine::CallFunc::create([this, position, size] {
        setIgnoreAnchorPointForPosition(true);
        setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
        setPosition(position.x - size.width / 2, position.y - size.height);
        _finishEnterAnimation();
    });
    runAction(engine::Sequence::create(getExpandDownAnimation(), restore, nullptr));
}

engine::FiniteTimeAction* TNXTableView::getExpandDownAnimation() {
    return engine::Sequence::create(engine::EaseIn::create(engine::ScaleTo::create(ENTER_EXIT_DURATION, 1.0f), 1.0f),
                                    nullptr);
}

void TNXTableView::_enableCascadeOpacityOnCells() {
    _container->setCascadeOpacityEnabled(true);
    for (engine::TableViewCell* cell : _cellsUsed) cell->setCascadeOpacityEnabled(true);
}

void TNXTableView::prepareFadeInAnimation() {
    setOpacity(0);
    setVisible(true);
    _enableCascadeOpacityOnCells();
}

void TNXTableView::fadeInAnimation() {
    runAction(engine::Sequence::create(getFadeInAnimation(),
                                       engine::CallFunc::create([this] { _finishEnterAnimation(); }), nullptr));
}

engine::FiniteTimeAction* TNXTableView::getFadeInAnimation() {
    return engine::EaseOut::create(engine::FadeTo::create(ENTER_EXIT_DURATION, 255), 1.0f);
}

// ---- exit ----

void TNXTableView::setExitAnimationType(ExitAnimationType type) {
    _exitAnimationType = type;
    prepareExitAnimation();
}

void TNXTableView::prepareExitAnimation() {
    if (_exitAnimationType == EXIT_NONE) return;
    setTouchEnabled(false);
    _isExitPrepared = true;
}

void TNXTableView::startExitAnimation() {
    if (_exitAnimationType == EXIT_NONE || !_isExitPrepared) return;
    if (_exitAnimationType == EXIT_FADE_OUT) fadeOutAnimation();
    _isExitPrepared = false;
}

void TNXTableView::fadeOutAnimation() {
    _enableCascadeOpacityOnCells();
    auto* done = engine::CallFunc::create([this] {
        setTouchEnabled(false);
        setVisible(false);
        if (_tnxDelegate) _tnxDelegate->tableViewDidFinishExitAnimation(this);
    });
    runAction(engine::Sequence::create(getFadeOutAnimation(), done, nullptr));
}

engine::FiniteTimeAction* TNXTableView::getFadeOutAnimation() {
    return engine::EaseOut::create(engine::FadeTo::create(ENTER_EXIT_DURATION, 0), 1.0f);
}

// ---- offsets and removal ----

void TNXTableView::setContentOffsetByCellIndexInDuration(int index, float seconds) {
    if (index < 0 || index >= _numberOfCells()) {
        Print::log("%s / 行がありません / %d", __PRETTY_FUNCTION__, index);
        return;
    }
    const engine::Vec2 offset = -_offsetFromIndex(index);
    const engine::Vec2 low = minContainerOffset(), high = maxContainerOffset();
    const engine::Vec2 target(std::max(low.x, std::min(high.x, offset.x)), std::max(low.y, std::min(high.y, offset.y)));
    setContentOffsetInDuration(target, seconds);
}

void TNXTableView::removeCellsByAnimation(const std::vector<int>& indexes) {
    if (indexes.empty() || !_tnxDelegate) return;
    _tnxDelegate->tableViewRemoveCellsByAnimation(this, indexes);
}

void TNXTableView::removeCellAtIndexByAnimation(int index) { removeCellsByAnimation({index}); }

void TNXTableView::startRemoveCellAnimation(int fromIndex, int toIndex) {
    engine::TableViewCell* cell = cellAtIndex(fromIndex);
    if (cell) {
        _indices.erase(fromIndex);
    } else {
        if (!_dataSource) return;
        cell = _dataSource->tableCellAtIndex(this, fromIndex);
        if (!cell) return;
        // From its old place, which lies out of sight.
        cell->setPosition(_offsetFromIndex(fromIndex));
    }
    cell->setIdx(toIndex);
    cell->setScale(1.0f);
    cell->setAnchorPoint(engine::Vec2::ZERO);
    _addCellIfNecessary(cell);
    auto* move = engine::MoveTo::create(REMOVE_MOVE_DURATION, _offsetFromIndex(toIndex));
    cell->runAction(
        engine::Sequence::create(engine::DelayTime::create(REMOVE_DELAY), engine::EaseIn::create(move, 2.0f), nullptr));
}
