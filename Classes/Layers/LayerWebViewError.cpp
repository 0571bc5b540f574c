/*
 * Builds an error layer in two stages: init lays out the pictures, and setReloadProcess gives the
 * button its work, either at creation or later. A layer made by create() has a button that does
 * nothing until then.
 */
#include "LayerWebViewError.h"

#include "BaseClasses/BaseSprite.h"
#include "BaseClasses/Buttons/TNXButton.h"

namespace {

const engine::Color3B kErrorColor(100, 100, 100);
constexpr float kOffsetFromCentre = 100.0f;

} // namespace

LayerWebViewError* LayerWebViewError::create() { return engine::createAutoreleased<LayerWebViewError>(); }

LayerWebViewError* LayerWebViewError::createWithReloadProcess(const ReloadProcess& reload, bool removeAfterReload) {
    return engine::createAutoreleasedBy<LayerWebViewError>(
        [&](LayerWebViewError* layer) { return layer->initWithReloadProcess(reload, removeAfterReload); });
}

bool LayerWebViewError::init() {
    if (!BaseLayer::init()) return false;
    setColor(kErrorColor);
    const engine::Vec2 centre(_adjustedSize.width / 2, _adjustedSize.height / 2);
    if (BaseSprite* message = BaseSprite::create(MESSAGE_PICTURE, true)) {
        // Message and button sit at equal distances around the centre: with the centre at 500, the
        // message is at 600 and the button at 400.
        message->setPosition(centre + engine::Vec2(0, kOffsetFromCentre));
        addChild(message);
    }
    _reloadButton = TNXButton::create(RELOAD_BUTTON_PICTURE);
    if (_reloadButton) {
        _reloadButton->setPosition(centre - engine::Vec2(0, kOffsetFromCentre));
        addChild(_reloadButton);
    }
    return true;
}

bool LayerWebViewError::initWithReloadProcess(const ReloadProcess& reload, bool removeAfterReload) {
    if (!init()) return false;
    setReloadProcess(reload, removeAfterReload);
    return true;
}

void LayerWebViewError::setReloadProcess(const ReloadProcess& reload, bool removeAfterReload) {
    if (!_reloadButton) return;
    // The button is the layer's child: the layer lives while its callback can run.
    _reloadButton->setTouchEndCallback([this, reload, removeAfterReload](engine::Ref*) {
        // The reload runs before the removal, since removing the layer can destroy it together
        // with the button and this callback. Nothing may use the layer afterwards.
        if (reload) reload();
        if (removeAfterReload) removeFromParent();
    });
}
