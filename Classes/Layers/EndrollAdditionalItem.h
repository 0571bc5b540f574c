#pragma once

// A closing item of the end roll: any node, rolled after the staff units.

#include "EndrollRollItemInterface.h"

class EndrollAdditionalItem : public EndrollRollItemInterface {
public:
    static EndrollAdditionalItem* create(engine::Node* node, bool isFreeze);

    using EndrollRollItemInterface::init;
    // The item takes the node's size and holds it in its middle.
    virtual bool init(engine::Node* node, bool isFreeze);
};
