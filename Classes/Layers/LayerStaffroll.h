#pragma once

// The rolling half of the end roll: the staff units, then the closing items, move one after
// another from below the bottom edge to above the top at 100 points a second; a freeze item
// stops in the middle for a second. A skip fades the rolling item out and goes on with the
// closing items. Main thread only.

#include "BaseClasses/BaseLayer.h"
#include "EndrollAdditionalItem.h"
#include "EndrollRollItemInterface.h"
#include "EndrollStaffUnit.h"
#include "Models/Story/EndrollStaffUnitModel.h"
#include "StaffrollDelegate.h"
#include "engine/RefVector.h"

namespace engine {
class FiniteTimeAction;
}

class LayerStaffroll : public BaseLayer {
public:
    static constexpr float ROLL_SPEED = 100;
    static constexpr float FREEZE_DURATION = 1;
    static constexpr float SKIP_FADE_DURATION = 2;

    static LayerStaffroll* create(const engine::RefVector<EndrollStaffUnitModel*>& units);

    using BaseLayer::init;
    virtual bool init(const engine::RefVector<EndrollStaffUnitModel*>& units);
    virtual StaffrollDelegate* getDelegate() const { return _delegate; }
    virtual void setDelegate(StaffrollDelegate* delegate) { _delegate = delegate; }

    // Rolls the first unit; without units, the first closing item.
    void play();
    // Goes on with the closing items at once: the rolling item fades out.
    void skipToEnd();
    void pushAdditionalItem(EndrollAdditionalItem* item);

    // Places the item just below the bottom edge.
    void prepareItem(EndrollRollItemInterface* item);
    void rollItem(EndrollRollItemInterface* item);
    void didFinishRollItem(EndrollRollItemInterface* item);
    engine::FiniteTimeAction* generateRollAction(EndrollRollItemInterface* item);

    EndrollRollItemInterface* getCurrentItem() const { return _currentItem; }
    EndrollRollItemInterface* getNextItem() const { return _nextItem; }
    const engine::RefVector<EndrollStaffUnit*>& getStaffUnits() const { return _staffUnits; }

private:
    void setup();

    StaffrollDelegate* _delegate = nullptr;
    engine::RefVector<EndrollStaffUnit*> _staffUnits;
    engine::RefVector<EndrollAdditionalItem*> _additionalItems;
    // Both are held by the lists above.
    EndrollRollItemInterface* _currentItem = nullptr;
    EndrollRollItemInterface* _nextItem = nullptr;
};
