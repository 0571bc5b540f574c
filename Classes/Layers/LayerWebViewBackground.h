#pragma once

// The screen of every web route: an empty screen that points the shared web view at its page
// and sizes it to the visible area; the base shows and hides it with the screen's transitions.
// Main thread.

#include <string>

#include "BaseClasses/BaseLayerWebView.h"

class LayerWebViewBackground : public BaseLayerWebView {
public:
    static LayerWebViewBackground* createWithURL(const std::string& url, SceneMain* scene);

    // Without a registered web view the screen stays empty (logged).
    bool initWithURL(const std::string& url, SceneMain* scene) override;
};
