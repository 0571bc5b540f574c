#pragma once

// The opaque black layer every screen and popup derives from: as large as the visible screen
// less 20 points of height, with the hook for the Android back key.

#include "engine/LayerColor.h"

class BaseLayer : public engine::LayerColor {
public:
    ENGINE_CREATE_FUNC(BaseLayer)

    bool init() override;

    // The release of the Android back key.
    virtual void onBackReleased();

    const engine::Size& getAdjustedSize() const { return _adjustedSize; }

protected:
    engine::Size _adjustedSize;
};
