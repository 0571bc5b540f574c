#pragma once

// The owner of a first-use guide hears that the player has been through it.

#include "FirstUsePage.h"

class FirstUseDelegate {
public:
    virtual ~FirstUseDelegate() = default;
    virtual void didFinishFirstUseFlow(FirstUsePage page) { (void)page; }
};
