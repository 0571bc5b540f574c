#pragma once

// The base of a screen that must keep the whole 750 x 1334 design visible: it scales itself
// uniformly so that the design height fits its content height, and the bands this leaves on
// both sides are covered by the scene's pair of side frames (z-order 10000, above every screen
// and below the loading overlay). The pair is counted: it is made by the first such screen,
// shared by the later ones and removed when the last screen using it is destroyed, not when it
// leaves the scene. Main thread.

#include <memory>

#include "BaseClasses/BaseLayerMain.h"
#include "engine/Value.h"

class SideFrame;

class BaseLayerWithSideFrame : public BaseLayerMain {
public:
    static constexpr int TAG_LEFT_FRAME = 100123102;
    static constexpr int TAG_RIGHT_FRAME = 100123101;
    static constexpr int Z_ORDER_SIDE_FRAME = 10000;
    static constexpr float DESIGN_HEIGHT = 1334.0f;
    static constexpr const char* FRAME_PICTURE = "common/common_display_adjuster.png";

    ~BaseLayerWithSideFrame() override;

    using BaseLayerMain::initWithArguments;
    using BaseLayerMain::initWithParentScene;
    // The screen base's initialisation, then, with withFrame, the scale and the frames.
    virtual bool initWithParentScene(SceneMain* scene, bool withFrame);
    virtual bool initWithArguments(engine::ValueMap& args, SceneMain* scene, bool withFrame);

    // The scene's frames, or null.
    static SideFrame* getLeftFrame(SceneMain* scene);
    static SideFrame* getRightFrame(SceneMain* scene);

private:
    void _scaleAndShowSideFrame();
    void _showSideFrame();
    void _removeSideFrame();

    // The frames belong to the scene the screen was made in; a screen that outlives that
    // scene touches no frames.
    std::weak_ptr<void> _frameSceneToken;
    bool _usesSideFrame = false;
};
