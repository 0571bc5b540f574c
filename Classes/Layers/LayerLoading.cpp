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
