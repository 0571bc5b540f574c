#pragma once

// The overlay that covers the current screen while a server request or a resource download
// runs. SceneMain shows at most one, at z-order 20000 with tag 4, and removes it when the work
// is over. For now it keeps its kind, its size and the progress it is given; what each kind
// shows is built with the start-up screens.

#include <mutex>
#include <utility>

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

    // The progress bar: shown, fed with counts, and finished by hideProgress (later counts are
    // kept but not shown). Under the overlay's mutex.
    void showProgress(bool withDetail);
    void hideProgress();
    void setProgress(int current, int total);
    bool isProgressShown() const;
    bool isProgressFinished() const;
    // The last counts given.
    std::pair<double, double> getProgress() const;

private:
    using BaseLayer::init;

    engine::Size _size;
    LoadingType _loadingType = LOADING_TYPE_SIMPLE;
    mutable std::mutex _progressMutex;
    bool _isProgressShown = false;
    bool _isProgressFinished = false;
    double _progressCurrent = 0;
    double _progressTotal = 0;
};
