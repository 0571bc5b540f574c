#pragma once

// The base of every debug screen: a plain BaseLayer (the back key is ignored), and the swap
// that puts another debug screen in this one's place.

#if defined(BNE_DEBUG_TOOLS)

#include "BaseClasses/BaseLayer.h"

class LayerDebugBase : public BaseLayer {
public:
    bool init() override;

    // The next screen joins the debug scene before this one leaves it, so both exist for the
    // rest of the caller's handler. Nothing happens without a parent scene or a next screen.
    void swapTo(BaseLayer* next);
};

#endif
