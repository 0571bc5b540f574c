#pragma once

// What the staff roll moves up the screen: a node that may stop for a second in the middle.

#include "engine/Node.h"

class EndrollRollItemInterface : public engine::Node {
public:
    virtual void setIsFreezeItem(bool isFreeze) { _isFreezeItem = isFreeze; }
    bool getIsFreezeItem() const { return _isFreezeItem; }

protected:
    bool _isFreezeItem = false;
};
