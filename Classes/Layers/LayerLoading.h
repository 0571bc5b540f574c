#pragma once

// The overlay that covers the current screen while a server request or a resource download
// runs. SceneMain shows at most one, at z-order 20000 with tag 4, and removes it when the work
// is over. For now it keeps its kind and size; what each kind shows is built with the start-up
// screens.

#include "BaseClasses/BaseLayer.h"
#include "engine/Geometry.h"

class WebViewDelegate;

class LayerLoading : public BaseLayer {
public:
    enum LoadingType : int {
        LOADING_TYPE_SIMPLE = 1,
        LOADING_TYPE_NORMAL = 2,
        LOADING_TYPE_CHARACTER_INTRODUCTION = 3,
    };

    static LayerLoading* create(const engine::Size& size, LoadingType type);
    virtual bool init(const engine::Size& size, LoadingType type);

    LoadingType getLoadingType() const { return _loadingType; }
    const engine::Size& getSize() const { return _size; }

    // No web view is ever attached to the overlay, so the delegate has nothing to observe.
    void setWebViewDelegate(WebViewDelegate* delegate) { (void)delegate; }

private:
    using BaseLayer::init;

    engine::Size _size;
    LoadingType _loadingType = LOADING_TYPE_SIMPLE;
};
