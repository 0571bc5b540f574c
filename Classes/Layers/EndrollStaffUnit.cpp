/*
 * Builds one block of the roll from its record: init makes the labels in the font size the grid
 * gives, then setup places them. The block is filled from the top down although y grows upwards:
 * each new row is placed near the bottom edge, after addContentHeight has lifted what is already
 * there. The layout values come from _grid, which reads the record, so the getters need init to
 * have stored it.
 */
#include "EndrollStaffUnit.h"

#include "UtilClasses/FontUtils.h"
#include "UtilClasses/Print.h"
#include "engine/Director.h"

namespace {

constexpr int kTitleFontSize = 30;
constexpr float kTitleGap = 150;

} // namespace

EndrollStaffUnit* EndrollStaffUnit::create(EndrollStaffUnitModel* model) {
    return engine::createAutoreleased<EndrollStaffUnit>(model);
}

EndrollStaffUnit::~EndrollStaffUnit() {
    if (_model) _model->release();
}

bool EndrollStaffUnit::init(EndrollStaffUnitModel* model) {
    if (!model || !engine::Node::init()) return false;
    model->retain();
    if (_model) _model->release();
    _model = model;

    if (!model->getTitle().empty())
        _titleLabel = BaseLabel::createWithTTF(FontUtils::getConfig(kTitleFontSize), model->getTitle(),
                                               engine::TextHAlignment::CENTER, 0);
    const int fontSize = getStaffLabelFontSize();
    const float space = getStaffLabelSpace();
    for (EndrollStaffModel* staff : model->getStaffModels())
        _staffLabels.pushBack(EndrollStaffLabel::create(staff, fontSize, space));
    // Written directly, because setIsFreezeItem is overridden here to do nothing.
    _isFreezeItem = model->getIsFreeze();
    setup();
    return true;
}

void EndrollStaffUnit::setIsFreezeItem(bool) {}

EndrollStaffUnit::Grid EndrollStaffUnit::_grid() {
    switch (_model->getGridType()) {
    // The divisor is one more than the columns, so labels stand at even fractions of the width:
    // three columns at 1/4, 2/4 and 3/4.
    case 1: return {1, 30, 15, 60, 2};
    case 2: return {2, 20, 10, 50, 3};
    case 3: return {3, 10, 7, 30, 4};
    default:
        Print::error("%s / グリッドタイプの値が不正。: %d", __PRETTY_FUNCTION__, _model->getGridType());
        return {1, 30, 15, 60, 2};
    }
}

float EndrollStaffUnit::getStaffLabelHorizontalMargin() {
    return engine::Director::getInstance()->getVisibleSize().width / static_cast<float>(_grid().columnDivisor);
}

float EndrollStaffUnit::getStaffLabelVirticalMargin() { return _grid().verticalMargin; }

int EndrollStaffUnit::getStaffLabelFontSize() { return _grid().nameFontSize; }

float EndrollStaffUnit::getStaffLabelSpace() { return _grid().space; }

engine::Vec2 EndrollStaffUnit::getStaffLabelNextDrawCoodinateIndex(int index) {
    const int columns = _grid().columns;
    // With three columns, index 4 gives column 1, row 1.
    return engine::Vec2(static_cast<float>(index % columns), static_cast<float>(index / columns));
}

void EndrollStaffUnit::addContentHeight(float h) {
    setContentSize(engine::Size(getContentSize().width, getContentSize().height + h));
    for (engine::Node* child : getChildren()) child->setPositionY(child->getPositionY() + h);
}

void EndrollStaffUnit::setup() {
    const float width = engine::Director::getInstance()->getVisibleSize().width;
    setContentSize(engine::Size(width, 0));
    if (_titleLabel) {
        _titleLabel->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE_TOP);
        // The title's top edge starts at 0 and is lifted by each height added, so it stays level
        // with the top of the unit.
        _titleLabel->setPosition(width / 2, 0);
        addChild(_titleLabel);
        addContentHeight(_titleLabel->getContentSize().height + (_staffLabels.empty() ? 0 : kTitleGap));
    }
    const float step = getStaffLabelHorizontalMargin();
    const float margin = getStaffLabelVirticalMargin();
    for (size_t n = 0; n < _staffLabels.size(); ++n) {
        EndrollStaffLabel* label = _staffLabels.at(n);
        const int column = static_cast<int>(getStaffLabelNextDrawCoodinateIndex(static_cast<int>(n)).x);
        const float height = label->getContentSize().height;
        label->setPosition(step * static_cast<float>(column + 1), height);
        // A first column begins a row below the rows before it.
        if (column == 0) addContentHeight(height);
        label->setMarginTop(margin);
        // Added only after the lift, so a row's first label is not moved with the older ones. In
        // one column with names 30 high, the first label is set at 30 and goes to 60 when the
        // second is set at 30.
        addChild(label);
    }
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
}
