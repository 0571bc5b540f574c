#pragma once

// The row of a CheckboxTableView: a table cell with a check box sprite (z-order 50) that the
// owner places. Main thread only.

#include "engine/TableViewCell.h"

class BaseSprite;

class CheckboxTableViewCell : public engine::TableViewCell {
public:
    static constexpr const char* CHECK_ON_IMAGE = "common/button/check_button/common_button_check_on.png";
    static constexpr const char* CHECK_OFF_IMAGE = "common/button/check_button/common_button_check_off.png";
    static constexpr int CHECKBOX_Z_ORDER = 50;

    static CheckboxTableViewCell* create();
    bool init() override;

    // Shows the "on" or "off" picture.
    void setChecked(bool checked);
    bool getChecked() const { return _checked; }
    BaseSprite* getCheckbox() const { return _checkbox; }
    void setCheckboxPosition(engine::Vec2 position);
    engine::Vec2 getCheckboxPosition() const;

private:
    bool _checked = false;
    BaseSprite* _checkbox = nullptr; // a child
};
