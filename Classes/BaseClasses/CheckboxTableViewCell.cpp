/*
 * Builds a table row around a check box sprite and swaps the sprite's picture with the state. init
 * must have succeeded before the other methods run, as they use the sprite without a null check.
 */
#include "CheckboxTableViewCell.h"

#include "BaseClasses/BaseSprite.h"

CheckboxTableViewCell* CheckboxTableViewCell::create() {
    auto* cell = new (std::nothrow) CheckboxTableViewCell();
    if (cell && cell->init()) {
        cell->autorelease();
        return cell;
    }
    delete cell;
    return nullptr;
}

bool CheckboxTableViewCell::init() {
    if (!engine::TableViewCell::init()) return false;
    _checkbox = BaseSprite::create(CHECK_ON_IMAGE, true);
    // Fails the cell as a whole, so create does not return one without its sprite.
    if (!_checkbox) return false;
    addChild(_checkbox, CHECKBOX_Z_ORDER);
    return true;
}

void CheckboxTableViewCell::setChecked(bool checked) {
    _checked = checked;
    _checkbox->changeTo(checked ? CHECK_ON_IMAGE : CHECK_OFF_IMAGE);
}

void CheckboxTableViewCell::setCheckboxPosition(engine::Vec2 position) { _checkbox->setPosition(position); }

engine::Vec2 CheckboxTableViewCell::getCheckboxPosition() const { return _checkbox->getPosition(); }
