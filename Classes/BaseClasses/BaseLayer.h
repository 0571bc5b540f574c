#pragma once

// The opaque black layer every screen and popup derives from: as large as the visible screen
// less 20 points of height, with the hook for the Android back key.

#include <string>

#include "engine/Geometry.h"
#include "engine/LayerColor.h"

class BaseLayer : public engine::LayerColor {
public:
    ENGINE_CREATE_FUNC(BaseLayer)

    bool init() override;

    // The release of the Android back key.
    virtual void onBackReleased();

    const engine::Size& getAdjustedSize() const { return _adjustedSize; }

    // The picture at z-order 0, centred in the layer plus the offset; a texture whose sides
    // are powers of two is repeated over the design size.
    void setBackground(const std::string& path, const engine::Vec2& offset);

protected:
    engine::Size _adjustedSize;
};
