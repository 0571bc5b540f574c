#pragma once

// One unit of the end roll as it rolls: its heading on top, then its staff entries in a grid of
// one to three columns, rows growing downwards. As wide as the screen.

#include "BaseClasses/BaseLabel.h"
#include "EndrollRollItemInterface.h"
#include "EndrollStaffLabel.h"
#include "Models/Story/EndrollStaffUnitModel.h"
#include "engine/RefVector.h"

class EndrollStaffUnit : public EndrollRollItemInterface {
public:
    static EndrollStaffUnit* create(EndrollStaffUnitModel* model);

    ~EndrollStaffUnit() override;
    using EndrollRollItemInterface::init;
    virtual bool init(EndrollStaffUnitModel* model);
    // The record says whether a unit stops: this changes nothing.
    void setIsFreezeItem(bool isFreeze) override;

    void setup();
    // Grows the unit by h, moving what it holds up by h, so what comes next sits below.
    void addContentHeight(float h);
    // The (column, row) cell of the n-th staff entry.
    engine::Vec2 getStaffLabelNextDrawCoodinateIndex(int index);
    // The grid's values; an unknown grid type is logged and laid out as one column.
    float getStaffLabelHorizontalMargin();
    float getStaffLabelVirticalMargin();
    int getStaffLabelFontSize();
    float getStaffLabelSpace();

    BaseLabel* getTitleLabel() const { return _titleLabel; }
    const engine::RefVector<EndrollStaffLabel*>& getStaffLabels() const { return _staffLabels; }

private:
    struct Grid {
        int columns;
        int nameFontSize;
        float space;
        float verticalMargin;
        int columnDivisor; // the column step is the width divided by this
    };
    Grid _grid();

    EndrollStaffUnitModel* _model = nullptr; // retained
    BaseLabel* _titleLabel = nullptr;        // child, or none
    engine::RefVector<EndrollStaffLabel*> _staffLabels;
};
