#include "LayerLoading.h"

LayerLoading* LayerLoading::create(const engine::Size& size, LoadingType type) {
    return engine::createAutoreleased<LayerLoading>(size, type);
}

bool LayerLoading::init(const engine::Size& size, LoadingType type) {
    if (!BaseLayer::init()) return false;
    _size = size;
    _loadingType = type;
    return true;
}

void LayerLoading::showProgress(bool withDetail) {
    (void)withDetail; // the detail is never built
    std::lock_guard<std::mutex> lock(_progressMutex);
    _isProgressShown = true;
}

void LayerLoading::hideProgress() {
    std::lock_guard<std::mutex> lock(_progressMutex);
    _isProgressFinished = true;
    _isProgressShown = false;
}

void LayerLoading::setProgress(int current, int total) {
    std::lock_guard<std::mutex> lock(_progressMutex);
    _progressCurrent = current;
    _progressTotal = total;
}

bool LayerLoading::isProgressShown() const {
    std::lock_guard<std::mutex> lock(_progressMutex);
    return _isProgressShown;
}

bool LayerLoading::isProgressFinished() const {
    std::lock_guard<std::mutex> lock(_progressMutex);
    return _isProgressFinished;
}

std::pair<double, double> LayerLoading::getProgress() const {
    std::lock_guard<std::mutex> lock(_progressMutex);
    return {_progressCurrent, _progressTotal};
}
