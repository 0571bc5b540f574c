#pragma once

// One unit of the end roll: a heading and a grid of staff entries, one to three columns wide,
// that may stop for a moment in the middle of the roll.

#include <string>

#include "EndrollStaffModel.h"
#include "engine/Ref.h"
#include "engine/RefVector.h"
#include "engine/Value.h"

class EndrollStaffUnitModel : public engine::Ref {
public:
    static EndrollStaffUnitModel* create(const engine::ValueMap& unit);

    // A "grid_type" that is missing or outside 1..3 is logged and reported as 0.
    virtual bool init(const engine::ValueMap& unit);
    virtual int getGridType() const { return _gridType; }
    virtual std::string getTitle() const { return _title; }
    virtual engine::RefVector<EndrollStaffModel*> getStaffModels() const { return _staffModels; }
    virtual bool getIsFreeze() const { return _isFreeze; }

private:
    engine::ValueMap _unitData;
    int _gridType = 0;
    std::string _title;
    engine::RefVector<EndrollStaffModel*> _staffModels;
    bool _isFreeze = false;
};
