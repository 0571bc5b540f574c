/*
 * Scales the screen to the design height and covers the bands left at both sides with a pair of
 * frames. The frames belong to the scene, not to the screen, and are found again by tag, so that
 * screens share one pair. Each further screen raises the frames' counts and the destructor lowers
 * them, removing a frame when its count falls below 1. A lifetime token taken from the scene
 * guards the destructor against a scene that has gone first.
 */
#include "BaseLayerWithSideFrame.h"

#include "BaseClasses/SideFrame.h"
#include "GameApplication.h"
#include "Layers/SceneMain.h"
#include "UtilClasses/Print.h"

BaseLayerWithSideFrame::~BaseLayerWithSideFrame() {
    if (_usesSideFrame) _removeSideFrame();
}

bool BaseLayerWithSideFrame::initWithParentScene(SceneMain* scene, bool withFrame) {
    if (!BaseLayerMain::initWithParentScene(scene)) return false;
    if (withFrame) _scaleAndShowSideFrame();
    return true;
}

bool BaseLayerWithSideFrame::initWithArguments(engine::ValueMap& args, SceneMain* scene, bool withFrame) {
    if (!BaseLayerMain::initWithArguments(args, scene)) return false;
    if (withFrame) _scaleAndShowSideFrame();
    return true;
}

SideFrame* BaseLayerWithSideFrame::getLeftFrame(SceneMain* scene) {
    return scene ? dynamic_cast<SideFrame*>(scene->getChildByTag(TAG_LEFT_FRAME)) : nullptr;
}

SideFrame* BaseLayerWithSideFrame::getRightFrame(SceneMain* scene) {
    return scene ? dynamic_cast<SideFrame*>(scene->getChildByTag(TAG_RIGHT_FRAME)) : nullptr;
}

void BaseLayerWithSideFrame::_scaleAndShowSideFrame() {
    // The scale applies even without a scene; only the frames need one.
    setScale(getContentSize().height / DESIGN_HEIGHT);
    if (!_parentScene) return;
    _frameSceneToken = _parentScene->getLifetimeToken();
    // Set only once a scene is known, so the destructor gives up only what was taken here.
    _usesSideFrame = true;
    _showSideFrame();
}

void BaseLayerWithSideFrame::_showSideFrame() {
    SideFrame* left = getLeftFrame(_parentScene);
    SideFrame* right = getRightFrame(_parentScene);
    // The left frame stands for the pair: if it exists, another screen has already placed the
    // frames and they only need counting.
    if (left) {
        if (!right) {
            Print::error("%s / Both of left and right frame should be present.", __PRETTY_FUNCTION__);
        } else {
            right->incrementFrameRefCount();
        }
        left->incrementFrameRefCount();
        return;
    }

    const engine::Size& content = getContentSize();
    // The scaled screen leaves an equal band on each side. At a width of 750 and a scale of 0.9
    // that is 750 * 0.1 / 2 = 37.5; the shared _adjustFrameWidth gets 37, while the frames use the
    // full 37.5.
    const float bandWidth = content.width * (1.0f - getScale()) / 2.0f;
    GameApplication::_adjustFrameWidth = static_cast<int>(bandWidth);

    auto place = [&](const engine::Vec2& anchor, float rotation, const engine::Vec2& position, int tag) {
        SideFrame* frame = SideFrame::create(FRAME_PICTURE, 0);
        if (!frame) return;
        const engine::Size& picture = frame->getContentSize();
        frame->setAnchorPoint(anchor);
        frame->setRotation(rotation);
        // The picture is stretched to fill the band: 100 wide in a band of 37.5 gives 0.375. A
        // zero side is left unscaled to avoid dividing by it.
        if (picture.width > 0) frame->setScaleX(bandWidth / picture.width);
        if (picture.height > 0) frame->setScaleY(content.height / picture.height);
        frame->setPosition(position);
        _parentScene->addChild(frame, Z_ORDER_SIDE_FRAME, tag);
    };
    // Turned half round about its top-right corner, the left frame lies in the band from x = 0.
    place(engine::Vec2(1, 1), 180.0f, engine::Vec2(0, 0), TAG_LEFT_FRAME);
    // Anchored at its bottom-right corner, the right frame reaches inwards from the right edge,
    // from 712.5 to 750 in the example above.
    place(engine::Vec2(1, 0), 0.0f, engine::Vec2(_adjustedSize.width, 0), TAG_RIGHT_FRAME);
}

void BaseLayerWithSideFrame::_removeSideFrame() {
    // The scene may be destroyed before this layer, leaving _parentScene dangling, so the token is
    // checked before the pointer is used.
    if (_frameSceneToken.expired()) return;
    SideFrame* left = getLeftFrame(_parentScene);
    SideFrame* right = getRightFrame(_parentScene);
    if (!left) {
        if (right) Print::error("%s / Both of left and right frame should be null", __PRETTY_FUNCTION__);
        return;
    }
    if (right && left->getReferenceCount() != right->getReferenceCount())
        Print::error("%s / refCount must be equal", __PRETTY_FUNCTION__);
    for (SideFrame* frame : {left, right}) {
        if (!frame) continue;
        frame->decrementFrameRefCount();
        // While another screen still counts on the frames they stay, as when a new screen is built
        // before the old one is destroyed.
        if (frame->getFrameRefCount() < 1) frame->removeFromParent();
    }
}
